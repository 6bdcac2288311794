/*
 * Drives the load, reference, crop and ICC pages with synthetic pictures, drop events, button
 * clicks and direct calls, then checks what each leaves in the widgets, settings and current
 * workflow. The pages are built once and live for the whole run, while init() replaces the
 * workflow before each test. Pages do not talk to each other directly here: they meet through the
 * current WorkFlow instance, the scene from TargetView::sharedScene() and the settings, so state
 * left in those reaches later tests. Dialogs open inside the call under test, so a ModalAnswer has
 * to exist before the drop or click that raises one.
 */
#include "AppLayout.h"
#include "CropMarkItem.h"
#include "HeadsUpHelpWidget.h"
#include "ImageViewerScene.h"
#include "ModalAnswer.h"
#include "PalimorSettings.h"
#include "ProfileImageGenerationModel.h"
#include "RectangleItem.h"
#include "ScanTargetGraphicsView.h"
#include "ScannerIccProfileModel.h"
#include "ScannerIccProfileView.h"
#include "ScannerLoadTargetView.h"
#include "ScannerProfileWorkflow.h"
#include "ScannerReferenceView.h"
#include "ScannerTargetView.h"
#include "ScannerTestSupport.h"
#include "TargetImage.h"
#include "TestEnvironment.h"
#include "WhenDialogShows.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// The four pages of the scanner workflow, each on its own: loading scans by
// drop, the resolution advice, the kind box, crop marks set automatically and
// by hand, the reference page's close-up and reference file, the crop page
// and the ICC step's version, hot folders and build outcomes.
using namespace ScannerTest;

namespace {

// Expected word for word when the reference page's select button is clicked with no target in the
// workflow.
const QString noTargetText = QStringLiteral("You must first load a scanned target image on the Load Target page.");

// Plays a whole drag and drop on a page. sendEvent() delivers synchronously, so when this returns
// the page has handled the drop, including any message box it opened. The drop is sent whether or
// not the page accepted the enter event.
void dropUrls(QWidget* page, const QList<QUrl>& urls)
{
    // Both events only keep a pointer to this object, so it has to outlive the two sendEvent()
    // calls.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &drop);
}

void dropFile(QWidget* page, const QString& path)
{
    dropUrls(page, {QUrl::fromLocalFile(path)});
}

// A picture without marks: nothing for the automatic crop to find.
QString plainPicture(const QTemporaryDir& dir, const QString& name, double xResolution = 200,
                     double yResolution = 200, int compression = 1)
{
    SyntheticTarget::TiffVariant variant;
    variant.xResolution = xResolution;
    variant.yResolution = yResolution;
    // The TIFF compression tag: 1 is uncompressed and 5 is LZW, which the refusal tests pass to
    // get a scan the load page turns down.
    variant.compression = compression;
    const QString path = dir.filePath(name);
    // A checkerboard of 40-pixel squares, 15 across and 10 down. Pixel (0, 0) gives 0 + 0, even,
    // so grey 150; pixel (40, 0) gives 1 + 0, odd, so grey 90.
    writePicture(path, 600, 400, [](int x, int y) { return grey16((x / 40 + y / 40) % 2 ? 90 : 150); }, variant);
    return path;
}

// A mid-grey field between the crop points (100, 100) and (900, 500) over a
// 24-step ramp from `first` to `last` in the band a reflective IT8 kind reads.
QString rampPicture(const QTemporaryDir& dir, const QString& name, int first, int last)
{
    const QString path = dir.filePath(name);
    // The band is divided into 25 cells of 35.6 pixels although the ramp has 24 steps; the
    // half-cell shift below spreads the spare cell over the two ends.
    const double bandLeft = 55, bandWidth = 890, cell = bandWidth / 25;
    writePicture(path, 1000, 700, [=](int x, int y) {
        if (y >= 500 && y < 620 && x >= bandLeft && x < bandLeft + bandWidth) {
            // Steps change at half cells, and the clamp stretches the first and last. At x = 55
            // the value is floor(-0.5) = -1, clamped to 0; step 1 starts at x = 109, and step 23
            // runs from x = 892 to the band's end at 944. The end steps are thus 1.5 cells wide
            // and the 22 between them one cell each.
            const int step = std::clamp(int(std::floor((x - bandLeft) / cell - 0.5)), 0, 23);
            // Integer arithmetic that hits both ends exactly. From 245 to 10, step 0 gives 245,
            // step 12 gives 245 - 2820 / 23 = 245 - 122 = 123, and step 23 gives 10. A rising ramp
            // such as 10 to 245 works the same way.
            return grey16(first + (last - first) * step / 23);
        }
        return grey16(128);
    });
    return path;
}

// An HCT transparency's reference file of three patches, written in the folder.
QString hctTransmissiveReference(const QTemporaryDir& dir, const QString& name)
{
    // PATCHES_ACTIVE has to agree with the three rows added below, and each row with the seven
    // columns of the data format: a sample name, three XYZ and three LAB values.
    QByteArray text = "HCT\nMEDIA_TYPE TRANSMISSION\nMEDIA_SIZE 4x5\nDAY 2\nMONTH 4\nYEAR 2024\nPATCHES_ACTIVE 3\n"
                      "BEGIN_DATA_FORMAT\nSAMPLE_ID XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    text += "A1 80 82 70 92 0 1\nA2 40 42 35 71 1 -2\nB1 4 4 3 24 0 0\nEND_DATA\n";
    const QString path = dir.filePath(name);
    QFile out(path);
    // An empty path reports a file that could not be opened or fully written, and callers check
    // for it before using the name. On success the QFile destructor flushes and closes the file on
    // return, so the page reads it complete.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return QString();
    return path;
}

// The step number and its green flag from the latest sgWorkflowStepSetGreen signal, as a pair that
// QCOMPARE can take in one go. In these tests the load page reports step 53, the reference page 54
// and the crop page 55. With no signal recorded the result is (-1, false), which equals none of
// the expected pairs.
QPair<int, bool> lastStep(const QSignalSpy& spy)
{
    if (spy.isEmpty())
        return {-1, false};
    return {int(spy.last().at(0).value<eWorkflowStep>()), spy.last().at(1).toBool()};
}

// Counts by dynamic type because the shared scene also holds the picture and, on the reference
// page, a rectangle. Looking at the scene rather than at cropPoints lets tests check separately
// what is drawn and what the target stores.
int cropMarkCount(ImageViewerScene* scene)
{
    int marks = 0;
    for (QGraphicsItem* item : scene->items())
        marks += dynamic_cast<CropMarkItem*>(item) ? 1 : 0;
    return marks;
}

}

// Qt Test runs the private slots in the order they are declared: initTestCase() once, then init(),
// the test and cleanup() for each test or data row, and cleanupTestCase() at the end. A slot
// ending in _data fills the table for the test of the same name. Since the pages survive from test
// to test, a new test has to leave them in a state cleanup() can put right.
class TestScannerPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Has to stay the first test. It counts the load page's showings from zero, and initTestCase()
    // builds the page without showing it; a test placed before this one that shows the page would
    // use up the first showing.
    void hintAtTheSecondShowingOnly();
    void hintLeftOverAScanClosesOverTheDropPage();
    void dropRules_data();
    void dropRules();
    void resolutionAdviceAfterAFailedCrop_data();
    void resolutionAdviceAfterAFailedCrop();
    void kindChange();
    void compressedScanRefused();
    void refusedFileKeepsTheLoadedScan_data();
    void refusedFileKeepsTheLoadedScan();
    void foundMarksManualCropAndErase();
    void marksSetByHand_data();
    void marksSetByHand();
    void referenceFocus_data();
    void referenceFocus();
    void referenceFileAndLabels();
    void referenceChosenWhileTheWorkflowIsReplaced();
    void cropPage();
    void iccVersions();
    void iccHotFolders();
    void iccCxfRowAndOutcomes();
    void profileImageGenerationModelIsABareObject();

private:
    ScannerProfileWorkflow* fresh();
    void chooseKind(int kind, QMessageBox::StandardButton answer = QMessageBox::Ok);

    // Holds the pictures and reference files the tests write, and removes them when the test
    // object goes. Tests share the folder, so two pictures that must differ need different names.
    QTemporaryDir m_dir;
    std::unique_ptr<ScannerLoadTargetView> m_load;
    std::unique_ptr<ScannerReferenceView> m_reference;
    std::unique_ptr<ScannerTargetView> m_crop;
    // Handed to the ICC page as a raw pointer. It is declared before m_icc so that it is destroyed
    // after it, and cleanupTestCase() likewise resets only the page.
    std::unique_ptr<ScannerIccProfileModel> m_firstModel;
    std::unique_ptr<ScannerIccProfileView> m_icc;
    // The marked scan of kind 2 together with its reference file and pixel size, made once and
    // read by several tests. Its marks are found only while the load page is set to that kind,
    // which is why cleanup() goes back to 2.
    SyntheticTarget::Scan m_it8;
};

// Builds what the whole run shares. The workflow type is registered here because init() asks for a
// workflow of that type before the first test.
void TestScannerPages::initTestCase()
{
    // Resources linked in from a static library are not registered by themselves, so this call
    // makes the program's resources available before the pages are built.
    Q_INIT_RESOURCE(palimor);
    // QSignalSpy stores signal arguments as QVariant and needs the enum known to the meta-type
    // system; lastStep() reads the step back from there.
    qRegisterMetaType<eWorkflowStep>("eWorkflowStep");
    useStagedProgram();
    ScannerProfileWorkflow::registerWorkflowType();
    m_load.reset(new ScannerLoadTargetView);
    m_reference.reset(new ScannerReferenceView);
    m_crop.reset(new ScannerTargetView);
    m_firstModel.reset(new ScannerIccProfileModel);
    m_icc.reset(new ScannerIccProfileView(m_firstModel.get()));
    // The casts give the list one element type, since the four smart pointers hold different
    // classes. The fixed size stands for the main window that would otherwise lay the pages out.
    for (QWidget* page : {static_cast<QWidget*>(m_load.get()), static_cast<QWidget*>(m_reference.get()),
                          static_cast<QWidget*>(m_crop.get()), static_cast<QWidget*>(m_icc.get())})
        page->resize(1000, 650);
    m_it8 = SyntheticTarget::it8Target(m_dir.path(), "it8", 2, SyntheticTarget::Settings());
    QVERIFY(!m_it8.imagePath.isEmpty());
}

// The scanner workflow is replaced first, while the pages still exist, and only then are the pages
// destroyed. The other order would leave a scanner workflow running with its pages already gone.
void TestScannerPages::cleanupTestCase()
{
    WorkFlow::createInstance(eWorkflowType::Unknown);
    m_icc.reset();
    m_crop.reset();
    m_reference.reset();
    m_load.reset();
}

// A blank workflow for each test and each data row. The pages themselves, their chosen kind and
// the settings are not reset here.
void TestScannerPages::init()
{
    fresh();
}

// Runs after a failed test too, so it clears what a test may have left half done.
void TestScannerPages::cleanup()
{
    // Hidden pages make the next show() a real showing; calling show() on a visible page would
    // send no show event and the page would not refresh.
    for (QWidget* page : {static_cast<QWidget*>(m_load.get()), static_cast<QWidget*>(m_reference.get()),
                          static_cast<QWidget*>(m_crop.get()), static_cast<QWidget*>(m_icc.get())})
        page->hide();
    // Override cursors form a stack, so they are popped until none is left. A test that stops with
    // manual crop switched on would otherwise pass its cross cursor on to the next one.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    // The chosen kind lives in the page and the settings and so outlasts the workflow. The change
    // may raise the reset question if a scan is still loaded, which chooseKind() answers with Ok.
    if (m_load->targetKind() != 2)
        chooseKind(2);
}

// Replaces the current workflow, and the one before it is deleted. Pointers taken earlier to the
// workflow, its target or its patches are then dangling, so tests fetch them again or hold them in
// a QPointer.
ScannerProfileWorkflow* TestScannerPages::fresh()
{
    WorkFlow::createInstance(eWorkflowType::ScannerProfile);
    return WorkFlow::getScannerProfileWorkflow();
}

// Picks a kind as the user would. QComboBox sends activated() only on user action, so
// setCurrentIndex() would not reach the page and the signal is emitted by hand. The row is looked
// up by the kind stored as item data, because row order and kind number need not agree.
void TestScannerPages::chooseKind(int kind, QMessageBox::StandardButton answer)
{
    // Has to be in place before the emit, since the page may open its reset question inside the
    // signal and would otherwise wait for an answer.
    ModalAnswer modal(answer);
    QComboBox* box = m_load->form().cbTargetType;
    emit box->activated(box->findData(kind));
}

// Shows the page three times: no hint at the first, the hint at the second, and none at the third
// after it has been closed. isVisible() is true only when the parents are shown too, so the checks
// are made with the page on screen.
void TestScannerPages::hintAtTheSecondShowingOnly()
{
    HeadsUpHelpWidget* hint = m_load->hint();
    m_load->show();
    QVERIFY(!hint->isVisible());
    m_load->hide();
    m_load->show();
    QVERIFY(hint->isVisible());
    // The hint has to cover the stacked widget completely, from its top left corner to its full
    // size, so nothing beneath stays readable at the edges.
    QCOMPARE(hint->geometry(), QRect(QPoint(0, 0), m_load->form().stackedWidget->size()));
    // The translucent hint's texts do not cross the drop hint's and the
    // load button's: those show only without it.
    const QList<QWidget*> covered{m_load->form().label_8, m_load->form().imgDropHintLbl,
                                  m_load->form().btnLoadImage1};
    for (QWidget* widget : covered)
        QVERIFY2(!widget->isVisible(), widget->objectName().toLatin1());
    hint->hide();
    for (QWidget* widget : covered)
        QVERIFY2(widget->isVisible(), widget->objectName().toLatin1());
    m_load->hide();
    m_load->show();
    QVERIFY(!hint->isVisible());
    for (QWidget* widget : covered)
        QVERIFY2(widget->isVisible(), widget->objectName().toLatin1());
}

// The hint left open over a loaded scan is still on top when a new workflow
// brings the drop page back: what lies under its close button and its check
// box are those, and the load button is reachable once it is closed.
void TestScannerPages::hintLeftOverAScanClosesOverTheDropPage()
{
    ScannerLoadTargetForm& form = m_load->form();
    HeadsUpHelpWidget* hint = m_load->hint();
    m_load->show();
    // The hint's fade and the closing at the end need a window that is really on screen, so the
    // test waits for it before going on.
    QVERIFY(QTest::qWaitForWindowExposed(m_load.get()));
    dropFile(m_load.get(), m_it8.imagePath);
    QCOMPARE(form.stackedWidget->currentWidget(), form.imagePage);
    hint->fadeIn(); // as at the page's second showing, over the scan
    // The fade takes time, and QTRY_COMPARE keeps the event loop running until the opacity reaches
    // 200. Leaving the page earlier would test a hint caught halfway.
    QTRY_COMPARE(hint->opacity(), 200);
    m_load->hide(); // on to the next step with the hint open
    fresh(); // Home, then the scanner workflow again
    m_load->show();
    QCOMPARE(form.stackedWidget->currentWidget(), form.loadImagePage);
    closeHintAsTheUserSeesIt(m_load.get(), hint, form.btnLoadImage1);
}

// One row per rule for a drop. The message column is empty where no dialog may appear, and the
// test then demands that none did.
void TestScannerPages::dropRules_data()
{
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QString>("loaded"); // the file name shown, empty: nothing loaded
    QTest::addColumn<QString>("message");
    const QString folder = m_dir.path();
    const QString format = QStringLiteral("Format of \"%1\" is not supported. Please save your scan as uncompressed "
                                          "TIFF and try again.");
    QTest::newRow("file URL") << QStringList{"file://" + folder + "/scan.tiff"} << "scan.tiff" << "";
    // QUrl turns the scheme to lower case while parsing but leaves the path's case alone, so a
    // capital scheme is still a local file.
    QTest::newRow("capital scheme") << QStringList{"FILE://" + folder + "/scan.tif"} << "scan.tif" << "";
    // The suffix test is case-sensitive: the file is there and is a proper TIFF, yet it is refused
    // by its name.
    QTest::newRow("capital suffix") << QStringList{"file://" + folder + "/scan.TIF"} << "" << format.arg("scan.TIF");
    QTest::newRow("not a TIFF") << QStringList{"file://" + folder + "/scan.png"} << "" << format.arg("scan.png");
    // Only the first URL counts; the second is a loadable file too and is ignored without a
    // message.
    QTest::newRow("first of two") << QStringList{"file://" + folder + "/scan.tif", "file://" + folder + "/scan.tiff"}
                                  << "scan.tif" << "";
    QTest::newRow("no URLs") << QStringList{} << "" << "";
}

void TestScannerPages::dropRules()
{
    QFETCH(QStringList, urls);
    QFETCH(QString, loaded);
    QFETCH(QString, message);
    // Writes the TIFF names the rows use. No scan.png is made, so that row shows the refusal comes
    // from the suffix and not from reading the file.
    for (const char* name : {"scan.tiff", "scan.tif", "scan.TIF"})
        plainPicture(m_dir, name);
    // A QPointer turns null when the workflow is deleted, so it tells a replaced workflow from one
    // that was kept.
    QPointer<WorkFlow> before = WorkFlow::currentInstance();
    QList<QUrl> list;
    for (const QString& url : urls)
        list << QUrl(url);
    ModalAnswer modal;
    dropUrls(m_load.get(), list);
    QCOMPARE(modal.seen, message.isEmpty() ? QStringList() : QStringList{message});
    // Fetched only after the drop, because a successful load replaces the workflow and an earlier
    // pointer would be dangling.
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    if (loaded.isEmpty()) {
        QVERIFY(!before.isNull());
        QVERIFY(!workflow->targetImage());
        QCOMPARE(m_load->form().stackedWidget->currentWidget(), m_load->form().loadImagePage);
        return;
    }
    QVERIFY(before.isNull()); // a new workflow for the scan
    QVERIFY(workflow->targetImage());
    QCOMPARE(workflow->targetImage()->imagePath, m_dir.filePath(loaded));
    QCOMPARE(m_load->form().lblFilename->text(), loaded);
    QCOMPARE(m_load->form().stackedWidget->currentWidget(), m_load->form().imagePage);
    // Nothing to find on the picture: the crop message, no advice at 200 ppi.
    QVERIFY(m_load->form().messageWidget->isVisibleTo(m_load.get()));
    // A successful load remembers the file's folder, not the file itself.
    QCOMPARE(PalimorSettings::instance()->scannerTargetPath(QString()), m_dir.path());
    QVERIFY(scannerLogText().contains("loading scanner target: " + m_dir.filePath(loaded)));
}

// The question names the scan's resolution and the detail the recommended one for the kind: 200
// ppi for kind 4 and 300 for kind 3. Rows with an empty question expect no dialog, as for kind 4
// at 220.
void TestScannerPages::resolutionAdviceAfterAFailedCrop_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("detail");
    const QString detail = QStringLiteral("For best results with Auto Crop, a resolution of %1 ppi is recommended. If "
                                          "Auto Crop does not find the crop marks, you can set them manually");
    QTest::newRow("Kodak reflective at 150") << 4 << 150.0 << 150.0
                                             << "The loaded scan has a resolution of 150 ppi.\n\n" << detail.arg(200);
    // With unequal resolutions the question quotes the smaller, horizontal value: 200 x 300 is
    // reported as 200 ppi.
    QTest::newRow("Kodak reflective at 200 x 300") << 4 << 200.0 << 300.0
                                                   << "The loaded scan has a resolution of 200 ppi.\n\n" << detail.arg(200);
    QTest::newRow("Kodak reflective at 220") << 4 << 220.0 << 220.0 << "" << "";
    QTest::newRow("Quorvane 4x5 at 250") << 3 << 250.0 << 250.0
                                         << "The loaded scan has a resolution of 250 ppi.\n\n" << detail.arg(300);
    QTest::newRow("35mm at 880") << 6 << 880.0 << 880.0 << "" << "";
    // The two Swatchel kinds get no advice even at 150 ppi and at 90 x 150, although the same 150
    // raises the question for kind 4.
    QTest::newRow("Swatchel 24 at 150") << 0 << 150.0 << 150.0 << "" << "";
    QTest::newRow("Swatchel SG at 90 x 150") << 1 << 90.0 << 150.0 << "" << "";
}

void TestScannerPages::resolutionAdviceAfterAFailedCrop()
{
    QFETCH(int, kind);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, question);
    QFETCH(QString, detail);
    // Chosen before the drop, because a change of kind starts a blank workflow and the loaded
    // target takes the kind set on the page at that moment.
    chooseKind(kind);
    // The row's tag without its spaces becomes part of the name, so each row loads a file of its
    // own with its own resolution.
    const QString path = plainPicture(m_dir, QStringLiteral("resolution%1.tif").arg(QTest::currentDataTag()).remove(' '), x, y);
    QSignalSpy step(m_load.get(), &ScannerLoadTargetView::sgWorkflowStepSetGreen);
    ModalAnswer modal(QMessageBox::Cancel);
    dropFile(m_load.get(), path);
    QCOMPARE(modal.seen, question.isEmpty() ? QStringList() : QStringList{question});
    QCOMPARE(modal.details, detail.isEmpty() ? QStringList() : QStringList{detail});
    // Either answer goes on; the crop message stays.
    QVERIFY(m_load->form().messageWidget->isVisibleTo(m_load.get()));
    QCOMPARE(lastStep(step), qMakePair(53, false));
    QVERIFY(WorkFlow::getScannerProfileWorkflow()->targetImage());
    QCOMPARE(WorkFlow::getScannerProfileWorkflow()->targetImage()->targetType(), kind);
}

void TestScannerPages::kindChange()
{
    // Choosing the kind that is already set must not cost the user the workflow, so the tracked
    // pointer has to stay alive.
    QPointer<WorkFlow> first = WorkFlow::currentInstance();
    chooseKind(2); // the kind already chosen
    QVERIFY(!first.isNull());

    // No target and no reference: no question.
    chooseKind(4, QMessageBox::Cancel);
    // The call above answers any question with Cancel, which would have kept the workflow. That it
    // is gone shows no question was asked.
    QVERIFY(first.isNull());
    QCOMPARE(m_load->targetKind(), 4);
    QCOMPARE(PalimorSettings::instance()->scannerTargetType(), 4);
    QCOMPARE(WorkFlow::getScannerProfileWorkflow()->referenceModel().referenceKind, 4);
    QVERIFY(!m_load->form().lblImg->pixmap(Qt::ReturnByValue).isNull());

    dropFile(m_load.get(), plainPicture(m_dir, "kind.tif"));
    QPointer<WorkFlow> loaded = WorkFlow::currentInstance();
    TargetImage* target = WorkFlow::getScannerProfileWorkflow()->targetImage();
    QVERIFY(target);
    {
        // Done by hand instead of through chooseKind(), whose ModalAnswer is gone on return and
        // takes the recorded texts with it.
        ModalAnswer modal(QMessageBox::Cancel);
        QComboBox* box = m_load->form().cbTargetType;
        emit box->activated(box->findData(13));
        QCOMPARE(modal.seen, QStringList{"Selecting this target will reset to a blank workflow."});
        QCOMPARE(modal.details, QStringList{"Press continue to proceed."});
    }
    // After Cancel the box, the page, the workflow and the target all have to be as before, down
    // to the same target object.
    QCOMPARE(m_load->form().cbTargetType->currentData().toInt(), 4);
    QCOMPARE(m_load->targetKind(), 4);
    QVERIFY(!loaded.isNull());
    QCOMPARE(WorkFlow::getScannerProfileWorkflow()->targetImage(), target);

    chooseKind(13, QMessageBox::Ok);
    QVERIFY(loaded.isNull());
    QVERIFY(!WorkFlow::getScannerProfileWorkflow()->targetImage());
    QCOMPARE(PalimorSettings::instance()->scannerTargetType(), 13);
    QCOMPARE(m_load->form().stackedWidget->currentWidget(), m_load->form().loadImagePage);
}

void TestScannerPages::compressedScanRefused()
{
    const QString path = plainPicture(m_dir, "lzw.tif", 200, 200, 5);
    // A folder no test file lives in. If it is still stored afterwards, the refused file did not
    // change the remembered folder.
    PalimorSettings::instance()->setScannerTargetPath(QStringLiteral("/somewhere/else"));
    ModalAnswer modal;
    dropFile(m_load.get(), path);
    // Compared exactly, including the blank at the end of the text.
    const QString text = path + " is a compressed TIFF image.\n\n" + QCoreApplication::applicationName()
        + " does not support compressed TIFF images as they do not have sufficient data to be able to make good "
          "scanner profiles. Please re-scan your target, save as uncompressed TIFF and try again. ";
    QCOMPARE(modal.seen, QStringList{text});
    QCOMPARE(modal.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    QVERIFY(!WorkFlow::getScannerProfileWorkflow()->targetImage());
    QCOMPARE(m_load->form().stackedWidget->currentWidget(), m_load->form().loadImagePage);
    QCOMPARE(PalimorSettings::instance()->scannerTargetPath(QString()), QString("/somewhere/else"));
}

// A file refused while a scan is loaded, its marks set and its reference
// chosen: the message, and the scan, marks, reference and steps stay.
void TestScannerPages::refusedFileKeepsTheLoadedScan_data()
{
    QTest::addColumn<QString>("refused"); // "lzw": an LZW TIFF; "png": a PNG named .tif
    QTest::addColumn<bool>("byHand");     // marks set by hand, else found by the automatic crop
    QTest::newRow("LZW TIFF over found marks") << "lzw" << false;
    QTest::newRow("LZW TIFF over marks set by hand") << "lzw" << true;
    QTest::newRow("PNG named .tif over found marks") << "png" << false;
    QTest::newRow("PNG named .tif over marks set by hand") << "png" << true;
}

// Runs in three parts: set up a scan with marks and reference, drop the refused file, then compare
// with what was noted in between. The loaded file, the way the marks came about and the kind of
// refusal vary by row, while the expected state is the same.
void TestScannerPages::refusedFileKeepsTheLoadedScan()
{
    QFETCH(QString, refused);
    QFETCH(bool, byHand);
    chooseKind(2); // the scan's kind, also when run alone
    ImageViewerScene* scene = TargetView::sharedScene();
    m_load->show();
    if (byHand) {
        // A ramp from 245 down to 10 is one the marks test shows to be accepted, so four marks set
        // by hand lead to read patches.
        dropFile(m_load.get(), rampPicture(m_dir, "by hand.tif", 245, 10));
        QVERIFY(WorkFlow::getScannerProfileWorkflow()->targetImage()->cropPoints.isEmpty());
        m_load->form().btnManualCrop->click();
        const QList<QPointF> clicks{{100, 100}, {900, 100}, {100, 500}, {900, 500}};
        // The second argument is true for the fourth mark only. It says the set is complete, and
        // the page then checks the marks and reads the patches.
        for (int i = 0; i < clicks.size(); ++i)
            scene->addCropMark(clicks[i], i == clicks.size() - 1);
    } else {
        dropFile(m_load.get(), m_it8.imagePath);
    }
    QCOMPARE(WorkFlow::getScannerProfileWorkflow()->patches().size(), 288);
    m_load->hide();
    {
        m_reference->show();
        ModalAnswer modal;
        // Called while the dialog is open inside click(). The cast lets other dialogs through
        // untouched and selects the reference only in a file dialog.
        modal.onDialog = [&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(m_it8.referencePath);
        };
        m_reference->form().btnSelectReference->click();
        m_reference->hide();
    }
    QVERIFY(WorkFlow::getScannerProfileWorkflow()->referenceModel().referenceLoaded);
    m_load->show();

    // QPointers, so that a workflow or target replaced by the refused file shows up as null
    // instead of being read after deletion.
    const QPointer<WorkFlow> loaded = WorkFlow::currentInstance();
    const QPointer<TargetImage> target = WorkFlow::getScannerProfileWorkflow()->targetImage();
    const QList<QPoint> cropPoints = target->cropPoints;
    QCOMPARE(cropPoints.size(), 4);
    QCOMPARE(cropMarkCount(scene), 4);
    const QString shownName = m_load->form().lblFilename->text();
    const QString folder = PalimorSettings::instance()->scannerTargetPath(QString());

    QString path;
    if (refused == "lzw") {
        path = plainPicture(m_dir, "lzw scan.tif", 200, 200, 5);
    } else {
        // The name passes the suffix rule, so this file is turned down by its content. It gets the
        // same message as a compressed TIFF.
        path = m_dir.filePath("png scan.tif");
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QVERIFY(picture.save(path, "PNG"));
    }
    QVERIFY(QFileInfo::exists(path));
    // Created after the set-up, so it records only what the refused drop sends, and that has to be
    // nothing.
    QSignalSpy step(m_load.get(), &ScannerLoadTargetView::sgWorkflowStepSetGreen);
    ModalAnswer modal;
    dropFile(m_load.get(), path);
    const QString text = path + " is a compressed TIFF image.\n\n" + QCoreApplication::applicationName()
        + " does not support compressed TIFF images as they do not have sufficient data to be able to make good "
          "scanner profiles. Please re-scan your target, save as uncompressed TIFF and try again. ";
    QCOMPARE(modal.seen, QStringList{text});
    QCOMPARE(modal.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});

    QVERIFY(!loaded.isNull());
    QCOMPARE(WorkFlow::currentInstance(), loaded.data());
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    QVERIFY(!target.isNull());
    QCOMPARE(workflow->targetImage(), target.data());
    QCOMPARE(target->cropPoints, cropPoints);
    QCOMPARE(workflow->patches().size(), 288);
    QVERIFY(workflow->referenceModel().referenceLoaded);
    QCOMPARE(cropMarkCount(scene), 4);
    QVERIFY(step.isEmpty()); // no step turns red
    QCOMPARE(m_load->form().stackedWidget->currentWidget(), m_load->form().imagePage);
    QCOMPARE(m_load->form().lblFilename->text(), shownName);
    QVERIFY(!m_load->form().messageWidget->isVisibleTo(m_load.get()));
    QCOMPARE(PalimorSettings::instance()->scannerTargetPath(QString()), folder);
    m_load->hide();

    // The crop page goes on with the scan and its marks.
    QSignalSpy cropStep(m_crop.get(), &ScannerTargetView::sgWorkflowStepSetGreen);
    // The crop page takes the scan from the shared workflow, so showing it proves that the refusal
    // left the state usable and not merely unchanged on the load page.
    m_crop->show();
    QCOMPARE(m_crop->form().stackedWidget->currentWidget(), m_crop->form().imagePage);
    QCOMPARE(lastStep(cropStep), qMakePair(55, true));
    QCOMPARE(target->cropPoints, cropPoints);
}

void TestScannerPages::foundMarksManualCropAndErase()
{
    // Manual crop without a scan only reports the step.
    QSignalSpy step(m_load.get(), &ScannerLoadTargetView::sgWorkflowStepSetGreen);
    m_load->form().btnManualCrop->click();
    QCOMPARE(step.size(), 1);
    QCOMPARE(lastStep(step), qMakePair(53, false));
    QVERIFY(!QGuiApplication::overrideCursor());

    m_load->show();
    dropFile(m_load.get(), m_it8.imagePath);
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    TargetImage* target = workflow->targetImage();
    QVERIFY(target);
    QCOMPARE(lastStep(step), qMakePair(53, true));
    QVERIFY(!m_load->form().messageWidget->isVisibleTo(m_load.get()));
    QCOMPARE(target->cropPoints.size(), 4);
    QCOMPARE(workflow->patches().size(), 288);
    ImageViewerScene* scene = TargetView::sharedScene();
    QCOMPARE(cropMarkCount(scene), 4);
    QVERIFY(!QGuiApplication::overrideCursor());

    // The button is a toggle: the first click puts up the cross cursor and starts manual crop, the
    // second takes it down again.
    m_load->form().btnManualCrop->click();
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    m_load->form().btnManualCrop->click();
    QVERIFY(!QGuiApplication::overrideCursor());

    // Erasing while manual crop is on does two things: it removes the marks with their stored
    // points, and it ends manual crop, so no override cursor may remain.
    m_load->form().btnManualCrop->click();
    m_load->form().btnEraseCrop->click();
    QCOMPARE(lastStep(step), qMakePair(53, false));
    QCOMPARE(cropMarkCount(scene), 0);
    QVERIFY(target->cropPoints.isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!scene->items().isEmpty()); // the picture stays

    // Turning the scan runs the automatic crop on the turned picture.
    m_load->form().btnRotateClockwise->click();
    // After a quarter turn the width equals the scan's former height. The turned picture goes to a
    // file of its own starting with "Rotated_", while imagePath keeps naming the scan the user
    // loaded.
    QCOMPARE(target->pixmap->width(), m_it8.height);
    QVERIFY(QFileInfo(target->currentPath).fileName().startsWith("Rotated_"));
    QCOMPARE(target->imagePath, m_it8.imagePath);
    m_load->form().btnRotateAntiClockwise->click();
    QCOMPARE(target->pixmap->width(), m_it8.width);
    // The marks were erased before the turns, so four points here come from the automatic crop
    // finding them again on the upright picture.
    QCOMPARE(target->cropPoints.size(), 4);
    QCOMPARE(lastStep(step), qMakePair(53, true));

    // A new workflow empties the page.
    step.clear();
    fresh();
    QCOMPARE(cropMarkCount(scene), 0);
    QVERIFY(scene->items().isEmpty());
    QCOMPARE(m_load->form().stackedWidget->currentWidget(), m_load->form().loadImagePage);
    // The reset is announced step by step: five signals from the load page for one replaced
    // workflow.
    QCOMPARE(step.size(), 5);
}

void TestScannerPages::marksSetByHand_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("read");
    // The rows differ only in the ramp's end greys. A fall from 245 to 10 is read; a rise from 10
    // to 245 counts as reversed.
    QTest::newRow("white to black") << 245 << 10 << "" << true;
    QTest::newRow("reversed") << 10 << 245
                              << "The loaded scan may be reversed or incorrectly cropped. If the image appears reversed, "
                                 "flip the target in the scanner, rescan the image and make sure the crop marks are "
                                 "placed properly."
                              << false;
    // Falls in the right direction but starts at mid-grey and drops only 68 levels, which is
    // reported as a gamma problem.
    QTest::newRow("gamma") << 128 << 60
                           << "The gamma of the loaded scan may be too high or the scan may have been incorrectly "
                              "cropped. Please check your scanner settings, rescan the image and make sure the crop "
                              "marks are placed properly."
                           << false;
    // Drops only 8 levels, from 128 to 120, so the band is nearly flat; this is reported as an
    // upside-down scan.
    QTest::newRow("upside down") << 128 << 120
                                 << "The loaded scan may be upside down or incorrectly cropped. Use the image rotation "
                                    "control to flip the image to the proper orientation and make sure the crop marks "
                                    "are placed properly."
                                 << false;
}

void TestScannerPages::marksSetByHand()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, message);
    QFETCH(bool, read);
    dropFile(m_load.get(), rampPicture(m_dir, QStringLiteral("ramp%1-%2.tif").arg(first).arg(last), first, last));
    TargetImage* target = WorkFlow::getScannerProfileWorkflow()->targetImage();
    // The ramp picture has no marks to find, so the automatic crop of the drop leaves the points
    // empty and what follows comes from the marks set by hand.
    QVERIFY(target && target->cropPoints.isEmpty());
    // Created after the drop so that the step reported by the failed automatic crop is not taken
    // for the answer to the marks.
    QSignalSpy step(m_load.get(), &ScannerLoadTargetView::sgWorkflowStepSetGreen);
    ImageViewerScene* scene = TargetView::sharedScene();
    ModalAnswer modal;
    // In any order, as the user clicks them.
    const QList<QPointF> clicks{{900, 500}, {100, 100}, {100, 500}, {900, 100}};
    for (int i = 0; i < clicks.size(); ++i)
        scene->addCropMark(clicks[i], i == clicks.size() - 1);
    QCOMPARE(modal.seen, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(lastStep(step), qMakePair(53, read));
    QCOMPARE(m_load->form().messageWidget->isVisibleTo(m_load.get()), !read);
    QCOMPARE(target->grayRampStatus == 2, read);
    QCOMPARE(WorkFlow::getScannerProfileWorkflow()->patches().size(), read ? 288 : 0);
    // Refused marks are taken off the scene again and no patches are kept, so the user starts over
    // with an empty picture. Accepted marks stay, all four of them.
    QCOMPARE(cropMarkCount(scene), read ? 4 : 0);
    if (read)
        QCOMPARE(target->cropPoints, (QList<QPoint>{{100, 100}, {900, 100}, {100, 500}, {900, 500}}));
}

void TestScannerPages::referenceFocus_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QPoint>>("corners");
    QTest::addColumn<QPoint>("origin");
    // Corners in the order the target stores them: top left, top right, bottom left, bottom right.
    // They are deliberately not a perfect rectangle, so an origin taken from the wrong corner
    // gives a different result.
    const QList<QPoint> four{{100, 80}, {4100, 80}, {120, 3000}, {4000, 2900}};
    // The close-up starts near the bottom left corner (120, 3000), 50 to its left and 130 below
    // it. The next row's kind starts near the bottom right corner (4000, 2900) instead, 400 to its
    // left and 90 below.
    QTest::newRow("Kodak reflective") << 4 << four << QPoint(70, 3130);
    QTest::newRow("LaserSoft 35mm") << 12 << four << QPoint(3600, 2990);
    // An origin of (0, 0) means the kind has no close-up, and the page then draws no rectangle.
    QTest::newRow("Swatchel 24") << 0 << four << QPoint(0, 0);
    QTest::newRow("Sorrel 4x5") << 8 << four << QPoint(0, 0);
    // With fewer than four corners the method still returns a point, here (0, 400), but the page
    // must not draw a rectangle from it.
    QTest::newRow("two points") << 4 << QList<QPoint>{{100, 80}, {4100, 80}} << QPoint(0, 400);
}

void TestScannerPages::referenceFocus()
{
    QFETCH(int, kind);
    QFETCH(QList<QPoint>, corners);
    QFETCH(QPoint, origin);
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    // The target is put straight into the workflow, past the load page, so no automatic crop runs
    // and the corners can be set freely, even outside the 600 x 400 picture.
    workflow->setTargetImage(TargetImage::create(plainPicture(m_dir, "focus.tif"), kind));
    workflow->targetImage()->cropPoints = corners;
    ImageViewerScene* scene = TargetView::sharedScene();
    // The page shows its image only when the shared scene holds something, and without the load
    // page nobody else fills it.
    scene->setImage(*workflow->targetImage()->pixmap);
    QPoint found;
    // Called by name through the meta-object, so renaming the method or changing its return type
    // breaks this at run time and not at compile time. The direct connection makes it run at once,
    // so the result is there for the comparison.
    QVERIFY(QMetaObject::invokeMethod(m_reference.get(), "getFocusRectangleOrigin", Qt::DirectConnection,
                                      Q_RETURN_ARG(QPoint, found)));
    QCOMPARE(found, origin);
    m_reference->show();
    QCOMPARE(m_reference->form().stackedWidget->currentWidget(), m_reference->form().imagePage);
    bool rectangle = false;
    for (QGraphicsItem* item : scene->items())
        rectangle = rectangle || dynamic_cast<RectangleItem*>(item);
    QCOMPARE(rectangle, origin != QPoint(0, 0) && corners.size() == 4);
}

void TestScannerPages::referenceFileAndLabels()
{
    QSignalSpy step(m_reference.get(), &ScannerReferenceView::sgWorkflowStepSetGreen);
    m_reference->show();
    // An empty scene: the drop hint, and nothing known about a reference.
    QCOMPARE(m_reference->form().stackedWidget->currentWidget(), m_reference->form().loadImagePage);
    QCOMPARE(m_reference->form().lblReferenceFileName->text(), QString("?"));
    QCOMPARE(m_reference->form().lblReferenceTargetType->text(), QString("?"));
    QVERIFY(m_reference->form().btnSelectReference->isVisible());
    QCOMPARE(lastStep(step), qMakePair(54, false));
    {
        ModalAnswer modal;
        m_reference->form().btnSelectReference->click();
        QCOMPARE(modal.seen, QStringList{noTargetText});
    }
    m_reference->hide();

    // The reference charts bring their own reference.
    WorkFlow::getScannerProfileWorkflow()->referenceModel().referenceKind = 0;
    m_reference->show();
    QCOMPARE(m_reference->form().lblReferenceTargetType->text(), QString("Quorvane Swatchel 24"));
    QVERIFY(!m_reference->form().btnSelectReference->isVisible());
    QCOMPARE(lastStep(step), qMakePair(54, true));
    m_reference->hide();

    // An HCT transparency's reference, chosen in the open dialog, is remembered for its kind.
    ScannerProfileWorkflow* workflow = fresh();
    // Kind 14 is set on the target, and the chosen reference later has to take over that kind.
    workflow->setTargetImage(TargetImage::create(plainPicture(m_dir, "hct45.tif"), 14));
    const QString reference = hctTransmissiveReference(m_dir, "hct45_reference.txt");
    QVERIFY(!reference.isEmpty());
    m_reference->show();
    QStringList filters;
    ModalAnswer modal;
    // The name filters are copied while the dialog is open, because it is gone once click()
    // returns.
    modal.onDialog = [&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            filters = files->nameFilters();
            files->selectFile(reference);
        }
    };
    m_reference->form().btnSelectReference->click();
    // ModalAnswer records a file dialog by its class name and a message box by its text.
    QCOMPARE(modal.seen.first(), QString("QFileDialog"));
    QVERIFY(!filters.isEmpty());
    QVERIFY(workflow->referenceModel().referenceLoaded);
    QCOMPARE(workflow->referenceModel().referenceKind, 14);
    QCOMPARE(PalimorSettings::instance()->hctTransmissiveReferenceFile(QString()), reference);
    QCOMPARE(m_reference->form().lblReferenceFileName->text(), QString("hct45_reference.txt"));
    QCOMPARE(lastStep(step), qMakePair(54, true));
}

// The workflow may be replaced while the reference dialog is open (a new scan
// loaded meanwhile): the file chosen for the scan that went goes nowhere.
void TestScannerPages::referenceChosenWhileTheWorkflowIsReplaced()
{
    ScannerProfileWorkflow* workflow = fresh();
    workflow->setTargetImage(TargetImage::create(plainPicture(m_dir, "first scan.tif"), 14));
    const QString reference = hctTransmissiveReference(m_dir, "for the first scan.txt");
    QVERIFY(!reference.isEmpty());
    // Noted instead of assumed empty, since the settings may still hold the file stored by the
    // test before this one.
    const QString remembered = PalimorSettings::instance()->hctTransmissiveReferenceFile(QString());
    QPointer<ScannerProfileWorkflow> old = workflow;
    ScannerProfileWorkflow* replacement = nullptr;
    // Replaces the workflow at the moment the file dialog appears, that is in the middle of the
    // page's click handler. The handler then continues with its former workflow deleted, and must
    // notice this before it uses or stores the chosen file.
    WhenDialogShows replace(
        [&] {
            replacement = fresh();
            replacement->setTargetImage(TargetImage::create(plainPicture(m_dir, "second scan.tif"), 14));
        },
        "QFileDialog");
    m_reference->show();
    // Created after show(), which reports the step itself; from here on a signal could only come
    // from the stale choice.
    QSignalSpy step(m_reference.get(), &ScannerReferenceView::sgWorkflowStepSetGreen);
    ModalAnswer modal;
    modal.onDialog = [&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog))
            files->selectFile(reference);
    };
    m_reference->form().btnSelectReference->click();
    // Guards the test against passing for nothing: without the replacement the checks below would
    // not test the case at all.
    QVERIFY(replace.ran());
    QVERIFY(old.isNull());
    QCOMPARE(WorkFlow::getScannerProfileWorkflow(), replacement);
    QCOMPARE(modal.seen, QStringList{QStringLiteral("QFileDialog")});
    QVERIFY(!replacement->referenceModel().referenceLoaded);
    QCOMPARE(PalimorSettings::instance()->hctTransmissiveReferenceFile(QString()), remembered);
    QVERIFY(step.isEmpty());
}

void TestScannerPages::cropPage()
{
    QSignalSpy step(m_crop.get(), &ScannerTargetView::sgWorkflowStepSetGreen);
    m_crop->show();
    QCOMPARE(m_crop->form().stackedWidget->currentWidget(), m_crop->form().loadImagePage);
    QCOMPARE(m_crop->form().imgDropHintLbl->text(), QString("Target not loaded"));
    m_crop->hide();

    // Crop points already set: the marks again and the patches read once more.
    dropFile(m_load.get(), m_it8.imagePath);
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    TargetImage* target = workflow->targetImage();
    const QList<QPoint> found = target->cropPoints;
    QCOMPARE(found.size(), 4);
    // Emptied on purpose, so that the 288 patches found afterwards can only come from the page
    // reading them again when shown.
    workflow->patches().clear();
    m_crop->show();
    QCOMPARE(m_crop->form().stackedWidget->currentWidget(), m_crop->form().imagePage);
    // One signal so far, from this second showing; the earlier showing without a target sent none.
    QCOMPARE(step.size(), 1);
    QCOMPARE(lastStep(step), qMakePair(55, true));
    QCOMPARE(workflow->patches().size(), 288);
    QCOMPARE(target->cropPoints, found);

    // Erasing sends nothing.
    ImageViewerScene* scene = TargetView::sharedScene();
    m_crop->form().eraseButton->click();
    QCOMPARE(step.size(), 1);
    QCOMPARE(cropMarkCount(scene), 0);
    QVERIFY(target->cropPoints.isEmpty());
    // The crop page sets its own widget cursor here, unlike the load page, which uses an
    // application-wide override cursor.
    QCOMPARE(m_crop->cursor().shape(), Qt::CrossCursor);

    // Three marks are not four.
    target->cropPoints = found;
    // Added without the completing flag, so the scene does not announce them and the handler is
    // called directly below with three marks. It has to report the step as not done, leave the
    // stored points alone and go back to the arrow cursor.
    for (int i = 0; i < 3; ++i)
        scene->addCropMark(QPointF(found[i]), false);
    QVERIFY(QMetaObject::invokeMethod(m_crop.get(), "onCropPointAdded", Qt::DirectConnection));
    QCOMPARE(lastStep(step), qMakePair(55, false));
    QCOMPARE(target->cropPoints, found);
    QCOMPARE(m_crop->cursor().shape(), Qt::ArrowCursor);
    m_crop->hide();

    // No crop points and nothing to find.
    dropFile(m_load.get(), plainPicture(m_dir, "nomarks.tif"));
    // Dropping the scan may make the hidden page report its step, so the spy is emptied and only
    // the showing is counted.
    step.clear();
    ModalAnswer modal;
    m_crop->show();
    QCOMPARE(modal.seen.size(), 1);
    QVERIFY(modal.seen.first().startsWith("Failed to automatically detect and mark the crop marks"));
    QCOMPARE(modal.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
    QCOMPARE(step.size(), 0);
}

void TestScannerPages::iccVersions()
{
    // The choice is stored in the settings and read by each new workflow, so it is removed first
    // to get the default, index 1 for version 4.
    PalimorSettings::instance()->remove(QStringLiteral("Scanner Icc Version"));
    ScannerProfileWorkflow* workflow = fresh();
    QCOMPARE(workflow->versionIndex, 1);
    m_icc->show();
    QComboBox* box = m_icc->form().versionComboBox;
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->currentText(), QString("Version 4 (default)"));

    emit box->textActivated(QStringLiteral("Version 4 (IccMAX Compatible)"));
    // The setting keeps the entry's full name. Both version 4 entries build with index 1; the
    // IccMAX one is told apart by embeddedVersionChoice 2, which goes back to -1 when version 2 is
    // chosen.
    QCOMPARE(PalimorSettings::instance()->value("Scanner Icc Version").toString(), QString("Version 4 (IccMAX Compatible)"));
    QCOMPARE(workflow->versionIndex, 1);
    QCOMPARE(workflow->embeddedVersionChoice, 2);
    emit box->textActivated(QStringLiteral("Version 2"));
    QCOMPARE(workflow->versionIndex, 0);
    QCOMPARE(workflow->embeddedVersionChoice, -1);
    // A new workflow picks up the stored choice, so index 0 shows that version 2 was saved and not
    // just set on the old workflow.
    QCOMPARE(fresh()->versionIndex, 0);
    m_icc->hide();

    // A stored name of no version: the box shows its first entry, the build version 4.
    PalimorSettings::instance()->setValue(QStringLiteral("Scanner Icc Version"), QStringLiteral("Version 7"));
    QCOMPARE(fresh()->versionIndex, 1);
    m_icc->show();
    QCOMPARE(box->currentText(), QString("Version 2"));
    // Removed again, or the unknown name would reach the tests that follow.
    PalimorSettings::instance()->remove(QStringLiteral("Scanner Icc Version"));
}

void TestScannerPages::iccHotFolders()
{
    const QString none = ScannerIccProfileModel::noHotFolder();
    // The list starts with the "no hot folder" entry alone. It is a permanent entry, so the minus
    // button is disabled while it is selected.
    WorkflowSettings::instance()->setHotFolders({none});
    WorkflowSettings::instance()->setLastHotFolderSelected(none);
    fresh();
    m_icc->show();
    QVERIFY(!m_icc->form().btnHotFolferMinus->isEnabled());
    // A real folder, since the dialog has to select something that exists.
    QTemporaryDir hot;
    {
        ModalAnswer modal;
        modal.onDialog = [&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(hot.path());
        };
        m_icc->form().btnHotFolferPlus->click();
        QCOMPARE(modal.seen, QStringList{"QFileDialog"});
    }
    QCOMPARE(WorkflowSettings::instance()->lastHotFolderSelected(), hot.path());
    QCOMPARE(m_icc->form().cbHotFolder->currentText(), hot.path());
    QVERIFY(m_icc->form().btnHotFolferMinus->isEnabled());
    // Removing the selected folder falls back to the "no hot folder" entry, in the box and in the
    // settings alike.
    m_icc->form().btnHotFolferMinus->click();
    QCOMPARE(WorkflowSettings::instance()->lastHotFolderSelected(), none);
    QCOMPARE(m_icc->form().cbHotFolder->currentText(), none);
    QVERIFY(!m_icc->form().btnHotFolferMinus->isEnabled());
}

void TestScannerPages::iccCxfRowAndOutcomes()
{
    ScannerProfileWorkflow* workflow = fresh();
    m_icc->show();
    for (eWorkflowType type : {eWorkflowType::ScannerProfile, eWorkflowType::ScannerProfileSecondary}) {
        // The type is set in the static model, which does not go through the workflow instance, so
        // the page is told to update by hand. The row belongs to the secondary type only, and the
        // type is set back after the loop.
        WorkflowModel::setWorkflowType(type, -1);
        m_icc->onUpdateView();
        QCOMPARE(m_icc->form().includecxfWidget->isVisibleTo(m_icc.get()), type == eWorkflowType::ScannerProfileSecondary);
    }
    WorkflowModel::setWorkflowType(eWorkflowType::ScannerProfile, -1);

    // Overexposed but built: the results, the overexposure warning, then the success note.
    workflow->overexposed = true;
    {
        ModalAnswer modal;
        // Called as the build's end would call it. The numbers pick the outcome: 79 leads to the
        // success path here and 53 to the cancelled message, both with the first argument true.
        m_icc->onProfileCreationFinish(true, QString(), 79);
        QCOMPARE(m_icc->form().profileViewStackedWidget->currentWidget(), m_icc->form().scannerResultsPage);
        QCOMPARE(modal.seen.size(), 2);
        QVERIFY(modal.seen.first().contains("overexposed"));
        QVERIFY(modal.seen.last().startsWith("Profile saved successfully."));
        QVERIFY(!m_icc->form().scanResultsWidget->isVisibleTo(m_icc.get()));
        // The escaped text reads N\A; it stands where no colour difference is available, and the
        // results widget is hidden with it.
        QCOMPARE(m_icc->form().lblDeltaEAll->text(), QString("N\\A"));
    }
    // Reset so that the following cases get a single message without the overexposure warning in
    // front.
    workflow->overexposed = false;
    {
        ModalAnswer modal;
        m_icc->onProfileCreationFinish(true, QString(), 53);
        QCOMPARE(modal.seen, QStringList{"Profile creation has been cancelled."});
    }
    {
        // A statistic's rule names the fault instead of the engine's text.
        workflow->highlightClipPercent = 12;
        ModalAnswer modal;
        m_icc->onProfileCreationFinish(false, QStringLiteral("engine text"), 70);
        QCOMPARE(modal.seen.size(), 1);
        QVERIFY(modal.seen.first().startsWith("Error creating profile.\n\n"));
        QVERIFY(!modal.seen.first().contains("engine text"));
        QCOMPARE(m_icc->form().profileViewStackedWidget->currentWidget(), m_icc->form().profileNotGenPage);
        // Back to -1, so that no statistic's rule applies in the last case and the engine's own
        // text is shown.
        workflow->highlightClipPercent = -1;
    }
    {
        ModalAnswer modal;
        // An error although the first argument is true: the code 12 decides, so success cannot be
        // judged from the flag alone.
        m_icc->onProfileCreationFinish(true, QStringLiteral("engine text"), 12);
        QCOMPARE(modal.seen, QStringList{"Error creating profile.\n\nengine text"});
    }
}

// The step's image-generation model is a plain object: nothing of its own
// beyond QObject's meta-object, and it belongs to the parent it is given.
void TestScannerPages::profileImageGenerationModelIsABareObject()
{
    const QMetaObject& meta = ProfileImageGenerationModel::staticMetaObject;
    const QMetaObject& base = QObject::staticMetaObject;
    QCOMPARE(QString::fromLatin1(meta.className()), QStringLiteral("ProfileImageGenerationModel"));
    QCOMPARE(meta.superClass(), &base);
    // These counts include inherited entries, so equality with QObject means the class adds no
    // signals, slots, properties, enumerators or class infos. Adding one will fail here.
    QCOMPARE(meta.methodCount(), base.methodCount());
    QCOMPARE(meta.propertyCount(), base.propertyCount());
    QCOMPARE(meta.enumeratorCount(), base.enumeratorCount());
    QCOMPARE(meta.classInfoCount(), base.classInfoCount());

    ProfileImageGenerationModel alone;
    QCOMPARE(alone.parent(), nullptr);
    QPointer<ProfileImageGenerationModel> owned;
    {
        QObject owner;
        // No delete is needed: the parent destroys its children when the block ends, and the
        // QPointer turns null to show it.
        owned = new ProfileImageGenerationModel(&owner);
        QCOMPARE(owned->parent(), &owner);
    }
    QVERIFY(owned.isNull());
}

// The generated moc code is included after this line because the Q_OBJECT class is declared in a
// source file, and moc's output needs to see the full class.
PALIMOR_TEST_MAIN(TestScannerPages)
#include "tst_ScannerPages.moc"
