/*
 * Drives the main window from the landing page through both imports and the comparison to a saved
 * PDF, then reads that PDF with an external tool. The steps build on each other: a page is shown
 * by its button, modal dialogs are answered by a callback set before the click, and waiting checks
 * cover what finishes later. The main window is created once for the run, and the temporary folder
 * holds the inputs as well as the reports.
 */
#include "DataAnalysisForm.h"
#include "DataAnalysisView.h"
#include "LandingPage.h"
#include "MainFrame.h"
#include "ModalAnswer.h"
#include "SlidingStackedWidget.h"
#include "StartUp.h"
#include "WorkflowButton.h"
#include "WorkflowSelector.h"
#include "WorkflowSettings.h"
#include "WorkflowView.h"

#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Data analysis as a user does it in the main window: from the landing page
// to the two data sets chosen with Import, the comparison, and the report
// saved as PDF beside an earlier HTML report of the same name.
namespace {

// Two CMYK sets of the same four patches, B lighter by the given L*.
QByteArray cmykSet(double lighter)
{
    QByteArray text = "CGATS.17\n"
                      "NUMBER_OF_FIELDS\t9\n"
                      "BEGIN_DATA_FORMAT\n"
                      "SAMPLE_ID\tSAMPLE_NAME\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\tLAB_L\tLAB_A\tLAB_B\n"
                      "END_DATA_FORMAT\n"
                      "NUMBER_OF_SETS\t4\n"
                      "BEGIN_DATA\n";
    const char* rows[] = {"1\tA1\t0\t0\t0\t0\t%1\t0.00\t-2.00\n", "2\tA2\t100\t0\t0\t0\t%2\t-37.00\t-50.00\n",
                          "3\tA3\t0\t100\t0\t0\t%3\t74.00\t-3.00\n", "4\tA4\t0\t0\t100\t0\t%4\t-5.00\t90.00\n"};
    const double lightness[] = {95, 55, 48, 89};
    // Each row has a single place marker, and arg() fills the lowest one it finds, so %3 alone
    // works like %1. With lighter = 1.5 the first row gets 96.50. Only L* changes, a* and b* stay
    // the same in both sets.
    for (int i = 0; i < 4; ++i)
        text += QString::fromLatin1(rows[i]).arg(lightness[i] + lighter, 0, 'f', 2).toLatin1();
    return text + "END_DATA\n";
}

// Returns the full path, or an empty string if the file could not be opened or was not written in
// full. The local QFile closes the file on return.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

}

class TestDataAnalysisWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_frame.reset(); }
    void toThePdfReport();

private:
    void showStep(WorkflowButton* button, QWidget* page);
    void import(WorkflowButton* step, int set, const QString& path);

    std::unique_ptr<MainFrame> m_frame;
    QTemporaryDir m_dir;
};

void TestDataAnalysisWalk::initTestCase()
{
    // Runs before the main window is constructed, so the window is built after the names are
    // applied.
    StartUp::applyEditionNames();
    QApplication::setQuitOnLastWindowClosed(false);
    WorkflowSettings::instance()->setUseEasyMode(false);
    m_frame.reset(new MainFrame);
    m_frame->stepArea()->setSpeed(50);
    m_frame->resize(1280, 900);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
}

void TestDataAnalysisWalk::showStep(WorkflowButton* button, QWidget* page)
{
    // Clicks only if another page is current. The area slides to its new page, so both checks
    // below wait instead of testing once.
    if (m_frame->stepArea()->currentWidget() != page)
        button->click();
    QTRY_COMPARE(m_frame->stepArea()->currentWidget(), page);
    QTRY_VERIFY(page->isVisible());
}

void TestDataAnalysisWalk::import(WorkflowButton* step, int set, const QString& path)
{
    showStep(step, m_frame->dataSetView(set));
    ModalAnswer modal;
    bool offered = false;
    // The answer has to be in place before the click, because the file dialog opens and closes
    // while the click is being handled. That is also why offered can be checked right afterwards
    // without waiting.
    modal.onDialog = [&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            offered = true;
            files->selectFile(path);
        }
    };
    QVERIFY(m_frame->importButton()->isEnabled());
    QTest::mouseClick(m_frame->importButton(), Qt::LeftButton);
    QVERIFY(offered);
}

void TestDataAnalysisWalk::toThePdfReport()
{
    m_frame->landingPage()->selectorButton()->click();
    QPushButton* entry = m_frame->workflowSelector()->entryButton(eWorkflowType::DataAnalysis);
    QVERIFY(entry);
    entry->click();
    QCOMPARE(m_frame->mainPages()->currentWidget(), m_frame->workflowPage());

    const QString pathA = write(m_dir, QStringLiteral("press.txt"), cmykSet(0));
    const QString pathB = write(m_dir, QStringLiteral("proof.txt"), cmykSet(1.5));
    WorkflowView* bar = m_frame->workflowView();
    import(bar->dataSetAButton(), 1, pathA);
    import(bar->dataSetBButton(), 2, pathB);
    // Import only hands over the path, so the green button is awaited as the sign that the second
    // set is accepted.
    QTRY_VERIFY(bar->dataSetBButton()->isGreen());

    DataAnalysisView* page = m_frame->dataCompareView();
    showStep(bar->_comparisonButton, page);
    {
        // The block limits this ModalAnswer to the analysis; it is gone before the one for the
        // save dialog is created.
        ModalAnswer modal;
        QTRY_VERIFY(page->ui._AnalyzeButton->isEnabled());
        QTest::mouseClick(page->ui._AnalyzeButton, Qt::LeftButton);
    }
    // The button for saving becomes available only once there is a result, so the test waits for
    // it here.
    QTRY_VERIFY(page->ui.btnSaveReport->isEnabled());

    // An earlier HTML report of the name the user then types without extension.
    const QByteArray earlier = "<html>earlier report</html>";
    QVERIFY(!write(m_dir, QStringLiteral("weekly.html"), earlier).isEmpty());
    ModalAnswer modal;
    modal.onDialog = [&](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            // The name is given without an ending, so the PDF ending has to come from the chosen
            // filter. A report written under the wrong ending would replace weekly.html.
            files->selectNameFilter(QStringLiteral("PDF (*.pdf)"));
            files->selectFile(m_dir.filePath(QStringLiteral("weekly")));
        }
    };
    QTest::mouseClick(page->ui.btnSaveReport, Qt::LeftButton);
    // Nothing may be recorded in seen, so saving must get by without a further dialog.
    QVERIFY2(modal.seen.isEmpty(), qPrintable(modal.seen.join('|')));

    QFile kept(m_dir.filePath(QStringLiteral("weekly.html")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), earlier);
    // Hidden files are listed too, so a temporary file left behind by the save would show up here.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"press.txt", "proof.txt", "weekly.html", "weekly.pdf"}));

    QProcess pdftotext;
    // The argument "-" sends the text to standard output instead of a file. The poppler tool has
    // to be installed, otherwise the check below fails with its message.
    pdftotext.start(QStringLiteral("pdftotext"), {m_dir.filePath(QStringLiteral("weekly.pdf")), QStringLiteral("-")});
    QVERIFY2(pdftotext.waitForFinished(20000), "pdftotext (poppler-utils) did not run");
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The two sets by name, the conditions they were compared under, and the
    // four patches with their differences.
    for (const QString& expected : {QStringLiteral("Data Analysis"), QStringLiteral("press.txt"),
                                    QStringLiteral("proof.txt"), QStringLiteral("Observer angle"),
                                    QStringLiteral("Illuminant"), QStringLiteral("D50")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    // Looks for at least four numbers from 0.00 to 1.99, with a point or a comma, one for each
    // patch. The sets differ by 1.5 in L* alone, which is a plain colour difference of 1.50. The
    // word boundaries keep the end of a lightness such as 96.50 from counting.
    QVERIFY(text.count(QRegularExpression(QStringLiteral("\\b[01][.,]\\d\\d\\b"))) >= 4);
}

PALIMOR_TEST_MAIN(TestDataAnalysisWalk)
#include "tst_DataAnalysisWalk.moc"
