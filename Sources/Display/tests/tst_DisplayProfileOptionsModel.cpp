/*
 * Drives the display settings model through its setters and checks what arrives in the options
 * record, the measurement store, the emitted signals, the native settings, the saved files and the
 * log. One record and one store serve all tests: init() resets them, empties the ambient folders
 * and builds a new model on top, and cleanup() deletes that model. Native settings and the
 * WorkflowSettings singleton are not reset by init(), so a test that depends on them first sets or
 * removes the values itself.
 */
#include "Customization.h"
#include "DisplayFixtures.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileOptionsModel.h"
#include "DisplaySetupFixtures.h"
#include "LogText.h"
#include "ModalAnswer.h"
#include "RGBPrimaries.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <Quartzel.h>

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// No display is measured here: its make and model are not needed.
void QuvGet_mmod_TagInfo(int, uint32_t* manufacturer, uint32_t* model, uint32_t* serialNumber, uint32_t* date,
                         KZRStatus* status) noexcept
{
    *manufacturer = *model = *serialNumber = *date = 0;
    *status = KZR_SUCCESS;
}

using namespace DisplaySetupTest;

namespace {

// Opens the settings anew on each call under the edition's organization and application names. A
// key that was never written gives an invalid QVariant, which the gamma test uses to prove that
// nothing was stored.
QVariant nativeSetting(const QString& key)
{
    Customization* edition = Customization::getInstance();
    return QSettings(edition->organizationName(), edition->applicationName()).value(key);
}

// The key must not be empty: QSettings::remove() with an empty key deletes all entries of the
// current group, here the whole application's settings.
void removeNativeSetting(const QString& key)
{
    Customization* edition = Customization::getInstance();
    QSettings(edition->organizationName(), edition->applicationName()).remove(key);
}

}

// The display settings step model: every choice into the options record,
// kept and saved measurements, contrast from profiles, gamma and colour space.
class tst_DisplayProfileOptionsModel : public QObject
{
    Q_OBJECT

private:
    // Holds the profiles generated by the contrast tests and is deleted with the test object. It
    // is shared by all rows, so file names must differ between them.
    QTemporaryDir m_dir;
    // The model gets the addresses of this record and of the store, so both must outlive it. They
    // do, since cleanup() deletes the model after each test.
    DisplayProfileOptionsInfo m_record;
    DisplayMeasurementInfo m_store;
    // Owned by this class and created without a parent, so nothing but cleanup() deletes it.
    DisplayProfileOptionsModel* m_model = nullptr;

private slots:
    // Qt Test calls this before each test function and each data row. The workflow type is global
    // and gammaChoices() changes it, so it is set again here. The model comes last and thus starts
    // on a record that is already reset and on empty ambient folders.
    void init()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, -1);
        m_record.reset(1);
        m_store.clearAll();
        clearAmbientFolders();
        m_model = new DisplayProfileOptionsModel(&m_record, &m_store);
    }
    // Runs after a failed test too, so a QVERIFY that returns early does not leak the model.
    void cleanup()
    {
        delete m_model;
        m_model = nullptr;
    }

    void standardLuminance_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<double>("luminance");
        QTest::newRow("80") << 0 << 80.0;
        QTest::newRow("250") << 4 << 250.0;
        // Choice 5 is a valid kind of luminance but has no standard value, so it gives -1 just
        // like the out-of-range choice -1.
        QTest::newRow("native is no standard") << 5 << -1.0;
        QTest::newRow("negative") << -1 << -1.0;
    }
    void standardLuminance()
    {
        QFETCH(int, choice);
        QFETCH(double, luminance);
        // Starts from a known ambient value, so the -1 checked at the end proves that choosing a
        // standard luminance clears it.
        m_record.setAmbientLux(40);
        m_model->setStandardLuminance(static_cast<eLuminance>(choice));
        // The type becomes 0 even for the choices that give -1, so a reader of the record must
        // check the value as well as the type.
        QCOMPARE(m_record.luminanceType(), 0);
        QCOMPARE(m_record.luminanceValue(), luminance);
        QCOMPARE(m_record.ambientLux(), -1.0);
    }

    void blackLuminance()
    {
        // The white luminance has to be set first, because the ratio is worked out from it when a
        // black luminance arrives.
        m_model->setCustomLuminance(120);
        m_model->setContrastRatio(500);
        // Zero cannot serve as a divisor. It is refused with a log entry, and the ratio type 1 and
        // the ratio 500 stay as they were.
        m_model->setCustomBlackLuminance(0);
        QCOMPARE(m_record.contrastRatioType(), 1);
        QCOMPARE(m_record.contrastRatio(), 500);
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Black luminance must be > 0.")));
        // The ratio follows as white over black: 120 / 0.5 = 240. The type changes to 4, which
        // marks a custom black luminance.
        m_model->setCustomBlackLuminance(0.5);
        QCOMPARE(m_record.contrastRatioType(), 4);
        QCOMPARE(m_record.contrastRatio(), 240);
        QCOMPARE(m_record.customBlackLuminance(), 0.5);
        QVERIFY(m_model->hasFixedBlackPoint());
        // 120 / 0.7 = 171.4, stored as 171, with type 5 for a measured black. The negative value
        // that follows does not replace the 0.7.
        m_model->setMeasuredBlackLuminance(0.7);
        QCOMPARE(m_record.contrastRatioType(), 5);
        QCOMPARE(m_record.contrastRatio(), 171);
        m_model->setMeasuredBlackLuminance(-1);
        QCOMPARE(m_record.measuredBlackLuminance(), 0.7);
    }

    void contrastFromProfile_data()
    {
        QTest::addColumn<int>("black");
        QTest::addColumn<int>("white");
        QTest::addColumn<int>("ratio");
        // The ratio is white over black, rounded to the nearest whole number: 575 / 2 = 287.5
        // gives 288, and 1437 / 5 = 287.4 gives 287.
        QTest::newRow("287.5 rounds up") << 2 << 575 << 288;
        QTest::newRow("287.4 rounds down") << 5 << 1437 << 287;
    }
    void contrastFromProfile()
    {
        QFETCH(int, black);
        QFETCH(int, white);
        QFETCH(int, ratio);
        // The white value is part of the file name, so each row writes and reads a profile of its
        // own.
        const QString path = contrastProfile(m_dir.filePath(QStringLiteral("contrast%1.icc").arg(white)), black, white);
        QVERIFY(!path.isEmpty());
        QSignalSpy view(m_model, &DisplayProfileOptionsModel::sgUpdateView);
        QVERIFY(m_model->setContrastRatioFromProfile(path));
        QCOMPARE(m_record.contrastRatioType(), 3);
        QCOMPARE(m_record.contrastRatio(), ratio);
        QCOMPARE(m_record.contrastRatioProfile(), path);
        QCOMPARE(view.count(), 1);
    }

    void contrastFromUnreadableProfile()
    {
        // Puts type 2 and ratio 287 into the record, so the test can show that a failed load
        // leaves both alone.
        m_model->setIccPcsBlackPoint();
        // Created after the setter above, so it counts only the signal of the failed load. The
        // view is updated even then, which lets it return to the values still in force.
        QSignalSpy view(m_model, &DisplayProfileOptionsModel::sgUpdateView);
        QVERIFY(!m_model->setContrastRatioFromProfile(m_dir.filePath(QStringLiteral("missing.icc"))));
        QCOMPARE(m_record.contrastRatioType(), 2);
        QCOMPARE(m_record.contrastRatio(), 287);
        QCOMPARE(view.count(), 1);
    }

    void measurementFilesByExtension()
    {
        const QString path = saveAmbient(QStringLiteral("Office"), false, 140, 0.3127, 0.329);
        QVERIFY(!path.isEmpty());
        QSignalSpy view(m_model, &DisplayProfileOptionsModel::sgUpdateView);
        QSignalSpy white(m_model, &DisplayProfileOptionsModel::sgWhitePointMeasured);
        // The extension decides first: a .txt name is ignored without any signal, although a
        // measurement called Office exists.
        m_model->loadMeasurementFile(QStringLiteral("/anywhere/Office.txt"), true, true);
        QCOMPARE(view.count() + white.count(), 0);
        // The extension is compared without regard to case. The folder in the argument is not
        // used: the record ends up with the path of the saved Office file, found by its base name.
        m_model->loadMeasurementFile(QStringLiteral("/anywhere/Office.CXF"), true, true);
        QCOMPARE(view.count(), 1);
        QCOMPARE(white.count(), 1);
        QCOMPARE(m_record.whitePointType(), 5);
        QCOMPARE(m_record.whiteMeasurementName(), path);
        QCOMPARE(WorkflowSettings::instance()->lastIlluminantSelectionFile(), QStringLiteral("Office"));
        // The list holds Y, x, y in that order, so index 1 is x. The tolerance allows for the
        // value's way through the file.
        QVERIFY(qAbs(m_record.whitePointYxy().at(1) - 0.3127) < 1e-6);
    }

    void savedMeasurementFolders()
    {
        saveAmbient(QStringLiteral("Shared"), false, 100, 0.31, 0.33);
        // The flag picks the folder, false for Vexa and true for Lumo, so the same name can exist
        // in both with different readings.
        saveAmbient(QStringLiteral("Shared"), true, 200, 0.40, 0.40);
        saveAmbient(QStringLiteral("Lumo only"), true, 90, 0.30, 0.32);
        QStringList names = m_model->savedMeasurementNames();
        // "Shared" is listed once for each folder, which makes three names from two different
        // ones. A name alone does not identify a file; the flag must go with it.
        QCOMPARE(names.size(), 3);
        QVERIFY(names.contains(QStringLiteral("Lumo only")));
        QSignalSpy luminance(m_model, &DisplayProfileOptionsModel::sgLuminanceMeasured);
        // With false the Vexa file is read, so the luminance is 100 and not the 200 stored under
        // the same name for Lumo.
        m_model->loadMeasurement(QStringLiteral("Shared"), false);
        QCOMPARE(luminance.count(), 1);
        QCOMPARE(m_record.luminanceValue(), 100.0);
        QVERIFY(m_record.luminanceMeasurementName().startsWith(WorkspaceUtilities::ambientMeasurementsFolderForVexa()));
        QSignalSpy names2(m_model, &DisplayProfileOptionsModel::sgUpdateAmbientFilenames);
        m_model->removeMeasurement(QStringLiteral("Shared"), false);
        QVERIFY(!QFile::exists(WorkspaceUtilities::ambientMeasurementsFolderForVexa() + QStringLiteral("Shared.cxf")));
        QVERIFY(QFile::exists(WorkspaceUtilities::ambientMeasurementsFolderForLumo() + QStringLiteral("Shared.cxf")));
        QCOMPARE(names2.count(), 1);
    }

    void removingTheLastSavedMeasurement()
    {
        const QString path = saveAmbient(QStringLiteral("Only"), true, 100, 0.31, 0.33);
        // Fixes the white point at type 4 beforehand, so the checks below can show that removing a
        // file leaves the current choice alone.
        m_model->setNativeWhitePoint();
        QSignalSpy names(m_model, &DisplayProfileOptionsModel::sgUpdateAmbientFilenames);
        QSignalSpy white(m_model, &DisplayProfileOptionsModel::sgWhitePointMeasured);
        m_model->removeMeasurement(QStringLiteral("Only"), true);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(names.count(), 1);
        QCOMPARE(white.count(), 0);
        QCOMPARE(m_record.whitePointType(), 4);
        // The file is already gone, so this call only logs. The count stays at 1 because the list
        // of names has not changed.
        m_model->removeMeasurement(QStringLiteral("Only"), true);
        QCOMPARE(names.count(), 1);
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Failed to find ambient file.")));
    }

    void missingSavedMeasurementChangesNothing()
    {
        // An illuminant gives white point type 3. The failed load below must leave it there and
        // only write to the log.
        m_model->setWhitePointIlluminant(CieIlluminantD65);
        m_model->loadMeasurement(QStringLiteral("Nowhere"), true);
        QCOMPARE(m_record.whitePointType(), 3);
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Ambient Data file not found - Nowhere")));
    }

    void keptMeasurements()
    {
        // The x coordinate of 0 makes this reading unusable as a white point, so the call returns
        // false and the type stays at 3.
        Quvx::MeasuredColorValue bad = yxyReading(150, 0.0, 0.33);
        QVERIFY(!m_model->keepWhitePointMeasurement(bad));
        QCOMPARE(m_record.whitePointType(), 3);
        Quvx::ColorValue* kept = nullptr;
        QVERIFY(m_model->whitePointMeasurement().color().colorValue(kQuvColorSpace_Yxy, kept));

        // The arguments are Y, x, y and the ambient lux. The 250 does not show in the white point
        // but reaches the record once the luminance is taken from this reading.
        Quvx::MeasuredColorValue white = yxyReading(150, 0.31, 0.33, 250);
        QSignalSpy points(m_model, &DisplayProfileOptionsModel::sgUpdateWhitePoints);
        QVERIFY(m_model->keepWhitePointMeasurement(white));
        QCOMPARE(m_record.whitePointType(), 6);
        QCOMPARE(m_record.whitePointYxy(), (QList<double>{150, 0.31, 0.33}));
        QCOMPARE(points.count(), 1);
        // Works only from the white reading kept above: its Y of 150 becomes the luminance and its
        // 250 the ambient value.
        m_model->setLuminanceSameAsWhite();
        QCOMPARE(m_record.luminanceType(), 4);
        QCOMPARE(m_record.luminanceValue(), 150.0);
        QCOMPARE(m_record.ambientLux(), 250.0);

        QSignalSpy combo(m_model, &DisplayProfileOptionsModel::sgUpdateLuminanceComboBox);
        // The luminance is cut to a whole number and not rounded: Y = 100.7 is stored as 100.0,
        // where rounding would give 101.
        Quvx::MeasuredColorValue luminance = emissive(new Quvx::XYZColorValue(95, 100.7, 108));
        QVERIFY(m_model->keepLuminanceMeasurement(luminance));
        QCOMPARE(m_record.luminanceType(), 5);
        QCOMPARE(m_record.luminanceValue(), 100.0);
        QCOMPARE(combo.first().first().toBool(), true);
        // The kept reading holds XYZ only, no Yxy value of its own.
        QVERIFY(!m_model->hasLuminanceMeasurement());
    }

    void invalidKeptLuminanceWarns()
    {
        m_model->setCustomLuminance(140);
        // Must exist before the call below, since it collects the text of the warning shown during
        // that call.
        ModalAnswer answer;
        Quvx::MeasuredColorValue dark = yxyReading(0.4, 0.3, 0.3);
        // Returns true although the reading is refused, so the result does not tell whether the
        // luminance was taken over. The record keeps the custom type 1 and its 140.
        QVERIFY(m_model->keepLuminanceMeasurement(dark));
        QCOMPARE(answer.seen, QStringList{QStringLiteral("Invalid luminance measurement.")});
        QCOMPARE(m_record.luminanceType(), 1);
        QCOMPARE(m_record.luminanceValue(), 140.0);
    }

    void fromMeasurementWithoutMeasurement()
    {
        // The new model has no reading yet. Types 5 and 6 are still written to the record, and the
        // gap shows only in the log, so a from-measurement type does not prove that a measurement
        // exists.
        m_model->setLuminanceType(5);
        QCOMPARE(m_record.luminanceType(), 5);
        m_model->setWhitePointType(6);
        QCOMPARE(m_record.whitePointType(), 6);
        QVERIFY(PalimorTest::displayLogText().contains(
            QStringLiteral("Selected From Measurement but no measurement available.")));
    }

    void gammaChoices_data()
    {
        QTest::addColumn<int>("workflow");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::newRow("display custom") << 1 << "Custom" << 1 << "DisplayGammaType";
        QTest::newRow("projector sRGB") << 2 << "sRGB" << 2 << "ProjectorGammaType";
        QTest::newRow("unknown name") << 1 << "Linear" << 0 << "DisplayGammaType";
        // An empty key marks a workflow that must leave the native settings alone; the record is
        // still expected to change.
        QTest::newRow("display QA writes nothing") << 10 << "Custom" << 1 << "";
    }
    void gammaChoices()
    {
        QFETCH(int, workflow);
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QString, key);
        // These settings outlive the row and even the program, so leftovers from an earlier row
        // would spoil the checks for absent keys.
        for (const char* stored : {"DisplayGammaType", "DisplayGammaValue", "ProjectorGammaType", "ProjectorGammaValue"})
            removeNativeSetting(QLatin1String(stored));
        // Has to come before the gamma setters, because the current workflow decides whether the
        // Display keys, the Projector keys or none are written.
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(workflow), -1);
        m_model->setGammaType(name);
        // Choosing the kind stores the kind only.
        if (!key.isEmpty())
            QVERIFY(!nativeSetting(QString(key).replace(QStringLiteral("Type"), QStringLiteral("Value"))).isValid());
        // Must follow the check above, since this call is what writes the value key. That key is
        // the type key with "Type" replaced, such as ProjectorGammaType and ProjectorGammaValue.
        m_model->setGammaValue(2.35);
        QCOMPARE(m_record.gammaType(), type);
        QCOMPARE(m_record.gammaValue(), 2.35);
        if (key.isEmpty()) {
            QVERIFY(!nativeSetting(QStringLiteral("DisplayGammaType")).isValid());
            QVERIFY(!nativeSetting(QStringLiteral("ProjectorGammaType")).isValid());
        } else {
            QCOMPARE(nativeSetting(key).toInt(), type);
            QCOMPARE(nativeSetting(QString(key).replace(QStringLiteral("Type"), QStringLiteral("Value"))).toDouble(), 2.35);
        }
    }

    void colorSpaces_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<int>("whiteType");
        QTest::addColumn<QList<double>>("white");
        QTest::addColumn<int>("gammaType");
        QTest::addColumn<double>("gamma");
        // The expected gammas go through float on purpose: double(2.2f) is about 2.20000005, and
        // QCOMPARE on doubles is too strict to accept it as 2.2. An empty white list means that
        // the space uses an illuminant, type 3, instead of its own coordinates, type 1.
        QTest::newRow("NTSC") << 9 << 1 << QList<double>{1.0, 0.31, 0.316} << 0 << double(2.2f);
        QTest::newRow("PAL/SECAM") << 10 << 3 << QList<double>() << 1 << double(2.8f);
        QTest::newRow("DCI-P3") << 4 << 1 << QList<double>{1.0, 0.314, 0.351} << 1 << double(2.6f);
        QTest::newRow("sRGB") << 1 << 3 << QList<double>() << 2 << double(2.2f);
    }
    void colorSpaces()
    {
        QFETCH(int, space);
        QFETCH(int, whiteType);
        QFETCH(QList<double>, white);
        QFETCH(int, gammaType);
        QFETCH(double, gamma);
        m_model->setColorSpace(space);
        QCOMPARE(m_record.whitePointType(), whiteType);
        if (!white.isEmpty())
            QCOMPARE(m_record.whitePointYxy(), white);
        else
            QCOMPARE(m_record.whitePointIlluminant(), 2);
        QCOMPARE(m_record.gammaType(), gammaType);
        QCOMPARE(m_record.gammaValue(), gamma);
        // Only the PAL/SECAM row looks at a primary, as a sample that choosing a space also fills
        // the primaries in the record.
        if (space == 10) {
            double x = 0, y = 0;
            m_record.greenPrimary(x, y);
            QCOMPARE(x, 0.29);
            QCOMPARE(y, 0.60);
        }
    }

    void customPrimariesReachTheColorSpace()
    {
        m_model->setColorSpace(7);
        // Changed directly in the record after the space was chosen, so the check on red shows
        // that colorSpace() passes on the record's present values and not those from the time of
        // the choice.
        m_record.setRedPrimary(0.7, 0.29);
        RGBPrimaries* primaries = m_model->colorSpace();
        QVERIFY(primaries);
        QPair<double, double> red, green, blue;
        QVERIFY(primaries->customPrimaries(red, green, blue));
        QCOMPARE(red, qMakePair(0.7, 0.29));
        QString name;
        double value = 0;
        m_model->setGammaType(QStringLiteral("Custom"));
        // Space 7 has no gamma of its own to offer. The call returns false and leaves the name
        // empty, even though a gamma type was just chosen.
        QVERIFY(!m_model->colorSpaceGamma(name, value));
        QVERIFY(name.isEmpty());
    }

    void startingAWorkflow()
    {
        m_record.setName(QStringLiteral("Office"));
        m_record.setGammaType(1);
        Quvx::PatchList_t measured = DisplayTest::rgbPatches(4);
        DisplayTest::measureEmissive(measured);
        m_store.setMeasurements(0, measured);
        // Set to false first, so the true read below must come from initiateWorkflow(), which
        // raises it even when everything else is kept.
        WorkflowSettings::instance()->setNeedToClearCalibration(false);
        QSignalSpy changed(m_model, &DisplayProfileOptionsModel::sgWorkflowChanged);
        m_model->initiateWorkflow(false);
        QCOMPARE(m_record.name(), QStringLiteral("Office"));
        QVERIFY(m_store.hasCompleteMeasurements(0));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(WorkflowSettings::instance()->needToClearCalibration(), true);

        QSignalSpy settingsTitle(m_model, &DisplayProfileOptionsModel::sgSetDisplaySettingsTitleString);
        QSignalSpy profileTitle(m_model, &DisplayProfileOptionsModel::sgSetDisplayProfileSettingsTitleString);
        // With true the record and the store start over. The readings go but the patches stay: the
        // list still has 4 entries while hasCompleteMeasurements() turns false.
        m_model->initiateWorkflow(true);
        QCOMPARE(m_record.name(), QStringLiteral("Default Measurement"));
        QVERIFY(!m_store.hasCompleteMeasurements(0));
        QCOMPARE(m_store.displayMeasurements(0).size(), 4);
        QCOMPARE(settingsTitle.first().first().toString(), QStringLiteral("Default Display Settings"));
        QCOMPARE(profileTitle.first().first().toString(), QStringLiteral("Default Profile Settings"));
        QCOMPARE(changed.first().first().value<eWorkflowType>(), eWorkflowType::DisplayProfile);
    }

    void choosingADisplay()
    {
        DisplayInfo display;
        display.name = QStringLiteral("TG1640-4K");
        display.displayId = 1;
        display.serialNumber = QStringLiteral("T4K000123456");
        display.technologyType = QStringLiteral("Generic Type 9");
        QSignalSpy named(m_model, &DisplayProfileOptionsModel::sgDisplayNameChanged);
        QVERIFY(m_model->setDisplay(display));
        display.name = QStringLiteral("Renamed");
        // An empty technology does not erase the known one, so "Generic Type 9" must survive the
        // second call.
        display.technologyType.clear();
        // Id and serial number are the same as before, so the result is false. The new name is
        // still stored and signalled, so false does not mean that nothing changed.
        QVERIFY(!m_model->setDisplay(display));
        QCOMPARE(m_record.displayName(), QStringLiteral("Renamed"));
        QCOMPARE(m_record.displayTechnologyType(), QStringLiteral("Generic Type 9"));
        QCOMPARE(named.count(), 2);
        QCOMPARE(named.last().first().toString(), QStringLiteral("Renamed"));
    }

    void resettingTheMeasurements()
    {
        Quvx::PatchList_t measured = DisplayTest::rgbPatches(3);
        DisplayTest::measureEmissive(measured);
        m_store.setMeasurements(1, measured);
        QVERIFY(m_record.displayProfileObject(1));
        // Set so that the reset has something to undo; otherwise the check for false could pass
        // without any effect of the call.
        m_record.setProfileInstalled(true);
        QSignalSpy reset(m_model, &DisplayProfileOptionsModel::sgResetProfile);
        // One call has to clear both sides, the readings in the store and the profile state in the
        // record, and announce it with a single signal.
        m_model->resetDisplayMeasurementInfo();
        QVERIFY(!m_store.hasCompleteMeasurements(1));
        QVERIFY(!m_record.displayProfile());
        QVERIFY(!m_record.profileInstalled());
        QCOMPARE(reset.count(), 1);
    }
};

PALIMOR_TEST_MAIN(tst_DisplayProfileOptionsModel)
#include "tst_DisplayProfileOptionsModel.moc"
