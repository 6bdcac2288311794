// The test-chart page and the basic-mode printer page: controls, chart files,
// print pages and image export, printers from a private CUPS scheduler and
// instruments from the simulator.
#include "CancellingPrintDialogs.h"
#include "ModalAnswer.h"
#include "ArdleStyleSliderWidget.h"
#include "ChartPrintPages.h"
#include "CxfWrapper.h"
#include "DeviceCenter.h"
#include "DeviceModelNames.h"
#include "DropEvents.h"
#include "EasyModePrinterSelectView.h"
#include "FileDialogSeen.h"
#include "LabColorValue.h"
#include "ModelFactory.h"
#include "PalimorSettings.h"
#include "PatchSetModel.h"
#include "PrintDialogs.h"
#include "PrintingNames.h"
#include "PrivateCups.h"
#include "QuvShrinkWidget.h"
#include "TestChartInfo.h"
#include "TestChartModel.h"
#include "TestChartPrint.h"
#include "TestChartView.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "WidgetInput.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"

#include <QuorvaneDevice/Simulator.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int CmykVariable = 14;

// Also cancels the page-layout dialog.
class CancellingSetupDialogs : public CancellingDialogs
{
public:
    // False is the answer of a user who cancels, so the print cases go as far as the dialogs and
    // nothing is sent to a printer. The page counts those cases read are kept by the base class.
    bool runPageSetup(QPrinter&, QWidget*) override { return false; }
};

// The file dialogs choose the names given, in turn.
void chooseFiles(ModalAnswer& answers, const QStringList& names)
{
    // Shared because the handler outlives this call and may be copied along with its
    // std::function; all copies then take names from the same list.
    auto remaining = std::make_shared<QStringList>(names);
    answers.onDialog = [remaining](QDialog* dialog) {
        // Other dialogs, such as message boxes, pass through untouched, and so does a file dialog
        // opened after the names have run out.
        if (auto* files = qobject_cast<QFileDialog*>(dialog); files && !remaining->isEmpty())
            files->selectFile(remaining->takeFirst());
    };
}

}

// Unlike the model cases, which build a fixture each, these share one wrapper, chart and model for
// the whole run. A case therefore starts with makeChart() and must not count on what an earlier
// one has left.
class TestTestChartPage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    // Declared before the factory and the models, which work on it through its address. Members
    // are destroyed in reverse order, so it outlives them.
    TestChartWrapper m_wrapper;
    std::unique_ptr<ModelFactory> m_factory;
    std::unique_ptr<TestChartModel> m_model;
    std::unique_ptr<PatchSetModel> m_patchSets;
    // Handed out by the factory in initTestCase() and not deleted here. It is the chart that the
    // model and the patch-set model work on, so changes made through it are seen by the pages.
    TestChartInfo* m_chart = nullptr;
    PalimorTest::PrivateCups m_cups;
    // Stays false when the scheduler cannot be started or its queues cannot be added. The one case
    // that needs printers then skips itself, and the others still run.
    bool m_cupsRunning = false;

    // A CMYK chart for the device in the workflow type given.
    void makeChart(int patches, int device, eWorkflowType type = eWorkflowType::PrinterProfilePro)
    {
        // The workflow type is set first, so that the chart is reset, filled and laid out under
        // the type the case runs in.
        WorkflowModel::setWorkflowType(type, 1);
        m_chart->reset();
        m_chart->colorSpace = 1;
        m_chart->setMeasurementDevice(device);
        // With 0 patches the chart stays empty, though it is still laid out below. The basic-mode
        // cases start that way and then fill it through the patch-set model.
        if (patches > 0) {
            m_wrapper.generatePatchSet(CmykVariable, 50, patches, *m_chart);
        }
        layOut();
        // The model is shared, so a chart saved by an earlier case would otherwise make this one
        // count as saved.
        m_model->chartSaved = false;
    }

    // A new generator; laying out the first page counts the pages. The
    // largest patches spread a small chart over several pages.
    void layOut(bool largestPatches = false)
    {
        if (largestPatches) {
            // Sizes of the user's own: the chart no longer follows the defaults.
            m_chart->usePatchSettingDefaults = false;
            // The percentages run from the smallest to the largest size allowed, so 100 is the
            // largest patch the device and paper take.
            m_chart->setPatchWidthPercent(100);
            m_chart->setPatchHeightPercent(100);
        }
        // Built after the sizes are set, because the generator lays out what the chart holds at
        // this moment.
        m_wrapper.createGenerator(*m_chart);
        m_model->pageImage(1, 60, 80);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The factory makes both models over the same wrapper; this class takes over the objects
        // its create methods return.
        m_factory = std::make_unique<ModelFactory>(&m_wrapper, CxfWrapper::getInstance());
        m_chart = m_factory->testChartInfo();
        m_model.reset(m_factory->createTestChartModel());
        m_patchSets.reset(m_factory->createPatchSetModel());
        // Links the two models. The cases that change the patch count while a page is on screen
        // rely on it.
        m_model->setPatchSetModel(m_patchSets.get());
        QuorvaneDevice::DeviceCenter::distributedCenter();
        quvsim::World::instance().setTimeScale(0);
        m_cupsRunning = m_cups.start() && m_cups.addStandardQueues();
    }
    void cleanup()
    {
        // Takes away whatever a case has plugged in, so that the next page does not find an
        // instrument it did not ask for. The time scale is set again after the reset.
        quvsim::World::instance().reset();
        quvsim::World::instance().setTimeScale(0);
        // The dialogs a case installs are local to it and gone by now, so the pointer to them has
        // to be dropped before anything prints again.
        PrintDialogs::install(nullptr);
    }

    // Sets the form up on a plain widget, without the view that normally drives it. This pins the
    // starting texts and states that the view's own code builds on.
    void formAsBuilt()
    {
        QWidget page;
        TestChartForm form;
        form.setupUi(&page);
        QCOMPARE(page.objectName(), QStringLiteral("TestChartForm"));
        QCOMPARE(form._testChartSizeComboBox->currentText(), QStringLiteral("Medium"));
        QCOMPARE(form.paperFormatComboBox->currentText(), QStringLiteral("Paper Size Letter"));
        QCOMPARE(form.paperDimensionUnitsComboBox->currentText(), QStringLiteral("mm"));
        // No scan mode is chosen by the form, while the three sections below start open.
        for (QRadioButton* mode : {form.spotMode, form.singleScan, form.dualSpotMode, form.dualScan})
            QVERIFY(!mode->isChecked());
        for (QPushButton* section : {form.deviceSetupButton, form.paperSetupButton, form.patchLayoutButton})
            QVERIFY(section->isChecked());
        QCOMPARE(form._printerComboBox->count(), 1);
        QCOMPARE(form._printerComboBox->itemText(0), QStringLiteral("No Printer connected"));
        QCOMPARE(form._printerComboBox->whatsThis(), QStringLiteral("selectPrinter"));
        QCOMPARE(form.label->whatsThis(), QStringLiteral("selectprinter"));
        QCOMPARE(form._controlWidget->width(), 450);
    }

    void controls()
    {
        makeChart(120, 2);
        TestChartView page(m_model.get());
        QCOMPARE(page.objectName(), QStringLiteral("_testChartView"));
        m_chart->setDimensionUnit(2);
        // Format 0 is the custom size, and the size set next appears in the first entry of the
        // paper list, which is what the checks read.
        m_model->setPaperFormat(0);
        m_model->setCustomPageSize(false, 210, 297);
        // Called directly, so that the texts are brought up to date before they are read.
        page.onUpdateView();
        const TestChartForm& form = page.form();
        QVERIFY(form.paperFormatComboBox->itemText(0).endsWith(QStringLiteral("  210 x 297 mm")));
        QCOMPARE(form._patchWidthSlider->numDecimal(), 1);
        // Custom sizes are cut to tenths when the unit changes: 210 / 25.4 is 8.27 and becomes
        // 8.2, 297 / 25.4 is 11.69 and becomes 11.6. The patch sliders go from one decimal in
        // millimetres to three in inches, since a tenth of an inch would be far too coarse a step.
        page.on_paperDimensionUnitsComboBox_activated(QStringLiteral("in"));
        page.onUpdateView();
        // The sliders hand back 8.2 in, which stays 8.2 when cut to tenths.
        QVERIFY2(form.paperFormatComboBox->itemText(0).endsWith(QStringLiteral("  8.2 x 11.6 in")), qPrintable(form.paperFormatComboBox->itemText(0)));
        QCOMPARE(form._patchWidthSlider->numDecimal(), 3);
        QCOMPARE(form._unitLabelTop->text(), QStringLiteral("in"));
        // A chart reader reading the bar code waits for the saved chart.
        makeChart(120, 7);
        // makeChart() has marked the chart as unsaved, so with the bar code on the print button is
        // disabled and the notice shown. Saving the file below turns both round.
        m_model->setBarCodeEnabled(true);
        page.onUpdateView();
        QVERIFY(!form._btnPrint->isEnabled());
        QVERIFY(!form.lblSaveSettings->isHidden());
        QVERIFY(m_model->saveTestChart(m_folder.filePath(QStringLiteral("reader.txf")), QStringLiteral("(*.txf)")));
        page.onUpdateView();
        QVERIFY(form._btnPrint->isEnabled());
        QVERIFY(form.lblSaveSettings->isHidden());
        // Return does nothing.
        QTest::keyClick(&page, Qt::Key_Return);
    }

    // Importing "X.TXF" does nothing; dropping the same file loads it. Files
    // are offered for copying into the "TestCharts" folder, also wedge layouts.
    void importAndDrop()
    {
        makeChart(120, 2);
        const QString path = m_folder.filePath(QStringLiteral("X.TXF"));
        QVERIFY(m_model->saveTestChart(path, QStringLiteral("Test chart files (*.txf)")));
        // The file holds 120 patches and the chart now 60, so the patch count tells at each step
        // whether the file was loaded.
        makeChart(60, 2);
        m_chart->setTitle(QStringLiteral("before"));
        TestChartView page(m_model.get());
        {
            // Each set of answers lives in a block of its own, so it has ended before the next one
            // begins to answer dialogs.
            ModalAnswer answers(QMessageBox::No);
            chooseFiles(answers, {path});
            page.onImportButtonPressed(eWorkflowStep::TestChart);
            // Only the file dialog was seen: no question about copying and no error, and the chart
            // keeps its 60 patches.
            QCOMPARE(answers.seen, QStringList{QStringLiteral("QFileDialog")});
        }
        QCOMPARE(m_chart->patchCount(), 60);
        QSignalSpy green(&page, &TestChartView::sgWorkflowStepSetGreen);
        {
            // No concerns only the copy into the workspace; the dropped file is loaded all the
            // same.
            ModalAnswer answers(QMessageBox::No);
            PalimorTest::dropUrl(&page, QUrl::fromLocalFile(path).toString());
            QVERIFY(answers.seen.value(0).startsWith(QStringLiteral("Would you like to copy this file")));
        }
        QCOMPARE(m_chart->patchCount(), 120);
        QCOMPARE(page.form()._testChartLabel->text(), QStringLiteral("X"));
        // The spy was set up after the import, so both signals come from the drop.
        QCOMPARE(green.count(), 2);

        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
        QSignalSpy rebuild(&page, &TestChartView::sgRebuildAssetView);
        {
            ModalAnswer answers(QMessageBox::Yes);
            // Calls the slot itself and not through a drop event, now in printer QA and with Yes
            // to copying.
            page.onTestChartDropped(path);
        }
        QCOMPARE(rebuild.count(), 1);
        // Even in printer QA the copy goes into the folder of the test charts and not into that of
        // the wedge layouts. The asset view is asked to rebuild once, so that it can show the new
        // file.
        QVERIFY(QFile::exists(WorkspaceUtilities::testChartsFolder(1) + QStringLiteral("X.TXF")));
        QVERIFY(!QFile::exists(WorkspaceUtilities::wedgeLayoutsFolder(1) + QStringLiteral("X.TXF")));
    }

    void refusedProfileChangesNothing()
    {
        makeChart(60, 2);
        TestChartView page(m_model.get());
        const QString notProfile = m_folder.filePath(QStringLiteral("not a profile.icc"));
        QFile file(notProfile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Has the ending of a profile but none of its structure, so it is refused on its content.
        file.write("no profile");
        file.close();
        ModalAnswer answers;
        page.onLoadInTestChartPage(notProfile);
        // One message, and it is not the one about a chart file that cannot be loaded: a bad
        // profile is reported in its own words.
        QCOMPARE(answers.seen.size(), 1);
        QVERIFY(!answers.seen.first().contains(QStringLiteral("Cannot load test chart file")));
        QCOMPARE(m_chart->patchCount(), 60);
    }

    void saveChartFile()
    {
        makeChart(60, 2);
        TestChartView page(m_model.get());
        // Emptied, so that the name found after saving must have been written by the save.
        page.form()._testChartLabel->clear();
        QSignalSpy green(&page, &TestChartView::sgWorkflowStepSetGreen);
        ModalAnswer answers;
        const QString path = m_folder.filePath(QStringLiteral("saved chart.txf"));
        chooseFiles(answers, {path});
        page.onSaveButtonPressed(eWorkflowStep::TestChart);
        QVERIFY(QFile::exists(path));
        QCOMPARE(page.form()._testChartLabel->text(), QStringLiteral("saved chart"));
        QCOMPARE(green.count(), 1);
        // Replaces the earlier handler, so the next file dialog gets a path whose folders do not
        // exist.
        chooseFiles(answers, {m_folder.filePath(QStringLiteral("no/folder/x.txf"))});
        page.onSaveButtonPressed(eWorkflowStep::TestChart);
        // The last thing seen: the file dialog comes first, then the message about the failed
        // save.
        QCOMPARE(answers.seen.last(), QStringLiteral("Unable to save test chart"));
    }

    // A name typed without an ending (a dot inside it is none) takes the
    // ending and the writer of the chosen filter.
    void namesWithoutEnding_data()
    {
        QTest::addColumn<bool>("image");
        QTest::addColumn<QString>("filter");
        // The full name expected on disk. The case types it without its ending and lets the filter
        // add that, while the first bytes show which writer was used.
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("chart file") << false << "Test chart files (*.txf)" << "typed a.txf" << QByteArray("<?xml");
        QTest::newRow("chart as CGATS") << false << "Palimor CGATS(*.txt)" << "typed b.txt" << QByteArray("CGATS");
        // The length 4 is given because these four bytes end in a zero; built from the plain
        // string, the array would stop before it.
        QTest::newRow("image as TIFF") << true << "TIFF Files (*.tif)" << "typed c.tif" << QByteArray("II*\0", 4);
        QTest::newRow("image as PDF") << true << "Adobe PDF Files (*.pdf)" << "typed d.pdf" << QByteArray("%PDF");
        // A dot inside the typed name is no ending.
        QTest::newRow("dotted name as TIFF") << true << "TIFF Files (*.tif)" << "JC.strip v1.0 Gantrel.tif"
                                             << QByteArray("II*\0", 4);
        QTest::newRow("dotted name as PDF") << true << "Adobe PDF Files (*.pdf)" << "chart.v2.pdf" << QByteArray("%PDF");
    }
    void namesWithoutEnding()
    {
        QFETCH(bool, image);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(QByteArray, start);
        makeChart(60, 2);
        // With a single page the image takes the name as it stands. More pages would add page
        // numbers and the expected names would not fit.
        QCOMPARE(m_model->numberOfPages(), 1);
        TestChartView page(m_model.get());
        {
            ModalAnswer answers;
            // completeBaseName() cuts only the last ending: "JC.strip v1.0 Gantrel.tif" is typed
            // as "JC.strip v1.0 Gantrel", which still has dots that could be mistaken for an
            // ending.
            answers.onDialog = PalimorTest::saveAs(m_folder.filePath(QFileInfo(written).completeBaseName()), filter);
            if (image)
                page.onSaveAsImageButtonPressed();
            else
                page.onSaveButtonPressed(eWorkflowStep::TestChart);
            // The file dialog is the only one seen: no question about over-writing and no error
            // message.
            QCOMPARE(answers.seen, QStringList{"QFileDialog"});
        }
        // Nothing may be written under the bare name that was typed.
        QVERIFY(!QFile::exists(m_folder.filePath(QFileInfo(written).completeBaseName())));
        QFile file(m_folder.filePath(written));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
        // Reading the first bytes shows that the content fits the ending; a TIFF merely named .pdf
        // would fail here.
        QCOMPARE(file.read(start.size()), start);
    }

    // The print pages go into a private folder under the generator's names.
    void printPageNames_data()
    {
        QTest::addColumn<int>("patches");
        QTest::addColumn<QStringList>("names");
        // The X's are expected as they stand in the file names. With several pages the page number
        // and the total follow them; with one page there is no number at all.
        QTest::newRow("three pages") << 200
                                     << QStringList{"zylchart_XXXXXX_1_3.tif", "zylchart_XXXXXX_2_3.tif",
                                                    "zylchart_XXXXXX_3_3.tif"};
        QTest::newRow("one page") << 60 << QStringList{"zylchart_XXXXXX.tif"};
    }
    void printPageNames()
    {
        QFETCH(int, patches);
        QFETCH(QStringList, names);
        makeChart(patches, 2);
        m_chart->setPaperFormat(2);
        // The largest patches are used only for the row with several names. The check below makes
        // sure that 200 patches then really fill three pages.
        layOut(names.size() > 1);
        if (names.size() == 3)
            QCOMPARE(m_model->numberOfPages(), 3);
        TestChartView page(m_model.get());
        CancellingSetupDialogs dialogs;
        PrintDialogs::install(&dialogs);
        page.onPrintButton_clicked();
        // One entry holding the number of pages: the dialog was opened once for the whole chart
        // and not once per page.
        QCOMPARE(dialogs.pageCounts, QList<int>{names.size()});
        const QDir folder(page.printFolder());
        // The folder and its pages are still there after the dialog was cancelled, which is what
        // lets the case look at them.
        QVERIFY(folder.exists());
        // The folder lies directly in the temporary directory. Both paths go through QDir so that
        // they are written the same way before they are compared.
        QCOMPARE(QDir(QFileInfo(folder.path()).absolutePath()).absolutePath(), QDir(QDir::tempPath()).absolutePath());
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name), names);
        // Keeps only the rights of the group and of others and expects none: the chart pages are
        // readable by their owner alone.
        QCOMPARE(QFile(folder.path()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther
                                                       | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup),
                 QFileDevice::Permissions());
    }

    void printWithoutPages()
    {
        // With no patches there is no page to write, so printing ends with one message before the
        // dialogs open.
        makeChart(0, 2);
        TestChartView page(m_model.get());
        CancellingSetupDialogs dialogs;
        PrintDialogs::install(&dialogs);
        ModalAnswer answers;
        page.onPrintButton_clicked();
        QCOMPARE(answers.seen.size(), 1);
        QVERIFY(answers.seen.first().startsWith(QStringLiteral("Unable to save images to ") + QDir::tempPath()));
        // Empty because the print dialog was never reached.
        QVERIFY(dialogs.pageCounts.isEmpty());
    }

    // Two pages saved as "my.chart.tif"; "No" to over-writing asks again.
    void saveImages()
    {
        makeChart(100, 2);
        m_chart->setPaperFormat(2);
        layOut(true);
        // The names below depend on there being exactly two pages.
        QCOMPARE(m_model->numberOfPages(), 2);
        TestChartView page(m_model.get());
        const QString chosen = m_folder.filePath(QStringLiteral("my.chart.tif"));
        // The page number and the total go before the last ending, so the dot inside "my.chart" is
        // left alone. The extra parentheses keep the commas in the braces from splitting the
        // macro's arguments.
        QCOMPARE(page.imageFileNames(chosen), (QStringList{m_folder.filePath(QStringLiteral("my.chart_1_2.tif")),
                                                           m_folder.filePath(QStringLiteral("my.chart_2_2.tif"))}));
        {
            ModalAnswer answers;
            chooseFiles(answers, {chosen});
            page.onSaveAsImageButtonPressed();
        }
        QVERIFY(QFile::exists(m_folder.filePath(QStringLiteral("my.chart_1_2.tif"))));
        QVERIFY(QFile::exists(m_folder.filePath(QStringLiteral("my.chart_2_2.tif"))));
        // The folder of the save is remembered in the settings.
        QCOMPARE(PalimorSettings::instance()->value(QStringLiteral("SaveImagePath")).toString(), m_folder.path());
        const QDateTime written = QFileInfo(m_folder.filePath(QStringLiteral("my.chart_1_2.tif"))).lastModified();
        {
            ModalAnswer answers;
            // No answers the question about over-writing. The file dialog then opens again and
            // takes the second of the two names.
            answers.nextButtons << QMessageBox::No;
            chooseFiles(answers, {chosen, m_folder.filePath(QStringLiteral("other.abc"))});
            // Longer than a second, so that a page written again would get a different time even
            // where file times are kept in whole seconds.
            QTest::qWait(1100);
            page.onSaveAsImageButtonPressed();
            // The question names the file as chosen, though what exists are its numbered pages.
            QCOMPARE(answers.seen.value(1), chosen + QStringLiteral(" already exists; over-write?"));
            // Three dialogs in all: the file dialog, the question, and the file dialog again.
            QCOMPARE(answers.seen.size(), 3);
        }
        QCOMPARE(QFileInfo(m_folder.filePath(QStringLiteral("my.chart_1_2.tif"))).lastModified(), written);
        // A dot inside the name is no ending: the pages take the chosen
        // filter's, after their page numbers.
        QVERIFY(!QFile::exists(m_folder.filePath(QStringLiteral("other_1_2.abc"))));
        QFile other(m_folder.filePath(QStringLiteral("other.abc_1_2.tif")));
        QVERIFY(other.open(QIODevice::ReadOnly));
        // The added ending has to match the content, so the four bytes that begin this TIFF are
        // read.
        QCOMPARE(other.read(4), QByteArray("II*\0", 4));
    }

    void saveAsFilters()
    {
        makeChart(60, 2);
        TestChartView page(m_model.get());
        // Changed after the page was made: the filters are worked out from the workflow at the
        // time of the call. With 2 as the second argument only EPS is offered, with 0 all three
        // formats.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 2);
        QCOMPARE(page.getSaveAsFilters(), QStringLiteral("EPS Files (*.eps)"));
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 0);
        QCOMPARE(page.getSaveAsFilters(),
                 QStringLiteral("TIFF Files (*.tif)\nAdobe PDF Files (*.pdf)\nEPS Files (*.eps)"));
    }

    // A connected instrument becomes the chart's device; a second-generation
    // hand-held without the UV LED prints legacy charts only.
    void connectedInstrument()
    {
        // Starts on device 2, so that becoming 1 must come from the instrument plugged in below.
        makeChart(60, 2);
        TestChartView page(m_model.get());
        page.show();
        quvsim::World::instance().plug(QStringLiteral("VexaGen2"), QString(), {{QStringLiteral("uvCutFilter"), true}});
        // Plugging in is noticed through the event loop, so the check is repeated until it holds
        // or the time is up.
        QTRY_COMPARE(m_model->measurementDevice(), 1);
        QCOMPARE(page.connectedDeviceCodes(), QList<int>{1});
        QVERIFY(m_model->legacyCharts());
        // The choice is disabled and not merely ticked: with such an instrument the user cannot
        // leave legacy charts.
        page.updateShowLegacyMode(1);
        QVERIFY(!page.form().legacyChartWidget->isEnabled());
        page.hide();
        // In the OBC workflow the first generation counts as the chart reader.
        quvsim::World::instance().reset();
        quvsim::World::instance().setTimeScale(0);
        makeChart(60, 2, eWorkflowType::PrinterProfileOBC);
        page.show();
        quvsim::World::instance().plug(QStringLiteral("Vexa"));
        QTRY_COMPARE(m_model->measurementDevice(), 5);
        // The instrument is listed under the chart reader's number 5 and not also under its own 0.
        QVERIFY(!page.connectedDeviceCodes().contains(0));
        page.hide();
    }

    // The chart's readings of the scanning table in no file: choosing another
    // instrument asks first, No (the default) keeps the table and the
    // readings, Yes lays the chart out for the hand-held without them. An
    // instrument that connects does not take such readings away; once a file
    // holds them, it becomes the chart's device as usual and they go.
    void readingsInNoFileStayWithTheirInstrument()
    {
        makeChart(60, 2);
        // Used twice, because the readings it adds are dropped half-way through the case.
        const auto measure = [this] {
            for (Quvx::Patch& patch : m_chart->patchesRef())
                patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(50, 1, 2));
        };
        measure();
        bool inAFile = false;
        const QString unsaved = QStringLiteral("The measurements of this workflow have not been saved.");
        // The view asks this function whether readings would be lost: a text is the reason to ask
        // the user, an empty one means a file holds them. It refers to local variables, so it is
        // taken out again at the end of the case.
        TestChartView::setUnsavedReadings([&] { return inAFile ? QString() : unsaved; });
        TestChartView page(m_model.get());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QComboBox* devices = page.form().deviceTypeComboBox;
        // The section may start closed, and the list can only be used as a user would while it is
        // visible.
        if (!devices->isVisible())
            page.form().deviceSetupButton->click();
        const QString question =
            unsaved + QStringLiteral("\nLay the test chart out for the Vexa 2 anyway? The measurements will be lost.");
        {
            ModalAnswer answers(QMessageBox::No);
            // Choosing returns false here because the list does not stay on the chosen entry: the
            // answer No puts it back.
            QVERIFY(!PalimorTest::chooseTextFromList(devices, deviceModelNames().value(1)));
            QCOMPARE(answers.seen, QStringList{question});
            QCOMPARE(answers.defaults.value(0), QMessageBox::No);
        }
        QCOMPARE(m_model->measurementDevice(), 2);
        QVERIFY(m_chart->hasMeasurements());
        // The list has to show the device the chart still belongs to, not the one that was
        // refused.
        QCOMPARE(devices->currentText(), deviceModelNames().value(2));
        {
            ModalAnswer answers(QMessageBox::Yes);
            QVERIFY(PalimorTest::chooseTextFromList(devices, deviceModelNames().value(1)));
            QCOMPARE(answers.seen, QStringList{question});
        }
        QCOMPARE(m_model->measurementDevice(), 1);
        QVERIFY(!m_chart->hasAnyMeasurement());

        // The hand-held's readings, then the table connects.
        measure();
        {
            ModalAnswer answers;
            // The readings now belong to device 1. The table is seen as connected, yet the chart
            // keeps its device, and no question is asked.
            quvsim::Instrument* table = quvsim::World::instance().plug(QStringLiteral("Gantrel"));
            QVERIFY(table);
            QTRY_VERIFY(page.connectedDeviceCodes().contains(2));
            QCOMPARE(m_model->measurementDevice(), 1);
            QVERIFY(m_chart->hasMeasurements());
            // A device is taken over when it connects, so the table has to be unplugged and
            // connected again for the changed answer to count.
            QVERIFY(quvsim::World::instance().unplug(table));
            inAFile = true;
            QVERIFY(quvsim::World::instance().plug(QStringLiteral("Gantrel")));
            QTRY_COMPARE(m_model->measurementDevice(), 2);
            QVERIFY(!m_chart->hasAnyMeasurement());
            // Neither connection may have opened a dialog; questions belong to choices the user
            // makes.
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join(QLatin1Char('|'))));
        }
        page.hide();
        TestChartView::setUnsavedReadings({});
    }

    // A chart file loaded through the Load button, a drop on the page or the
    // asset panel's entry over a chart with readings asks the main window
    // first: No keeps the chart and its readings, Yes loads the file. A chart
    // without readings is replaced without a question.
    void loadingOverReadingsAsksFirst_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("measured");
        QTest::addColumn<bool>("answer");
        // Three routes with three rows each. In the rows without readings the answer is false on
        // purpose: if the question were asked after all, the chart would stay and the row would
        // fail.
        for (const char* route : {"Load", "drop", "asset entry"}) {
            QTest::addRow("%s, readings kept", route) << QString::fromLatin1(route) << true << false;
            QTest::addRow("%s, readings given up", route) << QString::fromLatin1(route) << true << true;
            QTest::addRow("%s, no readings", route) << QString::fromLatin1(route) << false << false;
        }
    }

    void loadingOverReadingsAsksFirst()
    {
        QFETCH(QString, route);
        QFETCH(bool, measured);
        QFETCH(bool, answer);
        makeChart(120, 2);
        const QString path = m_folder.filePath(QStringLiteral("Loaded.txf"));
        QVERIFY(m_model->saveTestChart(path, QStringLiteral("Test chart files (*.txf)")));
        // The file has 120 patches and the chart on the page 60, so the count shows which of the
        // two is there in the end.
        makeChart(60, 2);
        if (measured)
            for (Quvx::Patch& patch : m_chart->patchesRef())
                patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(50, 1, 2));
        int asked = 0;
        // Stands in for the main window's question, counts how often it is asked and gives the
        // row's answer.
        TestChartView::setReplaceQuestion([&] {
            ++asked;
            return answer;
        });
        TestChartView page(m_model.get());
        page.form()._testChartLabel->setText(QStringLiteral("before"));
        {
            // Not copied into the workspace.
            ModalAnswer answers(QMessageBox::No);
            if (route == QLatin1String("Load")) {
                chooseFiles(answers, {path});
                page.onImportButtonPressed(eWorkflowStep::TestChart);
            } else if (route == QLatin1String("drop")) {
                PalimorTest::dropUrl(&page, QUrl::fromLocalFile(path).toString());
            } else {
                page.onLoadInTestChartPage(path);
            }
        }
        // Taken out before the checks: a failing check leaves the function at once, and the
        // question would then refer to variables that no longer exist.
        TestChartView::setReplaceQuestion({});
        QCOMPARE(asked, measured ? 1 : 0);
        // Loading goes ahead when there is nothing to lose or the answer is Yes. Only the row that
        // keeps its readings ends with 60 patches, measurements and the old label.
        const bool loaded = !measured || answer;
        QCOMPARE(m_chart->patchCount(), loaded ? 120 : 60);
        QCOMPARE(m_chart->hasAnyMeasurement(), !loaded);
        QCOMPARE(page.form()._testChartLabel->text(), loaded ? QStringLiteral("Loaded") : QStringLiteral("before"));
    }

    // Gantrel 2 between dual and single scan: a chart on the defaults keeps
    // them and takes the mode's default sizes, with no warning; sizes of the
    // user's own go to the mode's smallest.
    void scanModeChangeKeepsTheDefaults()
    {
        makeChart(60, 3);
        m_chart->setDimensionUnit(2);
        TestChartView page(m_model.get());
        page.resize(1000, 760);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::qWait(50);
        m_chart->measurementMode = 2;
        m_model->setMeasurementDevice(3);
        m_model->setLegacyCharts(false, false);
        // Comes last, after scan mode, device and legacy flag, so that the default sizes are those
        // of this starting state.
        m_model->applyPatchLayoutDefaults(true, true);
        const TestChartForm& form = page.form();
        if (!form.patchLayoutButton->isChecked())
            form.patchLayoutButton->click();
        QVERIFY(form.patchLayoutDefaultCheckBox->isChecked());
        const struct {
            QRadioButton* button;
            double width;
            // Single, dual and single scan again, with the default sizes in millimetres: 7 by 7, 8
            // by 7.5, then 7 by 7. The way back shows that the larger dual-scan sizes are not
            // carried over.
            double height;
        } modes[] = {{form.singleScan, 7, 7}, {form.dualScan, 8, 7.5}, {form.singleScan, 7, 7}};
        for (const auto& mode : modes) {
            QTest::qWait(50);
            mode.button->click();
            QVERIFY(form.patchLayoutDefaultCheckBox->isChecked());
            QVERIFY(m_chart->usePatchSettingDefaults);
            QCOMPARE(m_model->currentPatchWidth(), mode.width);
            QCOMPARE(m_model->currentPatchHeight(), mode.height);
            QVERIFY(form._patchHeightWarningLabel->isHidden());
            QVERIFY(form._patchWidthWarningLabel->isHidden());
        }
        // Clicks near the left edge, where the box is drawn; the middle of a wide check box may
        // lie outside the part that reacts.
        QTest::mouseClick(form.patchLayoutDefaultCheckBox, Qt::LeftButton, Qt::NoModifier,
                          QPoint(8, form.patchLayoutDefaultCheckBox->height() / 2));
        QVERIFY(!m_chart->usePatchSettingDefaults);
        form.dualScan->click();
        QVERIFY(!m_chart->usePatchSettingDefaults);
        // Without the defaults the change goes to the smallest size plus the allowance for dual
        // scan. The minimums are read after the click, so they are those of the new mode.
        QCOMPARE(m_model->currentPatchWidth(), m_model->minimumPatchWidth() + m_model->dualScanWidthAllowance());
        QCOMPARE(m_model->currentPatchHeight(), m_model->minimumPatchHeight() + m_model->dualScanHeightAllowance());
        page.hide();
    }

    // The patch-set step changes the patch count while the chart page is
    // still on screen (the step area slides between the two pages): the page
    // shows the chart of the new count, its pages and its first page, at
    // once, and its save names as many page files.
    void pageFollowsPatchCountWhileShown_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("more pages") << 400 << 1600;
        QTest::newRow("fewer pages") << 1600 << 400;
    }
    void pageFollowsPatchCountWhileShown()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        makeChart(0, 2);
        // The patches come from the patch-set model here, as they do in the program's own step, so
        // the chart starts empty.
        m_patchSets->updateForWorkflowType(true);
        m_chart->setPaperFormat(2);
        m_patchSets->setPatchCount(before);
        QCOMPARE(m_chart->patchCount(), before);
        TestChartView page(m_model.get());
        page.resize(1000, 760);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The number of pages before the change, which the label has to show too.
        const int pagesBefore = m_model->layOutPages();
        const QString labelBefore = page.form()._pageLabel->text();
        QCOMPARE(labelBefore, QStringLiteral("Page 1 of %1").arg(pagesBefore));
        // The cache key names the content of a pixmap, so a different key later shows that the
        // preview was drawn anew.
        const qint64 previewBefore = page.previewLabel()->pixmap(Qt::ReturnByValue).cacheKey();

        // Nothing on the page is called after this. Label, page count and preview have to follow
        // from the change alone.
        m_patchSets->setPatchCount(after);
        QCOMPARE(m_chart->patchCount(), after);
        // The pages of the new count, laid out by a generator of their own.
        TestChartWrapper fresh;
        QVERIFY(fresh.createGenerator(*m_chart) > 0);
        const int pagesAfter = fresh.numberOfPages();
        // If both counts filled the same number of pages, a page that had not followed would pass
        // the checks below.
        QVERIFY2(pagesAfter != pagesBefore, qPrintable(QStringLiteral("%1 pages either way").arg(pagesAfter)));
        QCOMPARE(page.form()._pageLabel->text(), QStringLiteral("Page 1 of %1").arg(pagesAfter));
        QCOMPARE(m_model->numberOfPages(), pagesAfter);
        QVERIFY(page.previewLabel()->pixmap(Qt::ReturnByValue).cacheKey() != previewBefore);
        // Saving has to plan as many files as the new layout has pages, or pages would be lost or
        // counted wrongly in their names.
        QCOMPARE(page.imageFileNames(m_folder.filePath(QStringLiteral("follow.tif"))).size(), pagesAfter);
        page.hide();
        // Off screen the page leaves the patch set alone; shown again it
        // lays the chart out as it stands.
        m_patchSets->setPatchCount(before);
        // The count is back to the first one, but a hidden page does not follow: the label still
        // shows the pages from before it was hidden.
        QCOMPARE(page.form()._pageLabel->text(), QStringLiteral("Page 1 of %1").arg(pagesAfter));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Showing the page lays the chart out for the first patch count again, so the label is the
        // one from the start.
        QCOMPARE(page.form()._pageLabel->text(), labelBefore);
        page.hide();
    }

    // The basic road starts before the chart has patches. Its chart is laid
    // out with the default patch sizes the page reports, and unticking "Use
    // default" on Letter paper keeps the paper, the sizes and the layout.
    void basicModeChartKeepsItsLayoutWhenDefaultsAreUnticked()
    {
        makeChart(0, 1, eWorkflowType::PrinterProfileEasy);
        // Basic mode picks unit and paper from the country. The unit is set to millimetres
        // straight after, so that it does not depend on the machine's locale.
        m_model->initForWorkflow();
        m_chart->setDimensionUnit(2);
        m_patchSets->setPatchCount(800);
        EasyModePrinterSelectView page(nullptr, m_patchSets.get(), m_model.get());
        page.resize(1000, 760);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Set after the page is shown, so the list on the page has to follow the model to Letter.
        m_model->setPaperFormat(16);
        const TestChartForm& form = page.form();
        if (!form.patchLayoutButton->isChecked())
            form.patchLayoutButton->click();
        QVERIFY(form.patchLayoutDefaultCheckBox->isChecked());
        QCOMPARE(form._paperComboBox->currentText(), paperSizeNames(m_model->dimensionUnit() == 2).value(16));
        const double width = m_model->currentPatchWidth();
        const double height = m_model->currentPatchHeight();
        m_model->pageImage(1, 60, 80);
        // What the page reports as the default size has to be what the chart was laid out with, or
        // unticking the defaults would move the patches.
        QCOMPARE(m_chart->patchWidthValue(), width);
        QCOMPARE(m_chart->patchHeightValue(), height);
        // Grid and page count are noted while the defaults are on; after unticking, the chart is
        // laid out again and compared with them.
        const QSize grid(m_chart->numberOfColumns(), m_chart->numberOfRows());
        const int pages = m_chart->pageCount();
        QTest::qWait(50);
        QTest::mouseClick(form.patchLayoutDefaultCheckBox, Qt::LeftButton, Qt::NoModifier,
                          QPoint(8, form.patchLayoutDefaultCheckBox->height() / 2));
        QTest::qWait(50);
        // Makes sure the click really hit the box, since the checks that follow would also hold if
        // nothing had happened.
        QVERIFY(!form.patchLayoutDefaultCheckBox->isChecked());
        QCOMPARE(m_model->paperFormat(), 16);
        QCOMPARE(form._paperComboBox->currentText(), paperSizeNames(m_model->dimensionUnit() == 2).value(16));
        QCOMPARE(m_model->currentPatchWidth(), width);
        QCOMPARE(m_model->currentPatchHeight(), height);
        // Lays the chart out once more, so the comparison is made with a layout from the stored
        // sizes and not with the old one.
        m_model->pageImage(1, 60, 80);
        QCOMPARE(QSize(m_chart->numberOfColumns(), m_chart->numberOfRows()), grid);
        QCOMPARE(m_chart->pageCount(), pages);
        page.hide();
    }

    // Basic mode on Letter paper: the chart size chosen keeps the chart on
    // the paper shown, and the heading follows the patch count at once.
    void basicModeChartSizeKeepsThePaper_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("patches");
        // The index in the size list and the patch count it stands for. Medium is left out because
        // the chart starts at its 800 patches and choosing it would change nothing.
        QTest::newRow("Small") << 0 << 400;
        QTest::newRow("Large") << 2 << 1600;
    }
    void basicModeChartSizeKeepsThePaper()
    {
        QFETCH(int, size);
        QFETCH(int, patches);
        makeChart(0, 1, eWorkflowType::PrinterProfileEasy);
        m_model->initForWorkflow();
        m_chart->setDimensionUnit(2);
        m_model->setPaperFormat(16);
        m_patchSets->setPatchCount(800);
        EasyModePrinterSelectView page(nullptr, m_patchSets.get(), m_model.get());
        page.resize(1000, 760);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const TestChartForm& form = page.form();
        const QString letter = paperSizeNames(true).value(16);
        QCOMPARE(form._paperComboBox->currentText(), letter);
        // Chosen by keys in the list, so the page's own handling of a user's choice is run.
        QVERIFY(PalimorTest::chooseIndexByKeys(form._testChartSizeComboBox, size));
        QTest::qWait(50);
        QCOMPARE(m_patchSets->patchCount(), patches);
        QCOMPARE(m_model->paperFormat(), 16);
        QCOMPARE(form._paperComboBox->currentText(), letter);
        const QSizeF paper = m_model->paperMillimetres();
        // Longer and shorter side are compared, so the orientation does not matter. Letter is 11
        // by 8.5 in, that is 279.4 by 215.9 mm, rounded to 279 and 216.
        QCOMPARE(qRound(qMax(paper.width(), paper.height())), 279);
        QCOMPARE(qRound(qMin(paper.width(), paper.height())), 216);
        QCOMPARE(form._testChartLabel->text(), QStringLiteral("Chart %1 Patches").arg(patches));
        page.hide();
    }

    // Basic mode, a measured chart in no file: another chart size asks first,
    // No (the default) keeps the size and the readings, Yes makes the new
    // chart without them; readings a file holds go without a question.
    void basicModeChartSizeAsksBeforeDroppingReadings()
    {
        makeChart(0, 1, eWorkflowType::PrinterProfileEasy);
        m_model->initForWorkflow();
        m_patchSets->setPatchCount(800);
        const auto measure = [this] {
            for (Quvx::Patch& patch : m_chart->patchesRef())
                patch.addMeasuredColor(ILLUMINATION_M0, new Quvx::LabColorValue(50, 1, 2));
        };
        bool inAFile = false;
        const QString unsaved = QStringLiteral("The measurements of this workflow have not been saved.");
        TestChartView::setUnsavedReadings([&] { return inAFile ? QString() : unsaved; });
        EasyModePrinterSelectView page(nullptr, m_patchSets.get(), m_model.get());
        page.resize(1000, 760);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The readings are added after the page is shown, with the size list already on the entry
        // for 800 patches.
        measure();
        QComboBox* sizes = page.form()._testChartSizeComboBox;
        QCOMPARE(sizes->currentIndex(), 1);
        // Keeps a place for the patch count, which is filled in with the size asked for: 400 for
        // Small, 1600 for Large.
        const QString question =
            unsaved + QStringLiteral("\nChange the test chart to %1 patches anyway? The measurements will be lost.");
        {
            ModalAnswer answers(QMessageBox::No);
            QVERIFY(!PalimorTest::chooseIndexByKeys(sizes, 0));
            QCOMPARE(answers.seen, QStringList{question.arg(400)});
            QCOMPARE(answers.defaults.value(0), QMessageBox::No);
        }
        // The list, the patch set and the chart all have to be back at 800. If the list alone had
        // moved, it would name a size the chart does not have.
        QCOMPARE(sizes->currentIndex(), 1);
        QCOMPARE(m_patchSets->patchCount(), 800);
        QCOMPARE(m_chart->patchCount(), 800);
        QVERIFY(m_chart->hasMeasurements());
        {
            ModalAnswer answers(QMessageBox::Yes);
            QVERIFY(PalimorTest::chooseIndexByKeys(sizes, 2));
            QCOMPARE(answers.seen, QStringList{question.arg(1600)});
        }
        QCOMPARE(m_patchSets->patchCount(), 1600);
        QVERIFY(!m_chart->hasAnyMeasurement());

        // The Yes above has dropped the readings, so new ones are needed. This time a file holds
        // them, and the size changes with no dialog.
        measure();
        inAFile = true;
        {
            ModalAnswer answers;
            QVERIFY(PalimorTest::chooseIndexByKeys(sizes, 0));
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join(QLatin1Char('|'))));
        }
        QCOMPARE(m_patchSets->patchCount(), 400);
        page.hide();
        TestChartView::setUnsavedReadings({});
    }

    // The preview has the shape of the paper the chart is laid out on now:
    // a paper chosen after another instrument (whose rule turned the sheet)
    // fills the preview, not a frame of the last layout's orientation.
    void previewTakesTheShapeOfThePaper_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("landscape");
        // The hand-held lays these papers out in landscape and the chart reader in portrait, so
        // each row turns the sheet between its two devices.
        QTest::newRow("chart reader on A4 after the hand-held") << 1 << 7 << 2 << false;
        QTest::newRow("hand-held on A4 after the chart reader") << 7 << 1 << 2 << true;
        QTest::newRow("chart reader on Letter after the hand-held") << 1 << 7 << 16 << false;
        QTest::newRow("hand-held on Letter after the chart reader") << 7 << 1 << 16 << true;
    }
    void previewTakesTheShapeOfThePaper()
    {
        QFETCH(int, before);
        QFETCH(int, device);
        QFETCH(int, paper);
        QFETCH(bool, landscape);
        makeChart(200, before);
        TestChartView page(m_model.get());
        page.resize(1000, 760);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QComboBox* devices = page.form().deviceTypeComboBox;
        QComboBox* papers = page.form().paperFormatComboBox;
        const QString paperName = paperSizeNames(m_model->dimensionUnit() != 0).value(paper);
        // The user's choices from the open lists: paper for the first instrument, the
        // second instrument, the same paper again.
        QVERIFY(PalimorTest::chooseTextFromList(devices, deviceModelNames().value(before)));
        QVERIFY(PalimorTest::chooseTextFromList(papers, paperName));
        // Shows that the first device really turned the sheet the other way; without that, a
        // preview kept from before could pass.
        QCOMPARE(m_model->paperOrientation(), landscape ? 0 : 1);
        QVERIFY(PalimorTest::chooseTextFromList(devices, deviceModelNames().value(device)));
        // The same paper is chosen a second time, because the case is about a paper chosen after
        // the instrument has changed.
        QVERIFY(PalimorTest::chooseTextFromList(papers, paperName));
        QCOMPARE(m_model->measurementDevice(), device);
        QCOMPARE(m_model->paperOrientation(), landscape ? 1 : 0);

        const QPixmap preview = page.previewLabel()->pixmap(Qt::ReturnByValue);
        const double paperWidth = m_model->absolutePaperWidth();
        const double paperHeight = m_model->absolutePaperHeight();
        // The paper itself must have the expected shape before the preview is compared with it.
        QCOMPARE(paperWidth > paperHeight, landscape);
        QVERIFY(!preview.isNull());
        const QString shapes = QStringLiteral("preview %1 x %2, paper %3 x %4")
                                   .arg(preview.width()).arg(preview.height()).arg(paperWidth).arg(paperHeight);
        // A first, coarse check of the orientation; the next one compares the proportions, with
        // some room for rounding.
        QVERIFY2((preview.width() > preview.height()) == landscape, qPrintable(shapes));
        // The paper's whole shape (the preview rounds the paper to whole units).
        QVERIFY2(qAbs(double(preview.width()) / preview.height() - paperWidth / paperHeight) < 0.03, qPrintable(shapes));
        page.hide();
    }

    // The device section of the basic page, closed when the page is first
    // shown, opens under its button with the second-generation hand-held's
    // legacy choice, not over the heading.
    void basicModeDeviceSectionOpensInPlace()
    {
        // The section's state is a stored setting. It is noted here and put back below, so that
        // this case does not change how later pages open.
        const bool expanded = WorkflowSettings::instance()->deviceNodeExpanded();
        // Has to be set before the page is made and shown, since the page opens its sections from
        // the stored state.
        WorkflowSettings::instance()->setDeviceNodeExpanded(false);
        makeChart(0, 1, eWorkflowType::PrinterProfileEasy);
        m_model->initForWorkflow();
        m_patchSets->setPatchCount(400);
        EasyModePrinterSelectView page(nullptr, m_patchSets.get(), m_model.get());
        page.resize(1000, 760);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        m_model->setMeasurementDevice(1);
        m_model->setPaperFormat(m_model->paperFormat());
        const TestChartForm& form = page.form();
        QVERIFY(!form.deviceSetupButton->isChecked());
        QTest::mouseClick(form.deviceSetupButton, Qt::LeftButton, Qt::NoModifier,
                          QPoint(10, form.deviceSetupButton->height() / 2));
        // Gives the section time to open fully before positions are read.
        QTest::qWait(350);
        // Put back before the checks on the opened section, so that one of them failing does not
        // leave the setting changed.
        WorkflowSettings::instance()->setDeviceNodeExpanded(expanded);
        QVERIFY(form.deviceSetupWidget->isVisible());
        QVERIFY(form.chbLegacyCharts->isVisible());
        // All three points are mapped to the page, so their heights can be compared. For the
        // button and the heading it is the lower edge that counts.
        const QPoint box = form.chbLegacyCharts->mapTo(&page, QPoint(0, 0));
        const QPoint button = form.deviceSetupButton->mapTo(&page, QPoint(0, form.deviceSetupButton->height()));
        const QPoint heading = form._testChartLabel->mapTo(&page, QPoint(0, form._testChartLabel->height()));
        QVERIFY2(box.y() >= button.y() && box.y() > heading.y(),
                 qPrintable(QStringLiteral("legacy box at y %1, section button ends at %2").arg(box.y()).arg(button.y())));
        page.hide();
    }

    // The basic-mode page: printers of the finder, paper without the custom
    // size, chart sizes, the instrument that is connected.
    void basicModePage()
    {
        // The printers come from the private scheduler, so without it the case is skipped and the
        // reason is given.
        if (!m_cupsRunning)
            QSKIP(qPrintable(QStringLiteral("skipped: no private CUPS scheduler (%1)").arg(m_cups.skipReason())));
        qputenv("QUORVANE_DEVICE_SIMULATOR", "1");
        makeChart(0, 2, eWorkflowType::PrinterProfileEasy);
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileEasy, 0);
        EasyModePrinterSelectView page(nullptr, m_patchSets.get(), m_model.get());
        QCOMPARE(page.objectName(), QStringLiteral("_easyModePrinterSelectView"));
        QSignalSpy next(&page, &EasyModePrinterSelectView::sgEnableGoNextButton);
        // Both holds are set by hand to show that the page releases them when it is shown; left
        // on, they would keep patch set and preview from following.
        m_patchSets->holdUpdates = true;
        m_model->suppressPreviewUpdates = true;
        page.show();
        QVERIFY(!m_patchSets->holdUpdates);
        QVERIFY(!m_model->suppressPreviewUpdates);
        const TestChartForm& form = page.form();
        QStringList printers;
        for (int i = 0; i < form._printerComboBox->count(); ++i)
            printers << form._printerComboBox->itemText(i);
        QVERIFY(printers.contains(QStringLiteral("Palimor_PS")));
        QVERIFY(printers.contains(QStringLiteral("Palimor_Raster")));
        // The virtual printer comes after the queues of the scheduler.
        QCOMPARE(printers.last(), QStringLiteral("Quorvane Virtual Printer"));
        page.on__printerComboBox_activated(QStringLiteral("Palimor_Raster"));
        // The printer decides the color space: the raster queue gives 0, the PostScript queue 1,
        // and the choice is also written to the workflow and to the chart.
        QCOMPARE(page.chartColorSpace(), 0);
        QCOMPARE(WorkflowModel::getColorSpace(), 0);
        page.on__printerComboBox_activated(QStringLiteral("Palimor_PS"));
        QCOMPARE(page.chartColorSpace(), 1);
        QCOMPARE(m_chart->printerName, QStringLiteral("Palimor_PS"));
        QCOMPARE(m_chart->colorSpace, 1);
        for (int i = 0; i < form._paperComboBox->count(); ++i)
            QVERIFY(!form._paperComboBox->itemText(i).contains(QStringLiteral("Custom")));
        // Index and patch count of each chart size. The order ends on Medium, so the rest of the
        // case runs with 800 patches.
        const QList<std::pair<int, int>> sizes{{0, 400}, {2, 1600}, {1, 800}};
        for (const auto& size : sizes) {
            page.on__testChartSizeComboBox_currentIndexChanged(size.first);
            QCOMPARE(m_patchSets->patchCount(), size.second);
        }
        // The instrument an earlier case left is gone once its removal is seen.
        QTRY_COMPARE(form._deviceLabel->text(), QStringLiteral("No instrument detected"));
        quvsim::Instrument* vexa = quvsim::World::instance().plug(QStringLiteral("VexaGen2"));
        QTRY_COMPARE(form._deviceLabel->text(), QStringLiteral("Vexa 2"));
        // The last signal counts: the way to the next step opens when an instrument is there and
        // closes when it is unplugged.
        QCOMPARE(next.last().first().toBool(), true);
        QCOMPARE(m_model->measurementDevice(), 1);
        quvsim::World::instance().unplug(vexa);
        QTRY_COMPARE(form._deviceLabel->text(), QStringLiteral("No instrument detected"));
        QCOMPARE(next.last().first().toBool(), false);
        page.hide();
        // Other cases must not find the variable set.
        qunsetenv("QUORVANE_DEVICE_SIMULATOR");
    }
};

// Supplies the main function; these cases need no locale of their own and so no handwritten one.
PALIMOR_TEST_MAIN(TestTestChartPage)
#include "tst_TestChartPage.moc"
