// The pages of the calibration editor and of the load-calibration tool on a
// display controller double: choosing displays, connecting (with the retry),
// presets and sliders, the calibration summary, loading with progress and
// the cancel.

#include "AdvancedEditorForm.h"
#include "AdvancedEditorView.h"
#include "AdvancedEditorWorkflow.h"
#include "ArdleStyleSliderWidget.h"
#include "BaseDisplayController.h"
#include "Customization.h"
#include "DisplaySelector.h"
#include "LoadCalibrationForm.h"
#include "LoadCalibrationView.h"
#include "LoadCalibrationWorkflow.h"
#include "LogText.h"
#include "MultipleDisplaySelectorWidget.h"
#include "TestEnvironment.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

// Stands outside the unnamed namespace because Q_INIT_RESOURCE declares a function and does not
// work inside a namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(palimor);
}

namespace {

// Answers as the test sets and counts what the pages ask.
class PageController : public BaseDisplayController
{
public:
    PageController()
        : BaseDisplayController(DisplayProfileOptionsInfo::getInstance(), "Lumo3")
    {
    }
    bool initializeDDC() override { return true; }
    void startCalibration() override {}
    // Counts the attempt before answering, so failed connections count as well. Code 0 is the only
    // success; any other code reaches the page as the reason for the failure.
    bool connectDisplay(int& result) override
    {
        ++connects;
        result = code;
        return code == 0;
    }
    // Answers 1.2 unless a test changes the minor number; editorWithoutFeatureSupport() sets 1.1
    // to have the editor refuse the display.
    bool firmwareVersion(int& major, int& minor) override
    {
        major = 1;
        minor = firmwareMinor;
        return true;
    }
    bool sendCurrentPreset() override
    {
        ++presetsSent;
        return true;
    }
    bool setHue(int axis, float value) override
    {
        // Hue and saturation go into one list as text, such as "hue 0 50", so that a single
        // comparison covers kind, axis, value and the order of sending.
        gainsSent << QStringLiteral("hue %1 %2").arg(axis).arg(value);
        return true;
    }
    bool setSaturation(int axis, float value) override
    {
        gainsSent << QStringLiteral("saturation %1 %2").arg(axis).arg(value);
        return true;
    }
    bool sendEnableOsdControls() override
    {
        ++osdEnabled;
        return true;
    }
    // An empty list stands for gains that cannot be read, which makes the page fall back on the
    // gains the workflow kept.
    bool getHueSaturation(std::vector<unsigned char>& values) override
    {
        values = gains;
        return !gains.empty();
    }
    bool findCalibrationFiles(const QString& identifier, const QString&, QList<QFileInfo>& found) override
    {
        // Noted even when no files are set, so that a test can check which serial number the page
        // searched for.
        searchedFor = identifier;
        found = files;
        return !files.isEmpty();
    }
    bool stateLoad(const QString&) override { return loads; }
    bool stateProfileName(QString& name) override
    {
        name = profile;
        return true;
    }
    bool colorSpaceName(QString& name) override
    {
        name = QStringLiteral("Adobe RGB");
        return true;
    }
    // Without a name the page has to work from the coordinates of whitePoint(), which is how the
    // colour temperature gets into the summary.
    bool whitePointName(QString& name) override
    {
        name = whiteName;
        return !whiteName.isEmpty();
    }
    bool whitePoint(double& x, double& y) override
    {
        x = whiteX;
        y = whiteY;
        return true;
    }
    // The name is filled in either way; the return value decides. On false the page shows the
    // number from luminance() instead, and gammaName() and gamma() work the same way.
    bool luminanceName(QString& name) override
    {
        name = QStringLiteral("Native");
        return nativeLuminance;
    }
    bool luminance(double& value) override
    {
        value = 120;
        return true;
    }
    bool gammaName(QString& name) override
    {
        name = QStringLiteral("sRGB");
        return srgbGamma;
    }
    bool gamma(double& value) override
    {
        value = 2.2;
        return true;
    }
    // Only tells whether the load started. No progress or completion follows by itself; the tests
    // emit those signals on the controller when they want them.
    bool sendCalibration() override
    {
        ++sends;
        return sendStarts;
    }
    bool cancelSendCalibration() override
    {
        ++cancels;
        return true;
    }

    int code = 0;
    int connects = 0;
    int firmwareMinor = 2;
    int presetsSent = 0;
    QStringList gainsSent;
    int osdEnabled = 0;
    // Twelve values when set: the first belongs to the red hue slider, the last to the yellow
    // saturation slider.
    std::vector<unsigned char> gains;
    QList<QFileInfo> files;
    QString searchedFor;
    bool loads = true;
    QString profile;
    QString whiteName;
    double whiteX = 0.3127;
    double whiteY = 0.3290;
    bool nativeLuminance = false;
    bool srgbGamma = false;
    bool sendStarts = true;
    int sends = 0;
    int cancels = 0;
};

DisplayInfo display(const QString& name, int id, const QString& serial)
{
    DisplayInfo info;
    info.name = name;
    info.displayId = id;
    info.serialNumber = serial;
    return info;
}

// The selector is a singleton that outlives each test, so the index is cleared as well; otherwise
// the choice of the test before would carry over to the new list.
void useDisplays(const DisplayInfoList& displays)
{
    DisplaySelector::getInstance()->setDisplays(displays);
    DisplaySelector::getInstance()->currentIndex = -1;
}

}

class tst_CalibrationToolPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formsAsBuilt();
    void editorConnectsWithOneDisplay();
    void editorAsksFirstWithSeveralDisplays();
    void editorRetriesAFailedConnection();
    void editorWithoutFeatureSupport();
    void editorPresetsAndSliders();
    void editorDefaultsOutliveTheWorkflow();
    void editorHidingEndsEditing();
    void loadPageConnectsAndListsFiles_data();
    void loadPageConnectsAndListsFiles();
    void loadSummary_data();
    void loadSummary();
    void loadSummaryTemperatureIsTruncated();
    void loadFileThatDoesNotLoad();
    void loadingWithProgressAndCancel();
    void loadThatDoesNotStart();

private:
    void startEditor();
    void startLoadTool();
    void connectThrough(QWidget* page, const char* slot, const DisplayInfo& chosen);
    void editOnPreset(AdvancedEditorView& page);

    // Created in init() and deleted in cleanup(), so every test starts with counters at 0 and
    // default answers.
    PageController* m_controller = nullptr;
};

void tst_CalibrationToolPages::initTestCase()
{
    registerResources();
    // The lambda captures this and reads m_controller when it is called, not here, where it is
    // still null. One registration therefore hands out the current test's controller.
    Customization::setDisplayControllerMaker([this](PreCalBrightnessModel*) -> BaseDisplayController* { return m_controller; });
    AdvancedEditorWorkflow::registerWorkflowType();
    LoadCalibrationWorkflow::registerWorkflowType();
    // Shortens the pause between two sent gains, so that setting the twelve defaults takes hardly
    // any time.
    AdvancedEditorWorkflow::commandPauseMs = 1;
}

void tst_CalibrationToolPages::init()
{
    m_controller = new PageController;
    useDisplays({display(QStringLiteral("TG1640"), 0, QStringLiteral("T16000000001"))});
}

void tst_CalibrationToolPages::cleanup()
{
    // The pages are locals of the test functions and are gone by now, so none of them is left with
    // the deleted controller. Clearing the pointer makes the maker return null until the next
    // init().
    delete m_controller;
    m_controller = nullptr;
}

void tst_CalibrationToolPages::startEditor()
{
    WorkFlow::createInstance(eWorkflowType::AdvancedEditor);
}

void tst_CalibrationToolPages::startLoadTool()
{
    WorkFlow::createInstance(eWorkflowType::LoadCalibration);
}

// Chooses the display and waits for the connection 300 ms later (the
// selector may have chosen the only display itself already).
void tst_CalibrationToolPages::connectThrough(QWidget* page, const char* slot, const DisplayInfo& chosen)
{
    const int before = m_controller->connects;
    // The slots are private, so they are called by name through the meta object. A wrong name or
    // argument type makes invokeMethod() return false, and the check fails here instead of in the
    // wait below.
    QVERIFY(QMetaObject::invokeMethod(page, slot, Q_ARG(DisplayInfo, chosen)));
    // Polls with the event loop running, which the page's 300 ms timer needs to fire. Waiting for
    // more than the earlier count also works when the page has connected before.
    QTRY_VERIFY_WITH_TIMEOUT(m_controller->connects > before, 3000);
    // The count rises inside connectDisplay(), before the page hears of the result. The extra 50
    // ms let the end of the connection reach the page.
    QTest::qWait(50);
}

// The forms keep a page's own name, start on their panels, and the pages
// hide the load form's placeholders before anyone sees them.
void tst_CalibrationToolPages::formsAsBuilt()
{
    QWidget named;
    named.setObjectName(QStringLiteral("myEditor"));
    AdvancedEditorForm editorForm;
    editorForm.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("myEditor"));
    QCOMPARE(editorForm.stackedWidget->currentIndex(), 2);
    QVERIFY(editorForm.btnHueControls->isChecked() && editorForm.btnSaturationControls->isChecked());
    QVERIFY(!editorForm.btnHueControls->icon().isNull());
    QCOMPARE(editorForm.tssHueRed->data(), 50.f);
    QCOMPARE(editorForm.tssSaturationYellow->whatsThis(), QStringLiteral("adeditsaturationaxis"));

    QWidget plain;
    LoadCalibrationForm loadForm;
    loadForm.setupUi(&plain);
    // A widget without a name gets the form's own, unlike the named one above.
    QCOMPARE(plain.objectName(), QStringLiteral("LoadCalibrationForm"));
    QCOMPARE(loadForm.stackedWidget->currentIndex(), 1);
    QCOMPARE(loadForm.loadingProgressBar->value(), 24);

    startLoadTool();
    // With no displays there is nothing to select or connect to, so the page stays in its first
    // state for the checks below.
    useDisplays({});
    LoadCalibrationView page(nullptr);
    page.show();
    // The bar runs to 300, three steps for each percent of progress.
    QCOMPARE(page.form().loadingProgressBar->maximum(), 300);
    QVERIFY(!page.form().lblLoadingStatusMessage->isVisible());
    QVERIFY(!page.form().loadingProgressBar->isVisible());
    QVERIFY(page.form().stackedWidget->currentWidget() != page.form().resultPage);
    QVERIFY(page.form().edConnectedDisplay->isReadOnly() && page.form().txtErrorHelp->isReadOnly());
}

// The selector chooses the only display itself; the page connects 300 ms later.
void tst_CalibrationToolPages::editorConnectsWithOneDisplay()
{
    startEditor();
    AdvancedEditorView page(nullptr);
    // Taken before show(), because showing is what makes the selector choose the display.
    const int before = m_controller->connects;
    QElapsedTimer timer;
    timer.start();
    page.show();
    QTRY_VERIFY_WITH_TIMEOUT(m_controller->connects > before, 3000);
    // The clock started before show(), so a connection made without the delay would come in under
    // 300 ms and fail here.
    QVERIFY(timer.elapsed() >= 300);
    // Showing connects once, though the selector chooses the lone display twice.
    QTest::qWait(400);
    QCOMPARE(m_controller->connects, before + 1);
    AdvancedEditorForm& form = page.form();
    // The editor's stack stands at 0 while it asks, connects or shows an error, at 1 once
    // connected and at 2 when a preset's sliders are shown.
    QTRY_COMPARE(form.stackedWidget->currentIndex(), 1);
    QCOMPARE(form.edConnectedDisplay->text(), QStringLiteral("TG1640 [ T16000000001 ]"));
    QCOMPARE(form.edConnectedDisplay_2->text(), form.edConnectedDisplay->text());
    QCOMPARE(form.cbxCalPreset->itemText(0), QStringLiteral("-- Select calibration preset --"));
    // The prompt plus two presets, or three where the edition has a third one.
    QCOMPARE(form.cbxCalPreset->count(), Customization::getInstance()->hasThirdCalibrationPreset() ? 4 : 3);
    QTRY_VERIFY(form.cbxCalPreset->isEnabled());
    QVERIFY(!form.btnSetDefaultValues->isEnabled());

    // A second connection does not fill the list twice and selects its first item again.
    form.cbxCalPreset->setCurrentIndex(2);
    const int connects = m_controller->connects;
    // Calls the retry slot directly, as the button is not on the panel shown after a successful
    // connection.
    QVERIFY(QMetaObject::invokeMethod(&page, "on_btnConnectRetry2_clicked"));
    QTRY_COMPARE(m_controller->connects, connects + 1);
    QTRY_COMPARE(form.cbxCalPreset->currentIndex(), 0);
    QCOMPARE(form.cbxCalPreset->count(), Customization::getInstance()->hasThirdCalibrationPreset() ? 4 : 3);
}

void tst_CalibrationToolPages::editorAsksFirstWithSeveralDisplays()
{
    useDisplays({display("TG1640", 0, "T16000000001"), display("TG1750", 1, "T17000000002")});
    startEditor();
    AdvancedEditorView page(nullptr);
    // Set up before show(), so that the selector's own first choice would be counted if the page
    // passed it on.
    QSignalSpy chosen(&page, &AdvancedEditorView::sgSelectDisplay2);
    // Shown, the selector chooses the display of the page's screen: the first choice only asks.
    page.show();
    QCOMPARE(page.form().displaySelectorWidget2->displayCount(), 2);
    QCOMPARE(page.form().lblConnectingToDisplay->text(), QStringLiteral("Select a display to load."));
    QCOMPARE(page.form().stackedWidget->currentIndex(), 0);
    QCOMPARE(chosen.count(), 0);
    // Longer than the 300 ms delay, so a connection wrongly scheduled by showing the page would
    // have run by now.
    QTest::qWait(400);
    QCOMPARE(m_controller->connects, 0);
    connectThrough(&page, "on_displaySelectorWidget2_displaySelected", display("TG1750", 1, "T17000000002"));
    QCOMPARE(chosen.count(), 1);
    // The choice reaches the shared options through the workflow, which listens to the page's
    // signal.
    QCOMPARE(DisplayProfileOptionsInfo::getInstance()->displaySerialNumber(), QStringLiteral("T17000000002"));
}

void tst_CalibrationToolPages::editorRetriesAFailedConnection()
{
    startEditor();
    AdvancedEditorView page(nullptr);
    page.show();
    // Early enough although the page is already shown: the connection waits 300 ms for the timer,
    // and connectDisplay() reads the code only when it is called.
    m_controller->code = 3;
    connectThrough(&page, "on_displaySelectorWidget2_displaySelected", display("TG1640", 0, "T16000000001"));
    AdvancedEditorForm& form = page.form();
    QTRY_COMPARE(form.btnConnectRetry2->text(), QStringLiteral("Retry"));
    QVERIFY(form.connectErrorWidget->isVisible());
    // The message is escaped because the search runs over the HTML of the text box, where
    // characters such as < appear as entities.
    QVERIFY(form.txtErrorHelp->toHtml().contains(Customization::getInstance()->connectionResultText(3).toHtmlEscaped()));
    QCOMPARE(form.stackedWidget->currentIndex(), 0);
    // Only the answer changes. The retry must connect to the display chosen before, without a new
    // selection.
    m_controller->code = 0;
    const int connects = m_controller->connects;
    QTest::mouseClick(form.btnConnectRetry2, Qt::LeftButton);
    QTRY_COMPARE(form.stackedWidget->currentIndex(), 1);
    QVERIFY(m_controller->connects > connects);
}

void tst_CalibrationToolPages::editorWithoutFeatureSupport()
{
    startEditor();
    AdvancedEditorView page(nullptr);
    page.show();
    // The connection itself still succeeds with code 0; only the firmware version, 1.1 instead of
    // 1.2, makes the editor refuse.
    m_controller->firmwareMinor = 1;
    connectThrough(&page, "on_displaySelectorWidget2_displaySelected", display("TG1640", 0, "T16000000001"));
    QTRY_VERIFY(page.form().txtSelectedFileData->toPlainText().contains(
        QStringLiteral("This display does not support this feature.")));
    QVERIFY(!page.form().cbxCalPreset->isEnabled());
}

// Starts the editor, shows its page on the display and picks preset 2,
// whose gains come back.
void tst_CalibrationToolPages::editOnPreset(AdvancedEditorView& page)
{
    startEditor();
    page.show();
    connectThrough(&page, "on_displaySelectorWidget2_displaySelected", display("TG1640", 0, "T16000000001"));
    QTRY_VERIFY(page.form().cbxCalPreset->isEnabled());
    // Must be set before the preset is picked, since picking it reads the gains. The values differ
    // from one another, so a slider filled from the wrong place shows up.
    m_controller->gains = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0, 5};
    // The combo box emits activated() only for a choice by the user, so the test calls the slot
    // itself. Item 0 is the prompt, which makes item 2 preset 2.
    QVERIFY(QMetaObject::invokeMethod(&page, "on_cbxCalPreset_activated", Q_ARG(int, 2)));
}

void tst_CalibrationToolPages::editorPresetsAndSliders()
{
    AdvancedEditorView page(nullptr);
    // A preset whose gains come back fills the sliders and enables editing.
    editOnPreset(page);
    // A failed check inside the helper returns only from the helper, so the test has to ask for
    // the failure and stop by itself.
    if (QTest::currentTestFailed())
        return;
    AdvancedEditorForm& form = page.form();
    QTRY_COMPARE(form.stackedWidget->currentIndex(), 2);
    QCOMPARE(m_controller->presetsSent, 1);
    QCOMPARE(DisplayProfileOptionsInfo::getInstance()->calibrationPreset(), 2);
    QCOMPARE(form.tssHueRed->data(), 10.f);
    QCOMPARE(form.tssSaturationYellow->data(), 5.f);
    QVERIFY(form.btnEditingDone->isEnabled());

    // A slider moved by the user sends its axis; the defaults send all twelve.
    QVERIFY(QMetaObject::invokeMethod(&page, "on_tssSaturationCyan_dataChanged", Q_ARG(float, 61.f)));
    // The only entry so far, which also shows that filling the sliders from the gains read back
    // sent nothing to the display.
    QCOMPARE(m_controller->gainsSent, QStringList{QStringLiteral("saturation 3 61")});
    QTest::mouseClick(form.btnSetDefaultValues, Qt::LeftButton);
    // The one saturation value from above plus twelve defaults. Entry 1 is therefore the first
    // default, and the last entry closes axis 5.
    QCOMPARE(m_controller->gainsSent.size(), 13);
    QCOMPARE(m_controller->gainsSent.at(1), QStringLiteral("hue 0 50"));
    QCOMPARE(m_controller->gainsSent.last(), QStringLiteral("saturation 5 50"));
    QCOMPARE(form.tssHueRed->data(), 50.f);

    QTest::mouseClick(form.btnEditingDone, Qt::LeftButton);
    QVERIFY(!form.btnEditingDone->isEnabled());
    QCOMPARE(m_controller->osdEnabled, 1);

    // "-- Select calibration preset --": twelve values of 50, nothing sent, editing off.
    form.tssHueRed->setData(7.f);
    // The defaults had already left the slider at 50, so it was moved to 7 first; the 50 below can
    // then only come from this choice.
    QVERIFY(QMetaObject::invokeMethod(&page, "on_cbxCalPreset_activated", Q_ARG(int, 0)));
    QTRY_COMPARE(form.tssHueRed->data(), 50.f);
    for (int axis = 0; axis < 6; ++axis) {
        QCOMPARE(form.hueSlider(axis)->data(), 50.f);
        QCOMPARE(form.saturationSlider(axis)->data(), 50.f);
        QVERIFY(!form.hueSlider(axis)->isEnabled());
    }
    // Still the one send from picking preset 2: the prompt stands for no preset and sends none.
    QCOMPARE(m_controller->presetsSent, 1);
    QVERIFY(!form.btnSetDefaultValues->isEnabled());

    // A preset whose gains cannot be read shows the gains the workflow kept
    // (the defaults written last).
    m_controller->gains.clear();
    // Moved away from 50 again, so that the kept gains can be told from a slider that was not
    // touched.
    form.tssHueRed->setData(7.f);
    QVERIFY(QMetaObject::invokeMethod(&page, "on_cbxCalPreset_activated", Q_ARG(int, 1)));
    // The preset goes to the display even though its gains cannot be read back afterwards.
    QTRY_COMPARE(m_controller->presetsSent, 2);
    QTRY_COMPARE(form.tssHueRed->data(), 50.f);

    // The section buttons show and hide their sliders.
    QTest::mouseClick(form.btnHueControls, Qt::LeftButton);
    // The button starts checked, so the first click hides the sliders and the second shows them
    // again.
    QVERIFY(!form.hueWidget->isVisible());
    QTest::mouseClick(form.btnHueControls, Qt::LeftButton);
    QVERIFY(form.hueWidget->isVisible());
}

// The defaults go out with pauses that run the event loop: the user may
// switch to another workflow meanwhile, which deletes the editor's; the
// twelve gains still reach the display, each as it was asked for.
void tst_CalibrationToolPages::editorDefaultsOutliveTheWorkflow()
{
    AdvancedEditorView page(nullptr);
    editOnPreset(page);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(page.form().btnSetDefaultValues->isEnabled());
    // Drops anything recorded while the preset was set up, so that the comparison at the end sees
    // only the defaults.
    m_controller->gainsSent.clear();

    // The pause is a static shared with the other tests, so the old value is kept to be put back.
    const int pauseWas = AdvancedEditorWorkflow::commandPauseMs;
    // Twelve gains with 60 ms between them take well over 600 ms. The switch after 300 ms thus
    // falls about five gains in, with room on both sides for a slow machine.
    AdvancedEditorWorkflow::commandPauseMs = 60;
    QTimer switchWorkflow;
    switchWorkflow.setSingleShot(true);
    // Stays at -1 if the timer never fires, which fails the range check below instead of passing
    // unnoticed.
    int sentWhenSwitched = -1;
    connect(&switchWorkflow, &QTimer::timeout, [&] {
        sentWhenSwitched = m_controller->gainsSent.size();
        startLoadTool();
    });
    switchWorkflow.start(300);
    // Returns only when the click's handler is done. The timer fires inside it, while a pause runs
    // the event loop, and the workflow is replaced in the middle of the sending.
    QTest::mouseClick(page.form().btnSetDefaultValues, Qt::LeftButton);
    // Put back before the first check, because a failing check leaves the function at once and
    // later tests would run with the long pause.
    AdvancedEditorWorkflow::commandPauseMs = pauseWas;

    QVERIFY2(sentWhenSwitched > 0 && sentWhenSwitched < 12, qPrintable(QString::number(sentWhenSwitched)));
    QVERIFY(!WorkFlow::getAdvancedEditorWorkflow());
    // The order counts too: hue and saturation of axis 0, then of axis 1, and so on up to axis 5.
    QStringList expected;
    for (int axis = 0; axis < 6; ++axis)
        expected << QStringLiteral("hue %1 50").arg(axis) << QStringLiteral("saturation %1 50").arg(axis);
    QCOMPARE(m_controller->gainsSent, expected);
    QCOMPARE(page.form().tssHueRed->data(), 50.f);
}

void tst_CalibrationToolPages::editorHidingEndsEditing()
{
    startEditor();
    AdvancedEditorView page(nullptr);
    page.show();
    // Created after show(), so it counts only what hiding emits. No preset was picked: the page
    // ends editing even when none had begun.
    QSignalSpy done(&page, &AdvancedEditorView::sgEditingDone);
    page.hide();
    QCOMPARE(done.count(), 1);
}

void tst_CalibrationToolPages::loadPageConnectsAndListsFiles_data()
{
    QTest::addColumn<bool>("withFiles");
    QTest::newRow("files") << true;
    QTest::newRow("none") << false;
}

void tst_CalibrationToolPages::loadPageConnectsAndListsFiles()
{
    QFETCH(bool, withFiles);
    QTemporaryDir folder;
    // The files are never created; the page takes the list as the controller answers it. It must
    // be set before connecting, since that is when the page asks for it.
    if (withFiles)
        m_controller->files = {QFileInfo(folder.filePath("Office.cal1.xml")), QFileInfo(folder.filePath("Studio.xml"))};
    startLoadTool();
    LoadCalibrationView page(nullptr);
    page.show();
    connectThrough(&page, "on_displaySelectorWidget_displaySelected", display("TG1640", 0, "T16000000001"));
    LoadCalibrationForm& form = page.form();
    QTRY_COMPARE(form.stackedWidget->currentIndex(), 1);
    QCOMPARE(m_controller->searchedFor, QStringLiteral("T16000000001"));
    QCOMPARE(form.cbxCalPreset->currentText(), QStringLiteral("Calibration 1"));
    QCOMPARE(form.edConnectedDisplay->text(), QStringLiteral("TG1640 [ T16000000001 ]"));
    // Connecting alone is not enough to load; the button waits for a file that can be read.
    QVERIFY(!form.btnLoadCalibration->isEnabled());
    QVERIFY(!form.loadingProgressBar->isVisible());
    if (withFiles) {
        QCOMPARE(form.cbxCalFile->count(), 3);
        QCOMPARE(form.cbxCalFile->itemText(0), QStringLiteral("-- Select calibration file --"));
        // Only the last suffix is dropped: "Office.cal1.xml" becomes "Office.cal1", not "Office".
        QCOMPARE(form.cbxCalFile->itemText(1), QStringLiteral("Office.cal1"));
    } else {
        QCOMPARE(form.cbxCalFile->count(), 1);
        QCOMPARE(form.cbxCalFile->itemText(0), QStringLiteral("-- No calibrations available --"));
    }
    // The stored preset changes only when the user picks one.
    DisplayProfileOptionsInfo::getInstance()->setCalibrationPreset(3);
    // This list has no prompt, so item 1 is preset 2, whereas in the editor item 2 is. The 3
    // stored before proves that the pick wrote the value.
    QVERIFY(QMetaObject::invokeMethod(&page, "on_cbxCalPreset_activated", Q_ARG(int, 1)));
    QCOMPARE(DisplayProfileOptionsInfo::getInstance()->calibrationPreset(), 2);
}

void tst_CalibrationToolPages::loadSummary_data()
{
    QTest::addColumn<QString>("whiteName");
    QTest::addColumn<bool>("native");
    QTest::addColumn<bool>("srgb");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("names") << QStringLiteral("D65") << true << true
                           << QStringList{"Color Space:", "Adobe RGB", "White Point:", "D65", "Luminance:", "Native",
                                          "Gamma:", "sRGB"};
    // Here "Native" is the name of the white point. Luminance and gamma have no name to give, so
    // their numbers appear.
    QTest::newRow("numbers") << QStringLiteral("Native") << false << false
                             << QStringList{"Native", "Luminance:", "120", "Gamma:", "2.2"};
}

void tst_CalibrationToolPages::loadSummary()
{
    QFETCH(QString, whiteName);
    QFETCH(bool, native);
    QFETCH(bool, srgb);
    QFETCH(QStringList, shown);
    QTemporaryDir folder;
    // An empty file is enough: the page warns only when the profile is missing, and this test
    // expects no warning.
    QFile profile(folder.filePath("Office.icc"));
    QVERIFY(profile.open(QIODevice::WriteOnly));
    profile.close();
    m_controller->files = {QFileInfo(folder.filePath("Office.xml"))};
    m_controller->profile = profile.fileName();
    m_controller->whiteName = whiteName;
    m_controller->nativeLuminance = native;
    m_controller->srgbGamma = srgb;
    startLoadTool();
    LoadCalibrationView page(nullptr);
    page.show();
    connectThrough(&page, "on_displaySelectorWidget_displaySelected", display("TG1640", 0, "T16000000001"));
    QTRY_COMPARE(page.form().stackedWidget->currentIndex(), 1);
    QVERIFY(QMetaObject::invokeMethod(&page, "on_cbxCalFile_activated", Q_ARG(int, 1)));
    const QString text = page.form().txtSelectedFileData->toPlainText();
    for (const QString& part : shown)
        QVERIFY2(text.contains(part), qPrintable(text));
    // The luminance must read 120, without trailing zeros.
    QVERIFY(!text.contains(QStringLiteral("120.000")));
    QVERIFY(!text.contains(QStringLiteral("Warning")));
    QVERIFY(page.form().btnLoadCalibration->isEnabled());

    // The first item names no file: the summary goes, the button is disabled.
    QVERIFY(QMetaObject::invokeMethod(&page, "on_cbxCalFile_activated", Q_ARG(int, 0)));
    QVERIFY(page.form().txtSelectedFileData->toPlainText().trimmed().isEmpty());
    QVERIFY(!page.form().btnLoadCalibration->isEnabled());
}

// A custom white point shows its temperature truncated; a missing profile
// file is warned of, and the load still allowed.
void tst_CalibrationToolPages::loadSummaryTemperatureIsTruncated()
{
    // Works out the expected temperature with the same coordinates the controller answers by
    // default, so the test needs no fixed number of its own.
    Quvx::YxyColorValue white(1.0, 0.3127, 0.3290);
    Quvx::XYZColorValue xyz;
    double temperature = 0;
    QVERIFY(white.convertTo(xyz) && xyz.colorTemperature(temperature));
    QTemporaryDir folder;
    m_controller->files = {QFileInfo(folder.filePath("Office.xml"))};
    // Named but never created, which brings up the warning. The white point has no name here, so
    // the page must use the coordinates.
    m_controller->profile = folder.filePath("missing.icc");
    startLoadTool();
    LoadCalibrationView page(nullptr);
    page.show();
    connectThrough(&page, "on_displaySelectorWidget_displaySelected", display("TG1640", 0, "T16000000001"));
    QTRY_COMPARE(page.form().stackedWidget->currentIndex(), 1);
    QVERIFY(QMetaObject::invokeMethod(&page, "on_cbxCalFile_activated", Q_ARG(int, 1)));
    const QString text = page.form().txtSelectedFileData->toPlainText();
    // The cast cuts the fraction off: 6503.9 would be shown as 6503K, not 6504K.
    QVERIFY2(text.contains(QStringLiteral("%1K").arg(static_cast<long long>(temperature))), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Warning: Could not find the associated profile file:")));
    QVERIFY(text.contains(m_controller->profile));
    QVERIFY(text.contains(QStringLiteral("You can still load the calibration, but accuracy may be impaired.")));
    QVERIFY(page.form().btnLoadCalibration->isEnabled());
}

void tst_CalibrationToolPages::loadFileThatDoesNotLoad()
{
    QTemporaryDir folder;
    m_controller->files = {QFileInfo(folder.filePath("Broken.xml"))};
    // Connecting and listing still work; only reading the chosen file fails, so the error appears
    // when the file is picked.
    m_controller->loads = false;
    startLoadTool();
    LoadCalibrationView page(nullptr);
    page.show();
    connectThrough(&page, "on_displaySelectorWidget_displaySelected", display("TG1640", 0, "T16000000001"));
    QTRY_COMPARE(page.form().stackedWidget->currentIndex(), 1);
    QVERIFY(QMetaObject::invokeMethod(&page, "on_cbxCalFile_activated", Q_ARG(int, 1)));
    const QString text = page.form().txtSelectedFileData->toPlainText();
    QVERIFY(text.contains(QStringLiteral("Could not load calibration file:")));
    QVERIFY(text.contains(QStringLiteral("File format error.")));
    QVERIFY(!page.form().btnLoadCalibration->isEnabled());
}

void tst_CalibrationToolPages::loadingWithProgressAndCancel()
{
    QTemporaryDir folder;
    m_controller->files = {QFileInfo(folder.filePath("Office.xml"))};
    startLoadTool();
    LoadCalibrationView page(nullptr);
    page.show();
    connectThrough(&page, "on_displaySelectorWidget_displaySelected", display("TG1640", 0, "T16000000001"));
    LoadCalibrationForm& form = page.form();
    QTRY_COMPARE(form.stackedWidget->currentIndex(), 1);
    QVERIFY(QMetaObject::invokeMethod(&page, "on_cbxCalFile_activated", Q_ARG(int, 1)));
    // Watches from before the first click, so that the single count at the end covers the whole
    // load, the cancel included.
    QSignalSpy finished(&page, &LoadCalibrationView::sgLoadCalibrationFinished);

    QTest::mouseClick(form.btnLoadCalibration, Qt::LeftButton);
    QVERIFY(page.isLoading());
    QCOMPARE(form.btnLoadCalibration->text(), QStringLiteral("Cancel"));
    QCOMPARE(form.lblLoadingStatusMessage->text(), QStringLiteral("Loading..."));
    QVERIFY(!form.cbxCalFile->isEnabled() && !form.cbxCalPreset->isEnabled());
    QVERIFY(!form.displaySelectorWidget->isEnabled());
    // Emitted from the test's own thread, so the page reacts before emit returns and no wait is
    // needed. 33.35 percent times three is 100.05, which the bar shows as 100.
    emit m_controller->sgSendProgress(33.35f);
    QCOMPARE(form.loadingProgressBar->value(), 100);
    emit m_controller->sgSendMessage(QStringLiteral("Loading color matrix..."));
    QCOMPARE(form.lblLoadingStatusMessage->text(), QStringLiteral("Loading color matrix..."));

    // The same button now cancels, because the page is loading.
    QTest::mouseClick(form.btnLoadCalibration, Qt::LeftButton);
    QCOMPARE(m_controller->cancels, 1);
    QCOMPARE(form.lblLoadingStatusMessage->text(), QStringLiteral("Canceling..."));
    QVERIFY(form.cbxCalFile->isEnabled() && form.cbxCalPreset->isEnabled());
    QVERIFY(form.displaySelectorWidget->isEnabled());
    // The lists are free again at once, but a new load has to wait until the controller reports
    // that the old one has ended.
    QVERIFY(!form.btnLoadCalibration->isEnabled());
    QVERIFY(!form.loadingProgressBar->isVisible());

    // The controller's cancel only counts the call, so the test reports the end itself, as a load
    // that did not succeed.
    emit m_controller->sgSendComplete(false, QStringLiteral("Load canceled by user."));
    QCOMPARE(form.lblLoadingStatusMessage->text(), QStringLiteral("Load canceled by user."));
    QVERIFY(form.btnLoadCalibration->isEnabled());
    QCOMPARE(form.btnLoadCalibration->text(), QStringLiteral("Load Calibration"));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    // The send signals are parted after the completion.
    emit m_controller->sgSendMessage(QStringLiteral("late"));
    QCOMPARE(form.lblLoadingStatusMessage->text(), QStringLiteral("Load canceled by user."));
}

void tst_CalibrationToolPages::loadThatDoesNotStart()
{
    QTemporaryDir folder;
    m_controller->files = {QFileInfo(folder.filePath("Office.xml"))};
    // sendCalibration() returns false at once, so no completion signal will come and the page must
    // leave its loading state by itself.
    m_controller->sendStarts = false;
    startLoadTool();
    LoadCalibrationView page(nullptr);
    page.show();
    connectThrough(&page, "on_displaySelectorWidget_displaySelected", display("TG1640", 0, "T16000000001"));
    QTRY_COMPARE(page.form().stackedWidget->currentIndex(), 1);
    QVERIFY(QMetaObject::invokeMethod(&page, "on_cbxCalFile_activated", Q_ARG(int, 1)));
    QTest::mouseClick(page.form().btnLoadCalibration, Qt::LeftButton);
    QVERIFY(!page.isLoading());
    QCOMPARE(page.form().lblLoadingStatusMessage->text(), QStringLiteral("Load failed to start."));
    QVERIFY(page.form().cbxCalFile->isEnabled());
    // The failure goes to the display log as well as to the page, with a different text in each.
    QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("The calibration failed to start.")));
}

PALIMOR_TEST_MAIN(tst_CalibrationToolPages)
#include "tst_CalibrationToolPages.moc"
