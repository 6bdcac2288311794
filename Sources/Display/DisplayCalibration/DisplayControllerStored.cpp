// Stored calibrations, presets, picture controls, uniformity and the failure
// dialog of the edition monitor controller.
#include "DisplayController.h"

#include "ColorCalibrator.h"
#include "Customization.h"
#include "DisplayProfileOptionsInfo.h"
#include "Exception.h"
#include "LoadCalibrationMeasureObserver.h"
#include "LoadCalibrationMessageObserver.h"
#include "Logger.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QMap>
#include <QMessageBox>

#include <climits>
#include <cmath>

namespace DisplayControllerStored {

// Looks texts up under the DisplayController context, so the free functions here share one
// translation context with the class name instead of having one of their own.
QString tr(const char* text)
{
    return QCoreApplication::translate("DisplayController", text);
}

// Percent of a send that each progress code stands for.
const QMap<int, double>& progressWeights(DisplayController& controller)
{
    // Built once, on the first call, from that controller's answer about contrast. Later calls
    // return the same table and do not ask their controller again.
    static const QMap<int, double> weights = [&] {
        const bool contrast = controller.isUsingContrastAdjustment();
        QMap<int, double> table;
        table[IMessageObserver::CAL_SET_PRESET] = 5.0;
        table[IMessageObserver::CAL_DISABLE_OSD] = 5.0;
        table[IMessageObserver::CAL_INIT_PIPELINE] = 5.0;
        table[IMessageObserver::CAL_SET_UNIFORMITY] = 5.0;
        // Contrast and luminance together always weigh 10: 5 and 5 when contrast is adjusted,
        // otherwise 10 for luminance alone. Keep the two lines in step, or the total shifts
        // between the two cases.
        if (contrast)
            table[IMessageObserver::CAL_SET_CONTRAST] = 5.0;
        table[IMessageObserver::CAL_SET_LUMINANCE] = contrast ? 5.0 : 10.0;
        table[IMessageObserver::CAL_LOAD_COLOR_MATRIX] = 10.0;
        // Added for each reported data block, not once. The other steps add up to 40, which leaves
        // 60 for the blocks: 242 of them at 0.248 give 60.016.
        table[IMessageObserver::CAL_LUT_DATA_BLOCK] = 0.248;
        return table;
    }();
    return weights;
}

const QMap<int, QString>& sendMessages()
{
    // The texts are translated when the first message is needed and then kept, so they stay in the
    // language that was active at that moment.
    static const QMap<int, QString> messages = [] {
        QMap<int, QString> table;
        table[IMessageObserver::CAL_EMPTY] = tr("");
        table[IMessageObserver::CAL_SET_PRESET] = tr("Setting preset...");
        table[IMessageObserver::CAL_DISABLE_OSD] = tr("Disable the on-screen display menus...");
        table[IMessageObserver::CAL_INIT_PIPELINE] = tr("Initialize color pipeline...");
        table[IMessageObserver::CAL_SET_UNIFORMITY] = tr("Loading uniformity...");
        table[IMessageObserver::CAL_SET_CONTRAST] = tr("Loading display contrast...");
        table[IMessageObserver::CAL_SET_LUMINANCE] = tr("Loading display luminance...");
        table[IMessageObserver::CAL_LOAD_COLOR_MATRIX] = tr("Loading color matrix...");
        table[IMessageObserver::CAL_LOAD_PRELUT_DATA] = tr("Loading input gamma tables...");
        table[IMessageObserver::CAL_LOAD_POSTLUT_DATA] = tr("Loading output gamma tables...");
        table[IMessageObserver::CAL_UPDATE_PIPELINE] = tr("Update color pipeline...");
        return table;
    }();
    return messages;
}

// Turns a caller's axis number into the library's enum. The check relies on Red being the lowest
// and Yellow the highest enumerator. An axis outside them throws, and setHue and setSaturation let
// the exception pass to their caller.
ColorCalibrator::eAxisColor axisOf(int axis)
{
    if (axis < ColorCalibrator::Red || axis > ColorCalibrator::Yellow)
        throw Exception(QStringLiteral("Unknown axis color %1.").arg(axis));
    return ColorCalibrator::eAxisColor(axis);
}

}

bool DisplayController::stateSetCalibrationPath(const QString& path)
{
    return ColorCalibrator::getInstance()->stateSetCalibrationPath(path);
}

bool DisplayController::stateCalibrationPath(QString& path)
{
    return ColorCalibrator::getInstance()->stateCalibrationPath(path);
}

bool DisplayController::stateProfileName(QString& name)
{
    return ColorCalibrator::getInstance()->stateProfileName(name);
}

bool DisplayController::colorSpaceName(QString& name)
{
    return ColorCalibrator::getInstance()->colorSpaceName(name);
}

// A native white point is answered here with a translated word, before the library is asked for a
// name. Any other white point gets the library's own name and result.
bool DisplayController::whitePointName(QString& name)
{
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    if (calibrator->isWhitePointNative()) {
        name = DisplayControllerStored::tr("Native");
        return true;
    }
    return calibrator->whitePointName(name);
}

bool DisplayController::whitePoint(double& x, double& y)
{
    return ColorCalibrator::getInstance()->whitePoint(x, y);
}

bool DisplayController::redPrimary(double& x, double& y)
{
    return ColorCalibrator::getInstance()->redPrimary(x, y);
}

bool DisplayController::greenPrimary(double& x, double& y)
{
    return ColorCalibrator::getInstance()->greenPrimary(x, y);
}

bool DisplayController::bluePrimary(double& x, double& y)
{
    return ColorCalibrator::getInstance()->bluePrimary(x, y);
}

bool DisplayController::stateColorMatrix(std::vector<double>& matrix)
{
    return ColorCalibrator::getInstance()->stateColorMatrix(matrix);
}

// Only a native luminance has a name. For any other, name stays untouched and false tells the
// caller to show the number from luminance() instead.
bool DisplayController::luminanceName(QString& name)
{
    if (!ColorCalibrator::getInstance()->isNativeLuminance())
        return false;
    name = DisplayControllerStored::tr("Native");
    return true;
}

bool DisplayController::luminance(double& value)
{
    return ColorCalibrator::getInstance()->luminance(value);
}

// Works like luminanceName: only the sRGB curve has a name, and false leaves the caller with the
// number from gamma(). The name of the standard is not translated.
bool DisplayController::gammaName(QString& name)
{
    if (!ColorCalibrator::getInstance()->isGammaSrgb())
        return false;
    name = QStringLiteral("sRGB");
    return true;
}

bool DisplayController::gamma(double& value)
{
    return ColorCalibrator::getInstance()->gamma(value);
}

bool DisplayController::isSaveCalibrationSupported()
{
    return ColorCalibrator::getInstance()->isSaveCalibrationSupported();
}

bool DisplayController::isUsingContrastAdjustment()
{
    return ColorCalibrator::getInstance()->isUsingContrastAdjustment();
}

// The display's serial number is taken from the current options at the moment of the call, here
// and in stateLoad, so the options must already describe the display concerned.
bool DisplayController::stateSave(const QString& path)
{
    return ColorCalibrator::getInstance()->stateSave(path,
                                                     DisplayProfileOptionsInfo::getInstance()->displaySerialNumber());
}

bool DisplayController::stateLoad(const QString& path)
{
    return ColorCalibrator::getInstance()->stateLoad(path,
                                                     DisplayProfileOptionsInfo::getInstance()->displaySerialNumber());
}

bool DisplayController::stateIsCalibrationLoaded()
{
    return ColorCalibrator::getInstance()->stateIsCalibrationLoaded();
}

bool DisplayController::getHueSaturation(std::vector<unsigned char>& values)
{
    return ColorCalibrator::getInstance()->getHueSaturation(values);
}

bool DisplayController::isFirmwareVersionSupported()
{
    return ColorCalibrator::getInstance()->isFirmwareVersionSupported();
}

bool DisplayController::sendDisableOsdControls()
{
    return ColorCalibrator::getInstance()->sendDisableOsdControls();
}

bool DisplayController::sendEnableOsdControls()
{
    return ColorCalibrator::getInstance()->sendEnableOsdControls();
}

bool DisplayController::scan(const QString& identifier, std::vector<unsigned short>& indices)
{
    return ColorCalibrator::getInstance()->scan(identifier, indices);
}

bool DisplayController::setCurrentDisplayDirect(const QString& identifier, int index)
{
    return ColorCalibrator::getInstance()->setCurrentDisplayDirect(identifier, index);
}

bool DisplayController::firmwareVersion(int& major, int& minor)
{
    // The library fills bytes, which are widened to the caller's ints. Both outputs are written
    // even when the query fails, so the return value must be checked before they are used.
    unsigned char high = 0, low = 0;
    const bool answered = ColorCalibrator::getInstance()->firmwareVersion(high, low);
    major = high;
    minor = low;
    return answered;
}

// Truncates toward zero, then keeps the low eight bits, so values outside 0 to 255 wrap instead of
// being clamped: 300.9 becomes 300 and gives 44, -3.7 becomes -3 and gives 253. NaN, infinities
// and values too large for an int keep INT_MIN, whose low byte is 0.
unsigned char DisplayController::gainByte(float value)
{
    int whole = INT_MIN;
    // Converting a float that does not fit an int is undefined, hence the test before the cast.
    // float(INT_MAX) rounds up to 2147483648, which is already too large, so the comparison must
    // stay strict.
    if (std::isfinite(value) && value > float(INT_MIN) && value < float(INT_MAX))
        whole = int(value);
    return static_cast<unsigned char>(whole & 0xFF);
}

bool DisplayController::setHue(int axis, float value)
{
    // The axis is checked before the library is touched, so a bad axis throws without sending
    // anything.
    const ColorCalibrator::eAxisColor color = DisplayControllerStored::axisOf(axis);
    return ColorCalibrator::getInstance()->setHue(color, gainByte(value));
}

bool DisplayController::setSaturation(int axis, float value)
{
    const ColorCalibrator::eAxisColor color = DisplayControllerStored::axisOf(axis);
    return ColorCalibrator::getInstance()->setSaturation(color, gainByte(value));
}

bool DisplayController::sendCurrentPreset()
{
    try {
        const int choice = DisplayProfileOptionsInfo::getInstance()->calibrationPreset();
        const int preset = libraryPreset(choice);
        // An unknown choice is an error here, whereas sendCalibration falls back to CAL1 through
        // calibrationPresetOrFirst.
        if (preset < 0)
            throw Exception(QStringLiteral("Unknown preset %1.").arg(choice));
        ColorCalibrator* calibrator = ColorCalibrator::getInstance();
        // The send call takes no preset argument, so the preset has to be selected first.
        if (!calibrator->setCurrentPreset(ColorCalibrator::eDisplayPreset(preset)))
            throw Exception(QStringLiteral("setCurrentPreset() failed."));
        if (!calibrator->sendCurrentPreset())
            throw Exception(QStringLiteral("sendCurrentPreset() failed."));
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
        return false;
    }
    return true;
}

// Looks only at the xml files directly in the folder, in no particular order, and compares the
// identifier in each header exactly. Matches are appended to found without clearing it, so entries
// already in the list also make the result true.
bool DisplayController::findCalibrationFiles(const QString& identifier, const QString& folder, QList<QFileInfo>& found)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    for (const QFileInfo& entry : entries) {
        QString variant, schema, fileIdentifier;
        // A file whose header cannot be read is skipped like one for another display; it does not
        // end the search.
        if (calibrator->readCalibrationHeader(entry.canonicalFilePath(), variant, schema, fileIdentifier)
            && fileIdentifier == identifier)
            found.append(entry);
    }
    return !found.isEmpty();
}

// Starts sending the calibration that is already loaded. True means only that the send has
// started: its outcome arrives later in onSendCalibrationFinished, which also undoes the
// connection and the attachments made here.
bool DisplayController::sendCalibration()
{
    try {
        if (!stateIsCalibrationLoaded())
            throw Exception(QStringLiteral("No calibration data."));
        ColorCalibrator* calibrator = ColorCalibrator::getInstance();
        if (!calibrator->setCurrentPreset(ColorCalibrator::eDisplayPreset(calibrationPresetOrFirst())))
            throw Exception(QStringLiteral("setCurrentPreset failed."));
        // Qt would accept a second identical connection and then call the slot twice for each
        // signal. The flag prevents that, also when an earlier attempt connected but failed to
        // start.
        if (!m_sendCompleteConnected) {
            connect(m_sendMeasureObserver.get(), &LoadCalibrationMeasureObserver::sgSendComplete, this,
                    &DisplayController::onSendCalibrationFinished);
            m_sendCompleteConnected = true;
        }
        // The observer gets its controller before it is attached, so it already has one when the
        // first message can reach it.
        m_sendMessageObserver->setController(this);
        attachOnce(m_sendMessageObserver.get());
        calibrator->attach(static_cast<IMeasureObserver*>(m_sendMeasureObserver.get()));
        // updateProgress adds to this value, so it must be zero before the start, after which the
        // first step may be reported.
        m_progress = 0;
        if (!calibrator->startSendCalibration())
            throw Exception(QStringLiteral("startSendCalibration failed."));
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
        return false;
    }
    return true;
}

// Adds the weight of the reported step to the running percentage. After the preset and the OSD
// step it stands at 10, and one data block makes it 10.248. A code without a weight adds 0, but
// the signal is still emitted.
void DisplayController::updateProgress(int status)
{
    m_progress = float(double(m_progress) + DisplayControllerStored::progressWeights(*this).value(status, 0.0));
    emit sgSendProgress(m_progress);
}

void DisplayController::updateMessage(int status)
{
    // Data blocks count toward the progress but have no text. Without this return each of them
    // would replace the current message with the unexpected status text.
    if (status == IMessageObserver::CAL_LUT_DATA_BLOCK)
        return;
    const QMap<int, QString>& messages = DisplayControllerStored::sendMessages();
    const auto message = messages.constFind(status);
    emit sgSendMessage(message != messages.constEnd() ? *message
                                                      : QStringLiteral("Load Calibration unexpected status = %1.").arg(status));
}

bool DisplayController::cancelSendCalibration()
{
    // 110 is the code that onSendCalibrationFinished reads as canceled by the user; the two places
    // must keep the same number. The true below says only that the request was passed on.
    m_sendMeasureObserver->cancel(110);
    return true;
}

// Ends a send: chooses the text for the code, undoes what sendCalibration set up, then reports.
// The result is a success only for CALIBRATION_SUCCESSFUL; a user's cancel counts as a failure
// with its own text.
void DisplayController::onSendCalibrationFinished(int statusCode)
{
    qDebug().noquote() << QStringLiteral("onSendCalibrationFinished(%1)").arg(statusCode);
    const bool success = statusCode == IMeasureObserver::CALIBRATION_SUCCESSFUL;
    QString text;
    if (success)
        text = DisplayControllerStored::tr("Calibration loaded successfully.");
    else if (statusCode == 110)
        text = DisplayControllerStored::tr("Load canceled by user.");
    else
        text = DisplayControllerStored::tr("Load Calibration error. Status code = %1.").arg(statusCode);
    // Clearing the flag together with the connection lets the next sendCalibration connect again.
    if (m_sendCompleteConnected) {
        disconnect(m_sendMeasureObserver.get(), &LoadCalibrationMeasureObserver::sgSendComplete, this,
                   &DisplayController::onSendCalibrationFinished);
        m_sendCompleteConnected = false;
    }
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    // The casts name the interface under which each observer is detached, as the same object must
    // be given up in the role in which it was attached.
    calibrator->detach(static_cast<IMessageObserver*>(m_sendMessageObserver.get()));
    calibrator->detach(static_cast<IMeasureObserver*>(m_sendMeasureObserver.get()));
    // Emitted last, so a slot that runs directly from it and starts another send finds the
    // connection and the observers already released.
    emit sgSendComplete(success, text);
}

// Makes its own connection for the reset and closes it afterwards, so it is not meant to run
// inside a session that must stay connected.
bool DisplayController::resetUniformity()
{
    int code = 0;
    if (!connectDisplay(code))
        return false;
    // connectDisplay can return true with a nonzero code, such as 1 for no matching monitor or 2
    // for several. The reset is then skipped, but the disconnect below still runs.
    const bool reset = code == 0 && ColorCalibrator::getInstance()->resetUniformity();
    disconnectDisplay();
    return reset;
}

bool DisplayController::setUniformityPrimaryMeasurements(QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measured)
{
    try {
        // Targets and measurements are matched by position, so the lists must be equally long, and
        // at least one pair is required.
        if (targets.isEmpty() || targets.size() != measured.size())
            throw Exception(QStringLiteral("Size error in primary measurements."));
        QVector<_QuvColor*> targetCopy, measuredCopy;
        appendColors(targets, targetCopy);
        appendColors(measured, measuredCopy);
        if (!ColorCalibrator::getInstance()->uniformitySetPrimaryMeasurements(targetCopy, measuredCopy))
            throw Exception(QStringLiteral("Could not set primary measurements for uniformity correction."));
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
        return false;
    }
    return true;
}

// Passes the grid to the library cell by cell. Both lists must hold the cells row by row, with
// exactly rows times columns entries: a grid of 3 rows and 4 columns needs 12 targets and 12
// measurements.
bool DisplayController::setUniformityGridMeasurements(unsigned long rows, unsigned long columns,
                                                      QVector<_QuvColor*>& targets, QVector<_QuvColor*>& measured)
{
    try {
        if (targets.size() != measured.size())
            throw Exception(QStringLiteral("Target count does not equal Measurement count."));
        if (static_cast<unsigned long>(targets.size()) != rows * columns)
            throw Exception(QStringLiteral("Incorrect number of measurements. Expected %1, got %2.")
                                .arg(rows * columns)
                                .arg(targets.size()));
        ColorCalibrator* calibrator = ColorCalibrator::getInstance();
        // The size goes first because the cells that follow are addressed by row and column within
        // that grid.
        if (!calibrator->uniformitySetGridSize(int(rows), int(columns)))
            throw Exception(QStringLiteral("uniformitySetGridSize failed."));
        QVector<_QuvColor*> targetCopy, measuredCopy;
        appendColors(targets, targetCopy);
        appendColors(measured, measuredCopy);
        for (unsigned long row = 0; row < rows; ++row) {
            for (unsigned long column = 0; column < columns; ++column) {
                // Row-major index: with 4 columns, row 1 and column 2 is cell 6. The size checks
                // above keep it inside both lists.
                const int cell = int(row * columns + column);
                QVector<_QuvColor*> target{targetCopy.at(cell)};
                QVector<_QuvColor*> measurement{measuredCopy.at(cell)};
                // The library takes lists, so each cell is sent as a list of one color. A refused
                // cell ends the loop, and the cells before it have already been handed over.
                if (!calibrator->uniformitySetGridMeasurements(row, column, target, measurement))
                    throw Exception(QStringLiteral("Could not set grid measurements for uniformity correction."));
            }
        }
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
        return false;
    }
    return true;
}

// Runs the correction as a chain in which each step needs the one before: the scaling is computed
// after the start, then set, then saved. The first failure ends the chain, so the correction is
// switched on only with a scaling that passed all of these steps.
bool DisplayController::applyUniformityCorrection()
{
    try {
        ColorCalibrator* calibrator = ColorCalibrator::getInstance();
        if (!calibrator)
            throw Exception(QStringLiteral("ColorCalibrator failed to get instance."));
        if (!calibrator->setUniformity(false))
            throw Exception(QStringLiteral("setUniformity failed."));
        if (!calibrator->uniformityStart())
            throw Exception(QStringLiteral("uniformityStart failed."));
        std::vector<unsigned short> scaling;
        if (!calibrator->uniformityComputeScaling(scaling))
            throw Exception(QStringLiteral("uniformityComputeScaling failed."));
        if (!calibrator->uniformitySetScaling(scaling))
            throw Exception(QStringLiteral("uniformitySetScaling failed."));
        if (!calibrator->uniformitySave())
            throw Exception(QStringLiteral("uniformitySave failed."));
        if (!calibrator->setUniformity(true))
            throw Exception(QStringLiteral("setUniformity failed."));
    } catch (const Exception& e) {
        Logger::displayError(LOG_LOCATION, e.text());
        Logger::displayInfo("Uniformity correction failed.");
        return false;
    }
    Logger::displayInfo("Uniformity correction succeeded.");
    return true;
}

QString DisplayController::statusText(int statusCode)
{
    return IMeasureObserver::resultText(statusCode, "DisplayController");
}

// Returns false in one case only: the luminance was missed and the user clicked OK to go on with
// what was achieved. Success returns true without a dialog, and other codes return true after an
// error box. The dialogs belong to the active window, not to the widget passed in.
bool DisplayController::handleCalibrationFailure(QWidget*, int statusCode)
{
    if (statusCode == IMeasureObserver::CALIBRATION_SUCCESSFUL)
        return true;
    const QString title = Customization::getInstance()->applicationName();
    QWidget* window = QApplication::activeWindow();
    if (statusCode == IMeasureObserver::SET_LUMINANCE_FAILED) {
        ColorCalibrator* calibrator = ColorCalibrator::getInstance();
        QString text = DisplayControllerStored::tr("Could not achieve the desired luminance.\n\n");
        double desired = 0, achieved = 0;
        // Both values are needed for the comparison. If either cannot be read, the text says so,
        // but the user still gets the same choice.
        if (calibrator->desiredLuminance(desired) && calibrator->achievedLuminance(achieved))
            text += DisplayControllerStored::tr("Target Luminance:\t %1\nLuminance Achieved:\t %2")
                        .arg(desired, 0, 'g')
                        .arg(achieved, 0, 'g');
        else
            text += DisplayControllerStored::tr("Internal error.");
        text += DisplayControllerStored::tr(
            "\n\nClick OK to accept the luminance achieved and continue with measurements.\n\nClick Cancel to cancel the "
            "calibration process \n(Use the Display Settings page to set a new target luminance).");
        const int answer =
            QMessageBox::warning(window, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
        // OK is the default button, so Enter accepts the achieved luminance. Any other way of
        // closing the box counts as canceling and returns true.
        return answer != QMessageBox::Ok;
    }
    QMessageBox::critical(window, title, statusText(statusCode), QMessageBox::Ok);
    return true;
}
