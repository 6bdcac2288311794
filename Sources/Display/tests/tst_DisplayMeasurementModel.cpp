/*
 * Checks the model behind the display measurement page against real options, a real measurement
 * store and files on disk. The tests fill the store's patch sets, call the model as the page
 * would, and then read the outcome from its signals, the options and the store. A run has a fixed
 * course: onStartMeasure() clears the readings and remembers the display's profile, and
 * onMeasurementsDone() or onMeasurementsCancelled() ends it. The block list has to be on disk
 * before the tests run, so initTestCase() writes it.
 */
#include "ColorToolsLogger.h"
#include "Customization.h"
#include "DisplayColorSpace.h"
#include "DisplayFixtures.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayMeasurementModel.h"
#include "DisplayProfileUtil.h"
#include "IccFixtures.h"
#include "DisplayModelFactory.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplaySelector.h"
#include "FileUtilities.h"
#include "MeasuredColorValue.h"
#include "ProfilesDirectory.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"
#include "XYZColorValue.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace DisplayTest;

namespace {

// Used both for the block list written in initTestCase() and for the row that expects a block, so
// the two cannot drift apart.
const QString blockedName = QStringLiteral("Blocked Panel 24");
// In offers() the rows with this name give the same kind of input as the others but expect
// different answers, so the display's name decides there.
const QString editionMonitor = QStringLiteral("TG1640 Edition Monitor");


// The shared records with a measurement model made by the factory.
struct MeasurementStep
{
    // The order of the members matters. The factory takes the addresses of the options and the
    // store, and the model comes from the factory, so each must exist before the next. Destruction
    // runs the other way and removes the model first.
    DisplayProfileOptionsInfo options;
    DisplayMeasurementInfo store;
    DisplayModelFactory factory{&options, &store, nullptr, nullptr};
    std::unique_ptr<DisplayMeasurementModel> model{factory.displayMeasurementModel()};

    // Replaces the whole set. A second call with measured false therefore takes the readings away
    // again, which completeMeasurementsNeedBothSets() relies on. The set number also goes into the
    // helpers' arguments, so different sets are filled with different arguments.
    void fillSet(int set, int count, bool measured)
    {
        Quvx::PatchList_t patches = rgbPatches(count, set);
        if (measured)
            measureEmissive(patches, set + 1);
        store.setMeasurements(set, patches);
    }
};

}

class tst_DisplayMeasurementModel : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests for their profiles and measurement files, and deleted together with the
    // test object. The name "gone.icc" used below is never created in it.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(Quvx::ColorToolsLogger::getInstance());
        // The edition names the support folder that holds the block list.
        QVERIFY(Customization::getInstance());
        const QString folder = FileUtilities::instance()->productSupportFolder();
        QVERIFY(QDir().mkpath(folder));
        QFile list(folder + QStringLiteral("DDC-BlockedDisplays.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Text));
        // The blocked name stands on the second line, after another display, so finding it takes a
        // search through the list and not just a look at its first entry.
        list.write((QStringLiteral("Other Display\n") + blockedName + QStringLiteral("\n")).toUtf8());
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, 0);
    }

    // The rows show a pattern. Where an enable flag is false, the stored choice comes back
    // unchanged. Where the precalibration flag is true, precalibration is off, even though it was
    // stored as on. White type 4 and luminance type 3 are the native settings here.
    void offers_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("apple");
        QTest::addColumn<int>("whiteType");
        QTest::addColumn<int>("luminanceType");
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<bool>("storedDDC");
        QTest::addColumn<bool>("storedPrecal");
        QTest::addColumn<bool>("performDDC");
        QTest::addColumn<bool>("enableDDC");
        QTest::addColumn<bool>("performPrecal");
        QTest::addColumn<bool>("enablePrecal");
        // display, apple, white, luminance, colour space, stored DDC, stored precal -> offers
        QTest::newRow("ordinary display keeps the choices")
            << "Office Panel" << false << 1 << 1 << 1 << true << true << true << false << true << false;
        QTest::newRow("ordinary display, both off")
            << "Office Panel" << false << 1 << 1 << 1 << false << false << false << false << false << false;
        // DDC was stored as on and comes back off, while the precalibration choice is left alone:
        // the block concerns DDC only.
        QTest::newRow("blocked display never gets DDC")
            << blockedName << false << 1 << 1 << 1 << true << true << false << true << true << false;
        QTest::newRow("native white and luminance")
            << "Office Panel" << false << 4 << 3 << 1 << true << true << true << true << false << true;
        // Native white with luminance type 1 changes nothing. Compare the row above, where type 3
        // is added and precalibration goes off.
        QTest::newRow("native white only")
            << "Office Panel" << false << 4 << 1 << 1 << true << true << true << false << true << false;
        // For an Apple display native luminance is enough to switch precalibration off, though the
        // white type is 1. The stored DDC choice, off, is kept.
        QTest::newRow("apple display with native luminance")
            << "Office Panel" << true << 1 << 3 << 1 << false << true << false << true << false << true;
        // Luminance is native, but colour space 1 is not 6, so the stored "off" for DDC is turned
        // into "on".
        QTest::newRow("hardware display, other target forces DDC")
            << editionMonitor << false << 1 << 3 << 1 << false << true << true << true << false << true;
        // The counterpart of the row above: the colour space is 6, but luminance type 1 is not
        // native, and that alone forces DDC as well.
        QTest::newRow("hardware display, non-native luminance forces DDC")
            << editionMonitor << false << 1 << 1 << 6 << false << true << true << true << false << true;
        // Only both conditions together, colour space 6 and luminance type 3, leave DDC off.
        // Precalibration is off in all three rows of this display.
        QTest::newRow("hardware display, target 6 and native luminance keep DDC off")
            << editionMonitor << false << 1 << 3 << 6 << false << true << false << true << false << true;
    }

    void offers()
    {
        QFETCH(QString, display);
        QFETCH(bool, apple);
        QFETCH(int, whiteType);
        QFETCH(int, luminanceType);
        QFETCH(int, colorSpace);
        QFETCH(bool, storedDDC);
        QFETCH(bool, storedPrecal);
        QFETCH(bool, performDDC);
        QFETCH(bool, enableDDC);
        QFETCH(bool, performPrecal);
        QFETCH(bool, enablePrecal);
        useDisplay(display);
        MeasurementStep step;
        step.options.setDisplayName(display);
        step.options.setAppleDisplay(apple);
        step.options.setWhitePointType(whiteType);
        step.options.setLuminanceType(luminanceType);
        step.options.setColorSpace(colorSpace);
        // Checked first because the next line dereferences the pointer.
        QVERIFY(step.options.colorSpace());
        QCOMPARE(step.options.colorSpace()->colorSpaceId(), colorSpace);
        step.options.setPerformDDC(storedDDC);
        step.options.setPerformPreCalibration(storedPrecal);

        QSignalSpy ddc(step.model.get(), &DisplayMeasurementModel::sgDDC);
        QSignalSpy precal(step.model.get(), &DisplayMeasurementModel::sgPreCal);
        QList<QString> order;
        // Each spy counts only its own signal and cannot tell which of the two came first. These
        // lambdas write into one common list, which gives the order.
        connect(step.model.get(), &DisplayMeasurementModel::sgDDC, this, [&order] { order << "ddc"; });
        connect(step.model.get(), &DisplayMeasurementModel::sgPreCal, this, [&order] { order << "precal"; });
        step.model->onPageShown();

        QCOMPARE(order, (QList<QString>{"ddc", "precal"}));
        QCOMPARE(ddc.size(), 1);
        QCOMPARE(ddc.at(0).at(0).toBool(), performDDC);
        QCOMPARE(ddc.at(0).at(1).toBool(), enableDDC);
        QCOMPARE(precal.at(0).at(0).toBool(), performPrecal);
        QCOMPARE(precal.at(0).at(1).toBool(), enablePrecal);
        // The page must find the corrected answers in the options as well, not just in the
        // signals, since later steps read them from there.
        QCOMPARE(step.options.performDDC(), performDDC);
        QCOMPARE(step.options.performPreCalibration(), performPrecal);
        QCOMPARE(step.model->isDisplayBlocked(), display == blockedName);

        // The silent updates store the same answers.
        step.options.setPerformDDC(storedDDC);
        // onPageShown() has overwritten both stored choices with its answers. Without putting them
        // back, the update calls would start from values already corrected and the comparison
        // would prove little.
        step.options.setPerformPreCalibration(storedPrecal);
        QCOMPARE(step.model->updatePerformDDC(), performDDC);
        QCOMPARE(step.model->updatePerformPrecal(), performPrecal);
        QCOMPARE(ddc.size(), 1);
    }

    void ambientWarning_data()
    {
        QTest::addColumn<bool>("flare");
        QTest::addColumn<bool>("smart");
        QTest::addColumn<QString>("list");
        QTest::newRow("none") << false << false << QString();
        QTest::newRow("flare") << true << false << QStringLiteral("Flare Correct\n");
        QTest::newRow("smart") << false << true << QStringLiteral("Ambient Light Smart Control\n");
        // The order is fixed, flare before ambient light, and each entry ends with its own line
        // break, the last one included.
        QTest::newRow("both") << true << true << QStringLiteral("Flare Correct\nAmbient Light Smart Control\n");
    }

    void ambientWarning()
    {
        QFETCH(bool, flare);
        QFETCH(bool, smart);
        QFETCH(QString, list);
        MeasurementStep step;
        step.options.setFlareCorrection(flare);
        step.options.setAmbientLightSmartControl(smart);
        // A marker text: when there is nothing to warn about, the model returns false and must
        // leave the caller's string as it was.
        QString text = QStringLiteral("untouched");
        QCOMPARE(step.model->ambientWarningText(text), !list.isEmpty());
        if (list.isEmpty())
            QCOMPARE(text, QStringLiteral("untouched"));
        else
            QCOMPARE(text, QStringLiteral("The device in use does not support ambient measurements. As a result, the "
                                          "following option(s) will be disabled: \n")
                               + list);
    }

    // Walks through the combinations in one store: nothing, set 0 alone, set 1 with targets but no
    // readings, both measured, and set 0 without its readings again. Only the fourth counts as
    // complete.
    void completeMeasurementsNeedBothSets()
    {
        MeasurementStep step;
        QVERIFY(!step.model->hasCompleteMeasurements());
        step.fillSet(0, 5, true);
        QVERIFY(!step.model->hasCompleteMeasurements());
        step.fillSet(1, 3, false);
        QVERIFY(!step.model->hasCompleteMeasurements());
        step.fillSet(1, 3, true);
        QVERIFY(step.model->hasCompleteMeasurements());
        step.fillSet(0, 5, false);
        QVERIFY(!step.model->hasCompleteMeasurements());
    }

    void measuredPatchesInSetOrder()
    {
        MeasurementStep step;
        // Set 1 is left empty on purpose. The joined list then has 2 + 0 + 1 + 3 = 6 patches, so
        // index 2 is the first of set 2 and index 5 is the last of set 3.
        step.fillSet(0, 2, true);
        step.fillSet(2, 1, true);
        step.fillSet(3, 3, true);
        const QList<Quvx::Patch> patches = step.model->measuredPatches();
        QCOMPARE(patches.size(), 6);
        QCOMPARE(emissiveXYZ(patches[2]), emissiveXYZ(step.store.displayMeasurements(2)[0]));
        QCOMPARE(emissiveXYZ(patches[5]), emissiveXYZ(step.store.displayMeasurements(3)[2]));

    }

    // The uniformity correction's primaries are the ramps measured before the
    // grid, in its monitor state, not the profile's patches.
    void primaryMeasurementsAreTheUniformityRamps()
    {
        MeasurementStep step;
        // These two profile patches must not turn up in the result. The ramps number three, so the
        // sizes below tell the two sources apart.
        step.fillSet(0, 2, true);
        QVector<_QuvColor*> targets;
        QVector<_QuvColor*> measured;
        Quvx::PatchList_t ramps = rgbPatches(3, 4);
        measureEmissive(ramps, 7);
        QVERIFY(step.store.setUniformityMeasurements(ramps));
        QVERIFY(step.model->primaryMeasurements(targets, measured));
        QCOMPARE(targets.size(), 3);
        QCOMPARE(measured.size(), 3);
        for (int i = 0; i < 3; ++i) {
            Quvx::XYZColorValue xyz;
            // The assignment reads the engine's colour into an XYZ value, whose Y is then compared
            // with index 1 of the ramp's XYZ reading. Going through the ramps by index also checks
            // that their order is kept.
            xyz = measured[i];
            QCOMPARE(xyz.Y(), emissiveXYZ(ramps[i])[1]);
        }
    }

    void startWithoutAmbientModeClearsTheAmbientOptions_data()
    {
        QTest::addColumn<bool>("ambientSupported");
        QTest::newRow("no ambient mode") << false;
        QTest::newRow("ambient mode") << true;
    }

    void startWithoutAmbientModeClearsTheAmbientOptions()
    {
        QFETCH(bool, ambientSupported);
        MeasurementStep step;
        step.fillSet(0, 4, true);
        step.options.setFlareCorrection(true);
        step.options.setAmbientLightSmartControl(true);
        // A leftover path that the start has to replace, even though it is not empty.
        step.options.setPreviousProfilePath(QStringLiteral("/stale/profile.icc"));
        step.model->onStartMeasure(ambientSupported);
        QCOMPARE(step.options.flareCorrection(), ambientSupported);
        QCOMPARE(step.options.ambientLightSmartControl(), ambientSupported);
        // Starting a run removes the readings but not the targets: the four patches are still
        // there, without an emissive value, so the set no longer counts as complete.
        QCOMPARE(step.store.displayMeasurements(0).size(), 4);
        QVERIFY(emissiveXYZ(step.store.displayMeasurements(0)[0]).isEmpty());
        QVERIFY(!step.store.hasCompleteMeasurements(0));
        // The display's profile before the run is remembered for its end.
        QCOMPARE(step.options.previousProfilePath(),
                 ProfilesDirectory::getInstance()->defaultDisplayProfilePath(step.options.displayIndex()));
    }

    // A second run started while the first one's linear profile is still in
    // force (the first was left before its end): cancelled, the display
    // goes back to what it had before the first run, its own profile or,
    // when it had none, no profile at all (not the linear one).
    void runAfterAnUnfinishedOneRestoresTheProfileBefore_data()
    {
        QTest::addColumn<bool>("ownProfile");
        QTest::newRow("display with a profile") << true;
        QTest::newRow("display without one") << false;
    }

    void runAfterAnUnfinishedOneRestoresTheProfileBefore()
    {
        QFETCH(bool, ownProfile);
        MeasurementStep step;
        const int index = step.options.displayIndex();
        QString failure;
        if (ownProfile) {
            const QString own = IccFixtures::displayProfile(m_dir.path());
            QVERIFY(!own.isEmpty());
            // Both branches bring the display into a known state first, with its own profile or
            // with none, because an earlier test may have left something else.
            QVERIFY2(DisplayProfileUtil::installAndActivateProfile(own, index, failure), qPrintable(failure));
        } else {
            QVERIFY2(DisplayProfileUtil::removeDisplayProfile(index, failure), qPrintable(failure));
        }
        ProfilesDirectory* profiles = ProfilesDirectory::getInstance();
        QDir().mkpath(QFileInfo(profiles->linearProfilePath()).path());
        // QFile::copy() does not overwrite. If the linear profile is already in place from the
        // first row, the copy does nothing and the existing file is used.
        QFile::copy(PalimorTest::stageDir() + QStringLiteral("/Resources/Profiles/Quorvane_LinearProfile.icc"),
                    profiles->linearProfilePath());
        const QString before = profiles->defaultDisplayProfilePath(index);
        QCOMPARE(before.isEmpty(), !ownProfile);
        // The starting profile must not be a measuring profile itself, or the checks below could
        // not tell a restored display from one that still has the linear profile.
        QVERIFY(!DisplayProfileUtil::isMeasuringProfile(before));
        step.fillSet(0, 4, true);
        step.model->onStartMeasure(true);
        QVERIFY2(DisplayProfileUtil::isMeasuringProfile(profiles->defaultDisplayProfilePath(index)),
                 qPrintable(profiles->defaultDisplayProfilePath(index)));
        // At this second start the display's current profile is the linear one. The remembered
        // path must stay the one from the first start; taking the current one would bring the
        // linear profile back at the end.
        step.model->onStartMeasure(true);
        QCOMPARE(step.options.previousProfilePath(), before);
        step.model->onMeasurementsDone(false);
        const QString after = profiles->defaultDisplayProfilePath(index);
        // QFileInfo compares the location of the files, so two spellings of the same path still
        // count as equal.
        if (ownProfile)
            QCOMPARE(QFileInfo(after), QFileInfo(before));
        else
            QVERIFY2(after.isEmpty(), qPrintable(after));
    }

    void measurementEnd_data()
    {
        QTest::addColumn<bool>("success");
        QTest::newRow("failed") << false;
        QTest::newRow("succeeded") << true;
    }

    void measurementEnd()
    {
        QFETCH(bool, success);
        MeasurementStep step;
        // Names a file that does not exist, so the end of the run has no real profile to go back
        // to and the test looks at the readings and signals only.
        step.options.setPreviousProfilePath(m_dir.filePath(QStringLiteral("gone.icc")));
        step.fillSet(0, 4, true);
        step.fillSet(1, 2, true);
        QSignalSpy updated(step.model.get(), &DisplayMeasurementModel::sgDisplayMeasurementsUpdated);
        step.model->onMeasurementsDone(success);
        if (success) {
            QCOMPARE(updated.size(), 1);
            // No measurement name was set in the options, and the signal then carries this
            // default.
            QCOMPARE(updated.at(0).at(0).toString(), QStringLiteral("Default Measurement"));
            QVERIFY(step.model->hasCompleteMeasurements());
        } else {
            // After a failure nothing is announced and the readings of both sets are gone,
            // although they were complete before the call.
            QCOMPARE(updated.size(), 0);
            QVERIFY(!step.model->hasCompleteMeasurements());
            for (const Quvx::Patch& patch : step.model->measuredPatches())
                QVERIFY(emissiveXYZ(patch).isEmpty());
        }
    }

    // A run given up (Cancel, or Previous before its patches) puts the store
    // back as the run found it: a complete set measured before keeps its
    // readings and flare measurements (a Re-Measure cancelled loses
    // nothing); a set not measured yet stays without readings. The run's
    // own targets and readings go.
    void cancelledRunKeepsTheStoreBefore_data()
    {
        QTest::addColumn<bool>("measuredBefore");
        QTest::newRow("re-measure") << true;
        QTest::newRow("first run") << false;
    }

    void cancelledRunKeepsTheStoreBefore()
    {
        QFETCH(bool, measuredBefore);
        MeasurementStep step;
        step.options.setPreviousProfilePath(m_dir.filePath(QStringLiteral("gone.icc")));
        step.fillSet(0, 4, measuredBefore);
        step.fillSet(1, 2, measuredBefore);
        // A local object whose address goes into the store; the store hands the same pointer back,
        // as the comparison near the end shows.
        Quvx::MeasuredColorValue flareReading(ILLUMINATION_EMISSIVE, nullptr);
        flareReading.addColorValue(new Quvx::XYZColorValue(0.3, 0.31, 0.33));
        const QVector<Quvx::MeasuredColorValue*> flare{&flareReading};
        if (measuredBefore)
            step.store.setFlareMeasurements(flare);
        // A copy of the patches taken before the start, because onStartMeasure() removes the
        // readings from the store.
        const QList<Quvx::Patch> before = step.model->measuredPatches();
        QSignalSpy updated(step.model.get(), &DisplayMeasurementModel::sgDisplayMeasurementsUpdated);

        step.model->onStartMeasure(true);
        QVERIFY(!step.model->hasReadings());
        QVERIFY(!step.store.hasFlareMeasurements());
        // The run's first list, partly measured, and a flare run of its own.
        Quvx::PatchList_t own = rgbPatches(6, 5);
        // Only the first of the six patches gets a reading, as in a run broken off early. The six
        // replace a set of four: were they left behind, the joined list would have 6 + 2 = 8
        // patches and not the 4 + 2 = 6 from before.
        own.first().addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::XYZColorValue(1, 2, 3));
        step.store.setMeasurements(0, own);
        // The run stores a flare result of its own, an empty one. Cancelling must bring back the
        // earlier flare readings in spite of it.
        step.store.setFlareMeasurements({});
        step.model->onMeasurementsCancelled();

        QCOMPARE(step.model->hasCompleteMeasurements(), measuredBefore);
        QCOMPARE(step.model->hasReadings(), measuredBefore);
        const QList<Quvx::Patch> after = step.model->measuredPatches();
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            // Targets are compared along with readings, since in the row without earlier readings
            // the targets are all that can show which list is in the store.
            QCOMPARE(targetOf(after.at(i), kQuvColorSpace_RGB), targetOf(before.at(i), kQuvColorSpace_RGB));
            QCOMPARE(emissiveXYZ(after.at(i)), emissiveXYZ(before.at(i)));
        }
        QCOMPARE(step.store.flareMeasurements(), measuredBefore ? flare : QVector<Quvx::MeasuredColorValue*>());
        // The results shown belong to the set kept: nothing new to report.
        QCOMPARE(updated.size(), 0);
        // The store still points to flareReading, which is destroyed before step because it was
        // declared after it. Emptying the list here keeps the store from holding a dangling
        // pointer when it is destroyed itself.
        step.store.setFlareMeasurements({});
    }

    void savedProjectorFileLoadsWithItsName()
    {
        // The extra ".v2" checks that only the last suffix is cut off: the name becomes "Hall
        // Projector.v2" and not "Hall Projector".
        const QString path = m_dir.filePath(QStringLiteral("Hall Projector.v2.pmxf"));
        {
            // The inner scope ends the first step before the second begins, so what is loaded can
            // come only from the file.
            MeasurementStep step;
            step.fillSet(0, 6, true);
            step.fillSet(1, 3, true);
            QVERIFY(step.model->saveMeasurements(path));
        }
        MeasurementStep step;
        QSignalSpy animate(step.model.get(), &DisplayMeasurementModel::sgAnimateUpdate);
        QSignalSpy title(step.model.get(), &DisplayMeasurementModel::sgUpdateIndependentTitleString);
        QSignalSpy updated(step.model.get(), &DisplayMeasurementModel::sgDisplayMeasurementsUpdated);
        QSignalSpy view(step.model.get(), &DisplayMeasurementModel::sgUpdateView);
        QVERIFY(step.model->loadMeasurements(path));
        // A load reports four workflow steps in rising order, 16 to 19, one signal for each.
        QCOMPARE(animate.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(animate.at(i).at(0).value<eWorkflowStep>(), eWorkflowStep(16 + i));
        QCOMPARE(title.size(), 1);
        QCOMPARE(title.at(0).at(0).toString(), QStringLiteral("Hall Projector.v2"));
        QCOMPARE(updated.at(0).at(0).toString(), QStringLiteral("Hall Projector.v2"));
        QCOMPARE(view.size(), 1);
        // The name from the file also goes into the options, so it matches the title and the
        // update signal.
        QCOMPARE(step.options.measurementName(), QStringLiteral("Hall Projector.v2"));
        QCOMPARE(step.store.displayMeasurements(0).size(), 6);
        QVERIFY(step.model->hasCompleteMeasurements());
    }

    void badFilesLoadNothing()
    {
        const QString good = m_dir.filePath(QStringLiteral("whole.dmxf"));
        {
            MeasurementStep step;
            step.fillSet(0, 6, true);
            step.fillSet(1, 3, true);
            QVERIFY(step.model->saveMeasurements(good));
        }
        QFile whole(good);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        const QString truncated = m_dir.filePath(QStringLiteral("truncated.dmxf"));
        QFile cut(truncated);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Half of a valid file: it begins correctly and then breaks off, so the loader has to
        // notice the missing end and not just a wrong beginning.
        cut.write(bytes.left(bytes.size() / 2));
        // Closing writes the buffered bytes to disk before loadMeasurements() opens the file.
        cut.close();

        MeasurementStep step;
        // A name set beforehand shows whether a failed load touches the options; it must still be
        // there after both attempts.
        step.options.setMeasurementName(QStringLiteral("Kept"));
        QSignalSpy updated(step.model.get(), &DisplayMeasurementModel::sgDisplayMeasurementsUpdated);
        QVERIFY(!step.model->loadMeasurements(truncated));
        // The second way of loading fails for a different reason, a profile that is not there, and
        // must stay just as silent.
        QVERIFY(!step.model->loadMeasurementsFromProfile(m_dir.filePath(QStringLiteral("missing.icc"))));
        QCOMPARE(updated.size(), 0);
        QCOMPARE(step.options.measurementName(), QStringLiteral("Kept"));
    }
};

PALIMOR_TEST_MAIN(tst_DisplayMeasurementModel)
#include "tst_DisplayMeasurementModel.moc"
