/*
 * Carries a measurement from the program back to the waiting calibration thread and turns result
 * codes into texts for the user. The observer keeps plain pointers to a target colour, a place for
 * the result and the thread. A reading given to done is copied to that place before the thread is
 * told to proceed, while cancel passes a result code to the thread instead. The thread must be
 * registered before either call has an effect, and done also needs the target and the measurement
 * unless the thread is already cancelled. The text lookup uses none of this state.
 */
#include "IMeasureObserver.h"
#include "IMessageObserver.h"

#include "CalibrateThread.h"
#include "Logger.h"
#include "RgbColorValue.h"
#include "SourceLocation.h"
#include "YxyColorValue.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>

// Virtual, so that deleting an observer through an IMessageObserver pointer also runs the
// destructor of the subclass.
IMessageObserver::~IMessageObserver() = default;

IMeasureObserver::IMeasureObserver() = default;

IMeasureObserver::~IMeasureObserver() = default;

namespace measureobserver {

// The texts are looked up in the translation context of the program part that shows them.
QMap<int, QString> buildTexts(const char* context)
{
    // The context is known only at run time, so the lookup goes through
    // QCoreApplication::translate. The shared hints are translated separately and then appended,
    // so each piece needs its own entry in that context.
    const auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    const QString usbHint = tr("Error communicating with the display.\nPlease verify the USB connection.\n\n");
    const QString powerHint = tr("Power cycle the display, restart the application and try again.\n");
    const QString restartHint = tr("Please restart the application and try again.");
    const QString connectHint = tr("Please connect the device and try again.");
    QMap<int, QString> texts;
    texts[0] = tr("Calibration failed.");
    texts[1] = tr("Calibration successful");
    texts[2] = tr("Could not initialize calibration.\n") + powerHint;
    texts[3] = tr("Could not initialize the colorspace of the display.\n") + usbHint + powerHint;
    texts[4] = tr("Could not initialize color matching library.");
    texts[5] = tr("Could not apply the colorspace to the display.\n") + powerHint;
    texts[6] = tr("Could not close the colorspace to the display.\n") + powerHint;
    texts[7] = tr("Could not set the display's default luminance.\n") + usbHint + powerHint;
    texts[8] = tr("Could not set the display's maximum luminance.\n") + usbHint + powerHint;
    // Codes 9 and 29 to 33 show their identifier as it is, without translation.
    texts[9] = QStringLiteral("SET_LUMINANCE_FAILED");
    texts[10] = tr("Could not set optimum contrast. Please set the monitor to a different preset, restart the "
                   "application, and try again.");
    texts[11] = tr("Measurement error while setting contrast.\n") + restartHint;
    texts[12] = tr("Could not measure calibration color patches.\n") + restartHint;
    texts[13] = tr("Could not send measurements to the color matching library.");
    texts[14] = tr("Could not build the color transforms.");
    texts[15] = tr("Could not compute the input table data.");
    texts[16] = tr("Error sending the input table data to the display.\n") + usbHint + powerHint;
    texts[17] = tr("Could not compute the color matrix.");
    texts[18] = tr("Error sending the color matrix to the display.\n") + usbHint + powerHint;
    texts[19] = tr("Could not compute the output table data.");
    texts[20] = tr("Error sending the output table data to the display.\n") + usbHint + powerHint;
    texts[21] = tr("The measurement device is not connected.\n") + connectHint;
    texts[22] = tr("The measurement device encountered an error.\n") + connectHint;
    texts[23] = tr("The measurement device failed to take a measurement correctly. Please try again.");
    texts[24] = tr("Could not get calibration patches from the color matching library.");
    texts[25] = tr("Could not set the display preset (CAL1 or CAL2 (or CAL3 if supported)).\n") + usbHint + powerHint;
    texts[26] = tr("Could not prepare the display for calibration.\n") + usbHint + powerHint;
    texts[27] = tr("Could not restore the display control settings.\n") + usbHint + powerHint;
    texts[28] = tr("Internal error: undefined thread operation.");
    texts[29] = QStringLiteral("INIT_UNIFORMITY_FAILED");
    texts[30] = QStringLiteral("SET_UNIFORMITY_FAILED");
    texts[31] = QStringLiteral("PRELUT_STATE_FAILED");
    texts[32] = QStringLiteral("POSTLUT_STATE_FAILED");
    texts[33] = QStringLiteral("MATRIX_STATE_FAILED");
    texts[34] = tr("Timeout waiting for measurement.\n") + restartHint;
    return texts;
}

}

QString IMeasureObserver::resultText(int code, const char* context)
{
    // One table per context, built on its first use (the program asks on its GUI thread only).
    static QHash<QByteArray, QMap<int, QString>> tables;
    // The key is a byte array built from the text of the context, so equal names share a table
    // whatever pointer is passed. A table keeps the language in force when it was built; a later
    // language change does not reach it.
    auto table = tables.find(context);
    if (table == tables.end())
        table = tables.insert(context, measureobserver::buildTexts(context));
    const auto text = table->constFind(code);
    if (text != table->constEnd())
        return *text;
    // The number is filled in after translation, so one translated sentence serves every unknown
    // code: 35 gives "Unknown error 35 occurred."
    return QCoreApplication::translate(context, "Unknown error %1 occurred. Please restart the application and try again.")
        .arg(code);
}

// Null is accepted here and removes the registered target. The observer does not own the object,
// which must outlive its use by target() and done().
bool IMeasureObserver::setTarget(CVAL::RgbColorValue* target)
{
    m_target = target;
    return true;
}

bool IMeasureObserver::setMeasurement(CVAL::YxyColorValue* measurement)
{
    // Null is refused and the earlier registration stays in place, unlike in setTarget. done()
    // writes through this pointer later, so the object has to stay alive until then.
    if (!measurement)
        return false;
    m_measurement = measurement;
    return true;
}

bool IMeasureObserver::setThread(CalibrateThread* thread)
{
    if (!thread)
        return false;
    m_thread = thread;
    return true;
}

void IMeasureObserver::setTargetNumber(unsigned long number)
{
    m_targetNumber = number;
}

void IMeasureObserver::setTargetCount(unsigned long count)
{
    m_targetCount = count;
}

unsigned long IMeasureObserver::targetNumber() const
{
    return m_targetNumber;
}

unsigned long IMeasureObserver::targetCount() const
{
    return m_targetCount;
}

bool IMeasureObserver::target(CVAL::RgbColorValue& target) const
{
    // Without a registered target the out-parameter keeps its value.
    if (m_target)
        target = *m_target;
    return true;
}

bool IMeasureObserver::done(CVAL::YxyColorValue& measurement)
{
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("entered IMeasureObserver::done"));
    if (!m_thread) {
        logger->error(CAL_LOCATION, QStringLiteral("No thread connection."));
        return false;
    }
    // A reading that arrives after cancellation is dropped: nothing is copied, the thread is not
    // told to proceed, and the call still counts as handled.
    if (m_thread->canceled()) {
        logger->message(QStringLiteral("Thread canceled."));
        return true;
    }
    // The target is needed only for the log line below, but without it the reading is rejected and
    // the thread is not released.
    if (!m_target) {
        logger->error(CAL_LOCATION, QStringLiteral("Target has not been set."));
        return false;
    }
    if (!m_measurement) {
        logger->error(CAL_LOCATION, QStringLiteral("Measurement has not been set."));
        return false;
    }
    const QString line = QStringLiteral("Target RGB, Measurement Yxy = %1\t%2\t%3\t\t%4\t%5\t%6")
                             .arg(m_target->R())
                             .arg(m_target->G())
                             .arg(m_target->B())
                             .arg(measurement.Y())
                             .arg(measurement.x())
                             .arg(measurement.y());
    logger->message(QStringLiteral("done: %1.").arg(line));
    *m_measurement = measurement;
    // The same line goes out a second time under LOG_ENGINE_DATA, without the "done:" prefix, as
    // tab-separated values.
    logger->message(Logger::LOG_ENGINE_DATA, line);
    emit sgRefreshMonitor();
    // Must come after the copy into m_measurement, because the thread may read the result as soon
    // as it continues. Slots connected directly to sgRefreshMonitor have also run by then.
    m_thread->proceed();
    return true;
}

// Passes an eResultCode value to the thread, for example 34 for a measurement timeout. Without a
// registered thread the code is logged as an error and dropped. The measurement is left as it was.
void IMeasureObserver::cancel(unsigned int code)
{
    if (!m_thread) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("No thread connection."));
        return;
    }
    m_thread->cancel(int(code));
}
