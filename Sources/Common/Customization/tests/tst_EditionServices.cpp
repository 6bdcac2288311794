/*
 * Tests the edition object and the services that take names, paths and texts from it. The first
 * slot builds a program folder with installed profiles, and later slots ask the program's
 * singletons and compare their answers with fixed values or with files on disk. Slots named with
 * _data feed rows to the slot of the same name. Because the singletons live for the whole run,
 * several slots depend on the state earlier ones left, and those that change the selector or the
 * choices set them back.
 */
#include "AmbientMonitorIntervalNames.h"
#include "AppLayout.h"
#include "ApplicationVersion.h"
#include "CalibrationStandardNames.h"
#include "Customization.h"
#include "DeviceProfileRecordManager.h"
#include "DisplaySelector.h"
#include "EditionFacts.h"
#include "FileUtilities.h"
#include "Logger.h"
#include "MarendoCustomization.h"
#include "ProfilesDirectory.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTranslator>

namespace {

DisplayInfo display(const QString& name)
{
    DisplayInfo info;
    info.name = name;
    return info;
}

// Makes the parent folder first, because QFile does not create folders, and replaces old content.
// QVERIFY in a helper returns from the helper alone: the test is marked as failed, but the calling
// slot runs on. The file is closed on return, so the caller can read it at once.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The base answers, for the switches this edition overrides.
class BaseEdition : public Customization
{
public:
    BaseEdition()
        : Customization(QStringLiteral("Quorvane"), QStringLiteral("Palimor"))
    {
    }
};

using Switch = bool (Customization::*)() const;

// Maps a switch's name to a pointer to the base's member. A call through such a pointer is still
// virtual, so one entry gives the override on the edition object and the base answer on
// BaseEdition. The names serve as keys because the test rows carry text.
const QMap<QString, Switch>& switches()
{
    static const QMap<QString, Switch> table{
        {"supportsTrayApplication", &Customization::supportsTrayApplication},
        {"showsDisplayIccOptions", &Customization::showsDisplayIccOptions},
        {"keepsScreenAwakeWhileMeasuring", &Customization::keepsScreenAwakeWhileMeasuring},
        {"showsCoordinateButtons", &Customization::showsCoordinateButtons},
        {"isColorSpaceTargetType", &Customization::isColorSpaceTargetType},
        {"showsColorSpaceSelector", &Customization::showsColorSpaceSelector},
        {"showsColorSpacePrimaries", &Customization::showsColorSpacePrimaries},
        {"showsColorSpaceEmulation", &Customization::showsColorSpaceEmulation},
        {"showsColorSpaceTitle", &Customization::showsColorSpaceTitle},
        {"showsColorSpaceDetails", &Customization::showsColorSpaceDetails},
        {"showsReferenceChartChoice", &Customization::showsReferenceChartChoice},
        {"showsUniformityOptions", &Customization::showsUniformityOptions},
        {"showsMeasurementOption", &Customization::showsMeasurementOption},
        {"supportsExternalCalibration", &Customization::supportsExternalCalibration},
        {"forcesHardwareOptions", &Customization::forcesHardwareOptions},
        {"usesCalibrationPresets", &Customization::usesCalibrationPresets},
        {"sendsUniformityColor", &Customization::sendsUniformityColor},
        {"usesUniformityColorSource", &Customization::usesUniformityColorSource},
    };
    return table;
}

// Gives every text in upper case, to tell translated texts from source texts.
class UpperCaseTranslator : public QTranslator
{
public:
    // A QTranslator without a loaded file calls itself empty; this one has texts to give although
    // it loads nothing.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        return QString::fromUtf8(sourceText).toUpper();
    }
};

// A missing file and an empty one both give an empty array, so the tests for absence ask
// QFile::exists instead.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

// Qt Test runs the private slots in the order of declaration. Moving one can break another: the
// selector test expects a selector nobody has used, and the test that deletes the profiles folder
// comes after those that read from it.
class TestEditionServices : public QObject
{
    Q_OBJECT

    QString installed;
    // Ends with a slash, so file names are simply appended; the test that needs the bare folder
    // name chops the last character.
    QString profiles;

private slots:
    // Qt Test calls this once, before the first test. The folders and files must be in place
    // before a test asks for ProfilesDirectory, as the tests expect copies of what is written
    // here.
    void initTestCase()
    {
        // A program folder of our own, with installed profiles to copy.
        const QString root = PalimorTest::homeDir() + "/install";
        QDir().mkpath(root + "/bin");
        AppLayout::setApplicationDirOverride(root + "/bin");
        installed = root + "/Resources/Profiles/";
        // Each file holds its own name after "installed ", so a test can tell a copy from the
        // user's file and one profile from another. CMYK_3 and CMYK_4 are left out on purpose of
        // the tests for profiles with no installed source.
        for (const char* name : {"sRGB-Profile.icc", "Lab-Profile.icm", "CMYK_1-Profile.icc", "CMYK_2-Profile.icc"})
            writeFile(installed + name, QByteArray("installed ") + name);
        profiles = FileUtilities::instance()->productSupportFolder() + "Profiles/";
        // A copy the user already has is never replaced.
        writeFile(profiles + "Lab-Profile.icm", "user's own");
    }

    void editionAnswers()
    {
        const Customization* edition = Customization::getInstance();
        QCOMPARE(edition->organizationName(), QString("Marendo"));
        QCOMPARE(edition->applicationName(), QString("Tintora"));
        QVERIFY(edition->allowsBlackPointFromPrinterProfile());
        QVERIFY(!edition->drawsPatchOverlay());
    }

    // The services read their names from the program's edition object; an
    // edition object made on the side does not take its place.
    void servicesReadTheProgramsEdition()
    {
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(EditionFacts::instance(), static_cast<EditionFacts*>(Customization::getInstance()));
        { MarendoCustomization another; }
        // The second object has been built and destroyed by now, so this covers its constructor
        // and its destructor.
        QCOMPARE(EditionFacts::instance(), static_cast<EditionFacts*>(Customization::getInstance()));
        // The application name is put in front of the log's file name; the display log read
        // further down follows the same pattern.
        QCOMPARE(Logger::applicationLogName(QStringLiteral("Logger.txt")), QStringLiteral("TintoraLogger.txt"));
        QVERIFY(FileUtilities::instance()->productSupportFolder().endsWith(QStringLiteral("/Marendo/Tintora/")));
    }

    void displayMakerEdition()
    {
        const Customization* edition = Customization::getInstance();
        QVERIFY(edition->showsDisplaySection());
        QVERIFY(edition->showsProjectorSection());
        QVERIFY(!edition->showsMeasurementAssets());
        QVERIFY(!edition->showsPatchSetAssets());
        QVERIFY(!edition->showsProfileAssets());
        QVERIFY(!edition->showsTestChartAssets());
        QVERIFY(!edition->showsLoadCalibrationButton());
        QCOMPARE(edition->displayModelName(), QString("KQT"));
        QVERIFY(edition->hasThirdCalibrationPreset());
        QCOMPARE(edition->calibrationProgressSteps(), 12);
        QCOMPARE(edition->luminanceLimit(), 4000);
        // Two separate switches with similar names: this one is off while the step switch, which
        // the edition overrides, is on.
        QVERIFY(!edition->supportsUniformityCorrection());
        QVERIFY(edition->supportsUniformityCorrectionStep());
    }

    void editionSwitches_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("edition");
        QTest::addColumn<bool>("base");
        // The name goes in twice, as the row's label in the test output and as the data used to
        // look up the switch.
        const auto row = [](const char* name, bool edition, bool base) {
            QTest::newRow(name) << QString(name) << edition << base;
        };
        // Where the two values differ, the edition overrides the base: the tray application, the
        // ICC options and the reference chart choice. In the other rows both give the same answer,
        // which guards against a change in the base reaching the edition unnoticed.
        row("supportsTrayApplication", false, true);
        row("showsDisplayIccOptions", false, true);
        row("keepsScreenAwakeWhileMeasuring", true, true);
        row("showsCoordinateButtons", true, true);
        row("isColorSpaceTargetType", true, true);
        row("showsColorSpaceSelector", true, true);
        row("showsColorSpacePrimaries", true, true);
        row("showsColorSpaceEmulation", true, true);
        row("showsColorSpaceTitle", true, true);
        row("showsColorSpaceDetails", true, true);
        row("showsReferenceChartChoice", true, false);
        row("showsUniformityOptions", true, true);
        row("showsMeasurementOption", false, false);
        row("supportsExternalCalibration", false, false);
        row("forcesHardwareOptions", false, false);
        row("usesCalibrationPresets", true, true);
        row("sendsUniformityColor", false, false);
        row("usesUniformityColorSource", false, false);
    }

    // The on/off switches of the edition and of the base edition.
    void editionSwitches()
    {
        QFETCH(QString, name);
        QFETCH(bool, edition);
        QFETCH(bool, base);
        // Must come before the lookup: value() gives a null member pointer for an unknown name,
        // and calling through that is undefined. A failed check leaves the slot here.
        QVERIFY2(switches().contains(name), qPrintable(name));
        const Switch answer = switches().value(name);
        // The parentheses around the member access are needed, since a call binds tighter than
        // ->*.
        QCOMPARE((Customization::getInstance()->*answer)(), edition);
        const BaseEdition baseEdition;
        QCOMPARE((baseEdition.*answer)(), base);
    }

    void editionNumbersAndPrefixes()
    {
        const Customization* edition = Customization::getInstance();
        QCOMPARE(edition->uniformityMeasurementMinutes(), 5);
        QCOMPARE(edition->colorimeterResourcePrefix(), QString(":/deviceimages/Lumo3/"));
    }

    void displayChoiceByType()
    {
        const Customization* edition = Customization::getInstance();
        // Runs over the numbers 0 to 28 and casts each to the enum; the choice is hidden for 2, 4
        // and 12 and shown for the other 26.
        for (int type = 0; type <= 28; ++type) {
            const bool projector = type == 2 || type == 4 || type == 12;
            QCOMPARE(edition->showsDisplayChoice(static_cast<eWorkflowType>(type)), !projector);
        }
    }

    void connectionTexts()
    {
        const Customization* edition = Customization::getInstance();
        QSet<QString> texts;
        for (int code = 0; code <= 3; ++code)
            texts << edition->connectionResultText(code);
        // A set drops duplicates, so a size of 4 proves that codes 0 to 3 have four different
        // texts. The codes just outside, 4 and -1, share one fallback text, which must not be
        // among those four.
        QCOMPARE(texts.size(), 4);
        QVERIFY(!texts.contains("Connection error."));
        QVERIFY(edition->connectionResultText(1).startsWith("No matching displays found."));
        QCOMPARE(edition->connectionResultText(4), QString("Connection error."));
        QCOMPARE(edition->connectionResultText(-1), QString("Connection error."));
    }

    void copyrightYears_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("years");
        QTest::newRow("one year") << 2026 << 2026 << "2026";
        QTest::newRow("range") << 2024 << 2027 << "2024-2027";
        // A last year before the first gives the first year alone, not a backward range: 2026 and
        // 2025 give "2026".
        QTest::newRow("clock behind") << 2026 << 2025 << "2026";
    }

    void copyrightYears()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, years);
        QCOMPARE(Customization::copyrightYears(first, last), years);
        QVERIFY(Customization::getInstance()->copyrightText().contains("Marendo"));
    }

    // The display pages' choices live in the edition object for the run;
    // both setters of the uniformity grid keep one flag.
    void choicesKeptForTheRun()
    {
        Customization* edition = Customization::getInstance();
        // Both flags must still be off here, so no earlier slot may set them.
        QVERIFY(!edition->isHardwareCalibrationChosen());
        QVERIFY(!edition->isUniformityGridChosen());
        edition->setHardwareCalibrationChosen(true);
        edition->setUniformityGridChosen(true);
        QVERIFY(edition->isHardwareCalibrationChosen());
        QVERIFY(edition->isUniformityGridChosen());
        // Clears the flag that setUniformityGridChosen set three calls earlier, which shows that
        // both setters write to the same place.
        edition->setPresetChanged(false);
        QVERIFY(!edition->isUniformityGridChosen());
        // The edition object outlives this slot, so the flag goes back to its starting value; the
        // grid flag is already off.
        edition->setHardwareCalibrationChosen(false);
    }

    // The selector keeps its own copy, records which displays are connected
    // and stores a chosen correction set only for a display of the list.
    void displaySelector()
    {
        DisplaySelector* selector = DisplaySelector::getInstance();
        // Holds only while no earlier slot has filled the selector or chosen a display.
        QCOMPARE(selector->currentIndex, -1);
        QVERIFY(selector->displays().isEmpty());
        QVERIFY(selector->currentCalibrationMatrix().isEmpty());
        DisplayInfoList list{display("Studio 27"), display("Marendo TG1640_4K")};
        selector->setDisplays(list);
        // Emptying the caller's list must not change the selector's, which still counts two
        // displays.
        list.clear();
        QCOMPARE(selector->displays().size(), 2);
        QVERIFY(DeviceProfileRecordManager::instance()->recordedDisplayNames().contains("Studio 27"));

        // The list has positions 0 and 1, so -1 and 2 lie just outside at either end. Both calls
        // have to pass without storing anything; position 2 is read back below.
        for (int position : {-1, 2})
            selector->setCalibrationMatrix(position, "Generic Type 4");
        selector->setCalibrationMatrix(1, QString());
        QVERIFY(selector->calibrationMatrix(1).isEmpty());
        selector->setCalibrationMatrix(1, "Generic Type 4");
        QCOMPARE(selector->calibrationMatrix(1), QString("Generic Type 4"));
        QVERIFY(selector->calibrationMatrix(0).isEmpty());
        QVERIFY(selector->calibrationMatrix(2).isEmpty());
        // The chosen set also reaches the record manager, filed under the display's name and not
        // just held in the selector.
        QCOMPARE(DeviceProfileRecordManager::instance()->deviceRecord(0, "Marendo TG1640_4K").calibrationMatrix,
                 QString("Generic Type 4"));
        // The current matrix follows this index: 1 picks the display that has a set, and -1
        // afterwards leaves no display in use for later slots.
        selector->currentIndex = 1;
        QCOMPARE(selector->currentCalibrationMatrix(), QString("Generic Type 4"));
        selector->currentIndex = -1;
    }

    void supportedDisplayModels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("wideGamut");
        QTest::addColumn<bool>("fineGrid");
        // The fine grid does not depend on support: a foreign display gets it too, because it is
        // withheld from the coarse models alone.
        QTest::newRow("other maker") << "Studio 27" << false << false << true;
        QTest::newRow("lower case model") << "marendo tg1640" << true << false << true;
        // This name matches twice, through "TG1640" and through "TG1640-4K"; one match is enough.
        QTest::newRow("4K with hyphen") << "Marendo TG1640-4K" << true << false << true;
        QTest::newRow("wide gamut") << "Marendo TG1910" << true << true << true;
        QTest::newRow("coarse grid") << "Marendo TG1530" << true << false << false;
        QTest::newRow("no display") << "" << false << false << true;
    }

    // The edition's answers for the display in use.
    void supportedDisplayModels()
    {
        QFETCH(QString, name);
        QFETCH(bool, supported);
        QFETCH(bool, wideGamut);
        QFETCH(bool, fineGrid);
        DisplaySelector* selector = DisplaySelector::getInstance();
        // An empty name means no display at all, so the list is empty and the index is -1, rather
        // than one display without a name.
        selector->setDisplays(name.isEmpty() ? DisplayInfoList{} : DisplayInfoList{display(name)});
        selector->currentIndex = name.isEmpty() ? -1 : 0;
        const Customization* edition = Customization::getInstance();
        QCOMPARE(edition->isSupportedDisplayModel(), supported);
        QCOMPARE(edition->isHardwareCalibrationDisplay(), supported);
        QCOMPARE(edition->isCurrentDisplayModelSupported(), supported);
        QCOMPARE(edition->isDisplaySupportedAt(), supported);
        // Presets 0 and 4 follow the model, 9 is refused on any display and 1 is accepted on any.
        // For the TG1530 row that gives false, false, false and true.
        for (int preset : {0, 4})
            QCOMPARE(edition->supportsModelFeature(preset), wideGamut);
        QVERIFY(!edition->supportsModelFeature(9));
        QVERIFY(edition->supportsModelFeature(1));
        QMap<int, QString> grids;
        QVERIFY(edition->uniformityGridNames(grids));
        QCOMPARE(grids.value(0), QString("3x3 Grid"));
        // Key 0 comes from the base and is there in each row; key 1 is the finer grid, which the
        // edition adds unless the model is a coarse one.
        QCOMPARE(grids.contains(1), fineGrid);

        QList<DisplayInfo*> found;
        QCOMPARE(edition->findSupportedDisplays(found), supported);
        QCOMPARE(found.size(), supported ? 1 : 0);
        // The found objects belong to the caller, so the test deletes them.
        qDeleteAll(found);
        selector->currentIndex = -1;
    }

    // Checks the paths as text, not the files: no CMYK-Profile.icc or XYZ-Profile.icc was
    // installed, yet both paths are given.
    void profilePaths()
    {
        ProfilesDirectory* directory = ProfilesDirectory::getInstance();
        QCOMPARE(directory->profilesFolder(), profiles);
        QCOMPARE(directory->srgbProfilePath(), profiles + "sRGB-Profile.icc");
        QCOMPARE(directory->cmykProfilePath(), profiles + "CMYK-Profile.icc");
        QCOMPARE(directory->labProfilePath(), profiles + "Lab-Profile.icm");
        QCOMPARE(directory->xyzProfilePath(), profiles + "XYZ-Profile.icc");
        QCOMPARE(ProfilesDirectory::getInstance(), directory);
    }

    void missingProfilesAreCopiedOnce()
    {
        // Asks for the directory so that the copies exist even when this slot is run by itself.
        ProfilesDirectory::getInstance();
        QCOMPARE(readFile(profiles + "sRGB-Profile.icc"), QByteArray("installed sRGB-Profile.icc"));
        QCOMPARE(readFile(profiles + "Lab-Profile.icm"), QByteArray("user's own"));
        // No file under the .part name may stay beside the finished copy.
        QVERIFY(!QFile::exists(profiles + "sRGB-Profile.icc.part"));
    }

    void extraInkProfiles()
    {
        ProfilesDirectory* directory = ProfilesDirectory::getInstance();
        // With the copy gone, asking for the path has to bring it back from the installed file.
        QFile::remove(profiles + "CMYK_2-Profile.icc");
        QCOMPARE(directory->cmykPlus2ProfilePath(), profiles + "CMYK_2-Profile.icc");
        QCOMPARE(readFile(profiles + "CMYK_2-Profile.icc"), QByteArray("installed CMYK_2-Profile.icc"));

        // Differs from the installed content on purpose: asking for the path must leave an
        // existing file as it is.
        writeFile(profiles + "CMYK_1-Profile.icc", "built by the engine");
        QCOMPARE(directory->cmykPlus1ProfilePath(), profiles + "CMYK_1-Profile.icc");
        QCOMPARE(readFile(profiles + "CMYK_1-Profile.icc"), QByteArray("built by the engine"));

        // Nothing installed: the path all the same, and no file.
        QCOMPARE(directory->cmykPlus4ProfilePath(), profiles + "CMYK_4-Profile.icc");
        QVERIFY(!QFile::exists(profiles + "CMYK_4-Profile.icc"));
    }

    void profilesFolderThatCannotBeMade()
    {
        QDir(profiles).removeRecursively();
        // Puts a plain file where the folder belongs, so the folder cannot be created. chopped(1)
        // drops the final slash, turning ".../Profiles/" into ".../Profiles".
        writeFile(profiles.chopped(1), "not a folder");
        // Two cases end the same way: CMYK_3 has no installed source, CMYK_1 has one but nowhere
        // to be copied to. Each call still returns the path.
        QCOMPARE(ProfilesDirectory::getInstance()->cmykPlus3ProfilePath(), profiles + "CMYK_3-Profile.icc");
        QCOMPARE(ProfilesDirectory::getInstance()->cmykPlus1ProfilePath(), profiles + "CMYK_1-Profile.icc");
        // Removes the blocking file so that the folder can be made again.
        QFile::remove(profiles.chopped(1));
    }

    // No display has this index: the engine's failure is logged, and there is no path.
    void defaultDisplayProfileWhenTheEngineFails()
    {
        QCOMPARE(ProfilesDirectory::getInstance()->defaultDisplayProfilePath(999), QString());
        QFile log(FileUtilities::instance()->logFolder() + "TintoraDisplayLogger.txt");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        // The pattern ends at the end of the text, so the failure must be the log's last line. The
        // error code has to start with 1 to 9, which rules out a logged code of 0. The two raw
        // strings join into one pattern.
        QVERIFY2(text.contains(QRegularExpression(
                     R"(\]  ERROR  ProfilesDirectory\.cpp:\d+ : Unable to get default profile for DisplayIndex \[999\] )"
                     R"(with error code \[[1-9]\d*\]\n$)")),
                 qPrintable(text));
    }

    void calibrationStandardCodesTable()
    {
        const QMap<int, int>& codes = calibrationStandardCodes();
        const int expected[][2] = {{0, -1}, {1, 2}, {2, 1}, {3, 0}, {4, -1}, {5, -1}};
        for (const auto& pair : expected)
            QCOMPARE(codes.value(pair[0], 0), pair[1]);
        // The keys 6 and -1 are not in the table and so give the fallback 0, the same number that
        // key 3 maps to.
        QCOMPARE(codes.value(6, 0), 0);
        QCOMPARE(codes.value(-1, 0), 0);
    }

    void calibrationStandardNames()
    {
        const CalibrationStandardNames* names = CalibrationStandardNames::instance();
        const QMap<int, QString> shortNames{{0, "unknown"}, {1, "KOVA"}, {2, "PELD"},
                                            {3, "VORQ"},    {4, "NIST"}, {5, "Reference"}};
        // Forms 2 and 3 give the same short names, form 1 gives the long ones, and a form outside
        // these, such as 4, gives an empty map.
        QCOMPARE(names->names(2), shortNames);
        QCOMPARE(names->names(3), shortNames);
        QCOMPARE(names->names(1).value(3), QString("VORQ - Quorvane Legacy"));
        QCOMPARE(names->names(1).value(0), QString("Unknown"));
        QVERIFY(names->names(4).isEmpty());

        QMap<int, QString> chosen;
        QVERIFY(names->addLongName(2, chosen));
        // An unknown standard is refused and leaves the map alone, so the comparison below finds
        // just the entry for 2.
        QVERIFY(!names->addLongName(6, chosen));
        QCOMPARE(chosen, (QMap<int, QString>{{2, "PELD - Velmont"}}));
    }

    // Translated with the translations present at the first call, then kept.
    void ambientMonitorIntervals()
    {
        UpperCaseTranslator translator;
        // The translator must be in place before the names are first asked for in this run. A call
        // from an earlier slot would fix the untranslated texts and make this one fail.
        QCoreApplication::installTranslator(&translator);
        const QMap<int, QString> expected{{2, "10 MINUTES"}, {3, "30 MINUTES"}, {4, "60 MINUTES"}};
        QCOMPARE(ambientMonitorIntervalNames(), expected);
        QCoreApplication::removeTranslator(&translator);
        // Still upper case with the translator gone, so the texts were kept and not translated
        // anew.
        QCOMPARE(ambientMonitorIntervalNames(), expected);
        // Compares addresses: both calls return a reference to the same map, not to equal copies.
        QCOMPARE(&ambientMonitorIntervalNames(), &ambientMonitorIntervalNames());
    }

    void applicationVersion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("four") << "3.1.42.7" << QList<int>{3, 1, 42, 7};
        QTest::newRow("more than four") << "1.2.3.4.5" << QList<int>{1, 2, 3, 4};
        QTest::newRow("short") << "2.5" << QList<int>{2, 5, 0, 0};
        // A part that is not a number counts as 0 and parsing goes on: "1.beta.3" gives 1, 0, 3
        // and a final 0 for the missing fourth part.
        QTest::newRow("not a number") << "1.beta.3" << QList<int>{1, 0, 3, 0};
        QTest::newRow("empty") << "" << QList<int>{0, 0, 0, 0};
    }

    void applicationVersion()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, numbers);
        // The parsed numbers outlast the call, so 9s are stored first; a part that the second
        // parse failed to reset would show up as 9.
        ApplicationVersion::parse("9.9.9.9");
        ApplicationVersion::parse(text);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<int>{ApplicationVersion::majorVersion(), ApplicationVersion::minorVersion(),
                             ApplicationVersion::buildNumber(), ApplicationVersion::revision()}),
                 numbers);
    }
};

// Supplies main(). The .moc file included after it is needed because a class with Q_OBJECT defined
// in a .cpp file must have its generated code compiled in that same file.
PALIMOR_TEST_GUILESS_MAIN(TestEditionServices)
#include "tst_EditionServices.moc"
