// Calibration targets and state of a controller, the calibration state and
// the framing of calibration files.

#include "CalException.h"
#include "CalibrationFile.h"
#include "CalibrationReader.h"
#include "CalibrationState.h"
#include "CalibrationTestSupport.h"
#include "CalibrationWriter.h"
#include "DisplayColorSpace.h"
#include "xyColorValue.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <QtTest>

using namespace CalibrationTest;

namespace statetest {

// Returns the path even if the file couldn't be opened; the test then fails later, when it reads
// the file. The file is closed on return, so the content is on disk for the reader.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// A writer of a small document, to check the file framing of the base.
class SampleWriter : public CalibrationWriter
{
public:
    using CalibrationWriter::CalibrationWriter;
    // Supplies just the XML document. Opening the file, scrambling the body and logging the
    // outcome are left to the base class, which is what the round trip test examines.
    void writeCalibration(QXmlStreamWriter& writer) override
    {
        writer.writeStartDocument();
        // The data of a processing instruction is free text to the XML writer, so the name="value"
        // form has to be spelled out by hand. Both instructions stand before the root element,
        // where the header reader looks for them.
        writer.writeProcessingInstruction(CAL_PI_MARSK_VARIANT, QStringLiteral("schema=\"1.0\""));
        writer.writeProcessingInstruction(CAL_PI_DISPLAY_ID, QStringLiteral("id=\"KQT TG1640-4K\""));
        writer.writeStartElement(CAL_ELEM_CALIBRATION);
        writer.writeStartElement(CAL_ELEM_PROFILE);
        // The "ü" takes two bytes in UTF-8, so the round trip also shows that scrambling keeps
        // text outside ASCII intact.
        writer.writeAttribute(CAL_ATTR_NAME, QStringLiteral("Büro.icc"));
        writer.writeEndElement();
        writer.writeEndElement();
        writer.writeEndDocument();
    }
};

class SampleReader : public CalibrationReader
{
public:
    using CalibrationReader::CalibrationReader;
    // Ignores the XML, so a successful read depends on the base class alone: finding the file,
    // restoring its text and handing it over.
    void readCalibration(QXmlStreamReader&) override {}
};

}

using namespace statetest;

// The tests check three things about a failing call: its result, its log message, and that earlier
// values or the caller's outputs are left as they should be. Some read members of the state or the
// controller directly, because the public getters don't show them.
class CalibrationStateTest : public QObject
{
    Q_OBJECT

private slots:
    void newStateAndItsChecks();
    void colourSpaceChoice();
    void calibrationPath_data();
    void calibrationPath();
    void headers_data();
    void headers();
    void factoriesNeverGiveAReaderOrWriter();
    void fileFramingRoundTrip();
    void descramblingWithoutHeader();
    void scrambling_data();
    void scrambling();
    void targetsNeedAColourSpace();
    void targetsInTheColourSpace();
    void standardLuminances();
    void stateValues();
    void stateFiles();
};

void CalibrationStateTest::newStateAndItsChecks()
{
    LogRecorder log;
    CalibrationState state;
    // One entry of 42 is neither a valid matrix nor empty, so it shows whether a refused read
    // touches the caller's vector.
    std::vector<double> matrix{42};
    QVERIFY(!state.colorMatrix(matrix));
    QVERIFY(log.contains(QStringLiteral("Color matrix size error: expected 9, got 0.")));
    QCOMPARE(matrix, std::vector<double>{42});
    // Both ends of the range 0 to 100 are allowed; half a step beyond either end is refused and
    // logged. The last accepted value, 100, stays in force after the two refusals.
    QVERIFY(state.setOptimumContrast(0));
    QVERIFY(state.setOptimumContrast(100));
    QVERIFY(!state.setOptimumContrast(-0.5));
    QVERIFY(!state.setOptimumContrast(100.5));
    QVERIFY(log.contains(QStringLiteral("Contrast setting -0.5 is out-of-range.")));
    QVERIFY(log.contains(QStringLiteral("Contrast setting 100.5 is out-of-range.")));
    QCOMPARE(state.optimumContrast(), 100.0);
    QVERIFY(state.setColorMatrix(std::vector<double>(9, 0.5)));
    // One entry too few and one too many are both refused, and the nine values of 0.5 stored
    // before survive.
    QVERIFY(!state.setColorMatrix(std::vector<double>(8, 1.0)));
    QVERIFY(!state.setColorMatrix(std::vector<double>(10, 1.0)));
    QVERIFY(state.colorMatrix(matrix));
    QCOMPARE(matrix, std::vector<double>(9, 0.5));
}

void CalibrationStateTest::colourSpaceChoice()
{
    LogRecorder log;
    CalibrationState state;
    // The cast makes a value for which there is no supported colour space. It is logged with its
    // number and the state stays without a colour space.
    state.setColorSpace(ColorCalibrator::eDisplayColorSpace(10));
    QVERIFY(!state.colorSpace());
    QVERIFY(log.contains(QStringLiteral("Unsupported colorspace 10.")));
    log.clear();
    // These two also leave the state without a colour space, but they are legitimate choices and
    // so must not log anything.
    state.setColorSpace(ColorCalibrator::Custom);
    state.setColorSpace(ColorCalibrator::None);
    QVERIFY(!state.colorSpace());
    QVERIFY(log.lines.isEmpty());
    state.setColorSpace(ColorCalibrator::eDisplayColorSpace(-2));
    QVERIFY(log.contains(QStringLiteral("Unsupported colorspace -2.")));
    state.setColorSpace(ColorCalibrator::sRGB);
    QCOMPARE(state.colorSpace()->name(), QStringLiteral("sRGB"));
}

void CalibrationStateTest::calibrationPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");
    // Blanks are trimmed first and then a separator is appended, unless the path already ends in
    // one. File names can therefore be joined to the stored path directly.
    QTest::newRow("blanks") << "  /data/cal  " << "/data/cal/";
    QTest::newRow("separator") << "/data/cal/" << "/data/cal/";
    // The same rule turns an empty path into "/", the root folder, and not into a relative path.
    QTest::newRow("empty") << "" << "/";
}

void CalibrationStateTest::calibrationPath()
{
    QFETCH(QString, path);
    QFETCH(QString, stored);
    CalibrationState state;
    state.setCalibrationPath(path);
    QCOMPARE(state.m_calibrationPath, stored);
}

// The variant, schema and identifier columns hold what is expected in the outputs even for failing
// rows, since a value read before the error stays in them.
void CalibrationStateTest::headers_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("error");
    // The two instructions may come in either order. The bytes behind them aren't valid XML, like
    // a scrambled body, so this row passes only if reading stops once both have been found.
    QTest::newRow("identifier first")
        << QByteArray("<?xml version=\"1.0\"?>\n<?display_identifier id=\"KQT1\"?>\n<?calibration_marsk schema=\"1.0\"?>\n\x01\xfe")
        << true << "calibration_marsk" << "1.0" << "KQT1" << "";
    // Reaching the root element without an identifier ends the search with a failure, though
    // variant and schema have been filled by then.
    QTest::newRow("variant only") << QByteArray("<?xml version=\"1.0\"?>\n<?calibration_marsk schema=\"1.0\"?>\n<Plain/>\n")
                                  << false << "calibration_marsk" << "1.0" << "" << "Calibration file header not found.";
    // An unknown instruction ends the reading at once, so the valid variant after it is never seen
    // and its output stays empty.
    QTest::newRow("third instruction")
        << QByteArray("<?xml version=\"1.0\"?>\n<?other x=\"1\"?>\n<?calibration_marsk schema=\"1.0\"?>\n") << false << ""
        << "" << "" << "Unknown processing instruction 'other'.";
    // The variant is stored before its schema is looked up, so it is set although the call fails.
    QTest::newRow("other name") << QByteArray("<?xml version=\"1.0\"?>\n<?calibration_marsk version=\"1.0\"?>\n") << false
                                << "calibration_marsk" << "" << "" << "Calibration file does not contain 'schema' information.";
    QTest::newRow("garbage") << QByteArray("\x89PNG\r\n garbage <<<") << false << "" << "" << ""
                             << "Error parsing calibration file.";
}

void CalibrationStateTest::headers()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, result);
    QFETCH(QString, variant);
    QFETCH(QString, schema);
    QFETCH(QString, identifier);
    QFETCH(QString, error);
    QTemporaryDir dir;
    LogRecorder log;
    const QString path = writeFile(dir, QStringLiteral("Office.icc.xml"), content);
    QString readVariant;
    QString readSchema;
    QString readIdentifier;
    BaseController controller;
    // The order here is variant, then schema. All outputs are strings, so the compiler wouldn't
    // notice a mix-up.
    QCOMPARE(controller.readCalibrationHeader(path, readVariant, readSchema, readIdentifier), result);
    QCOMPARE(readVariant, variant);
    QCOMPARE(readSchema, schema);
    QCOMPARE(readIdentifier, identifier);
    QVERIFY(log.contains(QStringLiteral("Check version of file '%1'...").arg(path)));
    if (!result) {
        // A failure logs two messages: the specific reason and the general one checked next. On a
        // mismatch the recorded log is printed to show what came instead.
        QVERIFY2(log.contains(error), qPrintable(log.lines.join('\n')));
        QVERIFY(log.contains(QStringLiteral("Error reading calibration header.")));
    }
}

void CalibrationStateTest::factoriesNeverGiveAReaderOrWriter()
{
    LogRecorder log;
    CalibrationState state;
    QString text;
    try {
        // The missing file itself doesn't throw. Reading the header logs the problem and returns
        // nothing, and the exception comes from the selection, which finds no reader for the empty
        // values. The identifier passed in doesn't appear in the message.
        CalibrationReader::factory(QStringLiteral("/nonexistent/file.xml"), QStringLiteral("KQT"));
        QFAIL("a reader was made");
    } catch (const CalException& e) {
        text = e.message();
    }
    QCOMPARE(text, QStringLiteral("No reader selected: variant='' schema='', identifier=''."));
    QVERIFY(log.contains(QStringLiteral("Could not open calibration file '/nonexistent/file.xml'.")));
    QVERIFY(log.contains(QStringLiteral("Error reading calibration header.")));
    try {
        // Throws even for a known schema and a valid state. Callers have to catch this; the
        // controller's save does, as the test of the state files shows.
        CalibrationWriter::factory(&state, CAL_VAL_SCHEMA_10);
        QFAIL("a writer was made");
    } catch (const CalException& e) {
        text = e.message();
    }
    QCOMPARE(text, QStringLiteral("CalibrationWriter::factory() failed."));
}

void CalibrationStateTest::fileFramingRoundTrip()
{
    QTemporaryDir dir;
    CalibrationState state;
    SampleWriter writer(&state);
    // The file name has a character outside ASCII as well, so the path handling is covered along
    // with the content.
    const QString path = dir.path() + QStringLiteral("/Büro.icc.xml");
    LogRecorder log;
    QVERIFY(writer.write(path));
    QVERIFY(log.contains(QStringLiteral("Calibration saved.")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    // The header must stay readable in the raw file, because variant and identifier are needed to
    // choose a reader before the body is descrambled.
    QVERIFY(raw.contains("<?display_identifier id=\"KQT TG1640-4K\"?>\n"));
    QVERIFY(!raw.contains("Calibration>") && !raw.contains("Profile")); // the body is scrambled

    QString variant, schema, identifier;
    // Schema comes before variant here, the reverse of the controller's readCalibrationHeader().
    QVERIFY(CalibrationReader::readHeader(path, schema, variant, identifier));
    QCOMPARE(identifier, QStringLiteral("KQT TG1640-4K"));
    SampleReader reader(path);
    QString text;
    QVERIFY(reader.readText(text));
    // Only the end is compared, as the header comes first in the text. The sample writer puts in
    // no line breaks itself; those between the elements come from the base classes.
    QVERIFY2(text.endsWith(QStringLiteral("<Calibration>\n<Profile name=\"Büro.icc\"/>\n</Calibration>\n")), qPrintable(text));
    QVERIFY(reader.read(&state));
    QVERIFY(log.contains(QStringLiteral("Calibration loaded.")));

    // A fresh recorder for the failing half. Neither a missing folder nor an absent file throws:
    // both calls return false and log their own message.
    LogRecorder failure;
    QVERIFY(!writer.write(dir.path() + QStringLiteral("/missing/folder/file.xml")));
    QVERIFY(failure.contains(QStringLiteral("Calibration not saved.")));
    QVERIFY(!SampleReader(dir.path() + QStringLiteral("/absent.xml")).read(&state));
    QVERIFY(failure.contains(QStringLiteral("Calibration not loaded.")));
}

void CalibrationStateTest::descramblingWithoutHeader()
{
    QString body = QStringLiteral("<Calibration/>");
    // Scrambles in place, and before the prefix is added, so "ab" stays clear text. The
    // descrambling must leave these two characters alone and restore what follows, though there is
    // no header to mark where the body begins.
    DisplayController::encrypt(body);
    QString text = QStringLiteral("ab") + body;
    CalibrationReader::xmlFormat(text);
    QCOMPARE(text, QStringLiteral("ab<Calibration/>"));
}

void CalibrationStateTest::scrambling_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("element") << "<Calibration schema=\"1.0\">\n<ColorMatrix m00=\"1.0\"/>\n</Calibration>";
    // This row has 14 characters but 17 bytes in UTF-8, as "ü", "ß" and "ö" take two each. It
    // tells counting bytes from counting characters.
    QTest::newRow("latin") << "Grüße aus Köln";
    QTest::newRow("one character") << "x";
}

void CalibrationStateTest::scrambling()
{
    QFETCH(QString, text);
    // Both functions change their argument, so the original is kept for the comparisons.
    QString scrambled = text;
    QVERIFY(DisplayController::encrypt(scrambled));
    QVERIFY(scrambled != text);
    const QByteArray bytes = text.toUtf8();
    // Decoding and encoding again gives the same bytes only for valid UTF-8. If they differ, the
    // scrambled string must hold one character per byte, 17 for the 14 characters of "Grüße aus
    // Köln". Otherwise its length isn't checked.
    if (QString::fromUtf8(QByteArray(scrambled.toLatin1())).toUtf8() != scrambled.toLatin1()) {
        // Not valid UTF-8: one character per scrambled byte.
        QCOMPARE(scrambled.size(), bytes.size());
    }
    QString back = scrambled;
    QVERIFY(DisplayController::decrypt(back));
    QCOMPARE(back, text);
}

void CalibrationStateTest::targetsNeedAColourSpace()
{
    LogRecorder log;
    BaseController controller;
    CVAL::xyColorValue white;
    double value = 0;
    QString name;
    QVERIFY(!controller.setLuminance(120));
    QVERIFY(!controller.luminance(value));
    // Two numbers are chromaticity coordinates, a single one is a colour temperature. Both
    // overloads need the colour space.
    QVERIFY(!controller.setWhitePoint(0.3, 0.3));
    QVERIFY(!controller.setWhitePoint(6500.0));
    QVERIFY(!controller.whitePoint(white));
    QVERIFY(!controller.setGamma(2.2));
    QVERIFY(!controller.setGammaSrgb());
    QVERIFY(!controller.setRedPrimary(0.6, 0.3));
    QVERIFY(!controller.bluePrimary(white));
    QVERIFY(!controller.whitePointName(name));
    // These getters have no separate result, so -1 is their sign for "no answer".
    QCOMPARE(controller.whitePointType(), -1);
    QCOMPARE(int(controller.whitePointIlluminant()), -1);
    // One message for each of the twelve calls above, getters included. A call added to that block
    // changes this count.
    QCOMPARE(log.count(QStringLiteral("Display color space must set first.")), 12);
    // Asking which colour space is chosen is no error when there is none, so these two fail
    // without a message.
    log.clear();
    QCOMPARE(int(controller.stateColorSpace()), -1);
    QVERIFY(!controller.stateColorSpaceName(name));
    QVERIFY(log.lines.isEmpty());
    // The check comes before the calibration thread is started, so a refused start leaves nothing
    // to stop.
    QVERIFY(!controller.start());
    QVERIFY(log.contains(QStringLiteral("Display color space must set first.")));
    QVERIFY(!controller.calibrationThread().isRunning());
}

void CalibrationStateTest::targetsInTheColourSpace()
{
    BaseController controller;
    QVERIFY(controller.stateSetColorSpace(ColorCalibrator::sRGB));
    QString name;
    QVERIFY(controller.stateColorSpaceName(name));
    QCOMPARE(name, QStringLiteral("sRGB"));
    QVERIFY(controller.setWhitePoint(6500.0));
    QCOMPARE(controller.whitePointType(), 0);
    QVERIFY(!controller.isWhitePointNative());
    CVAL::xyColorValue white;
    QVERIFY(controller.whitePoint(white));
    // The temperature is converted to coordinates, and the tolerance of 0.0005 leaves room for
    // rounding in that conversion.
    QVERIFY(qAbs(white.x() - 0.3128) < 0.0005 && qAbs(white.y() - 0.3292) < 0.0005);
    QVERIFY(controller.setWhitePointIlluminant(ColorCalibrator::D50));
    QVERIFY(controller.whitePointName(name));
    QCOMPARE(name, QStringLiteral("D50"));
    // D50 has the value 0, so 0 is a valid illuminant and just -1 means none. Callers mustn't test
    // the result as a truth value.
    QCOMPARE(int(controller.whitePointIlluminant()), 0);
    QVERIFY(controller.setGammaSrgb());
    QVERIFY(controller.isGammaSrgb());
    QVERIFY(controller.setNativeLuminance());
    QVERIFY(controller.isNativeLuminance());
    QVERIFY(controller.setLuminance(95));
    double luminance = 0;
    QVERIFY(controller.luminance(luminance));
    QCOMPARE(luminance, 95.0);
    QVERIFY(controller.setGreenPrimary(0.21, 0.71));
    // The variable is reused as the output for the green primary; the white point isn't involved
    // any more.
    QVERIFY(controller.greenPrimary(white));
    QCOMPARE(white.y(), 0.71);
    LogRecorder log;
    // Changing to an unsupported colour space fails even though sRGB was set, and leaves both
    // messages. The contrast ratio calls below still succeed after it.
    QVERIFY(!controller.stateSetColorSpace(ColorCalibrator::eDisplayColorSpace(10)));
    QVERIFY(log.contains(QStringLiteral("Unsupported colorspace 10.")));
    QVERIFY(log.contains(QStringLiteral("Display color space must set first.")));
    QVERIFY(controller.setContrastRatio(500));
    QVERIFY(!controller.isContrastRatioNative());
    QVERIFY(controller.setContrastRatioNative());
    QVERIFY(controller.isContrastRatioNative());
}

void CalibrationStateTest::standardLuminances()
{
    LogRecorder log;
    double luminance = 0;
    {
        // The inner block ends the controller's life at a known point, so the effect of its
        // destructor on the shared table can be checked right after it.
        BaseController controller;
        QVERIFY(!DisplayController::standardLuminance(ColorCalibrator::NTSC, luminance));
        QVERIFY(log.contains(QStringLiteral("Unsupported colorspace 8.")));
        QVERIFY(DisplayController::standardLuminance(ColorCalibrator::sRGB, luminance));
        QCOMPARE(luminance, 120.0);
        // The table has been filled by the questions above. NTSC isn't among its 8 entries, which
        // is why it was refused by its number, 8.
        QCOMPARE(DisplayController::_colorSpaceMap.size(), 8);
    }
    // Destroying a controller empties the shared table; the next question refills it.
    QVERIFY(DisplayController::_colorSpaceMap.isEmpty());
    // No controller exists at this point: the static function fills the table itself when needed.
    QVERIFY(DisplayController::standardLuminance(ColorCalibrator::DCIP3, luminance));
    QCOMPARE(luminance, 50.0);
}

void CalibrationStateTest::stateValues()
{
    LogRecorder log;
    BaseController controller;
    // Brightness depends on the colour space in the same way as the targets do, even though a
    // state already exists.
    QVERIFY(!controller.stateSetBrightness(60));
    QVERIFY(log.contains(QStringLiteral("Display color space must set first.")));
    QVERIFY(controller.stateSetColorSpace(ColorCalibrator::AdobeRGB));
    QVERIFY(controller.stateSetBrightness(60));
    double value = 0;
    QVERIFY(controller.stateBrightness(value));
    QCOMPARE(value, 60.0);
    // The fraction is cut off, not rounded: 57.9 is stored as 57, where rounding would give 58.
    QVERIFY(controller.stateSetOptimumContrast(57.9));
    QVERIFY(controller.stateOptimumContrast(value));
    QCOMPARE(value, 57.0);
    // Out of range, so the earlier 57 must still be there afterwards.
    QVERIFY(!controller.stateSetOptimumContrast(120));
    QVERIFY(controller.stateOptimumContrast(value));
    QCOMPARE(value, 57.0);
    std::vector<double> eight(8, 1.0);
    QVERIFY(!controller.stateSetColorMatrix(eight));
    std::vector<unsigned short> lut{1, 2, 3};
    // Three entries are accepted and returned unchanged, while the colour matrix insists on its
    // nine.
    QVERIFY(controller.stateSetGreenPostLUT(lut));
    std::vector<unsigned short> out;
    QVERIFY(controller.stateGreenPostLUT(out));
    QCOMPARE(out, lut);
    // A table that was never set is no error. The vector still holds three entries from the call
    // before, so finding it empty proves that the output is replaced.
    QVERIFY(controller.stateRedPreLUT(out));
    QVERIFY(out.empty());
    QVERIFY(!controller.isSaveCalibrationSupported());
    // True although no file was read in this test: it tells that a state exists, not where its
    // values come from.
    QVERIFY(controller.stateIsCalibrationLoaded());
    // Without a state the getters, the setters and sending are refused. Choosing a colour space
    // doesn't create one either; newState() has to be called first.
    controller.discardState();
    QVERIFY(!controller.stateIsCalibrationLoaded());
    QVERIFY(!controller.startSendCalibration());
    QVERIFY(!controller.stateOptimumContrast(value));
    QVERIFY(log.contains(QStringLiteral("No calibration state.")));
    QVERIFY(!controller.stateSetColorSpace(ColorCalibrator::sRGB));
    QVERIFY(controller.newState());
}

void CalibrationStateTest::stateFiles()
{
    LogRecorder log;
    BaseController controller;
    // The folder of the profile is dropped and ".xml" is appended. Without a calibration path the
    // bare name is returned. An extension is kept, so "Office.icc" becomes "Office.icc.xml" in the
    // calibration path below.
    QCOMPARE(controller.calibrationFileForProfile(QStringLiteral("/profiles/Office")), QStringLiteral("Office.xml"));
    controller.state()->setCalibrationPath(QStringLiteral("/data/cal/"));
    QCOMPARE(controller.calibrationFileForProfile(QStringLiteral("/profiles/Office.icc")),
             QStringLiteral("/data/cal/Office.icc.xml"));

    // An empty name is refused before the state is changed, so the stored profile name is still
    // empty.
    QVERIFY(!controller.stateSave(QString(), QStringLiteral("KQT")));
    QVERIFY(log.contains(QStringLiteral("Profile filename is empty.")));
    QVERIFY(controller.state()->m_profileName.isEmpty());
    // The name is trimmed, and both it and the identifier are stored before a writer is looked
    // for. They therefore remain in the state although the save fails.
    QVERIFY(!controller.stateSave(QStringLiteral(" /profiles/Office.icc "), QStringLiteral("KQT TG1530")));
    QVERIFY(log.contains(QStringLiteral("CalibrationWriter::factory() failed.")));
    QCOMPARE(controller.state()->m_profileName, QStringLiteral("/profiles/Office.icc"));
    QCOMPARE(controller.state()->m_displayIdentifier, QStringLiteral("KQT TG1530"));

    QVERIFY(!controller.stateLoad(QString(), QString()));
    // The count of two covers the earlier save and this load, which share the message.
    QCOMPARE(log.count(QStringLiteral("Profile filename is empty.")), 2);
    QVERIFY(!controller.stateLoad(QStringLiteral("/profiles/Office.icc"), QStringLiteral("KQT")));
    QVERIFY(log.contains(QStringLiteral("No reader selected: variant='' schema='', identifier=''.")));
    // A recognisable text shows that a failed view leaves the caller's string alone, both for an
    // empty name and for a file that can't be read.
    QString text = QStringLiteral("kept");
    QVERIFY(!controller.stateView(QString(), text));
    QVERIFY(log.contains(QStringLiteral("Filename is empty.")));
    // Unlike saving and loading, which are given the profile, this is given the name of the
    // calibration file itself.
    QVERIFY(!controller.stateView(QStringLiteral("/profiles/Office.icc.xml"), text));
    QCOMPARE(text, QStringLiteral("kept"));
}

PALIMOR_TEST_GUILESS_MAIN(CalibrationStateTest)
#include "tst_CalibrationState.moc"
