/*
 * Checks the status panels from the outside, by reading the texts, pictures and geometry of their
 * child labels. Most tests build a panel, set the answers of a scripted controller, send one event
 * and compare the labels with the expected values. The scripted controller, the chart record and
 * the measurement model are shared for the whole run, so values set by one test are still there in
 * the next. Tests of real detection plug simulated instruments in and wait until the device center
 * or the controller has noticed.
 */
#include "DeviceCenter.h"
#include "DeviceConstants.h"
#include "DeviceController.h"
#include "DeviceErrorText.h"
#include "DeviceStatusControlBase.h"
#include "DeviceTestSupport.h"
#include "GantrelDeviceStatusControl.h"
#include "Lumo3DeviceStatusControl.h"
#include "MeasurementModel.h"
#include "OstrelDeviceStatusControl.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "Vexa2DeviceStatusControl.h"
#include "VexaDeviceStatusControl.h"
#include "VexaGen2DeviceController.h"

#include <QLabel>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace QuorvaneDevice;
using DeviceTest::waitFor;
using DeviceTest::world;

namespace {

// A controller whose answers the test chooses; it never sees a device.
class ScriptedController : public DeviceController
{
public:
    ScriptedController() : DeviceController("Scripted") {}

    // The three answers the panels ask for come straight from the public fields below. Changing a
    // field does not notify a panel; a test has to send the event itself, which lets it prove that
    // a handler reads the controller again.
    std::string currentMode() override { return mode; }
    int calibrationStatus() override { return status; }
    int illuminationMode() override { return illumination; }

    std::string mode;
    // In the tests 1 means calibrated, while 0 and -1 both show as not calibrated.
    int status = 0;
    int illumination = 0;

protected:
    // The hooks are empty and nextStep() answers Ready whatever happened before, so no device work
    // lies behind the answers above.
    void onCalibrateFinished(const Command&, int) override {}
    void onMeasureFinished(const Command&, const std::vector<Measurement>&, int) override {}
    void onDeviceConnected() override {}
    void notifyConnected(IDeviceControllerListener*) override {}
    void onDeviceDisconnected() override {}
    void notifyDisconnected(IDeviceControllerListener*) override {}
    void enterStep() override {}
    DeviceControllerStep nextStep() override { return Ready; }
    void notifyStep() override {}
};

// Controllers live as long as the process.
ScriptedController& scripted()
{
    // Created on the first call and never deleted, so its destructor does not run at exit.
    static auto* controller = new ScriptedController();
    return *controller;
}

// The chart record of the chart-reader panel's measurement model.
TestChartInfo& chart()
{
    // One record for the whole run. Its device code outlives the test that set it, so a test that
    // depends on the code should set it before building the panel, whose constructor already reads
    // it.
    static TestChartInfo record;
    return record;
}

MeasurementModel& measurementModel()
{
    // Evaluating chart() here finishes building the record before the model, and statics are
    // destroyed in reverse order, so the record outlives the model that points to it.
    static MeasurementModel model(&chart());
    return model;
}

std::unique_ptr<DeviceStatusControlBase> makePanel(const QString& kind)
{
    if (kind == "chart reader")
        return std::make_unique<OstrelDeviceStatusControl>(&measurementModel());
    if (kind == "colorimeter")
        return std::make_unique<Lumo3DeviceStatusControl>();
    if (kind == "table")
        return std::make_unique<GantrelDeviceStatusControl>();
    if (kind == "hand-held")
        return std::make_unique<VexaDeviceStatusControl>();
    // The fallback serves "hand-held 2", but also a misspelled kind, which would quietly test this
    // panel instead of failing.
    return std::make_unique<Vexa2DeviceStatusControl>();
}

QLabel* label(QWidget* panel, const char* name)
{
    // Null when the panel has no label with that object name. Most callers use the result at once,
    // so the names given must match the object names in the panel.
    return panel->findChild<QLabel*>(QLatin1String(name));
}

QImage pictureOf(QWidget* panel, const char* name)
{
    // The pixmap is converted because QImage compares by content, while QPixmap offers no such
    // comparison. A label without a picture gives a null image.
    return label(panel, name)->pixmap(Qt::ReturnByValue).toImage();
}

// The picture of that name, or none for the empty name.
QImage picture(const QString& name)
{
    // Two null images compare equal, so an empty name in a data row means that the label must show
    // no picture.
    return name.isEmpty() ? QImage() : DeviceStatusControlBase::devicePicture(name).toImage();
}

// Everything the panel shows, to see that nothing changed.
QList<QVariant> snapshot(QWidget* panel)
{
    QList<QVariant> shown;
    for (QLabel* each : panel->findChildren<QLabel*>()) {
        // Three entries for each label: text, hidden flag and picture. isHidden() reports the
        // label's own flag; isVisible() would be false for all of them while the panel itself is
        // not on screen.
        shown << each->text() << each->isHidden();
        shown << each->pixmap(Qt::ReturnByValue).toImage();
    }
    return shown;
}

QString modeName(const std::string& mode)
{
    // The data columns hold QString; modePictures() converts back to std::string for the
    // controller.
    return QString::fromStdString(mode);
}

// Translates only the texts of one context, each into "de: " and the text.
class ContextTranslator : public QTranslator
{
public:
    explicit ContextTranslator(const char* context) : m_context(context) {}
    // A translator without a loaded file reports itself empty, and installTranslator() would then
    // return false, so this has to be overridden.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // With the context "DeviceStatusControlBase", "Device ready" becomes "de: Device ready".
        // For another context the null string tells Qt that there is no translation, and the
        // source text is used. A text looked up in the wrong context therefore shows up without
        // the prefix.
        return m_context == context ? QStringLiteral("de: ") + QString::fromUtf8(source) : QString();
    }

private:
    QByteArray m_context;
};

}

// Qt Test runs the private slots in the order of their declaration, and a slot with a matching
// _data slot once for each row. The order matters here: freshPanels() expects the plain "Ostrel"
// title and does not set the chart's device code, while chartReaderModels() leaves another code
// behind.
class TestDeviceStatusPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Has to come before the first picture is loaded, since the pictures are taken from these
        // resources.
        Q_INIT_RESOURCE(palimor);
        DeviceCenter::distributedCenter();
        world().setTimeScale(0);
        // Guards the picture checks of the whole class: if the resources were absent, expected and
        // shown pictures would both be null and would compare equal.
        QVERIFY(!picture("DSD-Lumo3").isNull());
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        const QString unknown = "An unknown device error has occurred";
        // Zero is the one code here with an empty text. Codes without a text of their own, whether
        // past the end (68), negative (-2) or in a gap (34, 60), share one general sentence.
        QTest::newRow("no error") << 0 << QString();
        QTest::newRow("68") << 68 << unknown;
        QTest::newRow("-2") << -2 << unknown;
        QTest::newRow("34, a gap") << 34 << unknown;
        QTest::newRow("60, a gap") << 60 << unknown;
        // Negative codes have texts too, although the panels' deviceError() ignores codes below 1.
        // The function and the panels are therefore tested apart.
        QTest::newRow("timeout") << -1024 << "Device Command timed out";
        QTest::newRow("chart info") << -1 << "Invalid test chart info";
        QTest::newRow("not connected") << 1 << "Device not connected";
        QTest::newRow("strip") << 25 << "Error reading strip. Please rescan row";
        QTest::newRow("67") << 67 << "Incomplete measurement has been detected. Please do not release the button on the "
                                     "Vexa before the end of the row.";
        QTest::newRow("no M0/M2") << 9999 << "This device does not support M0/M2 measurements";
        QTest::newRow("display") << 10001 << "Ensure that device is positioned correctly\n and increase the display's brightness.";
    }
    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(deviceErrorText(code), text);
    }

    void sharedErrorTexts()
    {
        QCOMPARE(deviceErrorText(5), QString("Device failed to calibrate. Please try again"));
        // Compared with the result for code 5 and not with a literal, so the wording is pinned
        // once and the codes that share it follow.
        QCOMPARE(deviceErrorText(8), deviceErrorText(5));
        QCOMPARE(deviceErrorText(53), deviceErrorText(5));
        QCOMPARE(deviceErrorText(48), QString("Measurement has been canceled"));
        QCOMPARE(deviceErrorText(-1023), deviceErrorText(48));
        // The second line of the text must start with a space. value(1) gives an empty string when
        // there is no second line, so a lost line break fails the comparison instead of reading
        // out of range.
        QCOMPARE(deviceErrorText(10001).split('\n').value(1).left(1), QString(" "));
    }

    void freshPanels_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("pageShown");
        // The last column tells whether the page labels show. The colorimeter and hand-held panels
        // pass true to showNotFoundState() and expect them hidden; the chart reader passes false
        // and keeps them.
        QTest::newRow("colorimeter") << "colorimeter" << "Lumo not found" << false;
        QTest::newRow("scanning table") << "table" << "Gantrel not found" << true;
        QTest::newRow("chart reader") << "chart reader" << "Ostrel not found" << true;
        QTest::newRow("hand-held") << "hand-held" << "Vexa not found" << false;
        // This kind has no branch of its own in makePanel() and relies on the fallback there.
        QTest::newRow("second-generation hand-held") << "hand-held 2" << "Vexa 2 not found" << false;
    }
    void freshPanels()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(bool, pageShown);
        // No event is sent: the checks below see just what the constructors have set up.
        std::unique_ptr<DeviceStatusControlBase> panel = makePanel(kind);
        QCOMPARE(panel->size(), QSize(332, 92));
        QCOMPARE(label(panel.get(), "lblTitle")->text(), title);
        QCOMPARE(label(panel.get(), "lblStatusMessage")->text(),
                 QString("please connect your measurement instrument to your computer."));
        QCOMPARE(pictureOf(panel.get(), "lblDevice"), picture("DSD-nodevice"));
        QCOMPARE(pictureOf(panel.get(), "lblBackground"), picture("Device-Status-Disp"));
        // These labels must start without a picture. The label's name is passed as the failure
        // message, since the loop would otherwise not tell which one failed.
        for (const char* cleared : {"lblCalibrationStatus", "lblScanMode", "lblNoFilter", "lblUVCut", "lblWarning",
                                    "lblBarCode", "lblKOVA"})
            QVERIFY2(pictureOf(panel.get(), cleared).isNull(), cleared);
        QCOMPARE(!label(panel.get(), "lblPageNumber")->isHidden(), pageShown);
        QCOMPARE(!label(panel.get(), "lblPageIcon")->isHidden(), pageShown);
        // Holds for hidden labels as well: hiding leaves the text in place.
        QCOMPARE(label(panel.get(), "lblPageNumber")->text(), QString("10/10"));
    }

    void pageCounter()
    {
        GantrelDeviceStatusControl panel;
        // Page number -1 hides the number and its icon together. Giving a real page brings both
        // back, as the steps below show: (3, 7) reads "3/7", and after another -1, a plain 4 reads
        // "4" without a total.
        panel.setPageNumber(-1);
        QVERIFY(label(&panel, "lblPageNumber")->isHidden());
        QVERIFY(label(&panel, "lblPageIcon")->isHidden());
        panel.setPageCounter(3, 7);
        QCOMPARE(label(&panel, "lblPageNumber")->text(), QString("3/7"));
        QVERIFY(!label(&panel, "lblPageIcon")->isHidden());
        panel.setPageNumber(-1);
        panel.setPageNumber(4);
        QCOMPARE(label(&panel, "lblPageNumber")->text(), QString("4"));
        QVERIFY(!label(&panel, "lblPageNumber")->isHidden());
        // The table's panel keeps its page labels when the instrument goes away.
        panel.showDeviceNotFound();
        QVERIFY(!label(&panel, "lblPageNumber")->isHidden());
    }

    void modePictures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("scanMode");
        // "kept" when the panel leaves the condition as it was.
        QTest::addColumn<QString>("condition");

        const QString kept = "kept";
        // In each row an empty scan mode or condition means that the label must be cleared, and
        // "kept" that the panel must not touch the condition at all. The difference matters: the
        // colorimeter never sets a condition, while the hand-held panel clears it for emission.
        const struct {
            const char* kind;
            const std::string& mode;
            const char* scanMode;
            QString condition;
        } rows[] = {
            {"colorimeter", QuorvaneDevice::kQuvDeviceModeSpotEmission, "DSD-Screen", kept},
            {"colorimeter", QuorvaneDevice::kQuvDeviceModeSpotReflectance, "DSD-Vexa-Spot", kept},
            {"colorimeter", QuorvaneDevice::kQuvDeviceModeSpotAmbientLight, "DSD-Mode-Ambient", kept},
            {"colorimeter", QuorvaneDevice::kQuvDeviceModeScanningReflectance, "DSD-Single-Scan", kept},
            {"colorimeter", QuorvaneDevice::kQuvDeviceModeSpotReflectanceDual, "", kept},
            {"colorimeter", QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual, "", kept},
            {"table", QuorvaneDevice::kQuvDeviceModeSpotEmission, "", kept},
            {"table", QuorvaneDevice::kQuvDeviceModeSpotReflectance, "DSD-Vexa-Spot", ""},
            {"table", QuorvaneDevice::kQuvDeviceModeSpotAmbientLight, "", kept},
            {"table", QuorvaneDevice::kQuvDeviceModeScanningReflectance, "DSD-Single-Scan", "DSD-Mode-UVincluded"},
            {"table", QuorvaneDevice::kQuvDeviceModeSpotReflectanceDual, "DSD-Vexa-Spot", "DSD-Mode-M012"},
            {"table", QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual, "DSD-Single-Scan", "DSD-Mode-M012"},
            {"hand-held", QuorvaneDevice::kQuvDeviceModeSpotEmission, "DSD-Screen", ""},
            // The reflectance modes show the instrument's illumination (M2 here).
            {"hand-held", QuorvaneDevice::kQuvDeviceModeSpotReflectance, "DSD-Vexa-Spot", "DSD-Mode-UVcut"},
            {"hand-held", QuorvaneDevice::kQuvDeviceModeSpotAmbientLight, "DSD-Mode-Ambient", ""},
            {"hand-held", QuorvaneDevice::kQuvDeviceModeScanningReflectance, "DSD-Single-Scan", "DSD-Mode-UVcut"},
            {"hand-held", QuorvaneDevice::kQuvDeviceModeSpotReflectanceDual, "DSD-Vexa-Spot", "DSD-Mode-M012"},
            {"hand-held", QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual, "DSD-Dual-Scan", "DSD-Mode-M012"},
            {"hand-held 2", QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual, "DSD-Dual-Scan", "DSD-Mode-M012"},
            {"chart reader", QuorvaneDevice::kQuvDeviceModeSpotEmission, "", kept},
            {"chart reader", QuorvaneDevice::kQuvDeviceModeSpotReflectance, "DSD-Single-Scan", kept},
            {"chart reader", QuorvaneDevice::kQuvDeviceModeScanningReflectance, "DSD-Dual-Scan", kept},
            {"chart reader", QuorvaneDevice::kQuvDeviceModeScanningReflectanceDual, "", kept},
        };
        // The row's name is built from kind and mode, so a failure names its combination.
        for (const auto& row : rows)
            QTest::addRow("%s, %s", row.kind, row.mode.c_str()) << row.kind << modeName(row.mode) << row.scanMode << row.condition;
        // A mode string that no branch knows must still clear the previous scan picture. The
        // hand-held panel clears its condition too, while the other two leave it.
        QTest::newRow("colorimeter, other") << "colorimeter" << "Strip" << "" << kept;
        QTest::newRow("table, other") << "table" << "Strip" << "" << kept;
        QTest::newRow("hand-held, other") << "hand-held" << "Strip" << "" << "";
    }
    void modePictures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, mode);
        QFETCH(QString, scanMode);
        QFETCH(QString, condition);
        std::unique_ptr<DeviceStatusControlBase> panel = makePanel(kind);
        const QPixmap before = DeviceStatusControlBase::devicePicture("DSD-Mode-OBC");
        // Both labels first get pictures that no row expects. Without them, a panel that forgot to
        // clear a label could not be told from one that cleared it, and "kept" would have nothing
        // to compare with.
        panel->setModePixmaps(QPixmap(), before);
        panel->setScanModePixmap(DeviceStatusControlBase::devicePicture("DSD-KOVA"));
        scripted().mode = mode.toStdString();
        // Gives the hand-held panel the UV-cut picture in the single reflectance modes; panels
        // that do not read the illumination are unaffected.
        scripted().illumination = 2;
        // The chart reader's panel shows the mode only when the reader is found.
        if (kind == "chart reader")
            panel->showDeviceFound(&scripted());
        else
            panel->modeChanged(&scripted());
        QCOMPARE(pictureOf(panel.get(), "lblScanMode"), picture(scanMode));
        // For "kept" the picture set before the event must still be there; otherwise the row's
        // picture is expected, or none for an empty name.
        QCOMPARE(pictureOf(panel.get(), "lblUVCut"), condition == "kept" ? before.toImage() : picture(condition));
        QVERIFY(pictureOf(panel.get(), "lblNoFilter").isNull());
    }

    void calibrationStates_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("picture");
        QTest::newRow("calibrated") << 1 << "Device ready" << "DSD-CALstate-true";
        QTest::newRow("not calibrated") << 0 << "Device not calibrated" << "DSD-CALstate-false";
        QTest::newRow("expired") << -1 << "Device not calibrated" << "DSD-CALstate-false";
        // A status outside 1, 0 and -1 changes nothing, so the title is still the one from
        // construction and no calibration picture appears.
        QTest::newRow("other status: unchanged") << 4 << "Vexa not found" << "";
    }
    void calibrationStates()
    {
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(QString, picture);
        VexaDeviceStatusControl panel;
        // Set before the event, because the panel asks the controller for the status while
        // handling it.
        scripted().status = status;
        panel.calibrationStatusChanged(&scripted());
        QCOMPARE(label(&panel, "lblTitle")->text(), title);
        // The leading colons are needed: the fetched variable of the same name hides the function.
        QCOMPARE(pictureOf(&panel, "lblCalibrationStatus"), ::picture(picture));
    }

    // The texts every panel shares are looked up in the base panel's context.
    void sharedTextsTranslated_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        // Status -2 is this test's own mark for "send no found event", so that the not-found text
        // from construction is checked. It is not handed to the controller.
        QTest::newRow("not found, hand-held") << "hand-held" << -2 << "lblStatusMessage"
                                             << "de: please connect your measurement instrument to your computer.";
        QTest::newRow("not found, colorimeter") << "colorimeter" << -2 << "lblStatusMessage"
                                                << "de: please connect your measurement instrument to your computer.";
        QTest::newRow("calibrated, hand-held") << "hand-held" << 1 << "lblTitle" << "de: Device ready";
        QTest::newRow("not calibrated, chart reader") << "chart reader" << 0 << "lblTitle" << "de: Device not calibrated";
        QTest::newRow("expired, table") << "table" << -1 << "lblTitle" << "de: Device not calibrated";
    }
    void sharedTextsTranslated()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        ContextTranslator german("DeviceStatusControlBase");
        // Installed before the panel is built, because the constructor already looks up the
        // not-found texts.
        QVERIFY(QCoreApplication::installTranslator(&german));
        std::unique_ptr<DeviceStatusControlBase> panel = makePanel(kind);
        if (status != -2) {
            scripted().status = status;
            panel->showDeviceFound(&scripted());
        }
        // The labels already hold the translated strings, so the translator can go before the
        // check. A failing QCOMPARE returns from the function at once and would skip a removal
        // placed after it.
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(::label(panel.get(), qPrintable(label))->text(), shown);
    }

    void errorsAndCalibration_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("calibrationError");
        QTest::newRow("colorimeter") << "colorimeter" << "...error with calibration";
        QTest::newRow("scanning table") << "table" << "...error with calibration";
        // The scripted controller is not a VexaDeviceController, so the cast in the panel fails
        // and the short text without the white-tile hint is expected. handHeldPictures() covers
        // the long one.
        QTest::newRow("hand-held, no hand-held controller") << "hand-held" << "...error during calibration.";
        QTest::newRow("second generation") << "hand-held 2" << "...error during calibration.";
    }
    void errorsAndCalibration()
    {
        QFETCH(QString, kind);
        QFETCH(QString, calibrationError);
        std::unique_ptr<DeviceStatusControlBase> panel = makePanel(kind);
        scripted().mode = QuorvaneDevice::kQuvDeviceModeSpotReflectance;
        scripted().status = 0;
        scripted().illumination = 0;
        // Starts from a found, uncalibrated device, so that the later change to calibrated can be
        // seen in the title.
        panel->showDeviceFound(&scripted());
        QCOMPARE(label(panel.get(), "lblTitle")->text(), QString("Device not calibrated"));
        QCOMPARE(pictureOf(panel.get(), "lblKOVA"), picture("DSD-KOVA"));

        // Codes below 1 are no errors.
        for (int code : {0, -1024, -1}) {
            // The snapshot is taken again for each code and covers all labels, so a change in the
            // mode or calibration pictures would also be noticed, not just a new message.
            const QList<QVariant> before = snapshot(panel.get());
            panel->deviceError(&scripted(), code);
            QCOMPARE(snapshot(panel.get()), before);
        }
        // The status changes without an event. The title can become "Device ready" only if
        // deviceError() reads the controller again, which is what the check after the error
        // proves.
        scripted().status = 1;
        panel->deviceError(&scripted(), 40);
        QCOMPARE(label(panel.get(), "lblStatusMessage")->text(), deviceErrorText(40));
        QCOMPARE(pictureOf(panel.get(), "lblWarning"), picture("DSD-Error"));
        QCOMPARE(label(panel.get(), "lblTitle")->text(), QString("Device ready"));

        panel->calibrationStarted();
        const bool toldCalibrating = label(panel.get(), "lblStatusMessage")->text() == "Calibrating device...";
        QVERIFY(toldCalibrating);
        // The text expected is the panel's own, not deviceErrorText(11).
        panel->calibrationFinished(&scripted(), 11);
        QCOMPARE(label(panel.get(), "lblStatusMessage")->text(), calibrationError);
        QCOMPARE(pictureOf(panel.get(), "lblWarning"), picture("DSD-Error"));
        // Code 0 takes back what the failure left, both message and warning picture, and shows the
        // controller's calibrated state.
        panel->calibrationFinished(&scripted(), 0);
        QVERIFY(label(panel.get(), "lblStatusMessage")->text().isEmpty());
        QVERIFY(pictureOf(panel.get(), "lblWarning").isNull());
        QCOMPARE(pictureOf(panel.get(), "lblCalibrationStatus"), picture("DSD-CALstate-true"));

        // Losing the device must undo the found state: the badge goes and the device picture
        // returns to the "no device" one.
        panel->showDeviceNotFound();
        QVERIFY(pictureOf(panel.get(), "lblKOVA").isNull());
        QCOMPARE(pictureOf(panel.get(), "lblDevice"), picture("DSD-nodevice"));
    }

    void chartReaderModels_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("picture");
        // Title and picture are chosen separately: 7 has its own title but shares the standard
        // picture with 5, while 6 and 8 share the XL picture. Codes the panel does not know, such
        // as 0, get the plain title.
        QTest::newRow("Ostrel") << 5 << "Ostrel not found" << "DSD-Ostrel";
        QTest::newRow("Ostrel XL") << 6 << "Ostrel XL not found" << "DSD-OstrelXL";
        QTest::newRow("Ostrel 2") << 7 << "Ostrel 2 not found" << "DSD-Ostrel";
        QTest::newRow("Ostrel 2 XL") << 8 << "Ostrel 2 XL not found" << "DSD-OstrelXL";
        QTest::newRow("a hand-held on the chart") << 0 << "Ostrel not found" << "DSD-Ostrel";
    }
    void chartReaderModels()
    {
        QFETCH(int, device);
        QFETCH(QString, title);
        QFETCH(QString, picture);
        // Has to precede the panel, whose constructor reads the code for its first title.
        chart().setMeasurementDevice(device);
        OstrelDeviceStatusControl panel(&measurementModel());
        QCOMPARE(label(&panel, "lblTitle")->text(), title);
        scripted().mode = QuorvaneDevice::kQuvDeviceModeScanningReflectance;
        // An expired calibration gives the same title as a missing one.
        scripted().status = -1;
        panel.showDeviceFound(&scripted());
        QCOMPARE(pictureOf(&panel, "lblDevice"), ::picture(picture));
        QCOMPARE(label(&panel, "lblTitle")->text(), QString("Device not calibrated"));
        // The model is read anew each time.
        chart().setMeasurementDevice(device == 8 ? 5 : 8);
        panel.showDeviceNotFound();
        // The second code is picked so that the title has to change: 6 becomes 8 and reads "Ostrel
        // 2 XL not found", while 8 becomes 5 and reads "Ostrel not found". A title remembered from
        // construction would fail in each row.
        QCOMPARE(label(&panel, "lblTitle")->text(), QString(device == 8 ? "Ostrel not found" : "Ostrel 2 XL not found"));
    }

    void chartReaderExtras()
    {
        OstrelDeviceStatusControl panel(&measurementModel());
        scripted().mode = QuorvaneDevice::kQuvDeviceModeSpotReflectance;
        scripted().status = 1;
        panel.showDeviceFound(&scripted());
        // Taken with spot reflectance and a calibrated device; the mode and status are then
        // changed, so a handler that read them again would alter a label and fail the comparison.
        const QList<QVariant> found = snapshot(&panel);
        // Mode and calibration events leave the chart reader's panel alone.
        scripted().mode = QuorvaneDevice::kQuvDeviceModeScanningReflectance;
        scripted().status = 0;
        panel.modeChanged(&scripted());
        panel.calibrationStarted();
        // A failed calibration is sent on purpose: even its error must not reach this panel, which
        // has no calibration handlers of its own.
        panel.calibrationFinished(&scripted(), 5);
        panel.calibrationStatusChanged(&scripted());
        panel.deviceError(&scripted(), 0);
        QCOMPARE(snapshot(&panel), found);

        // The counterpart of code 0 above: a positive code does show its text and the warning
        // picture.
        panel.deviceError(&scripted(), 43);
        QCOMPARE(label(&panel, "lblStatusMessage")->text(), deviceErrorText(43));
        QCOMPARE(pictureOf(&panel, "lblWarning"), picture("DSD-Error"));
        panel.measurementStarted();
        QCOMPARE(label(&panel, "lblStatusMessage")->text(), QString("...measuring"));
        panel.showMessage(&scripted(), "Insert the chart");
        QCOMPARE(label(&panel, "lblStatusMessage")->text(), QString("Insert the chart"));

        // Dual scan is 2; the call with 1 stands for the other scan modes. Both write to the same
        // label, as does showOBCImage(), so each picture has to replace the one before.
        panel.showConditionImage(2);
        QCOMPARE(pictureOf(&panel, "lblUVCut"), picture("DSD-Mode-M0M2"));
        panel.showConditionImage(1);
        QCOMPARE(pictureOf(&panel, "lblUVCut"), picture("DSD-Mode-UVcut"));
        panel.showOBCImage();
        QCOMPARE(pictureOf(&panel, "lblUVCut"), picture("DSD-Mode-OBC"));
        QVERIFY(pictureOf(&panel, "lblNoFilter").isNull());
        panel.showBarcode(true);
        QCOMPARE(pictureOf(&panel, "lblBarCode"), picture("DSD-Ostrel-Barcode"));
        // Hiding the barcode means an empty picture, not a hidden label.
        panel.showBarcode(false);
        QVERIFY(pictureOf(&panel, "lblBarCode").isNull());
    }

    void measuringMessage()
    {
        GantrelDeviceStatusControl table;
        table.measurementStarted();
        QCOMPARE(label(&table, "lblStatusMessage")->text(), QString("...measuring"));
        Lumo3DeviceStatusControl colorimeter;
        const QList<QVariant> before = snapshot(&colorimeter);
        // The colorimeter panel does not override this handler, so the event must leave all its
        // labels as they were, unlike the table's.
        colorimeter.measurementStarted();
        QCOMPARE(snapshot(&colorimeter), before);
    }

    void tableIllumination_data()
    {
        QTest::addColumn<int>("illumination");
        QTest::addColumn<QString>("condition");
        // An empty condition marks the illuminations the table does not support. The test uses it
        // twice: no picture may show, and a log line must be written.
        QTest::newRow("M0") << 0 << "DSD-Mode-UVincluded";
        QTest::newRow("M2") << 2 << "DSD-Mode-UVcut";
        QTest::newRow("M1, unsupported") << 1 << "";
        QTest::newRow("none") << -1 << "";
    }
    void tableIllumination()
    {
        QFETCH(int, illumination);
        QFETCH(QString, condition);
        GantrelDeviceStatusControl panel;
        scripted().mode = QuorvaneDevice::kQuvDeviceModeSpotReflectance;
        scripted().illumination = illumination;
        const QString line = QStringLiteral("GantrelDeviceStatusControl::deviceBecameReady(): Unsupported illumination mode %1.")
                                 .arg(illumination);
        // The log keeps growing during the run, so the lines are counted before and after. For
        // illumination 1 the count must rise by 2, for 0 and 2 by none.
        const int logged = DeviceTest::mainLogText().count(line);
        panel.showDeviceFound(&scripted());
        QCOMPARE(pictureOf(&panel, "lblDevice"), picture("DSD-Gantrel"));
        QCOMPARE(pictureOf(&panel, "lblUVCut"), picture(condition));
        // Shown on finding the device and again from the controller's state.
        QCOMPARE(DeviceTest::mainLogText().count(line), logged + (condition.isEmpty() ? 2 : 0));
    }

    // A first-generation Lumo has no controller: the colorimeter panel says
    // so instead of asking for an instrument to be connected.
    void olderColorimeterAttached_data()
    {
        QTest::addColumn<QString>("plugged");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("named");
        // The hint belongs to the colorimeter panel alone: with the same instrument attached, the
        // hand-held panel keeps the general message.
        QTest::newRow("first-generation Lumo, colorimeter panel") << "Lumo" << "colorimeter" << true;
        QTest::newRow("first-generation Lumo, hand-held panel") << "Lumo" << "hand-held" << false;
        QTest::newRow("Lumo3 unplugged again") << "Lumo3" << "colorimeter" << false;
        QTest::newRow("nothing") << "" << "colorimeter" << false;
    }
    void olderColorimeterAttached()
    {
        QFETCH(QString, plugged);
        QFETCH(QString, kind);
        QFETCH(bool, named);
        // Removes what an earlier row may have left plugged in, as a failed check returns before
        // the reset at the end.
        world().reset();
        if (!plugged.isEmpty()) {
            quvsim::Instrument* instrument = world().plug(plugged);
            QVERIFY(instrument);
            // Detection takes a while, and the panel asks the device center at the moment it shows
            // the not-found state, so the name has to be known there first.
            QVERIFY(waitFor([&] { return DeviceCenter::distributedCenter()->hasDeviceNamed(plugged.toStdString()); }));
            // The Lumo3 leaves: the panel shows it lost.
            if (plugged == "Lumo3") {
                world().unplug(instrument);
                // Waiting for the name to disappear makes this row check a device that has really
                // gone, not one about to go.
                QVERIFY(waitFor([&] { return !DeviceCenter::distributedCenter()->hasDeviceNamed("Lumo3"); }));
            }
        }
        std::unique_ptr<DeviceStatusControlBase> panel = makePanel(kind);
        panel->showDeviceNotFound();
        const QString message = label(panel.get(), "lblStatusMessage")->text();
        // The full text is spelled out, not taken from olderColorimeterText(), so a change of
        // wording is noticed here.
        QCOMPARE(message, named ? QString("The Lumo attached is a first-generation colorimeter, which cannot measure "
                                          "displays. Connect a Lumo3 colorimeter or a Vexa hand-held spectrophotometer.")
                                : QString("please connect your measurement instrument to your computer."));
        QCOMPARE(label(panel.get(), "lblTitle")->text(), kind == "colorimeter" ? QString("Lumo not found")
                                                                                : QString("Vexa not found"));
        world().reset();
        // Waits until the center has dropped the Lumo; otherwise the panels of the next test could
        // still show the hint.
        QVERIFY(waitFor([] { return !DeviceCenter::distributedCenter()->hasDeviceNamed("Lumo"); }));
    }

    // Every line of a message shows at the pages' font size: a message
    // longer than the form's box takes the room below it, above the page
    // number when that shows; a shorter one gets the form's box back.
    void messageShowsWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("grows");
        const QString older = QString("The Lumo attached is a first-generation colorimeter, which cannot measure "
                                      "displays. Connect a Lumo3 colorimeter or a Vexa hand-held spectrophotometer.");
        // Page -1 hides the page number and frees its room for the message. The third column tells
        // whether the text needs more than the form's box.
        QTest::newRow("older colorimeter, no page number") << older << -1 << true;
        QTest::newRow("one line, page number") << QString("Calibrating device...") << 2 << false;
        QTest::newRow("connect instrument, no page number")
            << QString("please connect your measurement instrument to your computer.") << -1 << false;
    }
    void messageShowsWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, page);
        QFETCH(bool, grows);
        QWidget window;
        // The height of wrapped text depends on the font, so its size is fixed for the test.
        window.setStyleSheet("* { font-size: 11px; }");
        // The window is the parent and deletes the panel when the function ends, also after a
        // failed check.
        auto* panel = new Lumo3DeviceStatusControl(&window);
        window.show();
        // Geometry is read only after the window has been exposed, when style and layout have been
        // applied.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLabel* message = label(panel, "lblStatusMessage");
        // The form's box for the message: 41 pixels high from y = 26, so its last pixel row is 66.
        const QRect box(70, 26, 255, 41);
        QCOMPARE(message->geometry(), box);
        panel->setPageNumber(page);
        panel->setMessageText(text);
        QCOMPARE(message->text(), text);
        // heightForWidth() gives the height the wrapped text needs at the label's width; a smaller
        // label would cut off lines. The needed height is printed on failure.
        QVERIFY2(message->height() >= message->heightForWidth(message->width()),
                 qPrintable(QString::number(message->heightForWidth(message->width()))));
        // Growth may go downwards only: left edge, top and width stay those of the form.
        QCOMPARE(message->x(), box.x());
        QCOMPARE(message->y(), box.y());
        QCOMPARE(message->width(), box.width());
        QCOMPARE(message->height() > box.height(), grows);
        const QRect pageNumber = label(panel, "lblPageNumber")->geometry();
        // QRect::bottom() is the last row inside the rectangle, so ending at top() - 1 means
        // touching the page number without covering it. When the number is hidden, the message may
        // use its rows too.
        QVERIFY(message->geometry().bottom() <= (page == -1 ? pageNumber.bottom() : pageNumber.top() - 1));

        // A short text after a long one must restore the exact box, which shows that the growth is
        // worked out anew for each message and does not add up.
        panel->setMessageText(QString("Device ready"));
        QCOMPARE(message->geometry(), box);
    }

    void handHeldPictures()
    {
        auto* controller = dynamic_cast<VexaGen2DeviceController*>(
            DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierVexa));
        // The cast gives null if the controller registered for this device is of another type; the
        // rest of the test needs the real one.
        QVERIFY(controller);
        // The simulator's default instruments must not stand in for the plugged ones.
        QVERIFY(DeviceTest::unplugEverything(controller));
        VexaDeviceStatusControl handHeld;
        Vexa2DeviceStatusControl secondGeneration;
        scripted().mode = QuorvaneDevice::kQuvDeviceModeSpotEmission;
        handHeld.showDeviceFound(&scripted());
        // The scripted controller is not a VexaGen2DeviceController, so the hand-held panel has no
        // picture for it. The second-generation panel ignores the controller and shows its fixed
        // picture all the same.
        QVERIFY(pictureOf(&handHeld, "lblDevice").isNull());
        secondGeneration.showDeviceFound(&scripted());
        QCOMPARE(pictureOf(&secondGeneration, "lblDevice"), picture("DSD-Vexa2"));

        struct Case {
            const char* model;
            bool newRevision;
            const char* picture;
            const char* calibrationError;
        };
        // The hardware revision decides both columns: the new one gives the second picture and the
        // white-tile hint, the older one the first picture and the short text.
        const Case cases[] = {
            {"VexaGen2", true, "DSD-Vexa2",
             "...error during calibration. Make sure the white tile protector is in the open position and white tile is clean."},
            {"Vexa", false, "DSD-Vexa", "...error during calibration."},
        };
        for (const Case& each : cases) {
            quvsim::Instrument* instrument = world().plug(each.model);
            // Connected, and the plugged instrument's attributes have arrived.
            QVERIFY(waitFor([&] {
                // The same controller object serves both instruments, so being connected is not
                // enough: the revision must already be the one of the instrument just plugged in.
                return controller->isConnected() && controller->isNewHardwareRevision() == each.newRevision;
            }));
            handHeld.showDeviceFound(controller);
            QCOMPARE(pictureOf(&handHeld, "lblDevice"), picture(each.picture));
            // Calibration is not really run; the result is handed to the panel directly, with the
            // real controller deciding the text.
            handHeld.calibrationFinished(controller, 5);
            QCOMPARE(label(&handHeld, "lblStatusMessage")->text(), QString(each.calibrationError));
            secondGeneration.showDeviceFound(controller);
            // Stays the same for the older instrument too, since this panel does not look at the
            // revision.
            QCOMPARE(pictureOf(&secondGeneration, "lblDevice"), picture("DSD-Vexa2"));
            world().unplug(instrument);
            // The next round waits for a connection, and a leftover one from this instrument could
            // satisfy part of that wait too early.
            QVERIFY(waitFor([&] { return !controller->isConnected(); }));
        }
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
PALIMOR_TEST_MAIN(TestDeviceStatusPanels)
#include "tst_DeviceStatusPanels.moc"
