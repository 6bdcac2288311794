#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QVector>

#include <memory>

namespace keldor {

// The display under a point: the screen's index in the application's screen
// list and the EDID of its output (empty when the windowing system gives none).
struct DisplayAtPoint {
    int screenIndex = -1;
    QString outputName;
    QByteArray edid;
};

enum class DdcStatus { Ok, Unsupported, Error };

// One opened monitor.
class IDdcConnection
{
public:
    virtual ~IDdcConnection();
    // VCP codes the capability string lists.
    virtual DdcStatus features(QSet<int>* codes, QString* error) = 0;
    virtual DdcStatus read(quint8 code, int* current, int* maximum, QString* error) = 0;
    virtual DdcStatus write(quint8 code, int value, QString* error) = 0;
    // How long a written value takes to show.
    virtual int settleMs() const = 0;
};

struct DdcMonitorInfo {
    QString maker;
    QString model;
    QString serial;
    QString device;
};

// Where monitors are found and opened: libddcutil or the simulated world.
class IDdcBackend
{
public:
    virtual ~IDdcBackend();
    virtual QString name() const = 0;
    // Starts the layer; false with a reason when it does not answer.
    virtual bool start(QString* error) = 0;
    // Sets the calling thread's settings of the layer (each call may come
    // from another thread).
    virtual void prepareThread() {}
    // Opens the monitor shown at the place; null with the reason (empty when
    // there is simply no such monitor).
    virtual std::unique_ptr<IDdcConnection> open(const DisplayAtPoint& place, DdcMonitorInfo* info,
                                                 QString* error, bool* found) = 0;
};

// The backend the framework settings choose under "ddc".
std::unique_ptr<IDdcBackend> makeConfiguredBackend();
std::unique_ptr<IDdcBackend> makeDdcutilBackend();
std::unique_ptr<IDdcBackend> makeSimDdcBackend();

// The screen under a global point and its output's EDID; false when no single
// screen holds the point.
bool displayAtPoint(int x, int y, DisplayAtPoint* place, QString* error);

}
