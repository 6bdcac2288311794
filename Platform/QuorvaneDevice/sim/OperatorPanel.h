#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QLabel;

namespace quvsim {

class SimWorld;

// The simulated instruments' operator controls, as a small window of their
// own: what a user does with the real head, turning the colorimeter's diffuser
// and putting the head on a point of the screen (a click on the screen map).
// It opens when an instrument asks for its operator (its LED lights or
// flashes, the hand-held is set to measure a display) on a desktop (Qt's xcb
// platform), stays above the program's windows, keeps clear of the point the
// head measures and takes clicks while the program shows a modal dialog.
class OperatorPanel : public QWidget
{
public:
    // Opens the panel for the instrument "<model>#<serial>"; safe from any thread.
    static void request(const QString& instrument);
    // The instrument no longer needs its operator's hand (a hand-held set to
    // read paper): the panel, when it works that instrument, closes; safe from
    // any thread.
    static void dismiss(const QString& instrument);
    // The head was put elsewhere: the open panel moves off its point; safe from any thread.
    static void headMoved();
    // The open panel, or null.
    static OperatorPanel* current();
    // Whether instruments asking for their operator open the panel
    // (device.json "operatorPanel"; on by default).
    static void setOpening(bool enabled);

    // "<model>#<serial>" of the instrument it works.
    QString instrument() const { return m_instrument; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    explicit OperatorPanel(SimWorld& world);
    void setInstrument(const QString& selector);
    void refresh();
    void keepClear();
    void followModalDialog();
    void turnDiffuser(int position);
    void placeAt(const QPoint& globalPosition);

    class ScreenMap;
    SimWorld& m_world;
    QString m_instrument;
    QLabel* m_title = nullptr;
    QButtonGroup* m_diffuser = nullptr;
    ScreenMap* m_map = nullptr;
    // Where the panel last put itself, where it was seen after, whether it
    // stopped there, and whether the operator moved it since.
    std::optional<QPoint> m_placed;
    QPoint m_lastSeen{-1, -1};
    bool m_settled = false;
    bool m_movedByOperator = false;
    unsigned m_ticks = 0;
    // The window the server was last told owns the panel.
    WId m_owner = 0;
};

}
