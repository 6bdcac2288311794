// The measure page's form and base: the form's tree and texts, page
// navigation and the page rectangle, the condition panel, the printer and
// paper lists, the stacked pages of the basic workflows, the model signals
// across show and hide, and the questionable-readings warning.
#include <ColorChartView.h>
#include <IlluminationConditionWidget.h>
#include <LabColorValue.h>
#include <MeasurementModel.h>
#include <MeasurementViewBase.h>
#include <MeasurementWidgetForm.h>
#include <NuboPictureWidgets.h>
#include <ReflectionContainerWidget.h>
#include <VexaPictureWidgets.h>
#include <VexaGen2MeasurementView.h>
#include <VexaMeasurementView.h>
#include <PatchGridScene.h>
#include <PrinterQAInfo.h>
#include <ReferenceQASettingsModel.h>
#include <StringsFactory.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>
#include <WorkFlow.h>
#include <WorkflowModel.h>
#include <WorkflowSettings.h>

#include "../../tests/CmykChartFixture.h"
#include "ModalAnswer.h"
#include "PageChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace {

// The base with its protected parts in reach.
class TestPage : public MeasurementViewBase
{
public:
    // Each test page gets a new PatchGridScene of its own and a null second base argument. The two
    // optional widgets go to the base unchanged; only basicWorkflowsChooseTheStackedPage passes
    // them.
    TestPage(MeasurementModel* model, QWidget* instructions = nullptr, QWidget* calibration = nullptr)
        : MeasurementViewBase(model, nullptr, new PatchGridScene, instructions, calibration)
    {
    }
    using MeasurementViewBase::currentPageRect;
    using MeasurementViewBase::measurementModeChoice;
    using MeasurementViewBase::setCurrentPage;
    using MeasurementViewBase::showPageForDeviceLost;
    using MeasurementViewBase::showPageForDeviceReady;
    using MeasurementViewBase::verifyMeasurements;
    // Writes the base's flag directly, so a test can act as if an instrument were ready with none
    // connected.
    void setReady(bool ready) { deviceReady = ready; }
    int calibrateClicks = 0;

protected:
    // Replaces the base handler with a counter, so a click on the calibrate button can be checked
    // without running the base's own calibration step.
    void on_calibrateButton_clicked() override { ++calibrateClicks; }
};

// A reflection container of a fixed content size.
class SizedContainer : public ReflectionContainerWidget
{
public:
    explicit SizedContainer(QSize size)
        : ReflectionContainerWidget(nullptr)
        , m_size(size)
    {
    }
    // Returns the size given at construction, so a scaling result depends on the test's numbers
    // and not on how a layout happened to size the widget.
    QSize contentSize() override { return m_size; }

private:
    QSize m_size;
};

// The type is set in the workflow model and the instance is created for that same type. Tests that
// need another workflow than the one from init() call this before they build the page.
void useWorkflow(eWorkflowType type, int colorSpace = 1)
{
    WorkflowModel::setWorkflowType(type, colorSpace);
    WorkFlow::createInstance(type);
}

// Whether anything listens to a signal of an object.
struct SignalProbe : QObject
{
    // QObject::isSignalConnected is protected. Naming it through a derived struct makes its
    // address reachable, and the resulting pointer is still a QObject member, so it can be applied
    // to any sender. No SignalProbe is ever created.
    static bool connected(const QObject& sender, const QMetaMethod& signal)
    {
        return (sender.*(&SignalProbe::isSignalConnected))(signal);
    }
};

// A scanning-table chart of so many pages of 4 rows and 10 columns.
void fillTableChart(TestChartInfo& chart, int pages)
{
    // The patch count has to match the grid set below: 4 rows by 10 columns are 40 patches a page,
    // so three pages need 120. Change the factor together with the rows or columns.
    CmykChartFixture::fill(chart, 40 * pages);
    // Device 2 is the scanning table in the data rows of this file. Tests for other instruments
    // overwrite it after the fill.
    chart.setMeasurementDevice(2);
    chart.setNumberOfPages(pages);
    chart.setNumberOfRows(4);
    chart.setNumberOfColumns(10);
    chart.setTitle(QStringLiteral("Chart A"));
}

// Adds one reading of the same colour to every patch under the given condition. Calls add up: one
// for M0 and one for M2 leave each patch with a reading under both. The loop takes references, so
// the chart's own patches are changed and not copies.
void measureAll(TestChartInfo& chart, eIlluminationMode condition)
{
    for (Quvx::Patch& patch : chart.patchesRef())
        patch.addMeasuredColor(condition, new Quvx::LabColorValue(50, 0, 0));
}

}

// Each test works on one chart and one model that points at it. Qt Test runs init() and cleanup()
// around every test function and every data row, so no readings, titles or page counts carry over.
// Pages and containers are locals of the tests and are gone before cleanup() deletes the model.
class tst_MeasurementPageBase : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the strings factory is initialised before any page is
    // built and its texts compared.
    void initTestCase() { StringsFactory::getInstance()->init(); }
    void init()
    {
        // The workflow comes first, because the model and the pages are then created with it
        // already in place. The professional profiling workflow is the default for tests that
        // choose none.
        useWorkflow(eWorkflowType::PrinterProfilePro);
        m_chart = TestChartInfo();
        fillTableChart(m_chart, 3);
        // The model is given the address of m_chart, so a test can change the chart directly
        // afterwards and have the page show it on the next onUpdateView().
        m_model.reset(new MeasurementModel(&m_chart));
    }
    void cleanup()
    {
        // The shared pointer is cleared before the model is deleted. In the other order WorkFlow
        // would hold a dangling pointer between the two lines.
        WorkFlow::setSharedMeasurementModel(nullptr);
        m_model.reset();
    }

    void formHasItsTreeAndTexts()
    {
        TestPage page(m_model.data());
        const Ui::MeasurementForm& ui = page.form();
        QCOMPARE(page.objectName(), QStringLiteral("_measurementViewBase"));
        QCOMPARE(ui.stackedWidget->count(), 4);
        QCOMPARE(ui.stackedWidget->widget(0), ui.measurementPage);
        QCOMPARE(ui.stackedWidget->widget(1), ui.connectionPage);
        QCOMPARE(ui.stackedWidget->widget(2), ui.calibrationPage);
        QCOMPARE(ui.stackedWidget->widget(3), ui.instructionsPage);
        QCOMPARE(ui.stackedWidget->currentWidget(), ui.measurementPage);
        QCOMPARE(ui.instrumentButton->text(), QStringLiteral("Measurement Instrument"));
        QCOMPARE(ui.dualScan->text(), QStringLiteral("Dual scan (M0,M1,M2 and OBC)"));
        QCOMPARE(ui.label_3->text(), QStringLiteral("Please connect a measurement device to your computer."));
        QCOMPARE(ui._colorChartView->whatsThis(), QStringLiteral("patchviewer"));
        QCOMPARE(ui.lblMpp->whatsThis(), QStringLiteral("measurementsperpatch"));
        // The casts give the initializer list one common pointer type, which it needs because the
        // buttons are of different classes.
        for (QAbstractButton* bare : {static_cast<QAbstractButton*>(ui.barcodeCheckBox),
                                      static_cast<QAbstractButton*>(ui.btnPrinterPlus),
                                      static_cast<QAbstractButton*>(ui._pageForwardButton)})
            QVERIFY(bare->text().isEmpty());
        QCOMPARE(ui.btnPaperMinus->styleSheet(), QStringLiteral("btn_minus"));
        QVERIFY(ui.instrumentButton->isChecked());
        QVERIFY(!ui.printerButton->isChecked());
        QVERIFY(ui.printerWidget->isHidden());
        QVERIFY(ui.singleScan->isChecked());
        // With singleScan checked the choice is 1. The check below it covers a chart without
        // readings, for which the condition panel stays disabled.
        QCOMPARE(page.measurementModeChoice(), 1);
        QVERIFY(!ui.measurementCondWidget->isEnabled());
        QVERIFY(!ui.deviceInfoWidget->isEnabled());
    }

    // Extra width goes to the chart column; the control column keeps its 450 pixels.
    void controlColumnKeepsItsWidth()
    {
        TestPage page(m_model.data());
        page.resize(1400, 900);
        page.show();
        // Widths are read only after the window is exposed, when the layout has been applied at
        // the requested size.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.form()._controlWidget->width(), 450);
        // Of 1400 pixels the control column takes 450, which leaves 950. The limit of 900 allows
        // 50 for margins and spacing.
        QVERIFY(page.form()._colorChartWidget->width() >= 900);
        QVERIFY(page.minimumSizeHint().width() >= 750);
    }

    void pageRectangle_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("small chart takes the minimum") << 4 << 10 << QRectF(0, 0, 1300, 1200);
        QTest::newRow("large chart") << 12 << 15 << QRectF(0, 0, 1700, 1500);
    }
    void pageRectangle()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QRectF, rect);
        // pageRect is static, so the rectangle comes from the two counts without a page or a
        // chart. 12 rows by 15 columns give 1700 by 1500, above the minimum of 1300 by 1200 in
        // both directions.
        QCOMPARE(MeasurementViewBase::pageRect(rows, columns), rect);
    }

    void navigatesThePages()
    {
        TestPage page(m_model.data());
        page.show();
        // Pages count from 1, and the three pages come from init(). On the first one only the
        // forward button is enabled.
        QCOMPARE(page.form()._pageLabel->text(), QStringLiteral("Page 1/3"));
        QVERIFY(page.form()._pageForwardButton->isEnabled());
        QVERIFY(!page.form()._pageBackButton->isEnabled());
        page.form()._pageForwardButton->click();
        page.form()._pageForwardButton->click();
        QCOMPARE(page.shownPage(), 3);
        QVERIFY(!page.form()._pageForwardButton->isEnabled());
        // click() does nothing on a disabled button, so the page cannot run past the last one this
        // way.
        page.form()._pageForwardButton->click();
        QCOMPARE(page.shownPage(), 3);
        page.form()._pageBackButton->click();
        QCOMPARE(page.shownPage(), 2);
        QCOMPARE(page.form()._pageLabel->text(), QStringLiteral("Page 2/3"));
        // A page outside 1 to 3 is ignored and not clamped: 7 leaves page 2 shown instead of
        // moving to page 3.
        page.setCurrentPage(7);
        QCOMPARE(page.shownPage(), 2);

        // Hiding goes back to page 1; a chart of fewer pages falls back to page 1.
        page.hide();
        QCOMPARE(page.shownPage(), 1);
        page.show();
        page.setCurrentPage(3);
        m_chart.setNumberOfPages(1);
        // The chart now has one page while page 3 is shown. The update has to bring the number
        // back into range, and with a single page both buttons go off.
        page.onUpdateView();
        QCOMPARE(page.shownPage(), 1);
        QVERIFY(!page.form()._pageForwardButton->isEnabled());
        QVERIFY(!page.form()._pageBackButton->isEnabled());
    }

    // With the instrument ready, a new page starts with the marker on its first row.
    void nextPageStartsOnTheFirstRow_data()
    {
        QTest::addColumn<int>("device");
        QTest::newRow("scanning table") << 2;
        QTest::newRow("hand-held") << 0;
    }
    void nextPageStartsOnTheFirstRow()
    {
        QFETCH(int, device);
        m_chart.setMeasurementDevice(device);
        // One entry for each of the three pages, matching the 4 rows set in fillTableChart().
        m_chart.rowsPerPage() = {4, 4, 4};
        TestPage page(m_model.data());
        page.show();
        page.setReady(true);
        // The marker is moved off row 1 first. Otherwise the final check for row 1 could pass
        // simply because the marker had never moved.
        page.patchScene()->selectRow(3);
        QCOMPARE(page.patchScene()->currentRow(), 3);
        page.form()._pageForwardButton->click();
        QCOMPARE(page.shownPage(), 2);
        QCOMPARE(page.patchScene()->currentRow(), 1);
    }

    void titleAndMeasureStart()
    {
        TestPage page(m_model.data());
        page.show();
        QCOMPARE(page.form()._measurementTitleLabel->text(), QStringLiteral("Chart A"));
        // An empty title is replaced by a default text, so the label is never blank. The page
        // picks the change up in onUpdateView().
        m_chart.setTitle(QString());
        page.onUpdateView();
        QCOMPARE(page.form()._measurementTitleLabel->text(), QStringLiteral("Default Measurement"));

        // Starting a measurement locks page navigation and records KOVA as the chart's
        // calibration, here with no instrument attached. Cancelling then shows a waiting message.
        page.form().measureButton->click();
        QVERIFY(!page.form()._pageForwardButton->isEnabled());
        QCOMPARE(int(m_chart.measurementCalibration), int(KOVA));
        page.form().cancelButton->click();
        QCOMPARE(page.form()._messageLabel->text(), QStringLiteral("Canceling measurements. Please wait..."));
    }

    void conditionPanel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("listed");
        // Both rows run on a chart with readings under M0 and M2. Profiling lists exactly those
        // two, while the OBC workflow lists Custom although no patch was read under it.
        QTest::newRow("profiling lists the held conditions") << int(eWorkflowType::PrinterProfilePro)
                                                             << QList<int>{ILLUMINATION_M0, ILLUMINATION_M2};
        QTest::newRow("OBC lists only Custom") << int(eWorkflowType::PrinterProfileOBC)
                                               << QList<int>{ILLUMINATION_CUSTOM};
    }
    void conditionPanel()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, listed);
        // Replaces the workflow from init() before the page is built, because the listed
        // conditions depend on it.
        useWorkflow(static_cast<eWorkflowType>(type));
        measureAll(m_chart, ILLUMINATION_M0);
        measureAll(m_chart, ILLUMINATION_M2);
        TestPage page(m_model.data());
        page.show();
        page.onUpdateView();
        QList<int> shown;
        // The modes are turned into int, so both sides of the comparison are QList<int>, the type
        // the data column uses.
        for (eIlluminationMode mode : page.form().illuminationWidget->illuminationModes())
            shown << int(mode);
        QCOMPARE(shown, listed);
        QVERIFY(page.form().measurementCondWidget->isEnabled());
        QCOMPARE(page.form().lblMeasGeo->text(), QStringLiteral("45 : 0"));
    }

    // A printer QA wedge read under M1 against a reference read under M0 or
    // M2: on the measure page at its least height (as the window's scroll
    // area gives it), in the program's look, the mismatch warning shows whole.
    void conditionMismatchWarningShowsWhole_data()
    {
        QTest::addColumn<int>("reference");
        QTest::newRow("reference under M0") << int(ILLUMINATION_M0);
        QTest::newRow("reference under M2") << int(ILLUMINATION_M2);
    }
    void conditionMismatchWarningShowsWhole()
    {
        QFETCH(int, reference);
        // Declared before the page, so the page is built and laid out with the program's style
        // sheet. The height checks would mean little in another look.
        PalimorTest::ProgramStyleSheet look;
        QVERIFY(look.loaded);
        useWorkflow(eWorkflowType::PrinterQA);
        measureAll(m_chart, ILLUMINATION_M1);
        WorkFlow* workflow = WorkFlow::currentInstance();
        QVERIFY(workflow);
        Quvx::IlluminationModeList wedge;
        wedge << ILLUMINATION_M1;
        Quvx::IlluminationModeList referenceRead;
        referenceRead << static_cast<eIlluminationMode>(reference);
        // Index 0 is the wedge and index 1 the reference. Each gets the list of conditions it was
        // read under before one of them is selected below.
        workflow->setIlluminationModes(0, wedge);
        workflow->setIlluminationModes(1, referenceRead);
        {
            // The block keeps the dialog answerer alive while the conditions are set and for 50 ms
            // afterwards, so a dialog that opens late is still answered. It is gone again before
            // the page is built.
            ModalAnswer answer;
            workflow->setMeasurementCondition(1, static_cast<eIlluminationMode>(reference));
            workflow->setMeasurementCondition(0, ILLUMINATION_M1);
            QTest::qWait(50);
        }
        QVERIFY(workflow->mismatchWarning().contains(QStringLiteral("Optical Brightening Agents.")));
        TestPage page(m_model.data());
        page.resize(1280, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.onUpdateView();
        QCoreApplication::processEvents();
        // The least height can be asked for only now, when the page is shown and updated and the
        // warning text takes its room. The events are processed before and after, so that the
        // layout settles each time.
        page.resize(1280, page.minimumSizeHint().height());
        QCoreApplication::processEvents();
        auto* warning = page.form().illuminationWidget->form().illuminationReasonLbl;
        QVERIFY(warning->isVisible());
        QCOMPARE(warning->text(), workflow->mismatchWarning());
        // heightForWidth() gives the height the wrapped text needs at the label's present width.
        // If that is more than the label's real height, the last lines are cut off.
        QVERIFY2(warning->heightForWidth(warning->width()) <= warning->height(),
                 qPrintable(QStringLiteral("%1 px for %2").arg(warning->height()).arg(warning->heightForWidth(warning->width()))));
        const QStringList cut = PalimorTest::cutWidgets(&page, page.form().illuminationWidget);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void chartWithoutReadingsShowsNoGeometry()
    {
        TestPage page(m_model.data());
        page.show();
        // Without a reading the geometry holds a question mark in place of the "45 : 0" that
        // conditionPanel() expects for a measured chart.
        QVERIFY(page.form().lblMeasGeo->text().contains(QLatin1Char('?')));
        QVERIFY(!page.form().measurementCondWidget->isEnabled());
    }

    // A name the chart carries but the stored list lacks is shown, not stored.
    void printerAndPaperLists()
    {
        // The settings object is a singleton, so the test sets both lists itself and does not rely
        // on what they held before.
        WorkflowSettings::instance()->setPrinterNames(QStringList{"Press 1", "Press 2"});
        WorkflowSettings::instance()->setPaperNames(QStringList{"Gloss"});
        m_model->setPrinterName(QStringLiteral("Proofer"));
        m_model->setPaper(QStringLiteral("Matte"));
        TestPage page(m_model.data());
        page.show();
        page.onUpdateView();
        const Ui::MeasurementForm& ui = page.form();
        // The box holds the two stored names and the chart's own "Proofer", which makes three,
        // while the model's stored list stays at two.
        QCOMPARE(ui.cbPrinter->count(), 3);
        QCOMPARE(ui.cbPrinter->currentText(), QStringLiteral("Proofer"));
        QCOMPARE(m_model->printerNames(), (QStringList{"Press 1", "Press 2"}));
        QCOMPARE(ui.cbPaper->currentText(), QStringLiteral("Matte"));
        QCOMPARE(m_model->paperName(), QStringLiteral("Matte"));
        QVERIFY(ui.btnPrinterMinus->isEnabled());

        // Index 1 is "Press 2". Removing it leaves "Press 1" as the only stored name, and that
        // becomes the chosen printer in both the model and the box.
        ui.cbPrinter->setCurrentIndex(1);
        ui.btnPrinterMinus->click();
        QCOMPARE(m_model->printerNames(), QStringList{"Press 1"});
        QCOMPARE(m_model->printerName(), QStringLiteral("Press 1"));
        QCOMPARE(ui.cbPrinter->currentText(), QStringLiteral("Press 1"));

        // The answerer has to exist before the click, because the input dialog runs inside click()
        // and would otherwise wait for a user. onDialog types the new name into it. The resulting
        // list also shows that "Matte", known only from the chart, was not stored along the way.
        ModalAnswer answer(QMessageBox::Ok);
        answer.onDialog = [](QDialog* dialog) {
            if (auto* input = qobject_cast<QInputDialog*>(dialog))
                input->setTextValue(QStringLiteral("Satin"));
        };
        ui.btnPaperPlus->click();
        QCOMPARE(m_model->paperNames(), (QStringList{"Gloss", "Satin"}));
        QCOMPARE(ui.cbPaper->currentText(), QStringLiteral("Satin"));
    }

    void typeBoxesFollowTheChart()
    {
        TestPage page(m_model.data());
        const Ui::MeasurementForm& ui = page.form();
        // Entry 1 is used below, so there must be at least two. Its text is read from the box,
        // which keeps the test free of a fixed process name.
        QVERIFY(ui.cbPrinterType->count() >= 2);
        const QString process = ui.cbPrinterType->itemText(1);
        m_model->setPrinterType(process);
        page.show();
        page.onUpdateView();
        QCOMPARE(ui.cbPrinterType->currentText(), process);
        // A type the box does not know selects the first entry. The earlier choice does not stay.
        m_model->setPrinterType(QStringLiteral("no such process"));
        page.onUpdateView();
        QCOMPARE(ui.cbPrinterType->currentIndex(), 0);
    }

    void basicWorkflowsChooseTheStackedPage_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<bool>("instructions");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("lost");
        const int easy = int(eWorkflowType::PrinterProfileEasy);
        const int pro = int(eWorkflowType::PrinterProfilePro);
        // The columns go from the input to the page for a ready and for a lost device. In the
        // basic workflow a missing calibration decides first, then pending instructions, then the
        // measurement page. The professional workflow stays on the measurement page in both cases,
        // even when not calibrated and with instructions pending.
        QTest::newRow("basic, not calibrated") << easy << false << false << "calibrationPage" << "connectionPage";
        QTest::newRow("basic, instructions once") << easy << true << true << "instructionsPage" << "connectionPage";
        QTest::newRow("basic, calibrated") << easy << true << false << "measurementPage" << "connectionPage";
        QTest::newRow("professional") << pro << false << true << "measurementPage" << "measurementPage";
    }
    void basicWorkflowsChooseTheStackedPage()
    {
        QFETCH(int, type);
        QFETCH(bool, calibrated);
        QFETCH(bool, instructions);
        QFETCH(QString, shown);
        QFETCH(QString, lost);
        useWorkflow(static_cast<eWorkflowType>(type));
        m_model->setShowInstructions(instructions);
        // The pointer is kept so the test can check below that the page has moved the label into
        // its calibrationContent.
        auto* calibration = new QLabel(QStringLiteral("calibration picture"));
        TestPage page(m_model.data(), new QLabel(QStringLiteral("instructions")), calibration);
        page.showPageForDeviceReady(calibrated);
        QCOMPARE(page.form().stackedWidget->currentWidget()->objectName(), shown);
        QVERIFY(page.form().deviceInfoWidget->isEnabled());
        // Showing the instructions clears the flag in the model, so they come up only once.
        if (shown == QLatin1String("instructionsPage"))
            QVERIFY(!m_model->showInstructions());
        page.showPageForDeviceLost();
        QCOMPARE(page.form().stackedWidget->currentWidget()->objectName(), lost);
        QVERIFY(!page.form().deviceInfoWidget->isEnabled());
        QCOMPARE(calibration->parentWidget(), page.form().calibrationContent);
        // click() works on an enabled button even when it is not visible, so the handler is
        // reached although the calibration page is not the current one here.
        page.form().calibrateBtn->click();
        QCOMPARE(page.calibrateClicks, 1);
    }

    void basicWorkflowHidesExpertChoices()
    {
        useWorkflow(eWorkflowType::PrinterProfileEasy);
        TestPage page(m_model.data());
        page.show();
        // isHidden() reports the widget's own state, so these checks cannot pass merely because
        // some parent is not visible.
        QVERIFY(page.form().spotMode->isHidden());
        QVERIFY(page.form().barcodeCheckBox->isHidden());
        QVERIFY(page.form()._paperPrinterWidget->isHidden());
        QVERIFY(page.form().dualScan->isHidden());
        // The basic workflow shows a fixed heading although the chart is titled "Chart A".
        QCOMPARE(page.form()._measurementTitleLabel->text(), QStringLiteral("Measure test chart patches"));
    }

    // Shown twice, activated by a container in between: each signal reaches the page once.
    void constructionClearsTheConditionThroughTheModel()
    {
        // A condition is selected before the page exists, so the NONE found afterwards must come
        // from the page's constructor. The spy is also set up first, since the update signal is
        // sent during construction.
        m_chart.setSelectedMeasurementCondition(ILLUMINATION_M1);
        QSignalSpy views(m_model.data(), &MeasurementModel::sgUpdateView);
        TestPage page(m_model.data());
        QCOMPARE(m_chart.selectedMeasurementCondition(), static_cast<int>(ILLUMINATION_NONE));
        QVERIFY(!views.isEmpty());
    }

    void modelSignalsConnectOnce()
    {
        TestPage page(m_model.data());
        page.show();
        // A second connect on a page that is already shown, followed by hide and show. None of
        // these may leave a doubled connection.
        page.connectModelSignals();
        page.hide();
        page.show();
        // Created after the last show, so signals sent while showing are not counted.
        QSignalSpy buttons(&page, &MeasurementViewBase::sgEnableWorkflowButton);
        emit m_model->sgUpdateView();
        // One model update makes the page send this signal twice. A doubled connection would give
        // 4.
        QCOMPARE(buttons.count(), 2);
        page.hide();
        emit m_model->sgUpdateView();
        // The count stays at 2 because hiding the page disconnects it from the model.
        QCOMPARE(buttons.count(), 2);
    }

    // A chart changed while the page is off screen (its workflow active,
    // another step shown) is drawn when the page shows, not before.
    void hiddenPageDrawsWhenShown()
    {
        TestPage page(m_model.data());
        // Connects the page without showing it, as happens when its workflow is active on another
        // step. The chart signal then arrives but must leave the scene empty.
        page.connectModelSignals();
        emit m_model->sgTestChartUpdated();
        QVERIFY(page.patchScene()->items().isEmpty());
        page.show();
        QVERIFY(!page.patchScene()->items().isEmpty());
        QCOMPARE(page.form()._pageLabel->text(), QStringLiteral("Page 1/3"));
    }

    void questionableReadingsWarn()
    {
        measureAll(m_chart, ILLUMINATION_M0);
        TestPage page(m_model.data());
        // Needed before the check runs, because the warning is a dialog that has to be answered
        // before verifyMeasurements() can return.
        ModalAnswer answer;
        // No reading for M2: status 4 and the warning.
        QVERIFY(!page.verifyMeasurements(ILLUMINATION_M2));
        QCOMPARE(answer.seen.size(), 1);
        QVERIFY(answer.seen.first().startsWith(QStringLiteral("Some readings on your test chart are questionable")));
        QVERIFY(answer.details.first().startsWith(QStringLiteral("Check if your test chart is damaged")));
        QCOMPARE(answer.icons.first(), QMessageBox::Information);

        // Nothing to check passes without a dialog.
        m_chart.setCorePatches(Quvx::PatchList_t());
        // With no patches the check passes, and the count of dialogs stays at 1 from the call
        // above.
        QVERIFY(page.verifyMeasurements(ILLUMINATION_M0));
        QCOMPARE(answer.seen.size(), 1);
    }

    // The container: the page for the chart's device, forwarding, signals once.
    void containerShowsThePageOfTheDevice_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("page");
        // The devices do not map one to one to pages: 2 and 4 share a class, and so do 5 and 8.
        // Before a device is known, -1 gives the same page as device 1.
        QTest::newRow("no device yet") << -1 << "VexaGen2MeasurementView";
        QTest::newRow("hand-held") << 0 << "VexaMeasurementView";
        QTest::newRow("hand-held, second generation") << 1 << "VexaGen2MeasurementView";
        QTest::newRow("scanning table") << 2 << "GantrelMeasurementView";
        QTest::newRow("scanning table, second generation") << 3 << "GantrelGen2MeasurementView";
        QTest::newRow("scanning table in compatibility mode") << 4 << "GantrelMeasurementView";
        QTest::newRow("chart reader") << 5 << "OstrelMeasurementView";
        QTest::newRow("chart reader, last model") << 8 << "OstrelMeasurementView";
        QTest::newRow("no such device") << 9 << "";
    }
    void containerShowsThePageOfTheDevice()
    {
        QFETCH(int, device);
        QFETCH(QString, page);
        // The container takes no model in its constructor. It finds the shared one, so this has to
        // be set before the container is shown.
        WorkFlow::setSharedMeasurementModel(m_model.data());
        m_chart.setMeasurementDevice(device);
        MeasurementWidgetForm container;
        container.show();
        MeasurementViewBase* shown = container.shownMeasurementPage();
        // There may be no page for a device, so the class name is read only from a page that
        // exists.
        QCOMPARE(shown ? QString::fromLatin1(shown->metaObject()->className()) : QString(), page);
        if (shown) {
            QCOMPARE(shown->model, m_model.data());
            QVERIFY(shown->isVisible());
        }
    }

    // A second workflow's model: the page shows on it and its own connections follow it.
    void containerShowsThePageOnTheCurrentModel_data()
    {
        QTest::addColumn<int>("device");
        QTest::newRow("hand-held") << 0;
        QTest::newRow("hand-held, second generation") << 1;
        QTest::newRow("scanning table") << 2;
        QTest::newRow("chart reader") << 5;
    }
    void containerShowsThePageOnTheCurrentModel()
    {
        QFETCH(int, device);
        // The two helpers ask whether anything at all is connected to the signal, so a connection
        // left behind by any object makes the checks for a released model fail.
        const auto chartUpdated = [](const MeasurementModel& model) {
            return SignalProbe::connected(model, QMetaMethod::fromSignal(&MeasurementModel::sgTestChartUpdated));
        };
        const auto viewUpdated = [](const MeasurementModel& model) {
            return SignalProbe::connected(model, QMetaMethod::fromSignal(&MeasurementModel::sgUpdateView));
        };
        // The second workflow's model outlives the container, as a workflow does its page.
        TestChartInfo secondChart;
        fillTableChart(secondChart, 3);
        secondChart.setMeasurementDevice(device);
        MeasurementModel second(&secondChart);
        WorkFlow::setSharedMeasurementModel(m_model.data());
        m_chart.setMeasurementDevice(device);
        MeasurementWidgetForm container;
        container.show();
        QVERIFY(container.shownMeasurementPage());
        QVERIFY(chartUpdated(*m_model));
        container.hide();
        // Hiding the container must already release the first model, before the shared model is
        // exchanged below.
        QVERIFY(!chartUpdated(*m_model));

        WorkFlow::setSharedMeasurementModel(&second);
        container.show();
        MeasurementViewBase* shown = container.shownMeasurementPage();
        QVERIFY(shown);
        // The page has to move to the second model when shown again. Both signals are checked on
        // both models, as a page could follow the new one and still listen to the old.
        QCOMPARE(shown->model, &second);
        QVERIFY(chartUpdated(second));
        QVERIFY(viewUpdated(second));
        QVERIFY(!chartUpdated(*m_model));
        QVERIFY(!viewUpdated(*m_model));

        // Leaving lets go of the model it was shown on.
        container.hide();
        QVERIFY(!chartUpdated(second));
        QVERIFY(!viewUpdated(second));
    }

    void containerForwardsAndPassesSignalsOnOnce()
    {
        WorkFlow::setSharedMeasurementModel(m_model.data());
        m_chart.setMeasurementDevice(1);
        MeasurementWidgetForm container;
        container.show();
        MeasurementViewBase* gen2 = container.shownMeasurementPage();
        QVERIFY(gen2);

        // Out and in again: each signal reaches the main window once.
        m_chart.setMeasurementDevice(0);
        container.onUpdateDeviceView();
        // Another device brings another page object, and the first one is hidden but kept. Going
        // back to device 1 below returns the same pointer, so the page is reused and not built
        // again.
        QVERIFY(container.shownMeasurementPage() != gen2);
        QVERIFY(!gen2->isVisible());
        m_chart.setMeasurementDevice(1);
        container.onUpdateDeviceView();
        QCOMPARE(container.shownMeasurementPage(), gen2);
        QSignalSpy green(&container, &MeasurementWidgetForm::sgWorkflowStepSetGreen);
        emit gen2->sgWorkflowStepSetGreen(eWorkflowStep::Measurement, true);
        // The page has been entered twice by now. If each entry added a connection, the container
        // would pass the signal on twice.
        QCOMPARE(green.count(), 1);

        // Files by ending: a profile with the ending in capitals, then a measurement file.
        ModalAnswer answer;
        // Each call ends in one dialog. The first must not carry the "Could not open file" text of
        // the second, which shows that the capital ending is handled differently from the
        // measurement file.
        container.onLoadInMeasurementPage(QStringLiteral("/nowhere/printer.ICC"));
        container.onLoadInMeasurementPage(QStringLiteral("/nowhere/run.mxf"));
        QCOMPARE(answer.seen.size(), 2);
        QCOMPARE(answer.seen.at(1), QStringLiteral("Could not open file: \n\n/nowhere/run.mxf"));
        QVERIFY(!answer.seen.at(0).contains(QStringLiteral("Could not open file")));

        // Import is for the measure step only.
        container.onImportButtonPressed(eWorkflowStep::TestChart);
        // Gives a dialog that opens with a delay time to appear before the count is compared.
        QTest::qWait(20);
        QCOMPARE(answer.seen.size(), 2);
    }

    void containerPassesQaSettingsRefreshesToTheShownPageOnly()
    {
        PrinterQAInfo qa;
        ReferenceQASettingsModel reference(nullptr, nullptr, &qa);
        WorkFlow::setSharedMeasurementModel(m_model.data());
        m_chart.setMeasurementDevice(1);
        MeasurementWidgetForm container;
        container.show();
        MeasurementViewBase* gen2 = container.shownMeasurementPage();
        QVERIFY(gen2);
        QSignalSpy gen2Buttons(gen2, &MeasurementViewBase::sgEnableWorkflowButton);
        // The test connects nothing itself, so the refresh has to reach the shown page through
        // connections the container set up. The count of 2 is what a single update sends, as in
        // modelSignalsConnectOnce().
        emit reference.sgUpdateView();
        QCOMPARE(gen2Buttons.count(), 2);

        m_chart.setMeasurementDevice(0);
        container.onUpdateDeviceView();
        MeasurementViewBase* first = container.shownMeasurementPage();
        QVERIFY(first && first != gen2);
        QSignalSpy firstButtons(first, &MeasurementViewBase::sgEnableWorkflowButton);
        // Switching pages may itself have sent signals, so the old spy is emptied before the next
        // refresh. After that the hidden page must send none and the shown one two.
        gen2Buttons.clear();
        emit reference.sgUpdateView();
        QCOMPARE(gen2Buttons.count(), 0);
        QCOMPARE(firstButtons.count(), 2);
    }

    // Pictures are scaled into their container, never below 350 x 200, aspect kept.
    void calibrationPictureScaling_data()
    {
        QTest::addColumn<QSize>("content");
        QTest::addColumn<QSize>("scaled");
        // A width of 300 is below 350, so the whole minimum of 350 x 200 is used and the square is
        // limited to 200. Raising only the width would give 350 x 400 and a square of 350.
        QTest::newRow("too narrow") << QSize(300, 400) << QSize(200, 200);
        // 600 x 300 is large enough as it is, and the height limits the square to 300.
        QTest::newRow("wide enough") << QSize(600, 300) << QSize(300, 300);
    }
    void calibrationPictureScaling()
    {
        QFETCH(QSize, content);
        QFETCH(QSize, scaled);
        SizedContainer container(content);
        QPixmap square(100, 100);
        square.fill(Qt::gray);
        QCOMPARE(DeviceBaseCalibration::scaledInto(square, &container).size(), scaled);
    }

    // Without an instrument the hand-held pictures are the older revision's.
    void handHeldPicturesWithoutInstrument()
    {
        VexaCalibration calibration;
        VexaInstructions instructions;
        // The cast gives both sides of QCOMPARE the same pointer type. The label with the picture
        // must be the very widget the reflection container holds.
        QCOMPARE(calibration.form().VexaCalReflWidget->widget(), static_cast<QWidget*>(calibration.label()));
        QVERIFY(calibration.form().secondDisplayInstructionsLabel->text().startsWith(
            QStringLiteral("Please position your device on the white calibration plate")));
        QVERIFY(instructions.form().secondDisplayInstructionsLabel->text().contains(
            QStringLiteral("Center the top row of test chart under the ruler. \n\nPosition the Vexa or Vexa2")));
        calibration.resize(500, 500);
        // The picture is refreshed after a resize with no instrument present, a path that must
        // work without one.
        calibration.updatePicture();
        QCOMPARE(calibration.objectName(), QStringLiteral("VexaCalibrationWidget"));
    }

    // The all-in-one device's dial: picture, mark, arrow and text by the two positions.
    void dialPositions_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("required");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<QString>("text");
        const QString press = QStringLiteral("Press Calibrate button to calibrate. The process may take a few seconds.");
        const QString turn = QStringLiteral("Please turn the device dial into the indicated calibrate position.");
        // A marker for rows where the call must leave the label's text alone. It is never shown;
        // the check at the end swaps it for the text read beforehand.
        const QString unchanged = QStringLiteral("unchanged");
        // The device picture follows the current position and the mark follows the required one.
        // The arrow is 0 when the two agree. On the way to calibrate it is 2 from position 1 and 1
        // from positions 2 and 3; from calibrate to emissive it is 3.
        QTest::newRow("at calibrate") << 0 << 0 << 0 << 0 << 0 << press;
        QTest::newRow("from emissive, below") << 1 << 0 << 1 << 0 << 2 << turn;
        QTest::newRow("from projector, above") << 2 << 0 << 2 << 0 << 1 << turn;
        QTest::newRow("from ambient, above") << 3 << 0 << 3 << 0 << 1 << turn;
        QTest::newRow("at emissive") << 1 << 1 << 1 << 1 << 0 << unchanged;
        QTest::newRow("to emissive") << 0 << 1 << 0 << 1 << 3
                                     << QStringLiteral("Device is calibrated, but not ready to measure. Turn the "
                                                       "device dial to the indicated measure position to proceed.");
        // Position -1 has no picture of its own, so picture 0 stays, while the arrow is 2 as for a
        // position below.
        QTest::newRow("unknown position keeps the picture") << -1 << 0 << 0 << 0 << 2 << turn;
        // Requirement 7 is not known: the device picture still follows position 2, but there is no
        // arrow, the mark is 0 and the text stays.
        QTest::newRow("unknown requirement") << 2 << 7 << 2 << 0 << 0 << unchanged;
    }
    void dialPositions()
    {
        QFETCH(int, current);
        QFETCH(int, required);
        QFETCH(int, device);
        QFETCH(int, mark);
        QFETCH(int, arrow);
        QFETCH(QString, text);
        NuboCalibration calibration;
        // Read before the call, which may overwrite it.
        const QString before = calibration.instructionLabel()->text();
        calibration.showDialPositions(current, required);
        // Addresses are compared, so the current picture must be the same object as the indexed
        // one and not just look alike. The mark is checked in the same way.
        QCOMPARE(&calibration.currentDevicePicture(), &calibration.devicePicture(device));
        QCOMPARE(&calibration.currentTargetMark(), &calibration.targetMark(mark));
        QCOMPARE(calibration.lastArrow(), arrow);
        QCOMPARE(calibration.instructionLabel()->text(), text == QLatin1String("unchanged") ? before : text);
    }

private:
    // Declared before the model that points at it, so it is destroyed after the model. init()
    // assigns into this same object, so its address does not change between tests.
    TestChartInfo m_chart;
    QScopedPointer<MeasurementModel> m_model;
};

// Supplies the program's main function for this test class. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
PALIMOR_TEST_MAIN(tst_MeasurementPageBase)
#include "tst_MeasurementPageBase.moc"
