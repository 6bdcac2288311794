// The workflows of the advanced calibration editor and of the load-calibration
// tool on a display controller double: presets and gains, the twelve hue and
// saturation commands, the firmware check, the end of editing, stored
// calibration files and their associated profiles.

#include "AdvancedEditorWorkflow.h"
#include "BaseDisplayController.h"
#include "Customization.h"
#include "Exception.h"
#include "LoadCalibrationWorkflow.h"
#include "LogText.h"
#include "ModalAnswer.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Records every command; answers as the test sets.
class EditorController : public BaseDisplayController
{
public:
    // The base gets the shared options object, the same one that sendCurrentPreset() reads and
    // that the display and preset tests check afterwards.
    EditorController()
        : BaseDisplayController(DisplayProfileOptionsInfo::getInstance(), "Lumo3")
    {
    }
    bool initializeDDC() override { return true; }
    void startCalibration() override {}
    bool setHue(int axis, float value) override
    {
        // The exception comes before the recording, so a rejected axis adds nothing to commands.
        // setSaturation() has no such check and records whatever axis it is given.
        if (axis < 0 || axis > 5)
            throw Exception(QStringLiteral("Unknown axis color %1.").arg(axis));
        commands << QStringLiteral("hue %1 %2").arg(axis).arg(value);
        // The command is recorded before the comparison, so refuseAt counts from 1: with refuseAt
        // = 2 the second command is in the list and is answered with false. The default -1 equals
        // no size, so nothing is refused.
        return refuseAt != commands.size();
    }
    bool setSaturation(int axis, float value) override
    {
        commands << QStringLiteral("saturation %1 %2").arg(axis).arg(value);
        return refuseAt != commands.size();
    }
    bool sendCurrentPreset() override
    {
        // The number is read from the shared options and not passed in, so the recorded text shows
        // which preset the workflow had written there before it sent the command.
        commands << QStringLiteral("preset %1").arg(DisplayProfileOptionsInfo::getInstance()->calibrationPreset());
        return true;
    }
    bool getHueSaturation(std::vector<unsigned char>& values) override
    {
        // An empty vector plays a display that gives no answer. values is then left as the caller
        // passed it.
        if (stored.empty())
            return false;
        values = stored;
        return true;
    }
    bool firmwareVersion(int& major, int& minor) override
    {
        major = firmwareMajor;
        minor = firmwareMinor;
        // A negative major version stands for a failed query. Both numbers are still written, so
        // the caller has to go by the return value.
        return firmwareMajor >= 0;
    }
    bool sendEnableOsdControls() override
    {
        commands << QStringLiteral("osd on");
        return true;
    }
    bool stateSetCalibrationPath(const QString& path) override
    {
        commands << QStringLiteral("path ") + path;
        return true;
    }
    bool stateLoad(const QString& path) override
    {
        commands << QStringLiteral("load ") + path;
        // The answer is the one the test has set; the disk is not looked at. A test can therefore
        // have a successful load of a file that was never created.
        return loads;
    }
    bool stateProfileName(QString& name) override
    {
        // The check is for a null string, not an empty one: an empty but non-null name would count
        // as a successful answer. Tests that want no profile must leave this as QString().
        if (profileName.isNull())
            return false;
        name = profileName;
        return true;
    }

    QStringList commands;
    // Position in commands, counted from 1, of the hue or saturation command to refuse. Presets,
    // paths and loads count towards the position too, but their answers do not depend on it.
    int refuseAt = -1;
    std::vector<unsigned char> stored;
    bool loads = false;
    QString profileName;
    int firmwareMajor = 1;
    int firmwareMinor = 2;
};

// Gives the newest log entry, so that a message left by an earlier step does not satisfy a check.
// Skipping empty parts drops the piece after the final line break; without that the last part
// would be an empty string. An empty log gives a null string.
QString lastLogLine()
{
    const QStringList lines = PalimorTest::displayLogText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

}

class tst_CalibrationToolWorkflows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void factoryMakesTheEditorWorkflow();
    void twelveGainsInAxisOrder();
    void refusedSaturationStopsTheCommands();
    void fewerThanTwelveGainsSendNothing();
    void presetGains();
    void firmwareCheck_data();
    void firmwareCheck();
    void withoutController();
    void selectingDisplays();
    void selectFile();
    void loadWorkflowFactory();
    void loadChoosingFiles_data();
    void loadChoosingFiles();
    void loadDisplayChoiceClearsTheLoad();
    void loadAppliesOnlyAfterSuccess();
    void loadWithoutController();

private:
    // Owned by the fixture: made in init() and deleted in cleanup(). The workflows get the pointer
    // through the maker set in initTestCase(), and the tests read its commands after the workflow
    // calls, so it has to outlive them.
    EditorController* m_controller = nullptr;
    // When set, the maker returns null although m_controller still exists. A test can then check
    // that the existing double received nothing.
    bool m_noController = false;
};

// The maker is set once for all tests. It captures this and reads both members when it is called,
// so it follows the new double of each test and a change of m_noController in the middle of one.
void tst_CalibrationToolWorkflows::initTestCase()
{
    Customization::setDisplayControllerMaker([this](PreCalBrightnessModel*) -> BaseDisplayController* {
        return m_noController ? nullptr : m_controller;
    });
    // Gives the timing check in twelveGainsInAxisOrder() a known pause: twelve commands at 20 ms
    // need at least 240 ms.
    AdvancedEditorWorkflow::commandPauseMs = 20;
}

void tst_CalibrationToolWorkflows::init()
{
    // Qt Test runs init() before each test function and each data row, so every row starts with an
    // empty command list, no refusal, no stored gains and firmware 1.2.
    m_controller = new EditorController;
    m_noController = false;
}

void tst_CalibrationToolWorkflows::cleanup()
{
    delete m_controller;
    m_controller = nullptr;
}

void tst_CalibrationToolWorkflows::factoryMakesTheEditorWorkflow()
{
    // The type is registered before createInstance() is asked for it, and the instance is then
    // fetched through the typed getter.
    AdvancedEditorWorkflow::registerWorkflowType();
    WorkFlow::createInstance(eWorkflowType::AdvancedEditor);
    AdvancedEditorWorkflow* editor = WorkFlow::getAdvancedEditorWorkflow();
    QVERIFY(editor);
    QVERIFY(editor->isFirstSelection());
    // The current workflow is now of another type, so the typed getter has to return null and
    // write its error to the main log instead of handing out a wrongly typed pointer.
    WorkFlow::createInstance(eWorkflowType::DeviceLinkProfile);
    QVERIFY(!WorkFlow::getAdvancedEditorWorkflow());
    QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("AdvancedEditorWorkflow error.")));
}

void tst_CalibrationToolWorkflows::twelveGainsInAxisOrder()
{
    AdvancedEditorWorkflow editor(eWorkflowType::AdvancedEditor);
    // Round brackets matter here: this is twelve gains of 50, whereas braces would make a vector
    // of the two values 12 and 50.
    std::vector<unsigned char> gains(12, 50);
    QElapsedTimer timer;
    timer.start();
    editor.onSetHueSaturation(gains);
    // Only a lower bound is checked, since a busy machine can take longer. It holds only if there
    // is a pause for each of the twelve commands, not just between the six axes.
    QVERIFY(timer.elapsed() >= 12 * AdvancedEditorWorkflow::commandPauseMs);
    QStringList expected;
    // The expected order goes axis by axis, hue before saturation: hue 0, saturation 0, hue 1 and
    // so on to saturation 5. With equal gains this checks order only; which gain goes to which
    // command shows in refusedSaturationStopsTheCommands().
    for (int axis = 0; axis < 6; ++axis)
        expected << QStringLiteral("hue %1 50").arg(axis) << QStringLiteral("saturation %1 50").arg(axis);
    QCOMPARE(m_controller->commands, expected);
    std::vector<unsigned char> read;
    // stored is empty in the double, so a query to the display would fail. The twelve values can
    // only be those the workflow kept from the set call.
    editor.onGetHueSaturation(read);
    QCOMPARE(read, gains);
}

void tst_CalibrationToolWorkflows::refusedSaturationStopsTheCommands()
{
    AdvancedEditorWorkflow editor(eWorkflowType::AdvancedEditor);
    // The second command is the saturation of axis 0, so the refusal comes after a hue has already
    // been accepted.
    m_controller->refuseAt = 2;
    std::vector<unsigned char> gains{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    editor.onSetHueSaturation(gains);
    // Twelve different gains show the layout: the first six are hues and the last six saturations.
    // Axis 0 takes gains[0] = 1 and gains[6] = 7. After the refusal no command for axis 1 may
    // follow.
    QCOMPARE(m_controller->commands, (QStringList{QStringLiteral("hue 0 1"), QStringLiteral("saturation 0 7")}));
    QVERIFY(lastLogLine().contains(QStringLiteral("onSetSaturation() failed.")));
    // The refusal does not shorten or clear the gains: the workflow still holds all twelve,
    // including the ten that were not sent.
    QCOMPARE(editor.gains(), gains);
}

void tst_CalibrationToolWorkflows::fewerThanTwelveGainsSendNothing()
{
    AdvancedEditorWorkflow editor(eWorkflowType::AdvancedEditor);
    // One gain short. The count has to be checked before the first command, or the display would
    // be left with some axes changed.
    std::vector<unsigned char> gains(11, 50);
    editor.onSetHueSaturation(gains);
    QVERIFY(m_controller->commands.isEmpty());
    QVERIFY(lastLogLine().contains(QStringLiteral("Twelve hue and saturation gains are needed, got 11.")));
}

void tst_CalibrationToolWorkflows::presetGains()
{
    AdvancedEditorWorkflow editor(eWorkflowType::AdvancedEditor);
    // The double has no stored gains yet, so the preset command goes out but reading the gains
    // back fails. The failure is logged and the editor's gains stay empty.
    editor.onSelectPreset(DisplayProfileOptionsInfo::Calibration2);
    QCOMPARE(m_controller->commands, QStringList{QStringLiteral("preset 2")});
    QVERIFY(lastLogLine().contains(QStringLiteral("getHueSaturation() failed.")));
    QVERIFY(editor.gains().empty());

    m_controller->stored = std::vector<unsigned char>(12, 40);
    editor.onSelectPreset(DisplayProfileOptionsInfo::Calibration3);
    QCOMPARE(editor.gains(), m_controller->stored);
    // The read fails again, this time with gains already held. The forties read for the preset
    // before must remain; a failed read does not clear them.
    m_controller->stored.clear();
    editor.onSelectPreset(DisplayProfileOptionsInfo::Calibration1);
    QCOMPARE(editor.gains(), std::vector<unsigned char>(12, 40));

    // An axis outside 0-5 is logged like the slot's own failures.
    editor.onSetHue(DisplayProfileOptionsInfo::eAxisColor(6), 10.f);
    QVERIFY(lastLogLine().contains(QStringLiteral("Unknown axis color 6.")));
    // Refuses whichever command is recorded next, however many came before. The rejected hue on
    // axis 6 threw before it was recorded, so it does not shift the count.
    m_controller->refuseAt = m_controller->commands.size() + 1;
    editor.onSetSaturation(DisplayProfileOptionsInfo::AxisYellow, 10.f);
    QVERIFY(lastLogLine().contains(QStringLiteral("setSaturation() failed.")));
}

// The limit is 1.2, compared by major version first. 0.9 has a minor above 2 but must fail, and
// 2.0 has a minor below 2 but must pass, so comparing the minor numbers alone would get both
// wrong.
void tst_CalibrationToolWorkflows::firmwareCheck_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("supported");
    QTest::newRow("0.9") << 0 << 9 << false;
    QTest::newRow("1.1") << 1 << 1 << false;
    QTest::newRow("1.2") << 1 << 2 << true;
    QTest::newRow("2.0") << 2 << 0 << true;
    QTest::newRow("2.7") << 2 << 7 << true;
    QTest::newRow("no answer") << -1 << 0 << false;
}

void tst_CalibrationToolWorkflows::firmwareCheck()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, supported);
    AdvancedEditorWorkflow editor(eWorkflowType::AdvancedEditor);
    m_controller->firmwareMajor = major;
    m_controller->firmwareMinor = minor;
    // Starts as the opposite of the expected answer, so a slot that never writes to it fails the
    // comparison in every row.
    bool answer = !supported;
    editor.onGetFeatureSupport(answer);
    QCOMPARE(answer, supported);
    const QString line = lastLogLine();
    // The blank at the end is part of the message. A supported version ends the log line right
    // there, while one that is too old continues with the reason.
    const QString version = QStringLiteral("Display firmware version = %1.%2. ").arg(major).arg(minor);
    if (major < 0)
        QVERIFY(line.contains(
            QStringLiteral("firmwareVersion failed. This display may not support the firmwareVersion command.")));
    else if (supported)
        QVERIFY(line.endsWith(QStringLiteral("INFO  ") + version));
    else
        QVERIFY(line.endsWith(
            version + QStringLiteral("Version 1.2 or greater is required to support the Hue and Saturation commands.")));
}

void tst_CalibrationToolWorkflows::withoutController()
{
    AdvancedEditorWorkflow editor(eWorkflowType::AdvancedEditor);
    // Set after the editor was constructed and still effective, so the workflow must ask for its
    // controller when a slot runs and not only in its constructor.
    m_noController = true;
    // The same message may already be in the log from earlier tests, so the count is compared
    // before and after: onEditingDone() must add exactly one.
    const int before = PalimorTest::displayLogText().count(QStringLiteral("No display controller."));
    editor.onEditingDone();
    QCOMPARE(PalimorTest::displayLogText().count(QStringLiteral("No display controller.")), before + 1);
    std::vector<unsigned char> gains(12, 50);
    editor.onSetHueSaturation(gains);
    QVERIFY(!editor.isHueSaturationSupported());
    QVERIFY(m_controller->commands.isEmpty());
    m_noController = false;
    // The same editor object works again as soon as the maker returns a controller, so the earlier
    // null must not have been remembered.
    editor.onEditingDone();
    QCOMPARE(m_controller->commands, QStringList{QStringLiteral("osd on")});
}

void tst_CalibrationToolWorkflows::selectingDisplays()
{
    AdvancedEditorWorkflow editor(eWorkflowType::AdvancedEditor);
    DisplayInfo first;
    first.name = QStringLiteral("TG1640-4K");
    first.displayId = 3;
    first.serialNumber = QStringLiteral("T4K000123456");
    first.manufacturerId = QStringLiteral("KQT");
    editor.onSelectDisplay(first);
    // The second display starts as a copy and changes everything but the manufacturer. The options
    // must therefore show the new values throughout, with KQT as the one value both displays
    // share.
    DisplayInfo second = first;
    second.name = QStringLiteral("Other");
    second.displayId = 4;
    second.isAppleDisplay = true;
    second.serialNumber = QStringLiteral("S2");
    editor.onSelectDisplay(second);
    DisplayProfileOptionsInfo* options = DisplayProfileOptionsInfo::getInstance();
    QCOMPARE(editor.selectedDisplay()->name, QStringLiteral("Other"));
    QCOMPARE(options->displayName(), QStringLiteral("Other"));
    QCOMPARE(options->displayIndex(), 4);
    QVERIFY(options->appleDisplay());
    QCOMPARE(options->displaySerialNumber(), QStringLiteral("S2"));
    QCOMPARE(options->displayManufacturerId(), QStringLiteral("KQT"));
}

void tst_CalibrationToolWorkflows::selectFile()
{
    QTemporaryDir folder;
    AdvancedEditorWorkflow editor(eWorkflowType::AdvancedEditor);
    // The file is not created; the double answers without looking for it. Monitor.cal.xml has to
    // arrive as the bare name Monitor.
    editor.onSelectFile(folder.filePath(QStringLiteral("Monitor.cal.xml")));
    // The folder is sent before the name, which has no path of its own. The canonical form is
    // compared because a temporary folder can lie behind a symbolic link, as on macOS.
    QCOMPARE(m_controller->commands, (QStringList{QStringLiteral("path ") + QDir(folder.path()).canonicalPath(),
                                                  QStringLiteral("load Monitor")}));
    QVERIFY(lastLogLine().contains(QStringLiteral("No associated profile.")));
}

void tst_CalibrationToolWorkflows::loadWorkflowFactory()
{
    LoadCalibrationWorkflow::registerWorkflowType();
    WorkFlow::createInstance(eWorkflowType::LoadCalibration);
    LoadCalibrationWorkflow* load = WorkFlow::getLoadCalibrationWorkflow();
    QVERIFY(load);
    QCOMPARE(load->preset(), 1);
    QVERIFY(load->isFirstDisplaySelection());
    QVERIFY(!load->isCalibrationLoaded());
    // The choice goes into the shared options, while the workflow's own preset() keeps its
    // starting value of 1. The two must not be taken for the same number.
    load->onSelectPreset(DisplayProfileOptionsInfo::Calibration3);
    QCOMPARE(DisplayProfileOptionsInfo::getInstance()->calibrationPreset(), 3);
    QCOMPARE(load->preset(), 1);
    WorkFlow::createInstance(eWorkflowType::DeviceLinkProfile);
    QVERIFY(!WorkFlow::getLoadCalibrationWorkflow());
    QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("LoadCalibrationWorkflow error.")));
}

// Each row sets the answer to the load and the profile name separately. A name that points to no
// file still has to be kept as the path, only with found being false.
void tst_CalibrationToolWorkflows::loadChoosingFiles_data()
{
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("found");
    QTest::newRow("loads, no profile") << true << QString() << false;
    QTest::newRow("loads, missing profile") << true << QStringLiteral("missing.icc") << false;
    QTest::newRow("loads, profile") << true << QStringLiteral("present.icc") << true;
    // A failed load does not end the search for a profile: the path and its presence are still
    // reported, while isCalibrationLoaded() stays false.
    QTest::newRow("fails, profile of the state held") << false << QStringLiteral("present.icc") << true;
}

void tst_CalibrationToolWorkflows::loadChoosingFiles()
{
    QFETCH(bool, loads);
    QFETCH(QString, profile);
    QFETCH(bool, found);
    QTemporaryDir folder;
    // The file stays empty, which is enough here: being found depends on the file being there, not
    // on its content.
    QFile present(folder.filePath(QStringLiteral("present.icc")));
    QVERIFY(present.open(QIODevice::WriteOnly));
    present.close();
    m_controller->loads = loads;
    // The null string is chosen explicitly, because filePath() with an empty name would give the
    // folder itself and the double would report it as a profile.
    m_controller->profileName = profile.isEmpty() ? QString() : folder.filePath(profile);
    QFile calibration(folder.filePath(QStringLiteral("Monitor.2024.xml")));
    QVERIFY(calibration.open(QIODevice::WriteOnly));
    calibration.close();
    LoadCalibrationWorkflow load(eWorkflowType::LoadCalibration);
    load.onSelectFile(calibration.fileName());
    // Only the last suffix is dropped: Monitor.2024.xml is loaded as Monitor.2024. Cutting at the
    // first dot would ask for Monitor.
    QCOMPARE(m_controller->commands, (QStringList{QStringLiteral("path ") + QDir(folder.path()).canonicalPath(),
                                                  QStringLiteral("load Monitor.2024")}));
    QCOMPARE(load.isCalibrationLoaded(), loads);
    QCOMPARE(load.associatedProfilePath(), m_controller->profileName);
    QCOMPARE(load.isAssociatedProfileFound(), found);
    if (profile.isEmpty())
        QVERIFY(lastLogLine().contains(QStringLiteral("No associated profile.")));
}

void tst_CalibrationToolWorkflows::loadDisplayChoiceClearsTheLoad()
{
    QTemporaryDir folder;
    m_controller->loads = true;
    LoadCalibrationWorkflow load(eWorkflowType::LoadCalibration);
    load.onSelectFile(folder.filePath(QStringLiteral("a.xml")));
    QVERIFY(load.isCalibrationLoaded());
    DisplayInfo display;
    display.name = QStringLiteral("TG1640");
    display.displayId = 9;
    display.serialNumber = QStringLiteral("T15000000042");
    // A load belongs to the display that was selected at the time, so choosing a display
    // afterwards has to reset the loaded state.
    load.onSelectDisplay(display);
    QVERIFY(!load.isCalibrationLoaded());
    QCOMPARE(load.selectedDisplay()->displayId, 9);
    QCOMPARE(DisplayProfileOptionsInfo::getInstance()->displaySerialNumber(), QStringLiteral("T15000000042"));
}

// A found profile is installed only after a successful load; an install
// failure is told with the install's own text.
void tst_CalibrationToolWorkflows::loadAppliesOnlyAfterSuccess()
{
    QTemporaryDir folder;
    QFile broken(folder.filePath(QStringLiteral("broken.icc")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The file exists, so it counts as found, but its content is no ICC profile. Installing it
    // therefore fails, and that makes the attempt visible as a message.
    broken.write("not a profile");
    broken.close();
    m_controller->loads = true;
    m_controller->profileName = broken.fileName();
    LoadCalibrationWorkflow load(eWorkflowType::LoadCalibration);
    DisplayInfo display;
    display.displayId = 0;
    load.onSelectDisplay(display);
    load.onSelectFile(folder.filePath(QStringLiteral("a.xml")));
    QVERIFY(load.isAssociatedProfileFound());
    // One object covers both calls: nothing may be shown after the unsuccessful end, and exactly
    // one message after the successful one.
    ModalAnswer answer;
    load.onLoadCalibrationFinished(false);
    QVERIFY(answer.seen.isEmpty());
    load.onLoadCalibrationFinished(true);
    QCOMPARE(answer.seen.size(), 1);
    QVERIFY2(answer.seen.first().startsWith(QStringLiteral("Could not apply the associated profile.\n\n")),
             qPrintable(answer.seen.first()));
    QCOMPARE(answer.icons.first(), QMessageBox::Critical);
}

void tst_CalibrationToolWorkflows::loadWithoutController()
{
    m_noController = true;
    LoadCalibrationWorkflow load(eWorkflowType::LoadCalibration);
    // The file does not have to exist, as without a controller neither the path nor the load
    // command can be sent.
    load.onSelectFile(QStringLiteral("/tmp/a.xml"));
    QVERIFY(lastLogLine().contains(QStringLiteral("No display controller.")));
    QVERIFY(!load.isCalibrationLoaded());
    QVERIFY(m_controller->commands.isEmpty());
}

// The Q_OBJECT class is defined in this source file and not in a header, so its moc output has to
// be included after it.
PALIMOR_TEST_MAIN(tst_CalibrationToolWorkflows)
#include "tst_CalibrationToolWorkflows.moc"
