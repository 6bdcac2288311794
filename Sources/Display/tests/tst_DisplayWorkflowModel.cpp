/*
 * Checks that display workflows survive saving and opening, that an unreadable file changes
 * nothing, and that the factory's models work on shared records. A test typically fills one set of
 * records, saves it to a temporary folder, opens the file into a second set and compares the two.
 * Two engine functions are defined here under their own names, so that calls are counted before
 * being passed on to the real engine. The current workflow type is static state, so it is set
 * again before each test.
 */
#include "DisplayFixtures.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayModelFactory.h"
#include "DisplayPatchSetModel.h"
#include "DisplayProfileOptionsModel.h"
#include "DisplayProfileSettingsModel.h"
#include "MeasuredColorValue.h"
#include "XYZColorValue.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayWorkflowModel.h"
#include "LogText.h"
#include "TestEnvironment.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>
#include <memory>

using namespace DisplayTest;

// Counts what the engine's display-profile objects are given.
namespace {

// Counts add up over the whole program run, so a test that reads them first assigns a fresh
// ObjectCalls.
struct ObjectCalls {
    int setPatches = 0;
    int flare = 0;
};
ObjectCalls calls;

}

// RTLD_NEXT finds the next definition after this program's own, which is the engine's; a plain
// call would end up in the wrapper again. The lookup uses the bare name, so it suits functions
// with C linkage that live in a shared library.
#define REAL_ENGINE(name) (reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name)))

// Has to match the engine's declaration exactly, as it takes its place for callers in the program.
// Arguments and status pass through unchanged, so the profile objects behave as usual.
KZRStatus QuvDiplayProfileObjectSetPatches(QuvDisplayProfileObjectRef object, const QuvColorRef* targets,
                                           const QuvColorRef* measured, int count) noexcept
{
    ++calls.setPatches;
    return REAL_ENGINE(QuvDiplayProfileObjectSetPatches)(object, targets, measured, count);
}

KZRStatus QuvDiplayProfileObjectAddFlareMeasurements(QuvDisplayProfileObjectRef object, const QuvColorRef* flare,
                                                     int count, double lux) noexcept
{
    ++calls.flare;
    return REAL_ENGINE(QuvDiplayProfileObjectAddFlareMeasurements)(object, flare, count, lux);
}

namespace {

// The display records as start-up makes them, with their workflow model.
struct DisplayRecords
{
    // The order of members matters: the factory takes the addresses of options and store, and the
    // model comes from the factory. They are destroyed in reverse, the model first.
    DisplayProfileOptionsInfo options;
    DisplayMeasurementInfo store;
    DisplayModelFactory factory{&options, &store, nullptr, nullptr};
    std::unique_ptr<DisplayWorkflowModel> model{factory.displayWorkflowModel()};
};

}

class tst_DisplayWorkflowModel : public QObject
{
    Q_OBJECT

private:
    // One folder serves all tests and is removed with the test object, so each test uses file
    // names of its own.
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void init()
    {
        // The last test leaves another type behind, and the type is static, so display profiling
        // is set again here.
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, 0);
    }

    void workflowRoundTripsThroughTheModel()
    {
        DisplayRecords saved;
        saved.options.setGammaValue(2.4);
        saved.options.setWhitePointType(0);
        saved.options.setWhitePointTemperature(6500);
        // Five patches with emissive readings go into set 0; the fourth of them, index 3, is
        // compared after opening.
        Quvx::PatchList_t profile = rgbPatches(5);
        measureEmissive(profile, 2);
        saved.store.setMeasurements(0, profile);
        QVERIFY2(saved.model->saveWorkflow(path(QStringLiteral("Office.dwxf")),
                                           {{QStringLiteral("WorkflowStep"), QStringLiteral("DisplayMeasurement")}}),
                 qPrintable(PalimorTest::displayLogText()));

        DisplayRecords opened;
        // The saved workflow has nothing in set 2. These three patches must therefore disappear,
        // which shows that opening replaces the store rather than merging into it.
        opened.store.setMeasurements(2, rgbPatches(3));
        QStringList order;
        connect(opened.model.get(), &DisplayWorkflowModel::sgUpdateIndependentTitleString,
                [&order](const QString& title) { order << title; });
        connect(opened.model.get(), &DisplayWorkflowModel::sgWorkflowDropped,
                [&order] { order << QStringLiteral("dropped"); });
        QMap<QString, QString> attributes;
        QVERIFY(opened.model->openWorkflow(path(QStringLiteral("Office.dwxf")), attributes));
        // Both handlers write to one list, which fixes the order: the new title is announced
        // before the workflow is reported as dropped. The title is the file name without its
        // suffix, and the same text becomes the options' name.
        QCOMPARE(order, (QStringList{QStringLiteral("Office"), QStringLiteral("dropped")}));
        QCOMPARE(opened.options.name(), QStringLiteral("Office"));
        QCOMPARE(attributes.value(QStringLiteral("WorkflowStep")), QStringLiteral("DisplayMeasurement"));
        QCOMPARE(opened.options.gammaValue(), 2.4);
        QCOMPARE(opened.options.whitePointTemperature(), 6500);
        QCOMPARE(opened.store.displayMeasurements(0).size(), 5);
        QCOMPARE(emissiveXYZ(opened.store.displayMeasurements(0).at(3)), emissiveXYZ(profile.at(3)));
        QVERIFY(opened.store.displayMeasurements(2).isEmpty());
    }

    void factoryMakesTheSettingModels()
    {
        DisplayRecords records;
        std::unique_ptr<DisplayProfileOptionsModel> first(records.factory.displayProfileOptionsModel());
        std::unique_ptr<DisplayProfileOptionsModel> second(records.factory.displayProfileOptionsModel());
        // Each call makes a new model, but all of them work on the same records, as the writes
        // through first and patchSet show below.
        QVERIFY(first && second && first.get() != second.get());
        QCOMPARE(first->optionsRecord(), &records.options);
        std::unique_ptr<DisplayProfileSettingsModel> settings(records.factory.displayProfileSettingsModel());
        std::unique_ptr<DisplayPatchSetModel> patchSet(records.factory.displayPatchSetModel());
        std::unique_ptr<DisplayPatchSetModel> another(records.factory.displayPatchSetModel());
        QVERIFY(settings && patchSet && another && patchSet.get() != another.get());
        // No model has a parent, so the caller owns it. With a parent, the unique_ptr and the
        // parent would both delete it.
        QVERIFY(!first->parent() && !settings->parent() && !patchSet->parent());
        first->setCustomLuminance(210);
        QCOMPARE(records.options.luminanceValue(), 210.0);
        patchSet->setPatchSetSize(0);
        // The argument is an index into the patch set sizes, not a number of patches: index 0
        // fills set 0 with 11 patches.
        QCOMPARE(records.store.displayMeasurements(0).size(), 11);
    }

    // An opened workflow hands every complete set and the flare to a fresh
    // engine object; an installed profile of the run no longer counts.
    void openedMeasurementsReachAFreshObject()
    {
        DisplayRecords saved;
        Quvx::PatchList_t profile = rgbPatches(6);
        measureEmissive(profile, 3);
        Quvx::PatchList_t grid = rgbPatches(8, 2);
        measureEmissive(grid, 4);
        saved.store.setMeasurements(0, profile);
        saved.store.setMeasurements(1, grid);
        // These two patches have no readings, so set 2 is incomplete and must not reach the
        // engine.
        saved.store.setMeasurements(2, rgbPatches(2, 9));
        auto* flare = new Quvx::MeasuredColorValue(ILLUMINATION_EMISSIVE, nullptr);
        flare->addColorValue(new Quvx::XYZColorValue(0.4, 0.42, 0.45));
        saved.store.setFlareMeasurements({flare});
        QVERIFY(saved.model->saveWorkflow(path(QStringLiteral("Flared.dwxf")), {}));
        // The store leaves ownership of the flare reading with the caller, so it is released here,
        // but only after the save that needs it.
        delete flare;

        DisplayRecords opened;
        // Gives the options a profile object before opening, so that the test starts with one
        // already in place.
        QVERIFY(opened.options.displayProfileObject(1));
        opened.options.setProfileInstalled(true);
        // Cleared after that setup, so only calls made while opening are counted.
        calls = ObjectCalls();
        QMap<QString, QString> attributes;
        QVERIFY(opened.model->openWorkflow(path(QStringLiteral("Flared.dwxf")), attributes));
        QVERIFY(opened.options.displayProfile());
        QVERIFY(!opened.options.profileInstalled());
        // Sets 0 and 1 are fully measured and give one call each; set 2 gives none. The flare goes
        // over in a single call of its own.
        QCOMPARE(calls.setPatches, 2);
        QCOMPARE(calls.flare, 1);
        // The readings created by opening belong to the caller as well, so the test deletes them.
        qDeleteAll(opened.store.flareMeasurements());
    }

    void unreadableWorkflowChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Empty content stands for no file at all, not for a file of zero length.
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("not CxF3") << QByteArray("<html>Büro</html>");
    }

    void unreadableWorkflowChangesNothing()
    {
        QFETCH(QByteArray, content);
        const QString file = path(QStringLiteral("Broken.dwxf"));
        // The rows share one file name and one folder, so a file from another row has to go first.
        QFile::remove(file);
        if (!content.isEmpty()) {
            // The inner scope closes the file and flushes it before openWorkflow reads it.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        DisplayRecords records;
        records.options.setName(QStringLiteral("Mine"));
        records.store.setMeasurements(0, rgbPatches(4));
        QSignalSpy titles(records.model.get(), &DisplayWorkflowModel::sgUpdateIndependentTitleString);
        QSignalSpy dropped(records.model.get(), &DisplayWorkflowModel::sgWorkflowDropped);
        QMap<QString, QString> attributes;
        QVERIFY(!records.model->openWorkflow(file, attributes));
        // The name, the patches and the silent signals together show that the file is judged
        // before anything is replaced or announced.
        QCOMPARE(records.options.name(), QStringLiteral("Mine"));
        QCOMPARE(records.store.displayMeasurements(0).size(), 4);
        QCOMPARE(titles.count(), 0);
        QCOMPARE(dropped.count(), 0);
    }

    // The workflow model saves projector workflows through the display model
    // and opens a dropped ".pjxf" with display profiling made current first.
    void workflowModelUsesTheDisplayDocuments()
    {
        DisplayRecords records;
        records.options.reset(2);
        WorkflowModel workflow(nullptr, records.model.get(), nullptr);
        WorkflowModel::setWorkflowType(eWorkflowType::ProjectorProfile, 0);
        QSignalSpy saved(&workflow, &WorkflowModel::sgWorkflowSaved);
        workflow.onSaveWorkFlow(path(QStringLiteral("Beamer.pjxf")));
        QCOMPARE(saved.count(), 1);
        QVERIFY(saved.first().first().toBool());

        // Moves away from the projector type, so that the type found after the drop was set by
        // opening the file.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        // Stays -1 if the signal never comes, which the comparison with 1 would then reveal.
        int typeWhenOpened = -1;
        connect(records.model.get(), &DisplayWorkflowModel::sgWorkflowDropped,
                [&typeWhenOpened] { typeWhenOpened = static_cast<int>(WorkFlow::workflowType()); });
        QSignalSpy loaded(&workflow, &WorkflowModel::sgWorkflowLoaded);
        workflow.onWorkflowDropped(path(QStringLiteral("Beamer.pjxf")));
        // The type is 1 while the display model opens the file and 2 once loading has finished, so
        // the handler must read it at the moment of the signal.
        QCOMPARE(typeWhenOpened, 1);
        QCOMPARE(loaded.count(), 1);
        QVERIFY(loaded.first().first().toBool());
        QCOMPARE(WorkflowModel::getWorkflowType(), 2);
        QCOMPARE(records.options.name(), QStringLiteral("Beamer"));
    }
};

PALIMOR_TEST_MAIN(tst_DisplayWorkflowModel)
#include "tst_DisplayWorkflowModel.moc"
