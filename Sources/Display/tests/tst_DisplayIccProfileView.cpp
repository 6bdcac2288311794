// The display ICC-profile page on the test X server: the end of a build
// (install, results or before/after page, LUT curves), the results texts,
// the preview image choice, dropped images and the edition's hidden rows.

#include "AppLayout.h"
#include "ChromaticityWidget.h"
#include "DisplayIccProfileModel.h"
#include "DisplayIccProfileView.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileUtil.h"
#include "FileDialogSeen.h"
#include "IccFixtures.h"
#include "LogText.h"
#include "LutFixtures.h"
#include "MeasuredPatch.h"
#include "LutsPlot.h"
#include "ModalAnswer.h"
#include "ProfilesDirectory.h"
#include "QuvShrinkWidget.h"
#include "TestEnvironment.h"
#include "ProfileStepTestSetup.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <qwt_plot_curve.h>

#include <QComboBox>
#include <QDropEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// QuvImageTransform below fills this and the cases read it. init() assigns a fresh one before each
// case and each data row, so a count or profile from an earlier row does not carry over.
struct TransformWatch {
    int calls = 0;
    QString lastProfile;
};
TransformWatch transforms;

}

// The engine's image transform answers with a small picture and remembers
// the profile it was asked for.
void QuvImageTransform(QuvUniStringRef, QuvUniStringRef profile, QuvUniStringRef output, KZRStatus* status) noexcept
{
    // Counted before the picture is saved, so a conversion whose output cannot be written still
    // shows up in the count.
    ++transforms.calls;
    // The first parameter, the source image, has no name and is not read. That is why the cases
    // can use empty files as their TIFF images.
    transforms.lastProfile = QString::fromUtf8(QuvUniStringToUtf8(profile));
    QImage picture(8, 6, QImage::Format_RGB32);
    // A QImage made from a size alone has undefined pixels, so it is filled before saving. The
    // format is given to save() as PNG, so the suffix of the output path does not matter.
    picture.fill(Qt::darkYellow);
    *status = picture.save(QString::fromUtf8(QuvUniStringToUtf8(output)), "PNG") ? KZR_SUCCESS
                                                                                 : static_cast<KZRStatus>(1);
}

namespace {

// Both arguments go into one arg() call, so a percent sign in a display name is not taken for a
// placeholder. For display "Panel 1 1 0" and key "ProfileFilename" the key read is
// "Devices/Displays/Panel 1 1 0/ProfileFilename". A missing key gives an invalid QVariant, whose
// toString() is empty.
QVariant recorded(const QString& display, const QString& key)
{
    return QSettings().value(QStringLiteral("Devices/Displays/%1/%2").arg(display, key));
}

// One page with its own options, measurement store and model. The member order matters: the model
// is given pointers to the options and the store, and the view one to the model, so they are built
// in that order and destroyed in reverse, the view first.
struct ProfilePage
{
    DisplayProfileOptionsInfo options;
    DisplayMeasurementInfo store;
    DisplayIccProfileModel model{&options, &store};
    std::unique_ptr<DisplayIccProfileView> view;

    explicit ProfilePage(const QString& display)
    {
        // Takes the workflow type in force at this moment. A case that wants another type has to
        // set it in WorkflowModel before it creates the ProfilePage, as endOfBuild() does.
        options.reset(int(WorkflowModel::getWorkflowType()));
        options.setDisplayName(display);
        options.setDisplayIndex(0);
        // These two values give the numbers the results texts are checked against. The sum of X, Y
        // and Z is 303.95, so x = 95.05 / 303.95 = 0.313 and y = 100 / 303.95 = 0.329. The
        // luminance is Y = 100, and with the black's Y of 0.2 the contrast is 100 / 0.2 = 500:1.
        options.setMeasuredWhite(Quvx::XYZColorValue(95.05, 100, 108.9));
        options.setMeasuredBlack(Quvx::XYZColorValue(0.19, 0.2, 0.22));
        // Created once the options are filled, so the constructor already finds them. The parent
        // is null, which leaves the unique_ptr as the sole owner.
        view = std::make_unique<DisplayIccProfileView>(&model, nullptr);
        view->resize(900, 700);
    }

    Ui::IccProfileForm& form() { return view->form(); }
};

// The results page after a run that measured the sRGB primaries.
bool showSrgbPrimaries(ProfilePage& page)
{
    // Each patch is the device RGB followed by the measured XYZ. The three add up to the white set
    // in ProfilePage: X 41.24 + 35.76 + 18.05 = 95.05, Y 21.26 + 71.52 + 7.22 = 100 and Z 1.93 +
    // 11.92 + 95.05 = 108.9. Keep them in step when changing either.
    page.store.setMeasurements(0, {measuredPatch(255, 0, 0, 41.24, 21.26, 1.93),
                                   measuredPatch(0, 255, 0, 35.76, 71.52, 11.92),
                                   measuredPatch(0, 0, 255, 18.05, 7.22, 95.05)});
    // The failure is returned so that the calling case can QVERIFY it. A failed QVERIFY leaves
    // just the function it stands in, and a helper that stopped that way would let its case run
    // on.
    if (!page.model.computeResults())
        return false;
    // The results have to be computed before this call, which brings them onto the page.
    page.view->prepareDisplayResults();
    return true;
}

void dropUrl(DisplayIccProfileView& view, const QString& url)
{
    // The event keeps a bare pointer to this data. It may live on the stack because the filter is
    // called directly and has returned before the data goes out of scope.
    QMimeData data;
    data.setUrls({QUrl(url)});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Outside a real drag the application delivers no drop: hand it to the
    // page's filter as the application would.
    view.eventFilter(view.form().customImagePage, &drop);
}

}

// Each case builds its own ProfilePage, but the workflow type, WorkflowSettings, the transform
// watch and the X server's LUT are shared by the whole process. init() resets the first three;
// cases that check the LUT load what they need themselves.
class tst_DisplayIccProfileView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Exists from initTestCase() to cleanupTestCase(). Its hasOutput() decides whether the cases
    // that read the LUT back run or are skipped.
    std::unique_ptr<ProfileStepTestSetup> m_setup;
    // Path of the fixture profile whose calibration is LutFixtures::curves(90). A display LUT
    // equal to those curves shows that this profile was loaded.
    QString m_profile;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_setup = std::make_unique<ProfileStepTestSetup>();
        // The file name is part of the test: endOfBuild() expects it in the settings and in the
        // name field, and without ".icc" as the options' name.
        m_profile = IccFixtures::calibratedDisplayProfile(m_dir.filePath(QStringLiteral("Office Display_new.icc")),
                                                          {{"CreatorApp", "Palimor"}}, LutFixtures::curves(90));
        const QString linearProfile = ProfilesDirectory::getInstance()->linearProfilePath();
        // QFile::copy() does not create folders, so the target's folder is made first. It does not
        // overwrite either, so a linear profile already there stays as it is.
        // beforeWithoutPreviousProfile() needs the file.
        QDir().mkpath(QFileInfo(linearProfile).path());
        QFile::copy(PalimorTest::stageDir() + QStringLiteral("/Resources/Profiles/Quorvane_LinearProfile.icc"),
                    linearProfile);
    }

    void cleanupTestCase()
    {
        m_setup.reset();
        WorkflowModel::setWorkflowType(eWorkflowType::Unknown, -1);
    }

    void init()
    {
        transforms = TransformWatch();
        // Has to be set before the case creates its ProfilePage, whose constructor passes the type
        // on to the options.
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, -1);
        // The page keeps its image choice in these settings, which outlive it. Without the reset,
        // an image loaded by one case would be the starting image of the next.
        WorkflowSettings::instance()->setLastLoadedBAImageTypeCustom(false);
        WorkflowSettings::instance()->setLastLoadedBAImage(QString());
        WorkflowSettings::instance()->setLastLoadedCustomBAImage(QString());
    }

    void construction()
    {
        ProfilePage page(QStringLiteral("Office Display"));
        Ui::IccProfileForm& form = page.form();
        // The page is not shown in this case, so isVisible() would be false for every widget on
        // it. isHidden() is true just for widgets that were hidden explicitly, which is what is
        // checked here.
        QVERIFY(form.profileVersionButton->isHidden());
        QVERIFY(form.profileVersionWidget->isHidden());
        QVERIFY(form.versionLine->isHidden());
        // "Custom..." has to stay the last entry: customChoiceAfterSample() picks it by the index
        // count() - 1.
        QCOMPARE(form.cbPreviewImages->itemText(form.cbPreviewImages->count() - 1), QStringLiteral("Custom..."));
        QCOMPARE(form.cbAmbientMonitorMode->count(), 3);
        QCOMPARE(form.cbAmbientMonitorMode->itemText(2), QStringLiteral("On (user notify)"));
        QCOMPARE(form.cbMonitorInterval->count(), 3);
        // The interval is carried in the item data and not in the index: index 0 holds 2 and index
        // 2 holds 4.
        QCOMPARE(form.cbMonitorInterval->itemData(0).toInt(), 2);
        QCOMPARE(form.cbMonitorInterval->itemData(2).toInt(), 4);
        QCOMPARE(page.view->previewLabel()->parentWidget() != nullptr, true);
        // No sample image exists: the choice falls back to a custom image
        // that is not there yet.
        QVERIFY(WorkflowSettings::instance()->lastLoadedBAImageTypeCustom());
        QCOMPARE(WorkflowSettings::instance()->lastLoadedCustomBAImage(), QString());
        QCOMPARE(form.cbPreviewImages->currentIndex(), 0);
    }

    void missingSampleFallsBack()
    {
        // Names a file that was not created. It is stored before the page is built because the
        // constructor is what checks the stored choice and falls back.
        WorkflowSettings::instance()->setLastLoadedBAImage(m_dir.filePath(QStringLiteral("gone.tif")));
        ProfilePage page(QStringLiteral("Office Display"));
        QVERIFY(WorkflowSettings::instance()->lastLoadedBAImageTypeCustom());
        QCOMPARE(WorkflowSettings::instance()->lastLoadedCustomBAImage(), QString());
        page.view->show();
        // With no image to show, the before/after button leads to the drop page, where there is
        // nothing to restore yet.
        page.view->on_baButton_clicked();
        QCOMPARE(page.form().viewStackedWidget->currentWidget(), page.form().customImagePage);
        QVERIFY(!page.form().btnRestoreImage->isEnabled());
        QVERIFY(page.form().baButton->isChecked());
    }

    // Save Profile is offered only when the step may build: without
    // measurements it stays disabled however the page is reached.
    void saveProfileFollowsReadiness()
    {
        ProfilePage page(QStringLiteral("Office Display"));
        page.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.view.get()));
        QVERIFY(!page.model.isAllowedToMakeProfile());
        QVERIFY(!page.form().createProfileButton->isEnabled());
        // Announces an update although the store is still empty. The button has to follow the
        // model's answer and not the mere arrival of the signal.
        page.model.onDisplayMeasurementsUpdated(QString());
        QCoreApplication::processEvents();
        QVERIFY(!page.form().createProfileButton->isEnabled());
        // Hiding and showing again runs the page's show handling a second time, the other way by
        // which the button could become enabled.
        page.view->hide();
        page.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.view.get()));
        QVERIFY(!page.form().createProfileButton->isEnabled());

        // Enabled by an earlier answer, then the data went without a word:
        // the click builds nothing and the button follows the model.
        page.view->onReadyToMakeProfile(true);
        QVERIFY(page.form().createProfileButton->isEnabled());
        page.form().createProfileButton->click();
        QCoreApplication::processEvents();
        QVERIFY(!page.model.isCreatingProfile());
        QVERIFY(!page.form().createProfileButton->isEnabled());
    }

    // The edition hides the reminder and monitoring rows.
    void editionHidesMonitoringRows()
    {
        ProfilePage page(QStringLiteral("Office Display"));
        page.view->show();
        // A child of a window that is not shown is never visible, so the three checks below would
        // pass without proving anything if the window were not on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(page.view.get()));
        QVERIFY(!page.form().profileReminderWidget->isVisible());
        QVERIFY(!page.form().ambientLightButtonWidget->isVisible());
        QVERIFY(!page.form().ambientMonitoringWidget->isVisible());
        QCOMPARE(page.form().viewStackedWidget->currentWidget(), page.form().resultsPage);
        QVERIFY(page.form().compareProfileButton->isHidden());
    }

    // The type is the number of an eWorkflowType. The installs column equals the result column in
    // each row: status 53 with a true result still installs, so the result decides and the status
    // does not.
    void endOfBuild_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("installs");
        QTest::newRow("advanced, built") << 1 << true << 0 << true;
        QTest::newRow("basic, built") << 3 << true << 0 << true;
        QTest::newRow("cancelled with true result") << 1 << true << 53 << true;
        QTest::newRow("failed") << 1 << false << 0 << false;
    }

    void endOfBuild()
    {
        // The LUT is read back from the X server further down, which needs an output.
        if (!m_setup->hasOutput())
            QSKIP("the X server has no RandR output");
        QFETCH(int, type);
        QFETCH(bool, result);
        QFETCH(int, status);
        QFETCH(bool, installs);
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), -1);
        // Each row gets its own display name, such as "Panel 1 1 53", so recorded() cannot find a
        // file name that an earlier row stored. The failed row relies on this when it expects an
        // empty one.
        const QString display = QStringLiteral("Panel %1 %2 %3").arg(type).arg(result).arg(status);
        ProfilePage page(display);
        page.view->show();
        // Has to exist before loadProfile(), which opens a message box that would otherwise wait
        // for a user.
        ModalAnswer answers;
        // The fixture profile carries no measurements for the gamut view.
        page.model.loadProfile(m_profile);
        QCOMPARE(answers.seen, QStringList{QStringLiteral("Cxf Data is not found in the loaded profile.")});
        // Forgets the message from loading, so what is seen from here on comes from the end of the
        // build.
        answers.seen.clear();
        QSignalSpy green(page.view.get(), &DisplayIccProfileView::sgWorkflowStepSetGreen);
        QSignalSpy qa(page.view.get(), &DisplayIccProfileView::sgEnableDisplayQA);
        QSignalSpy rebuild(page.view.get(), &DisplayIccProfileView::sgRebuildAssetView);
        // The model's signal is emitted directly, so the page's handling of a finished build is
        // tested without the engine building anything.
        emit page.model.sgProfileCreationFinish(result, QStringLiteral("engine says no"), status);

        // Both signals are sent after a failure too, with false as their value. The rebuild signal
        // differs: it is sent after an installation and not after a failure.
        QCOMPARE(green.count(), 1);
        QCOMPARE(green.first().at(0).value<eWorkflowStep>(), eWorkflowStep::IccDisplayProfile);
        QCOMPARE(green.first().at(1).toBool(), result);
        QCOMPARE(qa.count(), 1);
        QCOMPARE(qa.first().at(0).toBool(), installs);
        QCOMPARE(recorded(display, QStringLiteral("ProfileFilename")).toString(),
                 installs ? QStringLiteral("Office Display_new.icc") : QString());
        QCOMPARE(page.options.profileInstalled(), installs);
        QVERIFY(!answers.seen.contains(QStringLiteral("LutsErrorView")));
        if (!installs) {
            QVERIFY(answers.seen.contains(QStringLiteral("Error creating profile.\n\nengine says no")));
            QCOMPARE(rebuild.count(), 0);
            return;
        }
        QCOMPARE(rebuild.count(), 1);
        // Read back from the X server, so this shows that the calibration reached the display and
        // not just that the page reported success.
        QCOMPARE(DisplayProfileUtil::currentLuts(0), LutFixtures::curves(90));
        QVERIFY(page.form().afterButton->isChecked());
        QCOMPARE(page.form().profileNameLineEdit->text(), QStringLiteral("Office Display_new.icc"));
        QCOMPARE(page.options.name(), QStringLiteral("Office Display_new"));
        // Type 3, the basic workflow, ends on the before/after page. Type 1 ends on the results
        // page, where the texts follow from the white and black set in ProfilePage.
        if (type == 3) {
            QVERIFY(page.form().baButton->isChecked());
            QCOMPARE(page.form().viewStackedWidget->currentWidget(), page.form().baPage);
        } else {
            QVERIFY(page.form().resultsButton->isChecked());
            QCOMPARE(page.form().viewStackedWidget->currentWidget(), page.form().resultsPage);
            QCOMPARE(page.form().lblAchievedLuminance->text(), QStringLiteral("100 cd/m") + QString::fromUtf8("\xC2\xB2"));
            QCOMPARE(page.form().lblAchievedContrastRatio->text(), QStringLiteral("500:1"));
            QCOMPARE(page.form().lblAchievedWhitexy->text(), QStringLiteral("x: 0.313, y: 0.329"));
        }
        // The LUT page's curves are the profile's, high bytes.
        const QVector<quint16> lut = LutFixtures::curves(90);
        // The order red, green, blue has to match the table, which holds 256 entries for each
        // channel one after the other: red from 0, green from 256, blue from 512.
        QwtPlotCurve* curves[3] = {page.form().lutsWidget->curveR(), page.form().lutsWidget->curveG(),
                                   page.form().lutsWidget->curveB()};
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(int(curves[c]->dataSize()), 256);
            for (int i : {0, 77, 255}) {
                QCOMPARE(curves[c]->sample(i).x(), double(i));
                // For green (c = 1) and i = 77 the entry is 1 * 256 + 77 = 333. Shifting by 8
                // turns the 16-bit value into 0 to 255, so 65535 is drawn at 255.
                QCOMPARE(curves[c]->sample(i).y(), double(lut[c * 256 + i] >> 8));
            }
        }
    }

    void blackPointTarget_data()
    {
        QTest::addColumn<int>("contrastType");
        QTest::addColumn<QString>("target");
        QTest::newRow("native") << 0 << "Native";
        QTest::newRow("custom black") << 4 << QString("0.350 cd/m\xC2\xB2");
        QTest::newRow("ISO") << 2 << "ISO";
        QTest::newRow("from profile") << 3 << "From profile";
        QTest::newRow("measured black") << 5 << QString("0.125 cd/m\xC2\xB2");
        // A type the page does not know leaves the target empty instead of showing another type's
        // text.
        QTest::newRow("unknown") << 8 << "";
    }

    void blackPointTarget()
    {
        QFETCH(int, contrastType);
        QFETCH(QString, target);
        ProfilePage page(QStringLiteral("Office Display"));
        // Both luminances are set in every row, so the contrast type alone decides which one is
        // shown: 0.35 appears as "0.350" for type 4 and 0.125 for type 5.
        page.options.setContrastRatioType(contrastType);
        page.options.setCustomBlackLuminance(0.35);
        page.options.setMeasuredBlackLuminance(0.125);
        page.view->prepareDisplayResults();
        QCOMPARE(page.form().lblTargetBlackPoint->text(), target);
        // The achieved black is the Y of the measured black, 0.2, and not the 0.125 set as the
        // measured black luminance. It is the same for each target.
        QCOMPARE(page.form().lblAchievedBlackPoint->text(), QString::fromUtf8("0.200 cd/m\xC2\xB2"));
    }

    // The results page draws the display's gamut from its measured primaries.
    void resultsDiagramShowsTheGamut()
    {
        ProfilePage page(QStringLiteral("Office Display"));
        QVERIFY(showSrgbPrimaries(page));
        ChromaticityWidget* diagram = page.form().chromaticityWidget;
        QVERIFY(diagram->hasPrimaries());
        const QList<QPointF> primaries = diagram->primaries();
        // The chromaticities follow from the XYZ values in showSrgbPrimaries(). For red the sum is
        // 41.24 + 21.26 + 1.93 = 64.43, so x = 41.24 / 64.43 = 0.640 and y = 21.26 / 64.43 =
        // 0.330. The list is in the order red, green, blue.
        QVERIFY(qAbs(primaries.at(0).x() - 0.64) < 0.001 && qAbs(primaries.at(0).y() - 0.33) < 0.001);
        QVERIFY(qAbs(primaries.at(1).x() - 0.30) < 0.001 && qAbs(primaries.at(1).y() - 0.60) < 0.001);
        QVERIFY(qAbs(primaries.at(2).x() - 0.15) < 0.001 && qAbs(primaries.at(2).y() - 0.06) < 0.001);
    }

    // A new measurement run (a second workflow in the same window) starts
    // with no results: those shown were the profile's before.
    void newMeasurementsClearTheResults()
    {
        ProfilePage page(QStringLiteral("Office Display"));
        QVERIFY(showSrgbPrimaries(page));
        page.view->show();
        Ui::IccProfileForm& form = page.form();
        QCOMPARE(form.lblAchievedContrastRatio->text(), QStringLiteral("500:1"));
        QVERIFY(!form.lblRedChroma->text().isEmpty());

        // The new black is stored before the update is announced, so the page finds it when it
        // refreshes.
        page.options.setMeasuredBlack(Quvx::XYZColorValue(0.056, 0.059, 0.064));
        page.model.onDisplayMeasurementsUpdated(DisplayIccProfileModel::tr("Default Measurement"));
        QCoreApplication::processEvents();
        const QString notAvailable = QStringLiteral("n/a");
        // The measured white is still in the options, but what is derived from it shows as not
        // available until computeResults() runs again.
        QCOMPARE(form.lblAchievedWhitePoint->text(), notAvailable);
        QCOMPARE(form.lblAchievedWhitexy->text(), QStringLiteral("x: n/a, y: n/a"));
        QCOMPARE(form.lblAchievedLuminance->text(), notAvailable);
        QCOMPARE(form.lblAchievedContrastRatio->text(), notAvailable);
        for (QLabel* primary : {form.lblRedChroma, form.lblGreenChroma, form.lblBlueChroma})
            QCOMPARE(primary->text(), QString());
        // The black point is not cleared with the rest: it shows the new measurement's Y, 0.059,
        // at once.
        QCOMPARE(form.lblAchievedBlackPoint->text(), QString::fromUtf8("0.059 cd/m\xC2\xB2"));
    }

    // A second run in the same window with a native white after a warm one:
    // the diagram shows this run's points only, no target ring of the first
    // run, and no achieved one before this run's profile is made.
    void resultsDiagramShowsThisRunsWhitePoints()
    {
        ProfilePage page(QStringLiteral("Office Display"));
        page.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.view.get()));
        ChromaticityWidget* diagram = page.form().chromaticityWidget;
        const auto colourAt = [diagram](double x, double y) {
            // Rendering the widget makes it bring its layout and picture up to date. The grabbed
            // image itself is not used; the pixel is read from the label's pixmap.
            diagram->grab();
            auto* label = diagram->findChild<QLabel*>(QStringLiteral("diagramLabel"));
            const QImage shown = label->pixmap(Qt::ReturnByValue).toImage();
            // The position is worked out from the size of the very image that is read, so the
            // lookup stays right if the widget is laid out at another size.
            const QPointF at = ChromaticityDiagram::pixelOf(shown.size(), ChromaticityDiagram::XyView, x, y);
            return shown.pixelColor(at.toPoint());
        };
        // QCOMPARE wants both sides to be of one type, and Qt::black is a GlobalColor while
        // pixelColor() returns a QColor.
        const QColor black(Qt::black);
        const QColor red(Qt::red);
        // The first run: a warm white asked for, D65 reached (the measured white).
        page.options.setWhitePointType(DisplayProfileOptionsInfo::Yxy);
        // The target at (0.42, 0.40) lies well away from the measured white at (0.3127, 0.3290),
        // so the black target mark and the red achieved mark cannot cover each other.
        page.options.setWhitePointYxy(1.0, 0.42, 0.40);
        QVERIFY(showSrgbPrimaries(page));
        QCOMPARE(colourAt(0.42, 0.40), black);
        QCOMPARE(colourAt(0.3127, 0.3290), red);

        // The second: the display's native white, new measurements.
        page.options.setWhitePointType(DisplayProfileOptionsInfo::Native);
        page.model.onDisplayMeasurementsUpdated(DisplayIccProfileModel::tr("Default Measurement"));
        page.view->prepareDisplayResults();
        QVERIFY(colourAt(0.42, 0.40) != black);
        QVERIFY(colourAt(0.3127, 0.3290) != red);
        // Its profile made: the white it reached, still no target.
        page.options.setMeasuredWhite(Quvx::XYZColorValue(96.43, 100, 160.71));
        QVERIFY(page.model.computeResults());
        page.view->prepareDisplayResults();
        QCOMPARE(colourAt(0.27, 0.28), red);
        QVERIFY(colourAt(0.42, 0.40) != black);
    }

    void droppedImages()
    {
        ProfilePage page(QStringLiteral("Office Display"));
        page.view->show();
        page.view->on_baButton_clicked();
        QCOMPARE(page.form().viewStackedWidget->currentWidget(), page.form().customImagePage);
        // The capital suffix and the space are deliberate test input: both have to survive the way
        // from the URL to the stored path.
        const QString image = m_dir.filePath(QStringLiteral("Sample Image.TIF"));
        QFile(image).open(QIODevice::WriteOnly);
        {
            ModalAnswer answers;
            dropUrl(*page.view, QStringLiteral("file:///") + image.mid(1));
            QVERIFY(answers.seen.isEmpty());
        }
        QCOMPARE(WorkflowSettings::instance()->lastLoadedCustomBAImage(), image);
        QCOMPARE(page.form().viewStackedWidget->currentWidget(), page.form().baPage);
        QVERIFY(!page.view->previewPicture().isNull());
        QVERIFY(page.form().btnRestoreImage->isEnabled());

        // Restore drops the custom image and goes back to the drop page, which is where the next
        // drop is taken.
        page.view->on_btnRestoreImage_clicked();
        QCOMPARE(page.form().viewStackedWidget->currentWidget(), page.form().customImagePage);
        ModalAnswer answers;
        dropUrl(*page.view, QStringLiteral("file:///tmp/picture.png"));
        QCOMPARE(answers.seen,
                 QStringList{QStringLiteral("There was an error loading the specified image. Only tiff images are supported.")});
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Loading image")});
        QCOMPARE(WorkflowSettings::instance()->lastLoadedCustomBAImage(), QString());
    }

    void loadImageButton_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("image chosen") << true;
        QTest::newRow("dialog cancelled") << false;
    }

    // Load Image asks for a TIFF from the home folder; a chosen one becomes
    // the custom image, a cancelled dialog changes nothing.
    void loadImageButton()
    {
        QFETCH(bool, chosen);
        const QString image = m_dir.filePath(QStringLiteral("Chosen.tiff"));
        QFile(image).open(QIODevice::WriteOnly);
        ProfilePage page(QStringLiteral("Office Display"));
        Ui::IccProfileForm& form = page.form();
        page.view->show();
        page.view->on_baButton_clicked();
        QCOMPARE(form.viewStackedWidget->currentWidget(), form.customImagePage);
        QVERIFY(form.btnLoadImage->isVisible() && form.btnLoadImage->isEnabled());

        PalimorTest::FileDialogSeen shown;
        {
            ModalAnswer answers(QMessageBox::Ok, chosen);
            // Set before the click, because click() does not return until the dialog it opens has
            // been answered.
            answers.onDialog = shown.choose(image);
            form.btnLoadImage->click();
            QCOMPARE(answers.seen, QStringList{QStringLiteral("QFileDialog")});
        }
        QCOMPARE(shown.title, QStringLiteral("Select Image"));
        QCOMPARE(shown.folder, QDir::homePath());
        QCOMPARE(shown.filter, QStringLiteral("Images (*.tif *.tiff)"));
        QCOMPARE(WorkflowSettings::instance()->lastLoadedCustomBAImage(), chosen ? image : QString());
        QCOMPARE(form.viewStackedWidget->currentWidget(), chosen ? form.baPage : form.customImagePage);
        QCOMPARE(form.btnRestoreImage->isEnabled(), chosen);
        QCOMPARE(form.afterButton->isEnabled(), chosen);
        // init() has set the count to zero, so a cancelled dialog must not have started any
        // conversion and a chosen image exactly one.
        QCOMPARE(transforms.calls, chosen ? 1 : 0);
    }

    void customChoiceAfterSample_data()
    {
        QTest::addColumn<bool>("customStored");
        QTest::addColumn<bool>("onDropPage");
        QTest::newRow("no custom image yet") << false << true;
        QTest::newRow("custom image stored") << true << false;
    }

    // The page opened on a sample image; choosing "Custom..." then leaves
    // both image buttons usable where the page offers them.
    void customChoiceAfterSample()
    {
        QFETCH(bool, customStored);
        QFETCH(bool, onDropPage);
        // A small installation tree: the sample image is looked up from the application folder, so
        // "bin" and "Resources" have to lie side by side under one root.
        const QString root = m_dir.filePath(QStringLiteral("install"));
        QDir().mkpath(root + QStringLiteral("/bin"));
        QDir().mkpath(root + QStringLiteral("/Resources/preview-images"));
        const QString sample = root + QStringLiteral("/Resources/preview-images/Ramps.tif");
        QFile(sample).open(QIODevice::WriteOnly);
        const QString custom = m_dir.filePath(QStringLiteral("custom.tif"));
        QFile(custom).open(QIODevice::WriteOnly);
        AppLayout::setApplicationDirOverride(root + QStringLiteral("/bin"));
        // A failed check returns from the case early, and the destructor still takes the override
        // back. Otherwise the following cases would find the sample image. Declared before the
        // page, it is destroyed after it.
        struct RestoreRoot {
            ~RestoreRoot() { AppLayout::setApplicationDirOverride(QString()); }
        } restoreRoot;
        WorkflowSettings::instance()->setLastLoadedBAImage(sample);
        WorkflowSettings::instance()->setLastLoadedCustomBAImage(customStored ? custom : QString());

        ProfilePage page(QStringLiteral("Office Display"));
        Ui::IccProfileForm& form = page.form();
        page.view->show();
        page.view->on_baButton_clicked();
        QCOMPARE(form.viewStackedWidget->currentWidget(), form.baPage);
        QVERIFY(form.btnLoadImage->isHidden());
        QVERIFY(form.btnRestoreImage->isHidden());

        // The slot is called directly because changing the index from code does not make a combo
        // box emit activated().
        page.view->on_cbPreviewImages_activated(form.cbPreviewImages->count() - 1);
        // A stored custom image is shown straight away; without one the page asks for it on the
        // drop page, with Restore visible but disabled.
        QCOMPARE(form.viewStackedWidget->currentWidget(), onDropPage ? form.customImagePage : form.baPage);
        QVERIFY(form.btnLoadImage->isVisible());
        QVERIFY(form.btnLoadImage->isEnabled());
        QVERIFY(form.btnRestoreImage->isVisible());
        QCOMPARE(form.btnRestoreImage->isEnabled(), customStored);
    }

    // While an image is shown, drops are not taken: no message, no change.
    void dropOnlyOnTheDropPage()
    {
        const QString image = m_dir.filePath(QStringLiteral("shown.tif"));
        QFile(image).open(QIODevice::WriteOnly);
        const QString other = m_dir.filePath(QStringLiteral("other.tif"));
        QFile(other).open(QIODevice::WriteOnly);
        ProfilePage page(QStringLiteral("Office Display"));
        page.view->show();
        page.view->on_baButton_clicked();
        page.view->loadCustomImage(image);
        QCOMPARE(page.form().viewStackedWidget->currentWidget(), page.form().baPage);
        // Taken after the first image was loaded, so the comparison below counts just what the two
        // drops cause.
        const int calls = transforms.calls;
        ModalAnswer answers;
        // One URL that the drop page would answer with a message and one that it would accept.
        // Neither may have an effect while the image page is in front.
        dropUrl(*page.view, QStringLiteral("file:///tmp/picture.png"));
        dropUrl(*page.view, QStringLiteral("file://") + other);
        QVERIFY(answers.seen.isEmpty());
        QCOMPARE(transforms.calls, calls);
        QCOMPARE(WorkflowSettings::instance()->lastLoadedCustomBAImage(), image);
    }

    // Before, with the previous profile gone, shows the image through the
    // linear profile; After through the display's profile.
    void beforeWithoutPreviousProfile()
    {
        if (!m_setup->hasOutput())
            QSKIP("the X server has no RandR output");
        ProfilePage page(QStringLiteral("Office Display"));
        page.options.setPreviousProfilePath(m_dir.filePath(QStringLiteral("deleted.icc")));
        {
            // Takes the message that loading this profile brings up. It has its own scope so that
            // the later check for no messages covers the switching between Before and After alone.
            ModalAnswer answers;
            page.model.loadProfile(m_profile);
        }
        const QString image = m_dir.filePath(QStringLiteral("before.tif"));
        QFile(image).open(QIODevice::WriteOnly);
        page.view->show();
        // After is checked first, so checking Before below is a real change. A button that is
        // already checked emits no toggled signal.
        page.form().afterButton->setChecked(true);
        page.view->loadCustomImage(image);
        QCOMPARE(page.form().viewStackedWidget->currentWidget(), page.form().baPage);
        ModalAnswer answers;
        page.form().beforeButton->setChecked(true);
        QCOMPARE(transforms.lastProfile, ProfilesDirectory::getInstance()->linearProfilePath());
        // Before has to change the display's LUT as well as the picture; After then puts the
        // profile's curves back.
        QVERIFY(DisplayProfileUtil::currentLuts(0) != LutFixtures::curves(90));
        page.form().afterButton->setChecked(true);
        QCOMPARE(DisplayProfileUtil::currentLuts(0), LutFixtures::curves(90));
        QVERIFY(answers.seen.isEmpty());
    }
};

PALIMOR_TEST_MAIN(tst_DisplayIccProfileView)
#include "tst_DisplayIccProfileView.moc"
