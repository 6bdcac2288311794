#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace Quvx {
class MeasuredColorValue;
}

// Stands in for the hand-held's light-booth illuminant widget on the
// lighting page until that widget exists: the same signals, reset, attach
// and detach, and a status panel for the page to place. It takes no
// measurement itself; it tells the user so and offers to cancel.
class VexaIlluminantStandIn : public QWidget
{
    Q_OBJECT
public:
    explicit VexaIlluminantStandIn(QWidget* parent = nullptr);

    // Ready for a new measurement, attached to its instrument.
    void resetForMeasurement();
    void attachDevice();
    void detachDevice();
    bool isAttached() const { return m_attached; }
    // The instrument status panel; the page places it in its own layout.
    QWidget* statusPanel() const { return m_statusPanel; }

signals:
    void sgSavedMeasurements(QString filename, bool isWhite);
    void sgMeasurementKept(const Quvx::MeasuredColorValue& lastMeasurement, bool isWhite);
    void sgCancelled(bool isWhite);

private:
    QWidget* m_statusPanel;
    QLabel* m_message;
    QPushButton* m_cancel;
    bool m_attached = false;
};
