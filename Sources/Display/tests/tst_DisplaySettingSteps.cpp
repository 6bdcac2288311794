/*
 * Drives the profile settings page and the patch-set page through their real widgets and checks
 * what reaches the record, the measurement store and the native settings. A test builds a model
 * over the shared m_record (and m_store), puts a view on that model, then acts through slots,
 * drops or clicks. init() puts the workflow type, native store, record and measurement store back
 * before each test, so the order of tests doesn't matter for them. Files in the temporary
 * directory stay for the whole run. ModalAnswer answers message boxes and collects their texts in
 * seen, which is how a test proves that a box did or did not appear.
 */
#include "AppLayout.h"
#include "BasePatchSetModel.h"
#include "Customization.h"
#include "DisplayFixtures.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayPatchSetModel.h"
#include "DisplayPatchSetView.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileSettingsModel.h"
#include "DisplayProfileSettingsView.h"
#include "DisplaySetupFixtures.h"
#include "IccFixtures.h"
#include "ImagePatchSetModel.h"
#include "LabColorValue.h"
#include "LogText.h"
#include "ModalAnswer.h"
#include "SpotColorPatchSetModel.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using DisplaySetupTest::nativeStore;

// Stays at global scope because Q_INIT_RESOURCE declares an external function and can't be used
// inside a namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(palimor);
}

namespace {

// Qt emits activated() only for a user's choice, not for setCurrentIndex(), so the slot is invoked
// by name afterwards. The name is looked up at run time and must match the slot exactly.
void activate(QComboBox* combo, QWidget* owner, const char* slot, const QString& text)
{
    combo->setCurrentIndex(combo->findText(text));
    QMetaObject::invokeMethod(owner, slot, Q_ARG(QString, text));
}

// Delivers a drop of the URLs straight to the page, as the window system does.
void dropOn(QWidget* page, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    // The event keeps only a pointer to the mime data, so data has to outlive it; both live until
    // the function returns.
    QDropEvent drop(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // event() is protected in QWidget but public in QObject. The cast makes the call legal, and
    // virtual dispatch still reaches the page's own handler.
    static_cast<QObject*>(page)->event(&drop);
}

// Builds patches that carry both a target and an M2 reading, so a test can tell whether readings
// were dropped on the way. With count 3 the targets are (40, 20, -10), (50, 15, -7) and (60, 10,
// -4), and the measured L values are 41, 51 and 61.
Quvx::PatchList_t labPatches(int count)
{
    Quvx::PatchList_t patches;
    for (int i = 0; i < count; ++i) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::LabColorValue(40.0 + 10 * i, 20.0 - 5 * i, -10.0 + 3 * i));
        patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(41.0 + 10 * i, 20.0, -10.0));
        patches.append(patch);
    }
    return patches;
}

// A patch counts as measured once its condition list has an entry. An empty list gives false, so a
// caller that expects "nothing measured" should also check that there are patches.
bool anyMeasured(const Quvx::PatchList_t& patches)
{
    for (const Quvx::Patch& patch : patches) {
        if (!patch.mConditionList().isEmpty())
            return true;
    }
    return false;
}

}

// The profile settings page and the display patch-set page with its spot
// colour and image pages.
class tst_DisplaySettingSteps : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the run, so file names must not clash between tests.
    QTemporaryDir m_dir;
    DisplayProfileOptionsInfo m_record;
    DisplayMeasurementInfo m_store;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        registerResources();
        // The built-in profiles (the L*a*b* one among them) of the staged tree.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        // Views are created and destroyed test after test; closing the last one must not end the
        // application while later tests still need it.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init()
    {
        // The workflow type is held statically, outside the test object, so a type set by one test
        // would carry over into the next.
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, -1);
        nativeStore().clear();
        m_record.reset(1);
        m_store.clearAll();
    }

    void profileTypeSurvivesLeavingThePage()
    {
        DisplayProfileSettingsModel model(&m_record);
        DisplayProfileSettingsView view(&model);
        view.show();
        activate(view.form().profileTypeComboBox, &view, "on_profileTypeComboBox_activated", QStringLiteral("Table based"));
        QCOMPARE(m_record.profileType(), 0);
        // Hiding and showing again must bring back the chosen type, not the default. The choice is
        // checked in three places: the combo box, the record and the native store.
        view.hide();
        view.show();
        QCOMPARE(view.form().profileTypeComboBox->currentText(), QStringLiteral("Table based"));
        QCOMPARE(m_record.profileType(), 0);
        QCOMPARE(nativeStore().value(QStringLiteral("DisplayProfileType")).toInt(), 0);
    }

    void iccMaxVersionAndDefaults()
    {
        DisplayProfileSettingsModel model(&m_record);
        DisplayProfileSettingsView view(&model);
        view.show();
        activate(view.form().versionComboBox, &view, "on_versionComboBox_activated",
                 QStringLiteral("Version 4 (IccMAX Compatible)"));
        // One choice in the version box sets three record values. The profile type follows the
        // version: it is 2 here and 1 after "Version 2" is chosen at the end of the test.
        QCOMPARE(m_record.iccVersion(), 1);
        QCOMPARE(m_record.embeddedProfileVersion(), 2);
        QCOMPARE(m_record.profileType(), 2);
        QCOMPARE(view.form().profileTypeComboBox->currentText(), QStringLiteral("Matrix based (default)"));
        QVERIFY(!view.usesDefaults());
        // Ticking the defaults box keeps the selected ICC version and the matrix type that goes
        // with it, and stores the flag.
        view.form().useDefaultCheckBox->click();
        QCOMPARE(m_record.embeddedProfileVersion(), 2);
        QCOMPARE(view.form().versionComboBox->currentText(), QStringLiteral("Version 4 (IccMAX Compatible)"));
        QCOMPARE(m_record.profileType(), 2);
        QCOMPARE(nativeStore().value(QStringLiteral("DisplayUseDefaults")).toBool(), true);
        // A version picked by hand ends the use of defaults again, both in the check box and in
        // the record.
        activate(view.form().versionComboBox, &view, "on_versionComboBox_activated", QStringLiteral("Version 2"));
        QCOMPARE(m_record.profileType(), 1);
        QVERIFY(!view.form().useDefaultCheckBox->isChecked());
        QCOMPARE(m_record.useDefaults(), false);
    }

    void ciecamHidesTheAdaptation()
    {
        // Set before the view is built, so the page has to take the state from the record when it
        // is shown.
        m_record.setAmbientLightSmartControl(true);
        DisplayProfileSettingsModel model(&m_record);
        DisplayProfileSettingsView view(&model);
        view.show();
        // isHidden() tells that the widget itself was hidden, whereas isVisible() would also be
        // false because of a hidden parent.
        QVERIFY(view.form().chadComboBox->isHidden());
        QVERIFY(view.form().label_5->isHidden());
    }

    void droppedProfileSettings()
    {
        DisplayProfileSettingsModel model(&m_record);
        m_record.setChromaticAdaptation(3);
        const QString saved = path(QStringLiteral("Soft.DPSF"));
        QVERIFY(model.saveSettingsFile(saved));
        QCOMPARE(QFileInfo(saved).fileName(), QStringLiteral("Soft.DPSF"));
        // Moves the record away from the saved value 3 and turns defaults on, so the checks below
        // can pass only if the drop really loads the file.
        m_record.setChromaticAdaptation(0);
        m_record.setUseDefaults(true);
        DisplayProfileSettingsView view(&model);
        ModalAnswer answer(QMessageBox::No);
        // A file with another suffix is ignored without a message, even though this one does not
        // exist.
        dropOn(&view, {QUrl::fromLocalFile(path(QStringLiteral("notes.txt")))});
        QVERIFY(answer.seen.isEmpty());
        // Only the first file counts: the second was never written, yet no error box appears for
        // it.
        dropOn(&view, {QUrl::fromLocalFile(saved), QUrl::fromLocalFile(path(QStringLiteral("other.dpsf")))});
        QCOMPARE(m_record.chromaticAdaptation(), 3);
        QCOMPARE(view.pageTitle(), QStringLiteral("Soft"));
        QVERIFY(!view.form().useDefaultCheckBox->isChecked());
        // Loading clears the check box, but the flag in the record stays as it was.
        QCOMPARE(m_record.useDefaults(), true);
        // Only the offer to copy the first file into the workspace was asked.
        QCOMPARE(answer.seen.size(), 1);
    }

    void basicModesOpenNoDialog()
    {
        DisplayProfileSettingsModel model(&m_record);
        DisplayProfileSettingsView view(&model);
        ModalAnswer answer(QMessageBox::Cancel, false);
        for (eWorkflowType type : {eWorkflowType::DisplayProfileEasy, eWorkflowType::ProjectorProfileEasy}) {
            WorkflowModel::setWorkflowType(type, -1);
            view.onImportButtonPressed(eWorkflowStep::DisplayProfileSettings);
        }
        // Runs with the workflow type still at ProjectorProfileEasy, the last one set by the loop.
        view.onSaveButtonPressed(eWorkflowStep::DisplayProfileSettings);
        // Lets pending events run, so that a dialog opened from the event loop would also be
        // noticed.
        QTest::qWait(20);
        QVERIFY(answer.seen.isEmpty());
    }

    void patchSetSizes()
    {
        DisplayPatchSetModel model(&m_record, &m_store);
        DisplayPatchSetView view(&model, nullptr);
        QSignalSpy meta(&view, &DisplayPatchSetView::sgUpdateMetaInfo);
        view.show();
        QCOMPARE(view.form()._defaultOptimizationPatchesComboBox->currentText(), QStringLiteral("Small"));
        QCOMPARE(view.form()._defaultOptimizationPatchesLabel->text(), QStringLiteral("75"));
        // The signal carries the total patch count as text, and the last emission has to agree
        // with the label.
        QCOMPARE(meta.last().first().toString(), QStringLiteral("75"));
        for (const auto& size : {qMakePair(QStringLiteral("Medium"), 144), qMakePair(QStringLiteral("Large"), 370)}) {
            activate(view.form()._defaultOptimizationPatchesComboBox, &view,
                     "on__defaultOptimizationPatchesComboBox_activated", size.first);
            QCOMPARE(view.form()._defaultOptimizationPatchesLabel->text(), QString::number(size.second));
            QCOMPARE(view.allPatchesModel()->patches()->size(), size.second);
        }
        // The chosen entry again rebuilds the lists.
        m_store.setMeasurements(0, DisplayTest::rgbPatches(2));
        // Choosing the entry that is already current must still rebuild. List 0 was just
        // overwritten and has to return to 27 patches, which is only a part of the 370 of "Large".
        activate(view.form()._defaultOptimizationPatchesComboBox, &view,
                 "on__defaultOptimizationPatchesComboBox_activated", QStringLiteral("Large"));
        QCOMPARE(m_store.displayMeasurements(0).size(), 27);
    }

    void sizeOutsideTheTable()
    {
        DisplayPatchSetModel model(&m_record, &m_store);
        DisplayPatchSetView view(&model, nullptr);
        // Type 5 has no row in the size table: both counts become 0 and the combo box falls back
        // to its first entry instead of being left without a selection.
        m_record.setStandardChartType(5);
        QCOMPARE(m_record.numInitialPatchSet(), 0);
        QCOMPARE(m_record.numIterativeGridPoints(), 0);
        view.updatePatchCounts();
        QCOMPARE(view.form()._defaultOptimizationPatchesComboBox->currentIndex(), 0);
    }

    void spotAndImagePages()
    {
        DisplayPatchSetModel model(&m_record, &m_store);
        DisplayPatchSetView view(&model, nullptr);
        const QString profile = IccFixtures::displayProfile(m_dir.path());
        view.spotColorModel()->setTargetColorProfilePath(profile);
        view.imageModel()->setTargetColorProfilePath(profile);
        QSignalSpy meta(&view, &DisplayPatchSetView::sgUpdateMetaInfo);

        Quvx::PatchList_t brand = labPatches(3);
        view.spotColorModel()->setPatches(brand, QStringLiteral("Brand"));
        // The page's model keeps the readings while the store receives the patches without them.
        // The check for a non-empty list comes first because anyMeasured() is also false for no
        // patches at all.
        QVERIFY(!m_store.displayMeasurements(2).isEmpty());
        QVERIFY(anyMeasured(*view.spotColorModel()->patches()));
        QVERIFY(!anyMeasured(m_store.displayMeasurements(2)));
        QCOMPARE(view.form()._lblSpotColorTotal->text(), QString::number(m_store.displayMeasurements(2).size()));

        // Gives a gradient with many different colours to extract from. The largest values are 59
        // * 4 = 236 and 39 * 6 = 234, so no channel leaves the range 0 to 255.
        QImage picture(60, 40, QImage::Format_RGB32);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                picture.setPixel(x, y, qRgb(x * 4, y * 6, 128));
        // Two dots in the name show that the patch set name ends at the first one: "sunset", not
        // "sunset.view".
        const QString image = path(QStringLiteral("sunset.view.png"));
        QVERIFY(picture.save(image));
        ModalAnswer failures;
        view.imageView()->loadImage(image);
        QVERIFY2(failures.seen.isEmpty(), qPrintable(PalimorTest::mainLogText()));
        QCOMPARE(view.imageModel()->patchSetName, QStringLiteral("sunset"));
        const int extracted = view.imageModel()->patches()->size();
        QVERIFY(extracted > 0 && extracted <= 20);
        QCOMPARE(m_store.displayMeasurements(3).size(), extracted);
        QCOMPARE(m_record.extractedImageFilePath(), image);
        QCOMPARE(view.form()._lblImageColorTotal->text(), QString::number(extracted));
        // The 75 patches of "Small" plus the spot and image patches. The signal and the combined
        // model must both report this sum.
        const int total = 75 + m_store.displayMeasurements(2).size() + extracted;
        QCOMPARE(meta.last().first().toString(), QString::number(total));
        QCOMPARE(view.allPatchesModel()->patches()->size(), total);

        // The file was never written, yet the message is about the format, so the suffix is judged
        // before the file is opened.
        view.imageView()->loadImage(path(QStringLiteral("photo.gif")));
        QCOMPARE(failures.seen.size(), 1);
        QVERIFY(failures.seen.first().startsWith(QStringLiteral("Image file format 'gif' not supported.")));

        // A workflow started with fresh data empties both pages.
        QSignalSpy green(&view, &DisplayPatchSetView::sgWorkflowStepSetGreen);
        model.workflowChanged(true);
        QVERIFY(view.spotColorModel()->patches()->isEmpty());
        QVERIFY(view.imageModel()->patches()->isEmpty());
        QVERIFY(m_store.displayMeasurements(3).isEmpty());
        // Only the 75 standard patches remain, spread over lists 0 and 1.
        QCOMPARE(m_store.displayMeasurements(0).size() + m_store.displayMeasurements(1).size(), 75);
        QCOMPARE(view.form()._stackWidget->currentIndex(), 0);
    }

    void patchSetFilesOnThePage()
    {
        DisplayPatchSetModel model(&m_record, &m_store);
        model.setPatchSetSize(1);
        const QString saved = path(QStringLiteral("Wide.DPTF"));
        QVERIFY(model.savePatchSet(saved));
        // Back to the small set, so that 144 in the label can only come from the loaded file.
        model.setPatchSetSize(0);
        DisplayPatchSetView view(&model, nullptr);
        ModalAnswer answer(QMessageBox::No);
        QSignalSpy green(&view, &DisplayPatchSetView::sgWorkflowStepSetGreen);
        // Drops the first character of the path, the leading slash on Unix; loading must still
        // find the file.
        QVERIFY(view.loadPatchSetFile(saved.mid(1)));
        QCOMPARE(view.form()._defaultOptimizationPatchesLabel->text(), QStringLiteral("144"));
        QCOMPARE(view.form().displayPatchSetTitleLabel->text(), QStringLiteral("Wide"));

        // The same valid content under another suffix is refused, so the suffix decides and not
        // the content.
        const QString text = path(QStringLiteral("Wide.txt"));
        QVERIFY(QFile::copy(saved, text));
        view.onDisplayPatchSetDropped(text);
        QVERIFY(answer.seen.contains(QStringLiteral("Invalid display patch set file")));
        QCOMPARE(green.last().at(0).value<eWorkflowStep>(), eWorkflowStep::monitorpatchset);
        QCOMPARE(green.last().at(1).toBool(), false);
        answer.seen.clear();
        // A missing file gives one message and a false result, and leaves the loaded set of 144
        // patches in place.
        QVERIFY(!view.loadPatchSetFile(path(QStringLiteral("gone.dptf"))));
        QCOMPARE(answer.seen, QStringList{QStringLiteral("Unable to open %1 file").arg(path(QStringLiteral("gone.dptf")))});
        QCOMPARE(view.form()._defaultOptimizationPatchesLabel->text(), QStringLiteral("144"));

        answer.seen.clear();
        for (eWorkflowType type : {eWorkflowType::DisplayQA, eWorkflowType::ProjectorQA}) {
            WorkflowModel::setWorkflowType(type, -1);
            // The file that raised an error box above is passed over silently in the two QA
            // workflows.
            view.onLoadInDisplayPatchSetPage(text);
        }
        QVERIFY(answer.seen.isEmpty());
    }
};

PALIMOR_TEST_MAIN(tst_DisplaySettingSteps)
#include "tst_DisplaySettingSteps.moc"
