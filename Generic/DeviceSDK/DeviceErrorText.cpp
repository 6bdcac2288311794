/*
 * Turns an instrument's error number into a sentence in the program's current language. The table
 * holds the untranslated English texts; the number is looked up first and the result translated
 * afterwards. Because translation happens at each call, a language changed while the program runs
 * takes effect without rebuilding the table. Zero is answered before the table is asked, and a
 * number without an entry gets a general sentence.
 */
#include "DeviceErrorText.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// The table is built on the first call and lives until the program ends, so the reference stays
// valid and costs no copy. It stores bare pointers, which works because the texts are string
// literals; a pointer into a temporary QByteArray would dangle once the table was filled.
const QHash<int, const char*>& errorTexts()
{
    // QT_TRANSLATE_NOOP leaves the literal as it is and marks it for lupdate under the context
    // "QObject". The English text is itself the key for finding the translation, so rewording an
    // entry loses its translation until the translation files follow. The numbers have gaps, such
    // as 34 and 60, which end in the general sentence. Some numbers share a text: 5, 8 and 53 read
    // the same, as do -1023 and 48, so the number can't be recovered from the sentence. The text
    // for 10001 contains a line break.
    static const QHash<int, const char*> texts = {
        {-1024, QT_TRANSLATE_NOOP("QObject", "Device Command timed out")},
        {-1023, QT_TRANSLATE_NOOP("QObject", "Measurement has been canceled")},
        {-1021, QT_TRANSLATE_NOOP("QObject", "Device is not available. Failed to create process for device instance")},
        {-1020, QT_TRANSLATE_NOOP("QObject", "Device is not available. Failure to find hardware in device instance")},
        {-1, QT_TRANSLATE_NOOP("QObject", "Invalid test chart info")},
        {1, QT_TRANSLATE_NOOP("QObject", "Device not connected")},
        {2, QT_TRANSLATE_NOOP("QObject", "Device not found")},
        {3, QT_TRANSLATE_NOOP("QObject", "Device not ready")},
        {4, QT_TRANSLATE_NOOP("QObject", "Device failed to change mode")},
        {5, QT_TRANSLATE_NOOP("QObject", "Device failed to calibrate. Please try again")},
        {6, QT_TRANSLATE_NOOP("QObject", "Device failed to measure")},
        {7, QT_TRANSLATE_NOOP("QObject", "Unsupported Device Mode")},
        {8, QT_TRANSLATE_NOOP("QObject", "Device failed to calibrate. Please try again")},
        {9, QT_TRANSLATE_NOOP("QObject", "Device: Invalid Argument")},
        {10, QT_TRANSLATE_NOOP("QObject", "Device: No data available")},
        {11, QT_TRANSLATE_NOOP("QObject", "Device failed to calibrate. Please clean the white tile and try again")},
        {12, QT_TRANSLATE_NOOP("QObject", "Device not enabled")},
        {13, QT_TRANSLATE_NOOP("QObject", "Software cannot initiate measurement")},
        {14, QT_TRANSLATE_NOOP("QObject", "Unknown Device error")},
        {15, QT_TRANSLATE_NOOP("QObject", "Unknown Device command")},
        {16, QT_TRANSLATE_NOOP("QObject", "Wrong measure mode")},
        {17, QT_TRANSLATE_NOOP("QObject", "Quorvane Device Services are not running. Restart your machine.")},
        {18, QT_TRANSLATE_NOOP("QObject", "Quorvane Device Service already running")},
        {19, QT_TRANSLATE_NOOP("QObject", "No Chart not found. Please reload chart")},
        {20, QT_TRANSLATE_NOOP("QObject", "Prescan Error: Check test chart margins and scaling")},
        {21, QT_TRANSLATE_NOOP("QObject", "Trigger Measurement Error")},
        {22, QT_TRANSLATE_NOOP("QObject", "Device: Missing arguments")},
        {23, QT_TRANSLATE_NOOP("QObject", "Device not available")},
        {24, QT_TRANSLATE_NOOP("QObject", "No substrate white")},
        {25, QT_TRANSLATE_NOOP("QObject", "Error reading strip. Please rescan row")},
        {26, QT_TRANSLATE_NOOP("QObject", "Wrong Device type")},
        {27, QT_TRANSLATE_NOOP("QObject", "Error: There was a problem calibrating. Please verify that the Vexa/Vexa2 device "
                                          "is seated correctly in the Gantrel cradle and that the calibration tile is clean.")},
        {28, QT_TRANSLATE_NOOP("QObject", "Device corrupted")},
        {29, QT_TRANSLATE_NOOP("QObject", "Device Communication error")},
        {30, QT_TRANSLATE_NOOP("QObject", "No measurement mode set")},
        {31, QT_TRANSLATE_NOOP("QObject", "Wrong Sensor Position")},
        {32, QT_TRANSLATE_NOOP("QObject", "Chart correlation failed")},
        {33, QT_TRANSLATE_NOOP("QObject", "No reference chart line")},
        {35, QT_TRANSLATE_NOOP("QObject", "No zyl connected")},
        {36, QT_TRANSLATE_NOOP("QObject", "Position not reached")},
        {37, QT_TRANSLATE_NOOP("QObject", "Illegal Position")},
        {38, QT_TRANSLATE_NOOP("QObject", "White base error")},
        {39, QT_TRANSLATE_NOOP("QObject", "zyl library error")},
        {40, QT_TRANSLATE_NOOP("QObject", "White calibration tile dirty")},
        {41, QT_TRANSLATE_NOOP("QObject", "Paper Jam: Clear paper and try again")},
        {42, QT_TRANSLATE_NOOP("QObject", "Index out of bounds")},
        {43, QT_TRANSLATE_NOOP("QObject", "Bar not found, marks not found, barcode not detected..")},
        {44, QT_TRANSLATE_NOOP("QObject", "Device: Calculation Failed")},
        {45, QT_TRANSLATE_NOOP("QObject", "Data not within tolerance limits")},
        {46, QT_TRANSLATE_NOOP("QObject", "Hardware Error: Disconnect and turn off the measurement device")},
        {47, QT_TRANSLATE_NOOP("QObject", "Device cannot calibrate on button press")},
        {48, QT_TRANSLATE_NOOP("QObject", "Measurement has been canceled")},
        {49, QT_TRANSLATE_NOOP("QObject", "Timeout error")},
        {50, QT_TRANSLATE_NOOP("QObject", "Driver busy error")},
        {51, QT_TRANSLATE_NOOP("QObject", "Invalid Device handle")},
        {52, QT_TRANSLATE_NOOP("QObject", "Invalid UTF8 encoding error")},
        {53, QT_TRANSLATE_NOOP("QObject", "Device failed to calibrate. Please try again")},
        {54, QT_TRANSLATE_NOOP("QObject", "The diffuser is in the wrong position")},
        {55, QT_TRANSLATE_NOOP("QObject", "Hardware Error. Incorrect checksum")},
        {56, QT_TRANSLATE_NOOP("QObject", "Hardware Error. Obsolete firmware")},
        {57, QT_TRANSLATE_NOOP("QObject", "Hardware Error. Matrix Generator error")},
        {58, QT_TRANSLATE_NOOP("QObject", "Hardware Error. Error processing EDR")},
        {59, QT_TRANSLATE_NOOP("QObject", "Hardware Error. Error accessing EEPROM")},
        {61, QT_TRANSLATE_NOOP("QObject", "Hardware Error. Invalid filter")},
        {62, QT_TRANSLATE_NOOP("QObject", "Hardware Error. USB connection error")},
        {63, QT_TRANSLATE_NOOP("QObject", "Incomplete measurement has been detected. Please make sure you scan the entire "
                                          "row before releasing the button on the device")},
        {64, QT_TRANSLATE_NOOP("QObject", "Too many columns were detected during the measurement. Please scan the row again")},
        {65, QT_TRANSLATE_NOOP("QObject", "Hardware Error. A problem has been detected with the spectral sensor. Use Probitt "
                                          "to obtain more information.")},
        {66, QT_TRANSLATE_NOOP("QObject", "Incomplete measurement has been detected. Please rescan again")},
        {67, QT_TRANSLATE_NOOP("QObject", "Incomplete measurement has been detected. Please do not release the button on "
                                          "the Vexa before the end of the row.")},
        {9999, QT_TRANSLATE_NOOP("QObject", "This device does not support M0/M2 measurements")},
        {10001, QT_TRANSLATE_NOOP("QObject", "Ensure that device is positioned correctly\n and increase the display's brightness.")},
    };
    return texts;
}

}

QString deviceErrorText(int errorCode)
{
    // Zero has to be caught here: the table has no entry for it, so the lookup below would report
    // an unknown device error where there is none.
    if (errorCode == 0)
        return QString();
    // value() with a default inserts nothing, so the shared table stays as it was built. Code 6
    // gives "Device failed to measure", while 34 gives the fallback, which is marked for lupdate
    // in the same way as the table's texts.
    const char* text = errorTexts().value(errorCode, QT_TRANSLATE_NOOP("QObject", "An unknown device error has occurred"));
    // The context has to be the same "QObject" as in the marks above, or the translation isn't
    // found. In that case, and when no translator is installed, translate() returns the English
    // source text, so the user still reads a sentence.
    return QCoreApplication::translate("QObject", text);
}
