/*
 * Builds Ui::DataAnalysisForm on a bare widget and checks what setupUi() leaves behind: object
 * names, texts, help keys, the page shown first, button connections and column widths. Each test
 * starts from a new Page and calls setupUi() before touching a child, because the member pointers
 * are filled there. Page adds the slots that the buttons are tied to by name and counts the calls.
 */
#include "DataAnalysisForm.h"
#include "MeasurementDetailControl.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

// A page that offers the slots the form connects by name.
class Page : public QWidget
{
    Q_OBJECT
public:
    Ui::DataAnalysisForm ui;
    int analyzeClicks = 0;
    int saveClicks = 0;

public slots:
    // The name follows the pattern on_, object name, underscore, signal. The button's own name
    // starts with an underscore, hence the two in a row; renaming either side breaks the
    // connection only at run time, and the counter then stays at 0.
    void on__AnalyzeButton_clicked(bool) { ++analyzeClicks; }
    void on_btnSaveReport_clicked() { ++saveClicks; }
};

} // namespace

class TestDataAnalysisForm : public QObject
{
    Q_OBJECT

private slots:
    void namesThePageOnlyWhenUnnamed();
    void showsThePatchViewFirst();
    void buttonsReachThePageBySlotName();
    void retranslateResetsTheTexts();
    void helpKeysAndResultTexts_data();
    void helpKeysAndResultTexts();
    void leftColumnKeepsItsWidth();
};

void TestDataAnalysisForm::namesThePageOnlyWhenUnnamed()
{
    Page unnamed;
    unnamed.ui.setupUi(&unnamed);
    QCOMPARE(unnamed.objectName(), QStringLiteral("DataAnalysisForm"));
    QCOMPARE(unnamed.styleSheet(), QStringLiteral("setuppage"));
    Page named;
    // The name has to be set before setupUi(), which fills in its own only when it finds none.
    named.setObjectName(QStringLiteral("qaReportPage"));
    named.ui.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("qaReportPage"));
}

void TestDataAnalysisForm::showsThePatchViewFirst()
{
    Page page;
    page.ui.setupUi(&page);
    // Index 1 is the page with the graphics view and index 0 the one with the detail control. Both
    // sit somewhere below their page, so ancestry is tested, not direct parentage.
    QCOMPARE(page.ui._dataViewStackedWidget->currentIndex(), 1);
    QVERIFY(page.ui._dataViewStackedWidget->currentWidget()->isAncestorOf(page.ui._graphicsView));
    QVERIFY(page.ui._dataViewStackedWidget->widget(0)->isAncestorOf(page.ui._measurementDetailControl));
    // The form puts no entries into this box; its user has to fill it.
    QCOMPARE(page.ui._cbxQADeltaE->count(), 0);
}

void TestDataAnalysisForm::buttonsReachThePageBySlotName()
{
    Page page;
    page.ui.setupUi(&page);
    // click() calls connected slots before it returns, so the counters can be read without running
    // an event loop.
    page.ui._AnalyzeButton->click();
    page.ui.btnSaveReport->click();
    QCOMPARE(page.analyzeClicks, 1);
    QCOMPARE(page.saveClicks, 1);
}

void TestDataAnalysisForm::retranslateResetsTheTexts()
{
    Page page;
    page.ui.setupUi(&page);
    page.ui._pageTitleLbl->setText(QStringLiteral("QA report"));
    page.ui._datasetALabel->setText(QStringLiteral("a.mxf"));
    page.ui._deltaEValLbl->setText(QStringLiteral("1.25"));
    // Retranslating overwrites results too: the data set name becomes empty and 1.25 turns back
    // into "N/A". A page that retranslates later has to write its own texts again afterwards.
    page.ui.retranslateUi(&page);
    QCOMPARE(page.ui._pageTitleLbl->text(), QStringLiteral("Data compare tool"));
    QCOMPARE(page.ui._datasetALabel->text(), QString());
    QCOMPARE(page.ui._deltaEValLbl->text(), QStringLiteral("N/A"));
    QCOMPARE(page.ui.btnIDEAlliance->text(), QStringLiteral("ICMXL..."));
    QCOMPARE(page.ui._aveargeDeltaEThresholdLabel->text(), QStringLiteral("Average  ∆E Threshold:"));
}

void TestDataAnalysisForm::helpKeysAndResultTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("help");
    // The first column is the object name that findChild() looks up. An empty help column means
    // that the label must carry no help key.
    QTest::newRow("data set caption") << "label_2" << "Data set A:" << "dataset";
    QTest::newRow("reference") << "_referenceFileLbl" << "" << "referencedataanalysis";
    QTest::newRow("average value") << "_deltaEValLbl" << "N/A" << "averagedeltaeresult";
    QTest::newRow("average tolerance") << "_deltaETolLbl" << "N/A" << "";
    QTest::newRow("lowest 90 tolerance") << "_avgDeltaEBest90TolLbl" << "-" << "";
    QTest::newRow("deviation mark") << "_avgDeltaEOuterGamutTestLbl_6" << "-" << "";
    QTest::newRow("line 3 caption") << "_deMaxLabelLine3" << "<de max line 3>" << "averagedeltahresult";
    QTest::newRow("line 3 mark") << "_deMaxLine3TestLbl" << "" << "averagedeltahresult";
    QTest::newRow("grey balance") << "_dhAverageLabel" << "Gray Balance" << "standarddeviationresults";
    QTest::newRow("control strip") << "_avgDeltaEControlStripLabel" << "Control Strip" << "";
    QTest::newRow("warning") << "_KOVAwarningLabel" << "<calibration warning>" << "";
}

void TestDataAnalysisForm::helpKeysAndResultTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, help);
    Page page;
    page.ui.setupUi(&page);
    auto* label = page.findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->whatsThis(), help);
    // Mouse tracking is demanded only of labels with a help key; for the others nothing is
    // claimed.
    if (!help.isEmpty())
        QVERIFY(label->hasMouseTracking());
}

void TestDataAnalysisForm::leftColumnKeepsItsWidth()
{
    Page page;
    page.ui.setupUi(&page);
    page.resize(1600, 1000);
    page.show();
    // The layout settles its final sizes once the window is shown, so the widths are read only
    // after that.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Of 1600 pixels, 450 are fixed, which leaves 1150 for the other column; the check below
    // allows up to 150 of them for margins and spacing.
    QCOMPARE(page.ui._containerWidget2->width(), 450);
    QVERIFY(page.ui._containerWidget1->width() > 1000);
}

PALIMOR_TEST_MAIN(TestDataAnalysisForm)
#include "tst_DataAnalysisForm.moc"
