#include "VexaIlluminantStandIn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VexaIlluminantStandIn::VexaIlluminantStandIn(QWidget* parent)
    : QWidget(parent)
    , m_statusPanel(new QWidget)
    , m_message(new QLabel(this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("VexaIlluminant"));
    m_statusPanel->setObjectName(QStringLiteral("illuminantStatusPanel"));
    auto* status = new QHBoxLayout(m_statusPanel);
    auto* device = new QLabel(tr("Hand-held spectrophotometer"), m_statusPanel);
    device->setObjectName(QStringLiteral("deviceName"));
    status->addWidget(device);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setText(tr("Measuring the light booth with the hand-held instrument is not available in this "
                          "version. Choose another source of the viewing illuminant."));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(m_message);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit sgCancelled(false); });
}

void VexaIlluminantStandIn::resetForMeasurement()
{
    attachDevice();
}

void VexaIlluminantStandIn::attachDevice()
{
    m_attached = true;
}

void VexaIlluminantStandIn::detachDevice()
{
    m_attached = false;
}
