/*
 * Builds the spot-patch page and runs it on top of a SpotColorPatchSetModel. The form part creates
 * a drop area holding a two-page stack, a hint and a patch view, with a row of two buttons below.
 * Drops and button clicks reach the view's slots, which call the model; the model's
 * sgPatchesChanged comes back to onUpdateView, which redraws, picks the page and passes the
 * patches on. The view keeps no patches of its own and asks the model each time.
 */
#include "SpotColorPatchSetView.h"

#include "ColorChartView.h"
#include "DropAreaWidget.h"
#include "FormBuilding.h"
#include "OverrideCursor.h"
#include "SpotColorPatchSetModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace SpotColorPatchSetPage {

QSpacerItem* gap(int width, int height, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    // Returned without an owner; the layout that receives it through addItem takes it over.
    return new QSpacerItem(width, height, horizontal, vertical);
}

QPushButton* button(QWidget* parent, const char* name)
{
    QPushButton* made = FormBuilding::plainButton(parent, name);
    made->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return made;
}

void information(const QString& text)
{
    // The active window is the parent, so the box stays in front of the window the user is working
    // in.
    QMessageBox::information(QApplication::activeWindow(), SpotColorPatchSetView::tr("Error"), text, QMessageBox::Ok);
}

}

namespace Ui {

// Object names matter here, not just for looks: connectSlotsByName joins "on_", the object name
// and the signal name. For "_loadSpotBtn" and clicked that gives on__loadSpotBtn_clicked, with two
// underscores. Renaming an object without its slot drops the connection without a build error.
void SpotColorPatchSetForm::setupUi(QWidget* host)
{
    using namespace SpotColorPatchSetPage;
    if (host->objectName().isEmpty())
        host->setObjectName(QStringLiteral("SpotColorPatchSetForm"));
    host->resize(459, 639);
    verticalLayout = new QVBoxLayout(host);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    _spotDropAreaWidget = FormBuilding::make<DropAreaWidget>(host, "_spotDropAreaWidget");
    _spotDropAreaWidget->setMinimumHeight(40);
    verticalLayout_19 = new QVBoxLayout(_spotDropAreaWidget);
    verticalLayout_19->setObjectName(QStringLiteral("verticalLayout_19"));
    verticalLayout_19->setContentsMargins(0, 0, 0, 0);
    _spotStackWidget = FormBuilding::make<QStackedWidget>(_spotDropAreaWidget, "_spotStackWidget");

    // Made without a parent; addWidget on the stack below makes the stack its owner.
    _spotDropHint = FormBuilding::make<QWidget>(nullptr, "_spotDropHint");
    verticalLayout_12 = new QVBoxLayout(_spotDropHint);
    verticalLayout_12->setObjectName(QStringLiteral("verticalLayout_12"));
    label = FormBuilding::make<QLabel>(_spotDropHint, "label");
    label->setPixmap(QPixmap(QStringLiteral(":/DropSpotHint_144x39.png")));
    label->setAlignment(Qt::AlignCenter);
    // Has no parent yet and becomes part of verticalLayout_12 through addLayout further down.
    horizontalLayout_22 = new QHBoxLayout();
    horizontalLayout_22->setObjectName(QStringLiteral("horizontalLayout_22"));
    spotDropHintLbl = FormBuilding::make<QLabel>(_spotDropHint, "spotDropHintLbl");
    spotDropHintLbl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont bold;
    bold.setBold(true);
    bold.setWeight(75);
    spotDropHintLbl->setFont(bold);
    spotDropHintLbl->setStyleSheet(QStringLiteral("color: rgb(80, 80, 80);\nfont: bold 14px;"));
    spotDropHintLbl->setTextFormat(Qt::PlainText);
    spotDropHintLbl->setAlignment(Qt::AlignCenter);
    spotDropHintLbl->setWordWrap(true);
    horizontalLayout_22->addItem(gap(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout_22->addWidget(spotDropHintLbl);
    horizontalLayout_22->addItem(gap(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The three expanding gaps, above, between and below, share the spare height, so picture and
    // text stay spread over the page as it grows.
    verticalLayout_12->addItem(gap(20, 143, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_12->addWidget(label);
    verticalLayout_12->addItem(gap(20, 141, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_12->addLayout(horizontalLayout_22);
    verticalLayout_12->addItem(gap(20, 143, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Added first, so it gets index 0, the value of m_hintPage; swapping the two addWidget calls
    // would swap the pages shown.
    _spotStackWidget->addWidget(_spotDropHint);

    _spotDropDisplay = FormBuilding::make<QWidget>(nullptr, "_spotDropDisplay");
    verticalLayout_16 = new QVBoxLayout(_spotDropDisplay);
    verticalLayout_16->setObjectName(QStringLiteral("verticalLayout_16"));
    verticalLayout_16->addItem(gap(0, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));
    _spotPatchView = FormBuilding::make<ColorChartView>(_spotDropDisplay, "_spotPatchView");
    // With drops refused here, Qt offers a drag over the chart to the enclosing drop area, so
    // colours can also be dropped while patches are showing.
    _spotPatchView->setAcceptDrops(false);
    verticalLayout_16->addWidget(_spotPatchView);
    // Added second, so it gets index 1, the value of m_displayPage.
    _spotStackWidget->addWidget(_spotDropDisplay);
    verticalLayout_19->addWidget(_spotStackWidget);
    verticalLayout->addWidget(_spotDropAreaWidget);

    _loadSpotBtn = button(host, "_loadSpotBtn");
    _removeSpotBtn = button(host, "_removeSpotBtn");
    spotHorzBtnLayout = FormBuilding::centredRow("spotHorzBtnLayout", {_loadSpotBtn, _removeSpotBtn});
    verticalLayout->addLayout(spotHorzBtnLayout);

    // Needs the label and both buttons to exist already, as it writes their texts.
    retranslateUi(host);
    _spotStackWidget->setCurrentIndex(1);
    QMetaObject::connectSlotsByName(host);
}

void SpotColorPatchSetForm::retranslateUi(QWidget* host)
{
    // The context string is the key under which translations are looked up, so it has to match the
    // one in the translation files.
    auto text = [](const char* source) { return QCoreApplication::translate("SpotColorPatchSetForm", source); };
    host->setWindowTitle(text("Form"));
    spotDropHintLbl->setText(text("To add patches, either drop them from\n\nHueverre\u00ae Color Manager\n\nor click the "
                                  "button below to load them from a CxF file."));
    _loadSpotBtn->setText(text("Load spot colors..."));
    _removeSpotBtn->setText(text("Remove all spot colors"));
}

}

SpotColorPatchSetView::SpotColorPatchSetView(BasePatchSetModel* model, QWidget* parent)
    : BasePatchSetView(parent)
    , m_model(qobject_cast<SpotColorPatchSetModel*>(model))
{
    m_ui.setupUi(this);
    m_patchScene = new QGraphicsScene(this);
    setupGraphicsView(m_patchScene, m_ui._spotPatchView);
    // Overrides the index 1 set at the end of setupUi; the hint stays until the model reports
    // patches.
    m_ui._spotStackWidget->setCurrentIndex(m_hintPage);
    connect(m_model, &BasePatchSetModel::sgPatchesChanged, this, &SpotColorPatchSetView::onUpdateView);
}

// The scene is a child of the view and goes with it; the model is not deleted here and remains
// with whoever made it.
SpotColorPatchSetView::~SpotColorPatchSetView() = default;

Quvx::PatchList_t* SpotColorPatchSetView::patches()
{
    return m_model->patches();
}

void SpotColorPatchSetView::loadSpotFile(const QString& path)
{
    // An empty path means the file dialog was cancelled, which is no error and gets no message.
    if (path.isEmpty())
        return;
    bool loaded = false;
    {
        // The wait cursor lasts only for this block, so it has ended before the failure message
        // opens.
        OverrideCursor wait(Qt::WaitCursor);
        loaded = m_model->loadFromFile(path);
    }
    if (!loaded)
        SpotColorPatchSetPage::information(tr("Unable to extract color(s) from file %1").arg(QFileInfo(path).fileName()));
}

void SpotColorPatchSetView::on__spotDropAreaWidget_filesDropped(QStringList& flist)
{
    // When several files are dropped at once, only the first is loaded.
    if (!flist.isEmpty())
        loadSpotFile(flist.first());
}

void SpotColorPatchSetView::on__spotDropAreaWidget_colorsDropped(QuvColorVec_t& clist)
{
    if (!m_model->loadFromColors(clist))
        SpotColorPatchSetPage::information(tr("Unable to extract color(s)"));
}

void SpotColorPatchSetView::on__loadSpotBtn_clicked(bool)
{
    if (m_lastCxfFolder.isEmpty())
        m_lastCxfFolder = WorkspaceUtilities::spotColorsFolder();
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Select a CxF File"), m_lastCxfFolder, tr("CxF Library (*.cxf )"));
    // Cancelling forgets the folder, so the next click starts at the spot colours folder;
    // otherwise it starts where the last file was picked.
    m_lastCxfFolder = path.isEmpty() ? QString() : QFileInfo(path).absoluteDir().canonicalPath();
    loadSpotFile(path);
}

void SpotColorPatchSetView::on__removeSpotBtn_clicked(bool)
{
    m_model->clearPatches(true);
}

void SpotColorPatchSetView::resizeView()
{
    // Fits a 10000 by 10000 square of the scene into the view's present size, so it must be
    // repeated after the size changes.
    m_ui._spotPatchView->fitInView(QRectF(0, 0, 10000, 10000), Qt::KeepAspectRatio);
}

void SpotColorPatchSetView::onUpdateView()
{
    drawPatches(m_ui._spotPatchView);
    if (m_model->patches()->isEmpty()) {
        m_ui._spotStackWidget->setCurrentIndex(m_hintPage);
    } else {
        m_ui._spotStackWidget->setCurrentIndex(m_displayPage);
        // Fitting follows the page switch, so it is the patch page that is showing when the scale
        // is worked out.
        resizeView();
    }
    notifyViewPatchesChanged();
}

void SpotColorPatchSetView::notifyViewPatchesChanged()
{
    Quvx::PatchList_t* list = m_model->patches();
    // There is something to remove only while the list has patches, so the button follows each
    // change of the list.
    m_ui._removeSpotBtn->setEnabled(!list->isEmpty());
    emit sgViewPatchesChanged(m_model->patchSetName(), *list);
}

void SpotColorPatchSetView::showEvent(QShowEvent* event)
{
    BasePatchSetView::showEvent(event);
    // Brings the button in line with the model on showing, without sending sgViewPatchesChanged,
    // since the patches themselves did not change.
    m_ui._removeSpotBtn->setEnabled(!m_model->patches()->isEmpty());
    resizeView();
}
