/*
 * Runs a sequence of tests against one shared main window, using synthetic scans whose corner
 * positions, colours and scanner response are known exactly. A typical test generates a scan and
 * its reference file, picks the target kind, loads the scan, chooses the reference and has build()
 * save a profile. The saved file is then read back and compared with the simulated scanner. The
 * window, the temporary folder and the open workflow carry over from one test to the next, and Qt
 * Test runs the slots in the order they are declared, so that order matters. Tests of refused
 * input compare the exact message and then the state of the step buttons or the files on disk.
 */
#include "HeadsUpHelpWidget.h"
#include "IccProfileModel.h"
#include "ImageViewerScene.h"
#include "InputProfileCheck.h"
#include "LandingPage.h"
#include "MainFrame.h"
#include "QOcProxyStyle.h"
#include "ModalAnswer.h"
#include "PageChecks.h"
#include "ScanTargetGraphicsView.h"
#include "ScannerIccProfileView.h"
#include "ScannerLoadTargetView.h"
#include "ScannerProfileWorkflow.h"
#include "ScannerReferenceView.h"
#include "ScannerTestSupport.h"
#include "SlidingStackedWidget.h"
#include "StartUp.h"
#include "StringsFactory.h"
#include "TargetImage.h"
#include "WorkflowButton.h"
#include "WorkflowSelector.h"
#include "WorkflowSettings.h"
#include "WorkflowView.h"
#include "WorkspaceUtilities.h"

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <QtTest>

#include <random>

// Scanner profiling as a user does it in the main window: from the landing
// page through the selector to the scanner workflow, a scan loaded on the
// load-target page, its reference chosen on the reference page and the
// profile saved on the ICC step; the profile judged against the simulated
// scanner, and the faults a user meets, each with the program's own words.
using namespace ScannerTest;

namespace {

// What build() reads back from the ICC step. The two figures stay at -1 when the results page is
// not shown, which is why the IT8 tests ask for deltaEAll >= 0 as well as an upper limit: -1 alone
// would pass as a very small error.
struct Built {
    QString path;
    double deltaEAll = -1;
    double inGamut = -1;
    QString note; // the scan note, empty when hidden
};

// Distance in pixels of the worst crop mark from its true place. Marks are paired by index, so
// both lists must hold the corners in the same order. A mark off by 3 px across and 4 px down
// counts as 5.
double maxDistance(const QList<QPoint>& found, const std::array<QPointF, 4>& truth)
{
    // Without exactly four marks the result is too large for the callers' limits, so a failed
    // detection fails the test instead of reading past the end of the list.
    if (found.size() != 4)
        return 1e9;
    double worst = 0;
    for (int i = 0; i < 4; ++i)
        worst = std::max(worst, std::hypot(found[i].x() - truth[size_t(i)].x(), found[i].y() - truth[size_t(i)].y()));
    return worst;
}

// The scans keep their Lab values in a QVector, while the profile check is handed a std::vector,
// so the values are copied across.
std::vector<SpectralScan::Vec3> asVector(const QVector<SpectralScan::Vec3>& values)
{
    return std::vector<SpectralScan::Vec3>(values.begin(), values.end());
}

// The wording expected for a scan rule, with the application name filled in at the time of the
// call. Only rules 1 and 4 have a text here; another number gives an empty string, which would
// compare equal to a note that is not shown.
QString ruleText(int rule)
{
    const QString name = QCoreApplication::applicationName();
    switch (rule) {
    case 1:
        return name + " has detected a problem in your scan's highlight areas. Please verify that the scan was done "
                      "with no automatic color or exposure correction and rescan.";
    case 4:
        return name + " has detected a problem with your scan's color accuracy. Please verify that the scan was with "
                      "color management and automatic color correction turned off and that you selected the correct "
                      "reference file for your IT8 target.";
    default:
        return QString();
    }
}

// The exposure at which the given share of the target's patches clips in a channel.
double exposureClipping(const std::vector<SpectralScan::Spectrum>& spectra, double share)
{
    // Bisection between exposure 1 and 4. It relies on the clipped share growing with the exposure
    // and on the wanted share being reached somewhere in that range; otherwise the result just
    // ends up at one of the two limits.
    double low = 1, high = 4;
    // Forty halvings shrink the interval from 3 to about 3e-12, so the result does not depend on
    // where the search started.
    for (int i = 0; i < 40; ++i) {
        const double middle = (low + high) / 2;
        SpectralScan::ScannerSettings settings;
        settings.exposure = middle;
        const SpectralScan::Scanner scanner(settings);
        int clipped = 0;
        for (const SpectralScan::Spectrum& s : spectra) {
            const SpectralScan::Vec3 rgb = scanner.rgb(s);
            // One clipped channel is enough to count the patch. The limit 254.5 is the lowest
            // value that rounds up to 255, and clippedHighlights counts its patches with the same
            // limit.
            clipped += std::max({rgb[0], rgb[1], rgb[2]}) >= 254.5 ? 1 : 0;
        }
        (double(clipped) / double(spectra.size()) < share ? low : high) = middle;
    }
    // The upper end is the side on which the share has been reached. For 288 spectra and a share
    // of 0.12, 34 clipped patches give 0.118 and raise the lower end, while 35 give 0.122 and
    // bring the upper end down, so the result clips at least 35.
    return high;
}

}

// Each test after the first expects a scanner workflow to be open already, and has to leave one
// open for the next. A test that changes the profile folders or goes Home must therefore put
// things back before it ends.
class TestScannerProfiling : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fromTheLandingPage();
    // Has to follow the landing page test directly: it expects that the load page has been shown
    // just once and that its hint has not come up yet.
    void hintLeftOpenClosesInTheNextWorkflow();
    // Has to come before the first test that calls chooseKind(), because it checks that the kind
    // box still stands at its initial entry.
    void swatchel24Chart();
    void reflectiveIt8();
    void homeWithANameTyped();
    void transparencyIt8();
    void hctTarget();
    void clippedHighlights();
    void wrongReference();
    void hctTurnedHalfWay();
    void reversedRampMarkedByHand();
    void compressedScan();
    void unwritableProfileFolder();
    void secondRunWithoutCropMarks();

private:
    // A check that fails inside one of these helpers returns from the helper only. The test is
    // recorded as failed, but the calling slot carries on with its next statement.
    void chooseKind(int kind);
    void typeProfileName(const QString& name);
    void loadByButton(const QString& path);
    void loadByDrop(const QString& path);
    void showStep(WorkflowButton* button, QWidget* page);
    void chooseReference(const QString& path);
    // The messages pointer is optional; when it is null the texts of the dialogs are dropped.
    Built build(const QString& name, QStringList* messages = nullptr);
    void screenshot(const QString& name);
    TargetImage* target() const;

    std::unique_ptr<MainFrame> m_frame;
    // Holds the generated scans, the references and the saved profiles, and removes them when it
    // is destroyed. The screenshots go to m_shots instead, outside this folder, so they outlast
    // the run.
    QTemporaryDir m_dir;
    QString m_userFolder;
    QString m_shots;
};

void TestScannerProfiling::initTestCase()
{
    useStagedProgram();
    StartUp::applyEditionNames();
    StringsFactory::getInstance()->init(); // as at start-up
    // The program's look, so that the screenshots show what a user sees.
    QApplication::setStyle(new QOcProxyStyle());
    QVERIFY(StartUp::applyStyleSheet(*qApp, QStringLiteral(":/stylesheet.qss")));
    // Otherwise Qt would ask the application to quit once its last window closes, which could end
    // an event loop that a test is still waiting in.
    QApplication::setQuitOnLastWindowClosed(false);
    WorkflowSettings::instance()->setUseEasyMode(false);
    QDir().mkpath(m_dir.filePath("system"));
    m_userFolder = m_dir.filePath("user");
    QDir().mkpath(m_userFolder);
    // Both profile folders point into the temporary folder, so the run does not touch the profiles
    // installed on the machine.
    IccProfileModel::setProfileFolders(m_dir.filePath("system"), m_userFolder);
    // Profiles are saved to the user folder only, which is where build() looks for the finished
    // file.
    WorkflowSettings::instance()->setSaveToSystemFolder(false);
    WorkflowSettings::instance()->setSaveToUserFolder(true);
    m_shots = PalimorTest::stageDir() + QStringLiteral("/../screenshots/scanner");
    QDir().mkpath(m_shots);
    m_frame.reset(new MainFrame);
    m_frame->stepArea()->setSpeed(50); // quick page slides
    m_frame->resize(1280, 900);
    m_frame->show();
    // Visibility checks, mouse clicks and screen grabs need a window that is really on the screen,
    // so no test starts before it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
}

void TestScannerProfiling::cleanupTestCase()
{
    // Members are destroyed in reverse order of declaration, which would remove the temporary
    // folder before the window. Resetting the window here closes it while its files still exist.
    m_frame.reset();
}

// Null both when no scanner workflow is open and when the open one has no image. It asks the
// current workflow on each call, because going Home and starting again opens a new one.
TargetImage* TestScannerProfiling::target() const
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    return workflow ? workflow->targetImage() : nullptr;
}

// Steps through the kind box with the arrow keys, as a user does.
void TestScannerProfiling::chooseKind(int kind)
{
    showStep(m_frame->workflowView()->_scannerLoadTargetButton, m_frame->scannerLoadTargetView());
    // Answers with Ok a message box that comes up while stepping through the kinds. It has to live
    // as long as the loop, since the kinds passed on the way are selected for a moment too.
    ModalAnswer modal(QMessageBox::Ok);
    QComboBox* box = m_frame->scannerLoadTargetView()->form().cbTargetType;
    const int wanted = box->findData(kind);
    // findData() gives -1 for a kind the box does not offer; the loop below would then never reach
    // its goal.
    QVERIFY(wanted >= 0);
    // One key press moves one entry. From index 0 to index 3 this sends Key_Down three times, and
    // the direction is worked out again before each press.
    while (box->currentIndex() != wanted) {
        const int before = box->currentIndex();
        QTest::keyClick(box, before < wanted ? Qt::Key_Down : Qt::Key_Up);
        // A key press that changes nothing, for example because the box did not take it, would
        // keep the loop running for ever. This check ends it as a failure.
        QVERIFY(box->currentIndex() != before);
    }
    // The box showing the right entry is not enough: the page must have taken the kind over as
    // well, as that is what the scan is read as.
    QCOMPARE(m_frame->scannerLoadTargetView()->targetKind(), kind);
}

void TestScannerProfiling::typeProfileName(const QString& name)
{
    QLineEdit* edit = m_frame->scannerIccProfileView()->form().profileNameLineEdit;
    edit->setFocus(Qt::MouseFocusReason);
    QTest::mouseDClick(edit, Qt::LeftButton);
    // Select all and Delete clear the old name; without them the new text would be added to it. No
    // Return follows, so the edit is still unfinished when this function ends, which is the state
    // homeWithANameTyped needs.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, name);
    QCOMPARE(edit->text(), name);
}

void TestScannerProfiling::loadByButton(const QString& path)
{
    showStep(m_frame->workflowView()->_scannerLoadTargetButton, m_frame->scannerLoadTargetView());
    ScannerLoadTargetForm& form = m_frame->scannerLoadTargetView()->form();
    // The resolution hint covers the page until it is closed.
    HeadsUpHelpWidget* hint = m_frame->scannerLoadTargetView()->hint();
    if (hint->isVisible()) {
        QTest::mouseClick(hint->btnClose, Qt::LeftButton);
        QTRY_VERIFY(hint->isHidden());
    }
    // The page has one load button for its empty state and another for when a picture is shown, so
    // the visible one of the two is taken.
    QPushButton* button = form.btnLoadImage1->isVisible() ? form.btnLoadImage1 : form.btnLoadImage2;
    QVERIFY(button->isVisible());
    // Has to exist before the click, since the file dialog is opened and answered while click() is
    // still running. The title is copied inside the callback, while the dialog is still there to
    // be asked.
    ModalAnswer modal;
    QString title;
    modal.onDialog = [&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            title = files->windowTitle();
            files->selectFile(path);
        }
    };
    button->click();
    // value(0) gives an empty string when no dialog came up, so that case fails the comparison
    // instead of reading outside the list.
    QCOMPARE(modal.seen.value(0), QString("QFileDialog"));
    QCOMPARE(title, "Select " + form.cbTargetType->currentText() + " Image");
}

void TestScannerProfiling::loadByDrop(const QString& path)
{
    // The events below go straight to the page, whatever lies on top of it, so an open hint need
    // not be closed first as in loadByButton(). Callers that expect a message keep their own
    // ModalAnswer alive around this call.
    showStep(m_frame->workflowView()->_scannerLoadTargetButton, m_frame->scannerLoadTargetView());
    // sendEvent() returns only after the page has handled the event, so the data can live on the
    // stack for the enter event and the drop that follows it.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    ScannerLoadTargetView* page = m_frame->scannerLoadTargetView();
    const QPoint centre = page->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &enter);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &drop);
}

void TestScannerProfiling::showStep(WorkflowButton* button, QWidget* page)
{
    // The button is clicked only when another page is current. Asking for the page already shown
    // therefore does not show it afresh, which matters to tests that need a page to look at
    // changed settings.
    if (m_frame->stepArea()->currentWidget() != page)
        button->click();
    // The pages slide, so the new one may not be current straight after the click. The check is
    // repeated until it holds or Qt's time limit runs out.
    QTRY_COMPARE(m_frame->stepArea()->currentWidget(), page);
    QTRY_VERIFY(page->isVisible());
}

void TestScannerProfiling::chooseReference(const QString& path)
{
    // Only for kinds whose reference is a file of the user's own. For the 24 patch chart the
    // button used here is hidden.
    showStep(m_frame->workflowView()->_scannerReferenceButton, m_frame->scannerReferenceView());
    ModalAnswer modal;
    modal.onDialog = [&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog))
            files->selectFile(path);
    };
    m_frame->scannerReferenceView()->form().btnSelectReference->click();
    // When something other than the file dialog came up first, the failure lists what was seen.
    QVERIFY2(modal.seen.value(0) == QString("QFileDialog"), qPrintable(modal.seen.join('|')));
    QCOMPARE(m_frame->scannerReferenceView()->form().lblReferenceFileName->text(), QFileInfo(path).fileName());
    QVERIFY(m_frame->workflowView()->_scannerReferenceButton->isGreen());
}

// Saves the profile under the name on the ICC step; the messages shown on the
// way are handed back when asked for.
Built TestScannerProfiling::build(const QString& name, QStringList* messages)
{
    Built result;
    ScannerIccProfileView* page = m_frame->scannerIccProfileView();
    showStep(m_frame->workflowView()->_iccScannerProfileButton, page);
    Ui::IccProfileForm& form = page->form();
    if (!form.createProfileButton->isEnabled()) {
        // QFAIL contains a plain return, which does not compile in a function that returns a
        // value. Inside the lambda it records the failure and leaves only the lambda; the return
        // below then leaves the function.
        [] { QFAIL("the profile cannot be saved"); }();
        return result;
    }
    typeProfileName(name);
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    // Connected before the click, so that the end of the build cannot slip by between starting it
    // and waiting for it.
    QSignalSpy finished(&workflow->iccModel(), &IccProfileModel::sgProfileCreationFinish);
    ModalAnswer modal;
    form.createProfileButton->click();
    if (!finished.wait(60000)) {
        [] { QFAIL("no build"); }();
        return result;
    }
    // The closing message may come after the finish signal, so it is waited for before the list is
    // copied. The lambda again catches the macro's plain return.
    [&] { QTRY_VERIFY(!modal.seen.isEmpty()); }();
    if (messages)
        *messages = modal.seen;
    // The path is worked out from the name and not checked here, so it is filled in even when no
    // file was written. Callers test for the file themselves.
    result.path = QDir(m_userFolder).filePath(name + ".icc");
    // The labels are read only when the results page is the current one; otherwise they could hold
    // figures from an earlier build.
    if (form.profileViewStackedWidget->currentWidget() == form.scannerResultsPage) {
        result.deltaEAll = form.lblDeltaEAll->text().toDouble();
        QString inGamut = form.lblInGamut->text();
        inGamut.chop(1);
        result.inGamut = inGamut.toDouble();
    }
    // Asks whether the note would be visible if its page were, so the answer depends on the note's
    // own state and not on the window around it.
    if (form.scanResultsWidget->isVisibleTo(page))
        result.note = form.lblScanResults->text();
    return result;
}

// What the screen shows of the window (grabbing the widget would lay out the
// hidden pages too).
void TestScannerProfiling::screenshot(const QString& name)
{
    QTest::qWait(100); // laid out, painted and on the screen
    QScreen* screen = m_frame->windowHandle()->screen();
    const QImage shot = screen->grabWindow(m_frame->winId()).toImage();
    QVERIFY(!shot.isNull());
    QVERIFY(shot.save(m_shots + QLatin1Char('/') + name + QStringLiteral(".png")));
}

void TestScannerProfiling::fromTheLandingPage()
{
    // QCOMPARE needs the same type on both sides, hence the casts to QWidget in these page
    // comparisons.
    QCOMPARE(m_frame->mainPages()->currentWidget(), static_cast<QWidget*>(m_frame->landingPage()));
    m_frame->landingPage()->selectorButton()->click();
    QCOMPARE(m_frame->mainPages()->currentWidget(), static_cast<QWidget*>(m_frame->workflowSelector()));
    QPushButton* entry = m_frame->workflowSelector()->entryButton(eWorkflowType::ScannerProfile);
    QVERIFY(entry);
    entry->click();
    QCOMPARE(m_frame->mainPages()->currentWidget(), m_frame->workflowPage());
    QVERIFY(WorkFlow::getScannerProfileWorkflow());
    QTRY_COMPARE(m_frame->stepArea()->currentWidget(), static_cast<QWidget*>(m_frame->scannerLoadTargetView()));
    QCOMPARE(m_frame->stepHeading()->text(), QString("Load Target"));
    QVERIFY(!m_frame->workflowView()->_scannerLoadTargetButton->isGreen());
}

void TestScannerProfiling::reflectiveIt8()
{
    const SyntheticTarget::Settings settings = carefulScan();
    // The scan carries its own truth: the corner positions, the Lab values and a matching
    // reference file. The checks below measure against these.
    const SyntheticTarget::Scan scan = SyntheticTarget::it8Target(m_dir.path(), "reflective", 2, settings);
    QVERIFY(!scan.imagePath.isEmpty());
    chooseKind(2);
    loadByButton(scan.imagePath);
    QVERIFY(target());
    const double corners = maxDistance(target()->cropPoints, scan.corners);
    qInfo("reflective IT8: crop corners within %.2f px of the truth", corners);
    QVERIFY(corners <= 1.9);
    QVERIFY(m_frame->workflowView()->_scannerLoadTargetButton->isGreen());
    // 264 patches of the colour field and the 24 steps of the grey ramp.
    QCOMPARE(WorkFlow::getScannerProfileWorkflow()->patches().size(), 288);
    screenshot(QStringLiteral("load-target"));

    chooseReference(scan.referencePath);
    screenshot(QStringLiteral("reference"));
    const Built built = build(QStringLiteral("Reflective scanner"));
    screenshot(QStringLiteral("icc-profile"));
    QVERIFY(QFileInfo::exists(built.path));
    qInfo("reflective IT8: mean dE %.2f, %.2f %% in gamut", built.deltaEAll, built.inGamut);
    // The lower limit catches a results page that was never shown, where the figure is still -1.
    QVERIFY(built.deltaEAll >= 0 && built.deltaEAll <= 0.82);
    QVERIFY(built.inGamut >= 95.0);
    QVERIFY2(built.note.isEmpty(), qPrintable(built.note));
    QVERIFY(m_frame->workflowView()->_iccScannerProfileButton->isGreen());

    const SpectralScan::InputProfileCheck check(QFile::encodeName(built.path).toStdString());
    QVERIFY(check.isValid());
    // Must have the same settings the scan was made with; otherwise the profile would be judged
    // against a different device.
    const SpectralScan::Scanner scanner(settings.scanner);
    // These spectra are not the target's own patches. A profile that merely fits its patches could
    // do well on the page's figure and still fail here.
    const SpectralScan::Accuracy others =
        check.accuracy(scanner, SpectralScan::smoothValidationSpectra(2000, 11), asVector(scan.lab), 500);
    // Greys are judged by the worst one, since a mean over many colours would hide a single tinted
    // grey.
    const double greys = check.worstNeutral(scanner);
    qInfo("reflective IT8: 500 smooth spectra mean dE00 %.3f, p95 %.3f; greys within %.3f", others.mean, others.p95,
          greys);
    // Makes sure that the mean and the percentile really rest on the 500 spectra asked for.
    QCOMPARE(others.count, size_t(500));
    QVERIFY(others.mean <= 0.92);
    QVERIFY(others.p95 <= 2.1);
    QVERIFY(greys <= 1.0);
}

// The profile page outlives every workflow: a name typed after saving and
// left by Home, then a new workflow, must not reach the old one's model.
void TestScannerProfiling::homeWithANameTyped()
{
    ScannerIccProfileView* page = m_frame->scannerIccProfileView();
    showStep(m_frame->workflowView()->_iccScannerProfileButton, page);
    typeProfileName(QStringLiteral("Typed then left"));
    // The Next button turns into Home on the last step, which is why the test goes to the ICC page
    // first.
    QCOMPARE(m_frame->nextButton()->text(), QString("Home"));
    QTest::mouseClick(m_frame->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(m_frame->mainPages()->currentWidget(), static_cast<QWidget*>(m_frame->landingPage()));
    m_frame->landingPage()->selectorButton()->click();
    m_frame->workflowSelector()->entryButton(eWorkflowType::ScannerProfile)->click();
    QTRY_COMPARE(m_frame->stepArea()->currentWidget(), static_cast<QWidget*>(m_frame->scannerLoadTargetView()));
    showStep(m_frame->workflowView()->_iccScannerProfileButton, page);
    typeProfileName(QStringLiteral("Second name"));
    // Return finishes the edit and hands the name to the model, which can then be asked for it.
    // The first name was left without Return on purpose, to have an unfinished edit at the moment
    // of going Home.
    QTest::keyClick(page->form().profileNameLineEdit, Qt::Key_Return);
    QCOMPARE(WorkFlow::getScannerProfileWorkflow()->iccModel().profileName(), QString("Second name"));
    // Goes Home once more and opens a fresh workflow, so that the next test does not start with
    // the name typed here.
    QTest::mouseClick(m_frame->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(m_frame->mainPages()->currentWidget(), static_cast<QWidget*>(m_frame->landingPage()));
    m_frame->landingPage()->selectorButton()->click();
    m_frame->workflowSelector()->entryButton(eWorkflowType::ScannerProfile)->click();
    QTRY_COMPARE(m_frame->stepArea()->currentWidget(), static_cast<QWidget*>(m_frame->scannerLoadTargetView()));
}

void TestScannerProfiling::transparencyIt8()
{
    // The limits further down belong to these settings: a change to the rotation, noise or blur
    // shifts the errors that are measured.
    SyntheticTarget::Settings settings;
    settings.resolution = 300;
    settings.rotation = -0.3;
    settings.noise = 1;
    settings.blur = 0.7;
    const SyntheticTarget::Scan scan =
        SyntheticTarget::it8Target(m_dir.path(), "transparency", 3, settings, QStringLiteral("IT8.7/1"));
    chooseKind(3);
    loadByDrop(scan.imagePath);
    QVERIFY(target());
    QVERIFY(maxDistance(target()->cropPoints, scan.corners) <= 2.0);
    QVERIFY(m_frame->workflowView()->_scannerLoadTargetButton->isGreen());
    chooseReference(scan.referencePath);
    const Built built = build(QStringLiteral("Transparency scanner"));
    qInfo("transparency IT8: mean dE %.2f, %.2f %% in gamut", built.deltaEAll, built.inGamut);
    QVERIFY(built.deltaEAll >= 0 && built.deltaEAll <= 0.83);
    QVERIFY(built.note.isEmpty());
    const SpectralScan::InputProfileCheck check(QFile::encodeName(built.path).toStdString());
    const SpectralScan::Accuracy others = check.accuracy(SpectralScan::Scanner(settings.scanner),
        SpectralScan::smoothValidationSpectra(2000, 13), asVector(scan.lab), 500);
    qInfo("transparency IT8: 500 smooth spectra mean dE00 %.3f, p95 %.3f", others.mean, others.p95);
    QVERIFY(others.mean <= 1.01);
}

// The resolution hint comes at the page's second showing, here on the way
// back over a loaded scan. Left open there and met again in the next scanner
// workflow, it still lies on top: its close button and check box are what
// the pointer finds, and the load button is reachable once it is closed.
void TestScannerProfiling::hintLeftOpenClosesInTheNextWorkflow()
{
    ScannerLoadTargetView* page = m_frame->scannerLoadTargetView();
    HeadsUpHelpWidget* hint = page->hint();
    QVERIFY(!hint->isVisible());
    const QString scan = m_dir.filePath("plain.tif");
    // A checkerboard of 40 pixel squares. At (50, 10) the sum is 1, which gives 90; at (50, 50) it
    // is 2, which gives 150. It loads as a picture but has no target in it.
    QVERIFY(writePicture(scan, 600, 400, [](int x, int y) { return grey16((x / 40 + y / 40) % 2 ? 90 : 150); }));
    loadByButton(scan);
    QCOMPARE(page->form().stackedWidget->currentWidget(), page->form().imagePage);
    QTest::mouseClick(m_frame->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(m_frame->stepArea()->currentWidget(), static_cast<QWidget*>(m_frame->scannerReferenceView()));
    QTest::mouseClick(m_frame->backButton(), Qt::LeftButton);
    QTRY_COMPARE(m_frame->stepArea()->currentWidget(), static_cast<QWidget*>(page));
    QTRY_VERIFY(hint->isVisible());

    // Home is offered on the last step only. The jump goes there directly and leaves the hint open
    // on the load page.
    showStep(m_frame->workflowView()->_iccScannerProfileButton, m_frame->scannerIccProfileView());
    QCOMPARE(m_frame->nextButton()->text(), QString("Home"));
    QTest::mouseClick(m_frame->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(m_frame->mainPages()->currentWidget(), static_cast<QWidget*>(m_frame->landingPage()));
    m_frame->landingPage()->selectorButton()->click();
    m_frame->workflowSelector()->entryButton(eWorkflowType::ScannerProfile)->click();
    QTRY_COMPARE(m_frame->stepArea()->currentWidget(), static_cast<QWidget*>(page));
    QTRY_VERIFY(page->isVisible());
    // The new workflow has no image yet, so the page must be back in its empty state although it
    // is the same widget as before.
    QCOMPARE(page->form().stackedWidget->currentWidget(), page->form().loadImagePage);
    closeHintAsTheUserSeesIt(m_frame.get(), hint, page->form().btnLoadImage1);
}

void TestScannerProfiling::swatchel24Chart()
{
    const QString reference = WorkspaceUtilities::scannerReferenceFolder(0) + QStringLiteral("/Swatchel24.txt");
    const QVector<SpectralScan::Spectrum> spectra = SyntheticTarget::referenceSpectra(reference);
    // Must match the 4 by 6 layout passed to chartTarget() below.
    QCOMPARE(spectra.size(), 24);
    SyntheticTarget::Settings settings;
    settings.rotation = 2;
    settings.noise = 1;
    settings.resolution = 150;
    const SyntheticTarget::Scan scan = SyntheticTarget::chartTarget(m_dir.path(), "swatchel24", 4, 6, spectra, settings);
    // First visit: the kind the box shows is the kind the scan is read as;
    // no advice on the resolution and no word of a grey ramp.
    QComboBox* box = m_frame->scannerLoadTargetView()->form().cbTargetType;
    QCOMPARE(box->currentData().toInt(), 0);
    QCOMPARE(m_frame->scannerLoadTargetView()->targetKind(), 0);
    {
        // Nothing is expected here, but a message that did come up would be answered and listed,
        // and so fail the comparison.
        ModalAnswer modal;
        loadByDrop(scan.imagePath);
        QCOMPARE(modal.seen, QStringList());
    }
    QVERIFY(!m_frame->scannerLoadTargetView()->form().messageWidget->isVisible());
    QVERIFY(target());
    QCOMPARE(target()->targetType(), 0);
    const double corners = maxDistance(target()->cropPoints, scan.corners);
    qInfo("Swatchel 24: crop corners within %.2f px of the truth", corners);
    QVERIFY(corners <= 1.56);
    QCOMPARE(WorkFlow::getScannerProfileWorkflow()->patches().size(), 24);
    // The chart's reference is the built-in one: nothing to choose.
    showStep(m_frame->workflowView()->_scannerReferenceButton, m_frame->scannerReferenceView());
    QVERIFY(!m_frame->scannerReferenceView()->form().btnSelectReference->isVisible());
    QCOMPARE(m_frame->scannerReferenceView()->form().lblReferenceTargetType->text(), QString("Quorvane Swatchel 24"));
    QVERIFY(WorkFlow::getScannerProfileWorkflow()->hasReferenceValues());

    const Built built = build(QStringLiteral("Swatchel scanner"));
    QVERIFY(QFileInfo::exists(built.path));
    qInfo("Swatchel 24: mean dE %.2f", built.deltaEAll);
    const SpectralScan::InputProfileCheck check(QFile::encodeName(built.path).toStdString());
    const SpectralScan::Accuracy others = check.accuracy(SpectralScan::Scanner(settings.scanner),
        SpectralScan::smoothValidationSpectra(4000, 17), asVector(scan.lab), 500);
    qInfo("Swatchel 24: %zu smooth spectra mean dE00 %.3f, p95 %.3f", others.count, others.mean, others.p95);
    // With only 24 patches behind the profile this test settles for at least 100 spectra, where
    // the larger targets are held to their own limits on the mean.
    QVERIFY(others.count >= 100);
    QVERIFY(others.mean <= 0.9);
}

void TestScannerProfiling::hctTarget()
{
    SyntheticTarget::Settings settings;
    settings.rotation = 0.3;
    settings.noise = 1;
    settings.blur = 0.5;
    const SyntheticTarget::Scan scan = SyntheticTarget::hctTarget(m_dir.path(), "hct", settings);
    chooseKind(13);
    {
        ModalAnswer modal;
        loadByDrop(scan.imagePath);
        QCOMPARE(modal.seen, QStringList()); // the orientation check passes
    }
    QVERIFY(target());
    // Reading the patches moves the HCT crop points 13 pixels inward.
    std::array<QPointF, 4> moved = scan.corners;
    // The signs give the corner order: top left, top right, bottom left, bottom right, with y
    // growing downwards. A top right corner at (900, 100) is expected at (887, 113).
    const QPointF inward[4] = {{13, 13}, {-13, 13}, {13, -13}, {-13, -13}};
    for (size_t i = 0; i < 4; ++i)
        moved[i] += inward[i];
    const double corners = maxDistance(target()->cropPoints, moved);
    qInfo("HCT: crop corners within %.2f px of the truth", corners);
    QVERIFY(corners <= 1.0);
    QVERIFY(m_frame->workflowView()->_scannerLoadTargetButton->isGreen());
    chooseReference(scan.referencePath);
    QCOMPARE(WorkFlow::getScannerProfileWorkflow()->patches().size(), 540);
    const Built built = build(QStringLiteral("HCT scanner"));
    qInfo("HCT: mean dE %.2f, %.2f %% in gamut", built.deltaEAll, built.inGamut);
    QVERIFY(built.note.isEmpty());
    const SpectralScan::InputProfileCheck check(QFile::encodeName(built.path).toStdString());
    const SpectralScan::Accuracy others = check.accuracy(SpectralScan::Scanner(settings.scanner),
        SpectralScan::smoothValidationSpectra(2000, 19), asVector(scan.lab), 500);
    qInfo("HCT: 500 smooth spectra mean dE00 %.3f, p95 %.3f", others.mean, others.p95);
    QVERIFY(others.mean <= 0.98);
}

void TestScannerProfiling::clippedHighlights()
{
    std::vector<SpectralScan::Spectrum> spectra = SpectralScan::it8Field();
    const std::vector<SpectralScan::Spectrum> ramp = SpectralScan::greyRamp();
    // Field and ramp together are the patches on the target, so the share searched for below
    // refers to the same set that is counted in the scan.
    spectra.insert(spectra.end(), ramp.begin(), ramp.end());
    SyntheticTarget::Settings settings;
    settings.scanner.exposure = exposureClipping(spectra, 0.12);
    const SyntheticTarget::Scan scan = SyntheticTarget::it8Target(m_dir.path(), "clipped", 2, settings);
    int clipped = 0;
    for (const SpectralScan::Vec3& rgb : scan.rgb)
        clipped += std::max({rgb[0], rgb[1], rgb[2]}) >= 254.5 ? 1 : 0;
    qInfo("exposure %.3f clips %d of 288 patches", settings.scanner.exposure, clipped);
    // Accepts 30 to 39 clipped patches, around the 35 that a share of 0.12 works out to. This
    // guards the set-up: with too few or too many, the note checked below could be a different
    // one.
    QVERIFY(clipped > 29 && clipped < 40);
    chooseKind(2);
    loadByDrop(scan.imagePath);
    QVERIFY(m_frame->workflowView()->_scannerLoadTargetButton->isGreen());
    chooseReference(scan.referencePath);
    QStringList messages;
    const Built built = build(QStringLiteral("Clipped scanner"), &messages);
    // Built, but the note says what is wrong with the scan.
    QVERIFY(QFileInfo::exists(built.path));
    QCOMPARE(built.note, ruleText(1));
    // Exactly one message, and it reports success. Clipping is told in the note on the page and
    // does not stop the save.
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().startsWith("Profile saved successfully."));
}

void TestScannerProfiling::wrongReference()
{
    SyntheticTarget::Settings settings;
    settings.noise = 1;
    const SyntheticTarget::Scan scan = SyntheticTarget::it8Target(m_dir.path(), "mismatch", 2, settings);
    // Another target's values: the field's values shuffled, the ramp kept.
    QVector<SpectralScan::Vec3> other = scan.lab;
    // The fixed seed makes the shuffle the same on each run.
    std::mt19937 random(5);
    // Only the first 264 values change places; the 24 ramp values after them stay. The greys still
    // agree with the scan, and only the colours contradict it.
    std::shuffle(other.begin(), other.begin() + 264, random);
    const QString reference = m_dir.filePath("other_reference.txt");
    QVERIFY(SyntheticTarget::writeIt8Reference(reference, other, QStringLiteral("IT8.7/2")));
    chooseKind(2);
    loadByDrop(scan.imagePath);
    chooseReference(reference);
    QStringList messages;
    const Built built = build(QStringLiteral("Mismatched scanner"), &messages);
    const QString text = ruleText(4);
    // Two outcomes are accepted: the profile is saved with the text as its note, or it is refused
    // with the same text in the error message. If neither happens, the failure lists the messages
    // that came.
    QVERIFY2(built.note == text || messages.contains("Error creating profile.\n\n" + text), qPrintable(messages.join('|')));
}

void TestScannerProfiling::hctTurnedHalfWay()
{
    SyntheticTarget::Settings settings;
    settings.turnedHalfWay = true;
    const SyntheticTarget::Scan scan = SyntheticTarget::hctTarget(m_dir.path(), "hctturned", settings);
    chooseKind(13);
    ModalAnswer modal;
    loadByDrop(scan.imagePath);
    QCOMPARE(modal.seen, QStringList{"Please rotate and rescan your target before you try again."});
    QVERIFY(!m_frame->workflowView()->_scannerLoadTargetButton->isGreen());
    QVERIFY(m_frame->scannerLoadTargetView()->form().messageWidget->isVisible());
}

void TestScannerProfiling::reversedRampMarkedByHand()
{
    SyntheticTarget::Settings settings;
    settings.reverseRamp = true;
    settings.noise = 1;
    const SyntheticTarget::Scan scan = SyntheticTarget::it8Target(m_dir.path(), "reversed", 2, settings);
    chooseKind(2);
    loadByDrop(scan.imagePath);
    // The marks are found, the ramp refuses the scan quietly.
    ScannerLoadTargetView* page = m_frame->scannerLoadTargetView();
    // The scan is kept and shown with a message on the page, but the step does not turn green, so
    // manual marking is the way on.
    QVERIFY(page->form().messageWidget->isVisible());
    QVERIFY(!m_frame->workflowView()->_scannerLoadTargetButton->isGreen());

    // The user clicks the four marks into the picture.
    page->form().btnManualCrop->click();
    ScanTargetGraphicsView* view = page->form().imgGraphicsView;
    ModalAnswer modal;
    // The corners are in picture coordinates and the view may be scaled or scrolled, so each is
    // converted to a point in the viewport before the click.
    for (const QPointF& corner : scan.corners)
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(corner));
    // The marks are judged once the fourth is set. Waiting for a size of exactly 1 also shows that
    // the first three clicks raised no message of their own.
    QTRY_COMPARE(modal.seen.size(), 1);
    QCOMPARE(modal.seen.first(),
             QString("The loaded scan may be reversed or incorrectly cropped. If the image appears reversed, flip the "
                     "target in the scanner, rescan the image and make sure the crop marks are placed properly."));
    QCOMPARE(target()->grayRampStatus, 1);
    QVERIFY(!m_frame->workflowView()->_scannerLoadTargetButton->isGreen());
}

// A refused file leaves the scan loaded before, its marks, its reference and
// the steps of the workflow bar as they were.
void TestScannerProfiling::compressedScan()
{
    const SyntheticTarget::Scan scan =
        SyntheticTarget::it8Target(m_dir.path(), "kept", 2, SyntheticTarget::Settings());
    chooseKind(2);
    loadByDrop(scan.imagePath);
    chooseReference(scan.referencePath);
    QVERIFY(m_frame->workflowView()->_scannerLoadTargetButton->isGreen());
    // Remembered instead of assumed, because the test is about the button not changing, whatever
    // its state was.
    const bool iccGreen = m_frame->workflowView()->_iccScannerProfileButton->isGreen();
    // A QPointer turns null if the image is deleted. A plain pointer would dangle, and a new image
    // could even be given the same address and look unchanged.
    const QPointer<TargetImage> kept = target();
    QVERIFY(kept);
    const QList<QPoint> cropPoints = kept->cropPoints;
    QCOMPARE(cropPoints.size(), 4);

    const QString lzw = m_dir.filePath("lzw.tif");
    SyntheticTarget::TiffVariant variant;
    // In TIFF, compression 5 is LZW.
    variant.compression = 5;
    QVERIFY(writePicture(lzw, 300, 200, [](int x, int) { return grey16(x % 256); }, variant));
    const QString png = m_dir.filePath("png named.tif");
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // PNG data under a .tif name. The program is expected to answer it with the same message as a
    // compressed TIFF.
    QVERIFY(picture.save(png, "PNG"));
    for (const QString& path : {lzw, png}) {
        ModalAnswer modal;
        loadByDrop(path);
        QCOMPARE(modal.seen,
                 QStringList{path + " is a compressed TIFF image.\n\n" + QCoreApplication::applicationName()
                             + " does not support compressed TIFF images as they do not have sufficient data to be "
                               "able to make good scanner profiles. Please re-scan your target, save as uncompressed "
                               "TIFF and try again. "});
        // Checked first, since the lines below read through the pointer.
        QVERIFY(!kept.isNull());
        QCOMPARE(target(), kept.data());
        QCOMPARE(kept->cropPoints, cropPoints);
        QCOMPARE(WorkFlow::getScannerProfileWorkflow()->patches().size(), 288);
        QVERIFY(WorkFlow::getScannerProfileWorkflow()->referenceModel().referenceLoaded);
        QVERIFY(m_frame->workflowView()->_scannerLoadTargetButton->isGreen());
        QVERIFY(m_frame->workflowView()->_scannerReferenceButton->isGreen());
        QCOMPARE(m_frame->workflowView()->_iccScannerProfileButton->isGreen(), iccGreen);
        ScannerLoadTargetView* page = m_frame->scannerLoadTargetView();
        QCOMPARE(page->form().stackedWidget->currentWidget(), page->form().imagePage);
        QCOMPARE(page->form().lblFilename->text(), QString("kept.tif"));
    }
}

// A second workflow in the window, another target kind, the same scan: its
// crop marks are not found, and Save Profile on the ICC step says what is
// missing and where to give it, and saves nothing.
void TestScannerProfiling::secondRunWithoutCropMarks()
{
    const SyntheticTarget::Scan scan =
        SyntheticTarget::it8Target(m_dir.path(), "twice", 2, SyntheticTarget::Settings());
    chooseKind(2);
    loadByDrop(scan.imagePath);
    chooseReference(scan.referencePath);
    const Built first = build(QStringLiteral("First run"));
    QVERIFY(QFileInfo::exists(first.path));

    // The scan is an IT8 target, so reading it as kind 13 is what keeps the marks from being
    // found.
    chooseKind(13);
    {
        // The resolution advice that comes with the marks not found is answered.
        ModalAnswer advice;
        loadByDrop(scan.imagePath);
    }
    // The picture itself is held although it has no usable marks; only the list of patches is
    // empty.
    QVERIFY(target());
    QVERIFY(m_frame->scannerLoadTargetView()->form().messageWidget->isVisible());
    QVERIFY(WorkFlow::getScannerProfileWorkflow()->patches().isEmpty());
    ScannerIccProfileView* page = m_frame->scannerIccProfileView();
    showStep(m_frame->workflowView()->_iccScannerProfileButton, page);
    typeProfileName(QStringLiteral("Second run"));
    const QString missing = "The profile cannot be saved: the patches of the scan have not been read.\n\nSet the four "
                            "crop marks of the target on the Load Target step, then choose its reference file on the "
                            "Reference step.";
    // Said on the page; Save Profile, when offered at all, says it too.
    QCOMPARE(page->form().profileViewStackedWidget->currentWidget(), page->form().profileNotGenPage);
    QCOMPARE(page->form().label_5->text(), missing);
    // Lists widgets whose content does not fit, so that the long message is shown whole on the
    // page.
    const QStringList cut = PalimorTest::cutWidgets(page->window(), page->form().profileNotGenPage);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('|'))));
    QPushButton* save = page->form().createProfileButton;
    // The button may be disabled from the start, or still enabled and refuse on the click with the
    // same text. Either way it must be disabled afterwards.
    if (save->isEnabled()) {
        ModalAnswer modal;
        save->click();
        QCOMPARE(modal.seen, QStringList{missing});
    }
    QVERIFY(!save->isEnabled());
    QVERIFY(!QFileInfo::exists(QDir(m_userFolder).filePath(QStringLiteral("Second run.icc"))));
}

void TestScannerProfiling::unwritableProfileFolder()
{
    SyntheticTarget::Settings settings;
    const SyntheticTarget::Scan scan = SyntheticTarget::it8Target(m_dir.path(), "unwritable", 2, settings);
    chooseKind(2);
    loadByDrop(scan.imagePath);
    chooseReference(scan.referencePath);
    // A profile folder that cannot be made: the page warns and offers no build.
    QFile blocker(m_dir.filePath("blocked"));
    // An ordinary file takes the name "blocked", so a folder "blocked/icc" cannot be created
    // beneath it. This works without changing any permissions.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = m_dir.filePath("blocked/icc");
    IccProfileModel::setProfileFolders(m_dir.filePath("system"), folder);
    ScannerIccProfileView* page = m_frame->scannerIccProfileView();
    showStep(m_frame->workflowView()->_iccScannerProfileButton, page);
    // The state is noted first and checked only after the folders are restored. A failing check
    // returns at once, and would otherwise leave the blocked folder set for the tests that follow.
    const bool offered = page->form().createProfileButton->isEnabled();
    const bool warned = page->form().userLevelWarning->isVisible();
    const bool userLevel = page->form().userLevelCheckBox->isChecked();
    // Leaves the ICC step before the good folder is set again. A later showStep() then really
    // shows that page anew instead of finding it already current.
    showStep(m_frame->workflowView()->_scannerReferenceButton, m_frame->scannerReferenceView());
    IccProfileModel::setProfileFolders(m_dir.filePath("system"), m_userFolder);
    // The page is expected to have unticked the user folder box, so the setting is switched on
    // again for the next build.
    WorkflowSettings::instance()->setSaveToUserFolder(true);
    QVERIFY(!offered);
    QVERIFY(warned);
    QVERIFY(!userLevel);
    QVERIFY(!QFileInfo::exists(folder));
}

// The .moc include after this line is needed because the Q_OBJECT class is defined in a source
// file and not in a header; without it the class's meta-object code would be missing.
PALIMOR_TEST_MAIN(TestScannerProfiling)
#include "tst_ScannerProfiling.moc"
