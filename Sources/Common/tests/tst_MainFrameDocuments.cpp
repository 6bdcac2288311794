#include "AppLayout.h"
#include "ArdleStyleSliderWidget.h"
#include "AssetTreeView.h"
#include "AssetView.h"
#include "CreateProfileThread.h"
#include "CreateProfileWorkflowModel.h"
#include "CriteriaWidgets.h"
#include "Cxf3OBCParametersFile.h"
#include "Cxf3PatchSetFile.h"
#include "CxfMessages.h"
#include "CxfDocumentFixtures.h"
#include "CxfWrapper.h"
#include "Cxf3MeasurementFile.h"
#include "DeviceCenter.h"
#include "DeviceModelNames.h"
#include "DropEvents.h"
#include "EasyModePrinterSelectView.h"
#include "GantrelDeviceController.h"
#include "GantrelMeasurementView.h"
#include "StepArea.h"
#include "VexaDeviceController.h"
#include "VexaGen2MeasurementView.h"
#include "MeasurementWidgetForm.h"
#include "OstrelChartAttributes.h"
#include "OstrelMeasurementView.h"
#include "PrintedChartFixture.h"
#include "PrinterRoadPages.h"
#include "PrintDialogs.h"
#include "PrintingNames.h"
#include "PatchSetView.h"
#include "PatchSetModel.h"
#include "TestChartModel.h"
#include "TestChartView.h"
#include "DataAnalysisModel.h"
#include "DataAnalysisView.h"
#include "DataSetView.h"
#include "FacadeProfileBuildEngine.h"
#include "IccProfileView.h"
#include "LabColorValue.h"
#include "LandingPage.h"
#include "LightingParametersView.h"
#include "LinearizationView.h"
#include "LogText.h"
#include "MainFrame.h"
#include "MeasuredColorValue.h"
#include "MeasurementDetailControl.h"
#include "MeasurementDetailModel.h"
#include "ModalAnswer.h"
#include "MeasurementModel.h"
#include "MeasurementViewBase.h"
#include "ModelFactory.h"
#include "OBCInfo.h"
#include "OBCParametersModel.h"
#include "OBCParametersView.h"
#include "ControlWedgeView.h"
#include "PatchWedgeView.h"
#include "PatchControlItem.h"
#include "PageChecks.h"
#include "PrinterIccProfileModel.h"
#include "PrinterIccProfileView.h"
#include "PrinterProfileSettingsModel.h"
#include "PrinterProfileSettingsView.h"
#include "ProfileSettingsInfo.h"
#include "ReferenceQASettingsView.h"
#include "PrinterChartFixtures.h"
#include "PrinterQAInfo.h"
#include "ReferenceQASettingsModel.h"
#include "SlidingStackedWidget.h"
#include "SpectralColorValue.h"
#include "StartUp.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "VirtualPrinterDestination.h"
#include "WorkflowMenu.h"
#include "ViewingIlluminant.h"
#include "WhenDialogShows.h"
#include "WorkFlow.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"
#include "WorkflowSelector.h"
#include "WorkflowSettings.h"
#include "WorkflowView.h"
#include "WorkspaceUtilities.h"

#include <QuorvaneDevice/Simulator.h>

#include <algorithm>

#include <lcms2.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMimeData>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include <tiffio.h>

using PrinterRoad::chartTargets;
using PrinterRoad::readingsAgainstTruth;

// The print panel and page-layout dialog answered with OK, the paper the
// chart was laid out for chosen.
class AcceptingPrintDialogs : public PrintDialogs
{
public:
    explicit AcceptingPrintDialogs(QPageSize::PageSizeId paper)
        : m_paper(paper)
    {
    }
    bool runPageSetup(QPrinter& printer, QWidget*) override { return printer.setPageSize(QPageSize(m_paper)); }
    bool runPrint(QPrinter& printer, int, QWidget*) override { return printer.setPageSize(QPageSize(m_paper)); }

private:
    QPageSize::PageSizeId m_paper;
};

// The print panel answered with OK on the paper it opens with.
class PanelAcceptedAsItOpens : public PrintDialogs
{
public:
    bool runPageSetup(QPrinter&, QWidget*) override { return true; }
    bool runPrint(QPrinter&, int, QWidget*) override { return true; }
};

// The main window's workflow documents over the model factory's records, as
// the program builds them at start-up.
class tst_MainFrameDocuments : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    TestChartWrapper m_chartWrapper;
    std::unique_ptr<ModelFactory> m_factory;
    std::unique_ptr<MainFrame> m_frame;
    // What the last helper found wrong.
    QString m_failure;

    // The reader page's Measure with the sheet in the reader: true once the
    // page confirms the readings.
    bool measureOnTheReader(OstrelMeasurementView* page)
    {
        QSignalSpy done(page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answers;
        page->form().measureButton->click();
        const bool ended = PrintedChart::waitFor([&] { return done.count() == 1; }, 60000);
        m_failure = page->form()._messageLabel->text() + QLatin1Char('|') + answers.seen.join(QLatin1Char('|'));
        return ended && done.first().first().toBool();
    }

    // The measure step's chart-reader page, when it is the page shown.
    OstrelMeasurementView* shownReaderPage() const
    {
        auto* page = qobject_cast<OstrelMeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
        return page && page->isVisible() ? page : nullptr;
    }

    // The basic page's Print with the panel accepted on A4, asking nothing
    // else: the virtual printer holds the one sheet.
    bool printOnA4(EasyModePrinterSelectView* select, quvsim::World& world)
    {
        AcceptingPrintDialogs dialogs(QPageSize::A4);
        PrintDialogs::install(&dialogs);
        ModalAnswer answers;
        select->form()._btnPrint->click();
        PrintDialogs::install(nullptr);
        m_failure = answers.seen.join(QLatin1Char('|')) + QStringLiteral(", %1 sheets").arg(world.printer()->printedSheets().size());
        return answers.seen.isEmpty() && world.printer()->printedSheets().size() == 1;
    }
    // Why the last measuring or build of a walk failed.
    QString m_walkFailure;

    void fillPrinterRecords(int levels, double inkLimit)
    {
        TestChartInfo* chart = m_factory->testChartInfo();
        chart->colorSpace = 1;
        chart->setSelectedMeasurementCondition(ILLUMINATION_M2);
        chart->setPatches(FacadeTest::cmykPatches(levels), QStringLiteral("All"));
        m_factory->profileSettingsInfo()->setColorSpace(1);
        m_factory->profileSettingsInfo()->setInkLimit(inkLimit);
        m_factory->lightingInfo()->setIlluminant(ViewingIlluminant(5000.0));
    }


    // ICC folders and a hot folder in a temporary folder; the profile step
    // builds with the colour engine.
    static bool prepareProfileFolders(const QTemporaryDir& folders)
    {
        if (!folders.isValid())
            return false;
        for (const char* folder : {"system", "user", "hot"})
            if (!QDir(folders.path()).mkpath(QString::fromLatin1(folder)))
                return false;
        IccProfileModel::setProfileFolders(folders.filePath(QStringLiteral("system")),
                                           folders.filePath(QStringLiteral("user")));
        IccProfileModel::setAlertSound([](int) {});
        WorkflowSettings::instance()->setSaveToSystemFolder(false);
        WorkflowSettings::instance()->setSaveToUserFolder(false);
        CreateProfileThread::setEngine(FacadeProfileBuildEngine::instance());
        return true;
    }

    static void restoreProfileFolders()
    {
        CreateProfileThread::setEngine(nullptr);
        WorkflowSettings::instance()->setHotFolders({PrinterIccProfileModel::noHotFolder()});
        WorkflowSettings::instance()->setLastHotFolderSelected(PrinterIccProfileModel::noHotFolder());
    }

    // The simulator started afresh for a walk: time scale 0, the walk's seed.
    static quvsim::World& freshWorld(quint32 seed)
    {
        quvsim::World& world = quvsim::World::instance();
        world.reset();
        world.setTimeScale(0);
        world.setSeed(seed);
        QuorvaneDevice::DeviceCenter::distributedCenter();
        return world;
    }

    // Puts the simulator, the window, the profile folders and the chart back
    // however a walk ends: a walk that fails leaves nothing for the next one.
    // The chart is the window's factory's, also after a walk started the
    // program again.
    class WalkCleanup
    {
    public:
        WalkCleanup(tst_MainFrameDocuments* test, TestChartInfo* chart) : m_test(test), m_before(*chart) {}
        ~WalkCleanup()
        {
            quvsim::World::instance().reset();
            m_test->m_frame->hide();
            restoreProfileFolders();
            // The basic workflow's page keeps the printer it was given: so does the chart.
            TestChartInfo* chart = m_test->m_factory->testChartInfo();
            const QString printer = chart->printerName;
            *chart = m_before;
            chart->printerName = printer;
        }
        WalkCleanup(const WalkCleanup&) = delete;
        WalkCleanup& operator=(const WalkCleanup&) = delete;

    private:
        tst_MainFrameDocuments* m_test;
        const TestChartInfo m_before;
    };

    // The profile step's page builds into the hot folder, under the name
    // typed on the page when one is given; the path of the profile written
    // there, empty when the build failed. With asked, the first question is
    // answered Yes and the texts of the boxes seen are handed back.
    QString buildOnTheProfileStep(const QTemporaryDir& folders, const QString& name = QString(),
                                  QStringList* asked = nullptr)
    {
        m_frame->workflowView()->iccProfileButton()->click();
        PrinterIccProfileView* page = m_frame->printerIccProfileView();
        PrinterIccProfileModel* model = m_frame->printerIccProfileModel();
        if (!PrintedChart::waitFor([&] { return page->isVisible(); })
            || !PrinterRoad::chooseHotFolder(page, folders.filePath(QStringLiteral("hot")))) {
            m_walkFailure = QStringLiteral("hot folder not chosen: %1").arg(page->form().cbHotFolder->currentText());
            return QString();
        }
        if (!name.isEmpty())
            PalimorTest::typeValue(page->form().profileNameLineEdit, name);
        if (!page->form().createProfileButton->isEnabled()) {
            m_walkFailure = QStringLiteral("Create Profile is not offered for %1").arg(model->profileName());
            return QString();
        }
        QSignalSpy finished(model, &IccProfileModel::sgProfileCreationFinish);
        ModalAnswer answer;
        if (asked)
            answer.nextButtons << QMessageBox::Yes;
        // A poll of the build's progress as it runs; behind the saved message
        // the step already shows the built profile, not the poll.
        m_frame->workflowView()->iccProfileButton()->onUpdateProgressValue(55);
        m_frame->workflowView()->iccProfileButton()->onUpdateMetaInfo(QStringLiteral("55%"));
        QString behindTheMessage;
        WhenDialogShows saved(
            [&] {
                const WorkflowButton* step = m_frame->workflowView()->iccProfileButton();
                behindTheMessage = QStringLiteral("green %1, \"%2\", progress %3")
                                       .arg(step->isGreen())
                                       .arg(step->metaInfo())
                                       .arg(step->progressValue());
            },
            "QMessageBox");
        page->form().createProfileButton->click();
        const bool ended = finished.wait(60000);
        if (asked)
            *asked = answer.seen;
        const QString built = QStringLiteral("green 1, \"\", progress -1");
        if (ended && !asked && behindTheMessage != built) {
            m_walkFailure = QStringLiteral("behind the saved message the step shows %1").arg(behindTheMessage);
            return QString();
        }
        if (!ended || !finished.first().at(0).toBool() || finished.first().at(2).toInt() != 0) {
            m_walkFailure = QStringLiteral("build: %1 %2 [%3]")
                                 .arg(finished.isEmpty() ? QStringLiteral("no end") : finished.first().at(0).toString())
                                 .arg(finished.isEmpty() ? -1 : finished.first().at(2).toInt())
                                 .arg(answer.seen.join(QLatin1Char('|')));
            return QString();
        }
        const QDir hot(folders.filePath(QStringLiteral("hot")));
        const QStringList written = hot.entryList({QStringLiteral("*.icc")}, QDir::Files, QDir::Time);
        return written.isEmpty() ? QString() : hot.filePath(written.first());
    }

    // The chart page's device list opened and the scanning table picked by
    // keys, then the A3 paper: the chart fits one sheet.
    void pickTableAndA3(TestChartView* page)
    {
        TestChartModel* charts = m_frame->testChartModel();
        QComboBox* devices = page->form().deviceTypeComboBox;
        if (!devices->isVisible())
            page->form().deviceSetupButton->click();
        QVERIFY(PalimorTest::chooseTextByKeys(devices, deviceModelNames().value(2)));
        QCOMPARE(charts->measurementDevice(), 2);
        QVERIFY(PalimorTest::chooseTextByKeys(page->form().paperFormatComboBox,
                                              paperSizeNames(charts->dimensionUnit() != 0).value(3)));
        QCOMPARE(m_factory->testChartInfo()->pageCount(), 1);
    }

    // The chart saved as a TIFF on the page's "Save as"; the virtual
    // printer's sheet is that file.
    static bool saveChartAndLoadTheSheet(TestChartView* page, const QString& saved)
    {
        {
            ModalAnswer answers;
            answers.onDialog = [saved](QDialog* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog))
                    files->selectFile(saved);
            };
            page->form()._btnSaveAs->click();
        }
        const QStringList pages = page->imageFileNames(saved);
        return QFile::exists(pages.first()) && quvsim::World::instance().printer()->loadChart(pages.first());
    }

    // The measure step's table page reads the sheet's first page; the
    // operator records the corners as the page asks.
    bool measureOnTheTable(quvsim::Instrument* table)
    {
        TestChartInfo* chart = m_factory->testChartInfo();
        m_frame->workflowView()->measurementButton()->click();
        GantrelMeasurementView* page = nullptr;
        const bool shown = PrintedChart::waitFor([&] {
            page = qobject_cast<GantrelMeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
            return page && page->isVisible() && page->form().measureButton->isEnabled();
        });
        m_walkFailure = QStringLiteral("no table page ready");
        if (!shown || chart->pageCount() != 1)
            return false;
        QSignalSpy done(page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answers;
        // While the corners are located nothing is read: Save offers nothing.
        QStringList savable;
        QTimer corners;
        connect(&corners, &QTimer::timeout, this, [&] {
            auto* controller = GantrelMeasurementView::controller();
            const int step = controller ? int(controller->currentStep()) : -1;
            const bool locating = step == QuorvaneDevice::TableSetPosition1 || step == QuorvaneDevice::TableSetPosition2
                || step == QuorvaneDevice::TableSetPosition3;
            if (locating && m_frame->saveButton()->isEnabled() && !savable.contains(QString::number(step)))
                savable << QString::number(step);
        });
        corners.start(5);
        page->form().measureButton->click();
        const bool measured = PrinterRoad::operateTableCorners(table, chart->numberOfRows(), chart->numberOfColumns())
            && PrintedChart::waitFor([&] { return done.count() == 1; }, 40000);
        corners.stop();
        m_walkFailure = page->form()._messageLabel->text() + QLatin1Char('|') + answers.seen.join(QLatin1Char('|'));
        if (!savable.isEmpty()) {
            m_walkFailure = QStringLiteral("Save offered at corner steps %1").arg(savable.join(QLatin1Char(' ')));
            return false;
        }
        return measured && done.first().first().toBool();
    }

    // The basic workflow from the landing page with the scanning table
    // plugged in: the virtual printer and the small chart (400 patches)
    // chosen on its page, saved as a TIFF that is the sheet the table reads,
    // measured on the table.
    void measureTheSmallChartOnTheTable(quvsim::World& world, const QString& tiff)
    {
        TestChartInfo* chart = m_factory->testChartInfo();
        m_frame->landingPage()->printerButton()->click();
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterProfileEasy);
        EasyModePrinterSelectView* select = m_frame->easyModePrinterSelectView();
        QVERIFY(select);
        QVERIFY(PrintedChart::waitFor([&] { return select->isVisible(); }));
        quvsim::Instrument* table = world.plug(QStringLiteral("Gantrel"), QString(), {{"calibrated", true}});
        QVERIFY(table);
        QVERIFY(PrintedChart::waitFor([&] { return chart->measurementDevice() == 2; }));
        QVERIFY(PalimorTest::chooseTextByKeys(select->form()._printerComboBox, QStringLiteral("Quorvane Virtual Printer")));
        QCOMPARE(chart->printerName, QStringLiteral("Quorvane Virtual Printer"));
        QCOMPARE(WorkflowModel::getColorSpace(), 1);
        QVERIFY(PalimorTest::chooseIndexByKeys(select->form()._testChartSizeComboBox, 0));
        QCOMPARE(chart->patchCount(), 400);
        QCOMPARE(chart->inkLimit(), 400);
        QVERIFY(saveChartAndLoadTheSheet(select, tiff));
        QVERIFY(table->loadSheet(0));
        QVERIFY2(measureOnTheTable(table), qPrintable(m_walkFailure));
    }

    // The Sobol CMYK colours within the ink limit (PrinterRoad::cmykWithin) as device values.
    static QVector<QVector<double>> cmykColours(double inkLimit, int count, int skip = 0)
    {
        QVector<QVector<double>> colours;
        for (const auto& cmyk : PrinterRoad::cmykWithin(inkLimit, count, skip))
            colours << PrinterRoad::asVector(cmyk);
        return colours;
    }

    // Empty when no inverse table (B2A0-2) of a CMYK profile asks for more
    // than the ink limit or full black over a 33-step L*a*b* grid (0.5 %
    // for the table's quantisation); else what it asks for.
    static QString inkLimitBreach(const PrinterRoad::OpenedProfile& icc, double inkLimit)
    {
        for (int intent : {INTENT_PERCEPTUAL, INTENT_RELATIVE_COLORIMETRIC, INTENT_SATURATION}) {
            double largestSum = 0;
            double largestBlack = 0;
            icc.gridInkUse(intent, 3, &largestSum, &largestBlack);
            if (largestSum > inkLimit + 0.5 || largestBlack > 100.5)
                return QStringLiteral("intent %1: ink %2, black %3").arg(intent).arg(largestSum).arg(largestBlack);
        }
        return QString();
    }

    // A CGATS file of three CMYK patches with lightness from L on, a* 0 and
    // b* -2; or with the three L*a*b* values given.
    QString writeDataSet(const QString& name, double L, bool otherTargets = false,
                         const QVector<QVector<double>>& labs = {})
    {
        QString rows;
        const char* const usual[] = {"0\t0\t0\t0", "100\t0\t0\t0", "0\t100\t0\t0"};
        const char* const other[] = {"0\t0\t100\t0", "0\t0\t0\t100", "50\t50\t0\t0"};
        const char* const* targets = otherTargets ? other : usual;
        for (int i = 0; i < 3; ++i) {
            const QVector<double> lab = labs.value(i, {L + i, 0.0, -2.0});
            rows += QStringLiteral("%1\tP%1\t%2\t%3\t%4\t%5\n")
                        .arg(i + 1)
                        .arg(QLatin1String(targets[i]))
                        .arg(lab.at(0), 0, 'f', 2)
                        .arg(lab.at(1), 0, 'f', 2)
                        .arg(lab.at(2), 0, 'f', 2);
        }
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(QStringLiteral("CGATS.17\n"
                                  "MEASUREMENT_SOURCE\t\"MeasurementCondition=M0\tFilter=no\"\n"
                                  "NUMBER_OF_FIELDS\t9\n"
                                  "BEGIN_DATA_FORMAT\n"
                                  "SAMPLE_ID\tSAMPLE_NAME\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\tLAB_L\tLAB_A\tLAB_B\n"
                                  "END_DATA_FORMAT\n"
                                  "NUMBER_OF_SETS\t3\n"
                                  "BEGIN_DATA\n%1END_DATA\n")
                       .arg(rows)
                       .toLatin1());
        return path;
    }

    // An OBC document: five CMYK patches measured in M0 and M2 and four
    // grey-chart patches, N8 at index 2.
    static void writeObcDocument(const QString& path)
    {
        TestChartInfo chart;
        chart.colorSpace = 1;
        chart.setMeasurementDevice(1);
        Quvx::PatchList_t patches = CxfTest::cmykPatches(5);
        CxfTest::measureSpectral(patches, ILLUMINATION_M0, 3);
        CxfTest::measureSpectral(patches, ILLUMINATION_M2, 5);
        chart.setPatches(patches, QStringLiteral("All"));
        chart.setMeasurementCalibration(KOVA, eWorkflowType::PrinterProfileOBC);
        OBCInfo obc;
        Quvx::PatchList_t grays = CxfTest::cmykPatches(4);
        CxfTest::measureSpectral(grays, ILLUMINATION_M0, 11);
        CxfTest::measureSpectral(grays, ILLUMINATION_M2, 17);
        obc.setPatches(grays);
        obc.fromAttributeMap({{QStringLiteral("TitleString"), QStringLiteral("Graukarte")},
                              {QStringLiteral("N8Index"), QStringLiteral("2")}});
        {
            std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::create(path, CxfVersion1_1));
            QVERIFY(dynamic_cast<Cxf3OBCParametersFile1_1*>(document.get())->saveOBCFile(chart, obc));
        }
    }

    // A measurement file of the CMYK patches read in M0 with the device; true when written.
    static bool writeMeasurement(const QString& path, Quvx::PatchList_t patches, int device)
    {
        TestChartInfo chart;
        chart.colorSpace = 1;
        chart.setMeasurementDevice(device);
        CxfTest::measureSpectral(patches, ILLUMINATION_M0, 7);
        chart.setPatches(patches, QStringLiteral("All"));
        TestChartWrapper wrapper;
        MeasurementModel model(&wrapper, &chart);
        std::unique_ptr<Cxf3MeasurementFile> file(Cxf3MeasurementFile::create(path, true, CxfVersion1_1));
        return file && file->saveMeasurementFile(&model, {});
    }

    // A measurement file of three CMYK patches in the folder; its path.
    static QString writeWorkspaceMeasurement(const QString& folder, const QString& name)
    {
        const QString path = folder + name;
        return QDir().mkpath(folder) && writeMeasurement(path, CxfTest::cmykPatches(3), 1) ? path : QString();
    }

    // The asset tree's rows, for a failure's message.
    QString assetRows()
    {
        QStringList rows;
        QStandardItemModel* items = m_frame->assetView()->itemModel();
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
            for (int row = 0; row < items->rowCount(parent); ++row) {
                const QModelIndex index = items->index(row, 0, parent);
                rows << QString(depth, QLatin1Char('-')) + index.data().toString();
                walk(index, depth + 1);
            }
        };
        walk(QModelIndex(), 0);
        return rows.join(QLatin1Char('|'));
    }

    // A file row of the asset tree clicked, its category opened first.
    bool clickAsset(const QString& name)
    {
        AssetTreeView* tree = m_frame->assetView()->assetTreeView();
        // An opening category swallows clicks until its animation ends.
        tree->setAnimated(false);
        tree->expandAll();
        const QList<QStandardItem*> rows =
            m_frame->assetView()->itemModel()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        if (rows.isEmpty())
            return false;
        const QRect row = tree->visualRect(rows.first()->index());
        if (!row.isValid())
            return false;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        return true;
    }

    // Previous until the landing page shows (Home at a workflow's first step).
    bool backToLandingPage() { return PalimorTest::backToLandingPage(m_frame.get()); }

    // Previous until the landing page shows, with the chart's readings in no
    // file: Home asks once, and the user gives them up.
    bool backToLandingPageGivingUpReadings()
    {
        ModalAnswer answers(QMessageBox::Yes);
        const bool home = backToLandingPage();
        m_failure = answers.seen.join(QLatin1Char('|'));
        return home
            && answers.seen
                   == QStringList{QStringLiteral("The measurements of this workflow have not been saved.\n"
                                                 "Leave the workflow anyway? The measurements will be lost.")};
    }

    // Steps of the bar's visible buttons, left to right.
    QList<eWorkflowStep> barSteps() const
    {
        QList<eWorkflowStep> steps;
        for (const WorkflowButton* button : m_frame->workflowView()->stepList())
            steps << button->step();
        return steps;
    }

    // A printer QA document saved from the QA workflow: a five-patch wedge
    // measured in M0 against a three-patch reference (the workflow starts
    // without readings, so they come after); the QA record is then emptied
    // again.
    void writeQADocument(const QString& path)
    {
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterQA, 1);
        fillPrinterRecords(2, 285);
        PrinterQAInfo* qa = m_factory->printerQAInfo();
        qa->controlWedgeType = 3;
        qa->referenceFileName = QStringLiteral("Referenz.cxf");
        qa->controlWedgePatches = FacadeTest::cmykPatches(2, {{ILLUMINATION_M0, 0}}).mid(0, 5);
        qa->referencePatches = FacadeTest::cmykPatches(2).mid(0, 3);
        QSignalSpy saved(m_frame->workflowModel(), &WorkflowModel::sgWorkflowSaved);
        m_frame->workflowModel()->onSaveWorkFlow(path);
        QCOMPARE(saved.count(), 1);
        QVERIFY(saved.first().first().toBool());
        qa->reset();
    }

    // The file dialogs the answers meet choose the file.
    static void chooseFileIn(ModalAnswer& answers, const QString& path)
    {
        answers.onDialog = [path](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(path);
        };
    }

    // The window shown and the advanced CMYK workflow chosen in the menu.
    void startAdvancedCmyk()
    {
        m_frame->show();
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::PrinterProfilePro, 1, chosen),
                 qPrintable(chosen));
    }

    // The profile settings step pressed on the bar; its page once shown, else null.
    PrinterProfileSettingsView* showProfileSettings()
    {
        if (!PalimorTest::pressStep(m_frame.get(), eWorkflowStep::ProfileSettings))
            return nullptr;
        PrinterProfileSettingsView* page = m_frame->printerProfileSettingsView();
        return PrintedChart::waitFor([&] { return page->isVisible(); }) ? page : nullptr;
    }

    // Sends a drop of the file onto the window, as the window system does.
    void dropOnWindow(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_frame.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_frame.get(), &drop);
    }

    // The test-chart step shown, its page settled; null otherwise.
    TestChartView* showTestChartStep()
    {
        m_frame->workflowView()->testChartButton()->click();
        TestChartView* page = m_frame->testChartView();
        const bool shown =
            PrintedChart::waitFor([&] { return page->isVisible() && !m_frame->stepArea()->isAnimating(); });
        return shown ? page : nullptr;
    }

    // The chart page's settings saved with the main window's Save as the
    // chart file given: Print and Save as are then offered.
    void saveChartWithTheWindowsSave(const QString& saved)
    {
        const TestChartForm& form = m_frame->testChartView()->form();
        QVERIFY(m_frame->saveButton()->isEnabled());
        {
            ModalAnswer answers;
            chooseFileIn(answers, saved);
            QTest::mouseClick(m_frame->saveButton(), Qt::LeftButton);
            QVERIFY2(answers.seen == QStringList{QStringLiteral("QFileDialog")},
                     qPrintable(answers.seen.join(QLatin1Char('|'))));
        }
        QVERIFY(QFile::exists(saved));
        QCOMPARE(form._testChartLabel->text(), QFileInfo(saved).completeBaseName());
        QVERIFY(!form.lblSaveSettings->isVisible());
        QVERIFY(form._btnPrint->isEnabled());
        QVERIFY(form._btnSaveAs->isEnabled());
    }

    // The chart page's Print on A3, then the measure step's reader, told to
    // identify the chart by its bar code, reads the sheet: the chart of the
    // title given, the readings the printer's.
    void printAndReadByTheBarcode(quvsim::World& world, quvsim::Instrument* reader, const QString& title)
    {
        TestChartInfo* chart = m_factory->testChartInfo();
        const int printed = world.printer()->printedSheets().size();
        {
            AcceptingPrintDialogs dialogs(QPageSize::A3);
            PrintDialogs::install(&dialogs);
            ModalAnswer answers;
            QTest::mouseClick(m_frame->testChartView()->form()._btnPrint, Qt::LeftButton);
            PrintDialogs::install(nullptr);
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join(QLatin1Char('|'))));
        }
        QCOMPARE(world.printer()->printedSheets().size(), printed + 1);

        m_frame->workflowView()->measurementButton()->click();
        QVERIFY(PrintedChart::waitFor(
            [&] { return shownReaderPage() && shownReaderPage()->form().measureButton->isEnabled(); }));
        QVERIFY(shownReaderPage()->form().barcodeCheckBox->isVisible());
        if (!shownReaderPage()->form().barcodeCheckBox->isChecked())
            QTest::mouseClick(shownReaderPage()->form().barcodeCheckBox, Qt::LeftButton);
        QVERIFY(m_factory->measurementModel()->useBarcode());
        QVERIFY(PrintedChart::waitFor(
            [&] { return reader->attribute(QStringLiteral("IsChartInDevice")).toString() == QLatin1String("YES"); }));
        QVERIFY2(measureOnTheReader(shownReaderPage()), qPrintable(m_failure));
        QVERIFY(!reader->attribute(QStringLiteral("BarCodeText")).toString().isEmpty());
        QCOMPARE(chart->title(), title);
        const eIlluminationMode condition = eIlluminationMode(chart->selectedMeasurementCondition());
        const PrinterRoad::Spread readings = readingsAgainstTruth(*chart, condition, 100);
        QVERIFY2(readings.mean < 1.0, qPrintable(readings.text()));
        QCOMPARE(shownReaderPage()->form()._messageLabel->text(),
                 QStringLiteral("Measurement completed successfully. Double Click to view Patch Data."));
    }

    // A new user's advanced CMYK workflow with the chart reader: the chart
    // of 400 patches laid out for the Ostrel 2 on A3 with its bar code. The
    // page asks for the settings to be saved before printing, and the main
    // window's Save on the chart step (as on the patch-set step) saves the
    // chart as the file given among the test charts; Print and Save as are
    // then offered. The chart is printed on the virtual printer, and the
    // reader identifies the sheet by the bar code it reads.
    void readTheBarcodeChart(quvsim::World& world, quvsim::Instrument* reader, const QString& saved)
    {
        TestChartInfo* chart = m_factory->testChartInfo();
        startAdvancedCmyk();
        if (QTest::currentTestFailed())
            return;
        m_frame->workflowView()->patchSetButton()->click();
        QVERIFY(PrintedChart::waitFor(
            [&] { return m_frame->patchSetView()->isVisible() && !m_frame->stepArea()->isAnimating(); }));
        QVERIFY(m_frame->saveButton()->isEnabled());
        PalimorTest::typeValue(m_frame->patchSetView()->_numberPatchesTss, QStringLiteral("400"));
        QCOMPARE(chart->patchCount(), 400);

        TestChartView* page = showTestChartStep();
        QVERIFY(page);
        const TestChartForm& form = page->form();
        if (!form.deviceTypeComboBox->isVisible())
            form.deviceSetupButton->click();
        QVERIFY(PalimorTest::chooseTextByKeys(form.deviceTypeComboBox, deviceModelNames().value(7)));
        QCOMPARE(chart->measurementDevice(), 7);
        QVERIFY(PalimorTest::chooseTextByKeys(form.paperFormatComboBox,
                                              paperSizeNames(chart->dimensionUnit() != 0).value(3)));
        QCOMPARE(chart->pageCount(), 1);
        // Device setup opened for "Enable barcode".
        if (!form.deviceSetupButton->isChecked())
            form.deviceSetupButton->click();
        QVERIFY(PrintedChart::waitFor([&] { return form.dscaBarCodeEnabledCheckBox->isVisible(); }));
        QVERIFY(form.dscaBarCodeEnabledCheckBox->isEnabled());
        QTest::mouseClick(form.dscaBarCodeEnabledCheckBox, Qt::LeftButton);
        QVERIFY(chart->barCodeEnabled());
        QVERIFY(form.lblSaveSettings->isVisible());
        QVERIFY(!form._btnPrint->isEnabled());
        QVERIFY(!form._btnSaveAs->isEnabled());

        // Saved among the test charts, where the measure step looks for the bar code.
        saveChartWithTheWindowsSave(saved);
        if (QTest::currentTestFailed())
            return;
        printAndReadByTheBarcode(world, reader, QFileInfo(saved).completeBaseName());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        PrinterRoad::openMainFrame(m_chartWrapper, m_factory, m_frame);
    }

    void cleanupTestCase()
    {
        const QPointer<OBCParametersModel> obcModel = m_frame->obcParametersModel();
        QVERIFY(obcModel);
        m_frame.reset();
        QVERIFY(!obcModel);
        QCOMPARE(WorkFlow::currentInstance()->measurementModel(), static_cast<MeasurementModel*>(nullptr));
        QCOMPARE(DataAnalysisModel::applicationModel(), static_cast<DataAnalysisModel*>(nullptr));
        QCOMPARE(ReferenceQASettingsModel::applicationModel(), static_cast<ReferenceQASettingsModel*>(nullptr));
        m_factory.reset();
    }

    // The landing page shows before any printer page or page model is made
    // (looked up as children: the window's accessors make what they name).
    void landingShowsWithoutThePrinterPages()
    {
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QCOMPARE(m_frame->mainPages()->currentWidget(), static_cast<QWidget*>(m_frame->landingPage()));
        const char* printerClasses[] = {"LightingParametersView", "MeasurementWidgetForm", "TestChartView",
                                        "TestChartModel", "PatchSetView", "PatchSetModel", "PatchWedgeView",
                                        "PrinterProfileSettingsView", "PrinterIccProfileView",
                                        "PrinterIccProfileModel", "OBCParametersView", "LinearizationView"};
        const QList<QObject*> made = m_frame->findChildren<QObject*>();
        for (const char* name : printerClasses) {
            const bool found = std::any_of(made.cbegin(), made.cend(), [name](QObject* o) { return o->inherits(name); });
            QVERIFY2(!found, name);
        }
        QVERIFY(!PrinterIccProfileModel::applicationModel());
        QVERIFY(!WorkFlow::measurementPageHost());
        m_frame->hide();
    }

    // The printer profile model and measure page are the program's only
    // while a printer workflow runs: another workflow, before one and after
    // one, finds neither.
    void printerProfileModelOnlyInPrinterWorkflows_data()
    {
        QTest::addColumn<eWorkflowType>("other");
        QTest::newRow("display profile") << eWorkflowType::DisplayProfile;
        QTest::newRow("data analysis") << eWorkflowType::DataAnalysis;
        QTest::newRow("device link") << eWorkflowType::DeviceLinkProfile;
        QTest::newRow("scanner") << eWorkflowType::ScannerProfile;
    }

    void printerProfileModelOnlyInPrinterWorkflows()
    {
        QFETCH(eWorkflowType, other);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QString chosen;
        const auto home = [this] {
            // Back on a workflow's first step goes to the landing page.
            m_frame->backButton()->click();
            return m_frame->mainPages()->currentWidget() == m_frame->landingPage();
        };
        for (eWorkflowType type : {other, eWorkflowType::PrinterProfilePro, other}) {
            const bool printer = type == eWorkflowType::PrinterProfilePro;
            QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), type, printer ? 1 : -1, chosen), qPrintable(chosen));
            if (printer) {
                QVERIFY(m_frame->printerIccProfileModel());
                QCOMPARE(PrinterIccProfileModel::applicationModel(), m_frame->printerIccProfileModel());
                QCOMPARE(WorkFlow::currentInstance()->iccProfileModel(),
                         static_cast<IccProfileModel*>(m_frame->printerIccProfileModel()));
                QCOMPARE(WorkFlow::measurementPageHost(),
                         static_cast<WorkFlow::MeasurementPageHost*>(m_frame->measurementWidgetForm()));
                // The measure page heard the workflow start: its page works on the workflow's model.
                MeasurementViewBase* shown = m_frame->measurementWidgetForm()->shownMeasurementPage();
                QVERIFY(shown);
                QCOMPARE(shown->model, WorkFlow::currentInstance()->measurementModel());
            } else {
                QCOMPARE(PrinterIccProfileModel::applicationModel(), static_cast<PrinterIccProfileModel*>(nullptr));
                QVERIFY(!WorkFlow::measurementPageHost());
            }
            QVERIFY(home());
        }
        m_frame->hide();
    }

    // The workflow state and the workflow objects work on the factory's records.
    void printerModelsComeFromTheFactory()
    {
        CreateProfileWorkflowModel* documents = m_frame->profileWorkflowModel();
        QVERIFY(documents);
        QCOMPARE(documents->testChartInfo(), m_factory->testChartInfo());
        QCOMPARE(documents->profileSettingsInfo(), m_factory->profileSettingsInfo());
        QCOMPARE(documents->measurementModel(), m_factory->measurementModel());
        QCOMPARE(m_frame->workflowModel()->printerTestChartInfo(), m_factory->testChartInfo());
        QCOMPARE(WorkFlow::getInstance()->measurementModel(), m_factory->measurementModel());
    }

    // The window's data-analysis and reference models are the application's,
    // over the measurement model's chart and the factory's QA record.
    void applicationModelsComeWithTheWindow()
    {
        DataAnalysisModel* analysis = m_frame->dataAnalysisModel();
        ReferenceQASettingsModel* reference = m_frame->referenceQASettingsModel();
        QVERIFY(analysis && reference);
        QCOMPARE(DataAnalysisModel::applicationModel(), analysis);
        QCOMPARE(ReferenceQASettingsModel::applicationModel(), reference);
        QCOMPARE(analysis->testChartInfo(), m_factory->measurementModel()->testChartInfo());
        QCOMPARE(analysis->printerQAInfo(), m_factory->printerQAInfo());
        QCOMPARE(reference->testChartInfo(), m_factory->testChartInfo());
        m_factory->printerQAInfo()->controlWedgeType = ReferenceQASettingsModel::JapanColorProofWedgeType;
        QCOMPARE(reference->controlWedgeType(), ReferenceQASettingsModel::JapanColorProofWedgeType);
        m_factory->printerQAInfo()->reset();
    }

    // The OBC step's model is made with the window, over the factory's
    // records, and stays the same whatever workflow becomes current.
    void obcModelComesFromTheFactory()
    {
        OBCParametersModel* model = m_frame->obcParametersModel();
        QVERIFY(model);
        QVERIFY(!model->parent());
        QCOMPARE(model->testChartInfo(), m_factory->testChartInfo());
        QCOMPARE(model->obcInfo(), m_factory->obcInfo());
        QCOMPARE(model->cxfWrapper(), CxfWrapper::getInstance());
        QCOMPARE(model->testChartWrapper(), &m_chartWrapper);
        QCOMPARE(m_frame->profileWorkflowModel()->obcInfo(), model->obcInfo());
        for (eWorkflowType type : {eWorkflowType::PrinterProfileOBC, eWorkflowType::PrinterProfilePro}) {
            m_frame->onWorkFlowTypeChanged(type, 1);
            QCOMPARE(m_frame->obcParametersModel(), model);
        }
    }

    // An OBC document loaded into the window's model fills the factory's
    // chart and OBC records, and the shared measurement model takes it.
    void obcDocumentReachesTheWindowsModel()
    {
        const QString path = m_dir.filePath(QStringLiteral("Grau Ö.oxf"));
        writeObcDocument(path);
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfileOBC, 1);
        const TestChartInfo before(*m_factory->testChartInfo());
        fillPrinterRecords(2, 285);
        m_factory->obcInfo()->clear();
        OBCParametersModel* model = m_frame->obcParametersModel();
        QSignalSpy view(model, &OBCParametersModel::sgUpdateView);
        QSignalSpy measured(m_factory->measurementModel(), &MeasurementModel::sgMeasurementFileLoaded);
        QSignalSpy chartUpdates(m_factory->measurementModel(), &MeasurementModel::sgTestChartInfoUpdated);
        int version = 0;
        std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::open(path, version));
        QVERIFY(document);
        QVERIFY(document->load(model));
        QCOMPARE(m_factory->testChartInfo()->patchCount(), 5);
        QCOMPARE(m_factory->obcInfo()->patches().size(), 4);
        QCOMPARE(m_factory->obcInfo()->n8Index(), 2);
        // The load's own refresh, and one for each chart update of the
        // measurement model, which the window forwards to the OBC model.
        QVERIFY(!chartUpdates.isEmpty());
        QCOMPARE(view.count(), 1 + chartUpdates.count());
        QCOMPARE(model->grayChartState(), 1);
        QVERIFY(!measured.isEmpty());
        *m_factory->testChartInfo() = before;
        m_factory->obcInfo()->clear();
    }

    // A printer workflow saved from the window reads back into the same
    // records after they were changed.
    void printerDocumentSavesAndLoads()
    {
        // Starting the workflow gives it a fresh patch set; the records are
        // filled after that.
        const QString path = m_dir.filePath(QStringLiteral("Fenster ö.pwxf"));
        ModalAnswer answers;
        chooseFileIn(answers, path);
        startAdvancedCmyk();
        if (QTest::currentTestFailed())
            return;
        // Measured patches put on the records, standing for a reading; the
        // ink limit typed on the profile settings page.
        fillPrinterRecords(2, 300);
        PrinterProfileSettingsView* settingsPage = showProfileSettings();
        QVERIFY(settingsPage);
        PalimorTest::typeValue(settingsPage->_inkLimitTss, QStringLiteral("285"));
        QCOMPARE(m_factory->profileSettingsInfo()->inkLimit(), 285.0);
        QVERIFY(PalimorTest::pressStep(m_frame.get(), eWorkflowStep::Measurement));
        QSignalSpy saved(m_frame->workflowModel(), &WorkflowModel::sgWorkflowSaved);
        m_frame->saveWorkflowButton()->click();
        QCOMPARE(saved.count(), 1);
        QVERIFY2(saved.first().first().toBool(), qPrintable(answers.seen.join(QLatin1Char('|'))));

        QVERIFY(backToLandingPage());
        m_frame->landingPage()->printerButton()->click();
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterProfileEasy);
        fillPrinterRecords(3, 240);
        QSignalSpy loaded(m_frame->workflowModel(), &WorkflowModel::sgWorkflowLoaded);
        m_frame->loadWorkflowButton()->click();
        QCOMPARE(loaded.count(), 1);
        QVERIFY(loaded.first().first().toBool());
        QCOMPARE(WorkflowModel::getWorkflowType(), static_cast<int>(eWorkflowType::PrinterProfilePro));
        QCOMPARE(m_frame->workflowModel()->getWorkflowStep(), eWorkflowStep::Measurement);
        QCOMPARE(m_factory->testChartInfo()->patchCount(), 16);
        QCOMPARE(m_factory->profileSettingsInfo()->inkLimit(), 285.0);
        QVERIFY(backToLandingPage());
        m_frame->hide();
    }

    // The advanced CMYK workflow chosen in the menu: the profile settings
    // page offers the CMYK ink-limit range, and a typed limit reaches the
    // profile's settings. Chosen again, the page shows the new workflow's
    // values in every box.
    void inkLimitTypedOnTheSettingsPage()
    {
        startAdvancedCmyk();
        if (QTest::currentTestFailed())
            return;
        PrinterProfileSettingsView* page = showProfileSettings();
        QVERIFY(page);
        QVERIFY(page->_inkLimitTss->isVisible());
        QCOMPARE(page->_inkLimitTss->upperLimit(), 400.0f);
        PalimorTest::typeValue(page->_inkLimitTss, QStringLiteral("285"));
        QCOMPARE(int(page->_inkLimitTss->data()), 285);
        QCOMPARE(m_factory->profileSettingsInfo()->inkLimit(), 285.0);
        QVERIFY(backToLandingPage());

        startAdvancedCmyk();
        QCOMPARE(showProfileSettings(), page);
        int boxes = 0;
        for (ArdleStyleSliderWidget* slider : page->findChildren<ArdleStyleSliderWidget*>()) {
            if (!slider->isVisible())
                continue;
            ++boxes;
            QVERIFY2(!slider->findChild<QLineEdit*>()->text().isEmpty(), qPrintable(slider->objectName()));
        }
        QVERIFY(boxes >= 5);
        QCOMPARE(page->_inkLimitTss->findChild<QLineEdit*>()->text(),
                 QString::number(int(m_factory->profileSettingsInfo()->inkLimit())));
        QVERIFY(backToLandingPage());
        m_frame->hide();
    }

    // A document of the advanced workflow loaded in the basic one leaves no
    // printer on the chart: the basic page, shown again, gives the chart the
    // printer it shows.
    void basicPageAndChartNameOnePrinter()
    {
        const QString path = m_dir.filePath(QStringLiteral("Ohne Drucker.pwxf"));
        ModalAnswer answers;
        chooseFileIn(answers, path);
        startAdvancedCmyk();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_factory->testChartInfo()->printerName.isEmpty());
        m_frame->saveWorkflowButton()->click();
        QVERIFY2(QFileInfo::exists(path), qPrintable(answers.seen.join('|')));
        QVERIFY(backToLandingPage());
        m_frame->landingPage()->printerButton()->click();
        EasyModePrinterSelectView* select = m_frame->easyModePrinterSelectView();
        QVERIFY(PrintedChart::waitFor([&] { return select->isVisible(); }));
        m_frame->loadWorkflowButton()->click();
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterProfilePro);
        QVERIFY(m_factory->testChartInfo()->printerName.isEmpty());
        QVERIFY(backToLandingPage());
        m_frame->landingPage()->printerButton()->click();
        QVERIFY(PrintedChart::waitFor([&] { return select->isVisible(); }));
        QVERIFY(!select->form()._printerComboBox->currentText().isEmpty());
        QCOMPARE(m_factory->testChartInfo()->printerName, select->form()._printerComboBox->currentText());
        QVERIFY(backToLandingPage());
        m_frame->hide();
    }

    // A basic printer workflow saved with the navigator's button and loaded
    // with it inside the advanced workflow brings its own workflow: the bar,
    // the window's workflow and the page shown all are the basic ones.
    void basicWorkflowLoadedInTheAdvancedOne()
    {
        const QString path = m_dir.filePath(QStringLiteral("Grundablauf.pwxf"));
        ModalAnswer answers;
        chooseFileIn(answers, path);
        m_frame->show();
        QVERIFY(backToLandingPage());
        m_frame->landingPage()->printerButton()->click();
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterProfileEasy);
        const QList<eWorkflowStep> basicSteps = barSteps();
        m_frame->saveWorkflowButton()->click();
        QVERIFY2(QFileInfo::exists(path), qPrintable(answers.seen.join('|')));

        QVERIFY(backToLandingPage());
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::PrinterProfilePro, 1, chosen),
                 qPrintable(chosen));
        QVERIFY(barSteps() != basicSteps);
        m_frame->loadWorkflowButton()->click();

        QCOMPARE(barSteps(), basicSteps);
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterProfileEasy);
        QCOMPARE(WorkFlow::workflowType(), eWorkflowType::PrinterProfileEasy);
        // The step saved with the document, checked on the bar and shown.
        QCOMPARE(m_frame->workflowModel()->getWorkflowStep(), eWorkflowStep::EasyModePrinterSelect);
        QCOMPARE(m_frame->workflowView()->stepList().value(m_frame->workflowView()->currentStepIndex())->step(),
                 eWorkflowStep::EasyModePrinterSelect);
        QCOMPARE(m_frame->stepHeading()->text(), QStringLiteral("Printer"));
        QString shown;
        QVERIFY2(PalimorTest::stepShown(m_frame.get(), m_frame->easyModePrinterSelectView(), &shown), qPrintable(shown));
        QVERIFY(backToLandingPage());
        m_frame->hide();
    }

    // A loaded OBC workflow finds its grey chart again.
    void obcDocumentLoadRestoresTheGreyChartState()
    {
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfileOBC, 1);
        fillPrinterRecords(2, 285);
        Quvx::PatchList_t grays = CxfTest::cmykPatches(4);
        CxfTest::measureSpectral(grays, ILLUMINATION_M0, 11);
        CxfTest::measureSpectral(grays, ILLUMINATION_M2, 17);
        m_factory->obcInfo()->setPatches(grays);
        const QString path = m_dir.filePath(QStringLiteral("Aufheller.pwxf"));
        QSignalSpy saved(m_frame->workflowModel(), &WorkflowModel::sgWorkflowSaved);
        m_frame->workflowModel()->onSaveWorkFlow(path);
        QCOMPARE(saved.count(), 1);
        QVERIFY(saved.first().first().toBool());

        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        m_factory->obcInfo()->clear();
        QCOMPARE(m_frame->obcParametersModel()->grayChartState(), -1);
        m_frame->workflowModel()->onLoadWorkFlow(path);
        QCOMPARE(WorkflowModel::getWorkflowType(), static_cast<int>(eWorkflowType::PrinterProfileOBC));
        QCOMPARE(m_factory->obcInfo()->patches().size(), 4);
        QCOMPARE(m_frame->obcParametersModel()->grayChartState(), 1);
        m_factory->obcInfo()->clear();
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
    }

    // A printer profile from the landing page to the ICC file: the advanced
    // CMYK workflow chosen in the selector, a 625-patch chart typed on the
    // patch-set step and laid out for the scanning table, saved as a TIFF that
    // the virtual printer prints, read on the table, named and built on the
    // ICC step's page into a hot folder and read back with LittleCMS.
    void printerProfileFromTheLandingPage()
    {
        QTemporaryDir folders;
        QVERIFY(prepareProfileFolders(folders));
        quvsim::World& world = freshWorld(12);
        TestChartInfo* chart = m_factory->testChartInfo();
        const WalkCleanup cleanup(this, chart);
        m_frame->show();

        m_frame->landingPage()->selectorButton()->click();
        QCOMPARE(m_frame->mainPages()->currentWidget(), static_cast<QWidget*>(m_frame->workflowSelector()));
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::PrinterProfilePro, 1, chosen),
                 qPrintable(chosen));
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterProfilePro);
        quvsim::Instrument* table = world.plug(QStringLiteral("Gantrel"), QString(), {{"calibrated", true}});
        QVERIFY(table);
        m_frame->workflowView()->patchSetButton()->click();
        PatchSetView* sets = m_frame->patchSetView();
        QVERIFY(PrintedChart::waitFor([&] { return sets->isVisible(); }));
        PalimorTest::typeValue(sets->_numberPatchesTss, QStringLiteral("625"));
        QCOMPARE(chart->colorSpace, 1);
        QCOMPARE(chart->patchCount(), 625);

        m_frame->workflowView()->testChartButton()->click();
        TestChartView* page = m_frame->testChartView();
        QVERIFY(PrintedChart::waitFor([&] { return page->isVisible(); }));
        pickTableAndA3(page);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(saveChartAndLoadTheSheet(page, folders.filePath(QStringLiteral("Virtueller Druck.tif"))));
        QVERIFY(table->loadSheet(0));

        QVERIFY2(measureOnTheTable(table), qPrintable(m_walkFailure.left(300)));
        const eIlluminationMode condition = eIlluminationMode(chart->selectedMeasurementCondition());
        const PrinterRoad::Spread readings = readingsAgainstTruth(*chart, condition, 100);
        QVERIFY2(readings.mean < 1.0, qPrintable(readings.text()));

        const QString profile = buildOnTheProfileStep(folders, QStringLiteral("Virtueller Druck"));
        QVERIFY2(!profile.isEmpty(), qPrintable(m_walkFailure));
        QCOMPARE(m_frame->printerIccProfileModel()->profileName(), QStringLiteral("Virtueller Druck"));
        QCOMPARE(profile, folders.filePath(QStringLiteral("hot/Virtueller Druck.icc")));

        // The file is a whole printer profile to LittleCMS.
        PrinterRoad::OpenedProfile icc(profile);
        QVERIFY(icc.isValid());
        QCOMPARE(cmsGetColorSpace(icc.handle()), cmsSigCmykData);
        for (cmsTagSignature tag : {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag, cmsSigBToA0Tag, cmsSigBToA1Tag,
                                    cmsSigBToA2Tag, cmsSigGamutTag, cmsSigMediaWhitePointTag})
            QVERIFY(cmsIsTag(icc.handle(), tag));
        // Forward, absolute colorimetric, on the chart's colours against the
        // virtual printer's noise-free truth (D50, 2 degrees).
        const PrinterRoad::Spread forward = PrinterRoad::forwardSpread(icc, chartTargets(*chart), condition, 100);
        qInfo("chart %s; readings %s", qPrintable(forward.text()), qPrintable(readings.text()));
        // Measured 0.29 from the table's readings (0.21 from the printer's
        // noise-free truth, which the walk no longer puts in itself).
        QVERIFY2(forward.mean <= 0.35, qPrintable(forward.text()));
    }

    // The basic workflow's small chart (400 patches) for the virtual printer,
    // saved as a TIFF, read on the scanning table, built on the profile step:
    // forward on colours off the chart and inverse within the printer's gamut
    // against the virtual printer's truth; the profiles built are then the
    // data sets of a comparison.
    void smallChartSavedAndReadOnTheTable()
    {
        QTemporaryDir folders;
        QVERIFY(prepareProfileFolders(folders));
        quvsim::World& world = freshWorld(20);
        TestChartInfo* chart = m_factory->testChartInfo();
        const WalkCleanup cleanup(this, chart);
        m_frame->show();

        measureTheSmallChartOnTheTable(world, folders.filePath(QStringLiteral("Klein.tif")));
        if (QTest::currentTestFailed())
            return;
        const eIlluminationMode condition = eIlluminationMode(chart->selectedMeasurementCondition());
        const PrinterRoad::Spread readings = readingsAgainstTruth(*chart, condition, 100);
        QVERIFY2(readings.mean < 1.0, qPrintable(readings.text()));

        const QString profile = buildOnTheProfileStep(folders);
        QVERIFY2(!profile.isEmpty(), qPrintable(m_walkFailure));
        PrinterRoad::OpenedProfile icc(profile);
        QVERIFY(icc.isValid());
        for (cmsTagSignature tag : {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag, cmsSigBToA0Tag, cmsSigBToA1Tag,
                                    cmsSigBToA2Tag, cmsSigGamutTag, cmsSigMediaWhitePointTag,
                                    cmsSigProfileDescriptionTag})
            QVERIFY(cmsIsTag(icc.handle(), tag));
        QCOMPARE(PrinterRoad::metaValue(icc.handle(), L"CreatorApp"), QStringLiteral("Palimor"));
        const QVector<QVector<double>> offChart = cmykColours(400, 2000);
        const PrinterRoad::Spread forward = PrinterRoad::forwardSpread(icc, offChart, condition, 100);
        const QVector<QVector<double>> inGamut = cmykColours(400, 500, 2000);
        const PrinterRoad::Spread inverse = PrinterRoad::inverseSpread(icc, inGamut, condition, 100);
        qInfo("forward %s; inverse %s; chart %s; readings %s", qPrintable(forward.text()), qPrintable(inverse.text()),
              qPrintable(PrinterRoad::forwardSpread(icc, chartTargets(*chart), condition, 100).text()),
              qPrintable(readings.text()));
        // No inverse table asks for more ink than the limits allow.
        const QString breach = inkLimitBreach(icc, chart->inkLimit());
        QVERIFY2(breach.isEmpty(), qPrintable(breach));
        // The profile is built to the CMYK printer's 400 % limit and uses ink
        // well beyond 300 % (measured: 356 % in the perceptual table).
        ProfileSettingsInfo carried;
        QVERIFY(PrinterRoad::embeddedSettings(profile, carried));
        QCOMPARE(carried.colorSpace(), 1);
        QCOMPARE(int(carried.inkLimit()), 400);
        double largestSum = 0;
        double largestBlack = 0;
        icc.gridInkUse(INTENT_PERCEPTUAL, 3, &largestSum, &largestBlack);
        QVERIFY2(largestSum > 330, qPrintable(QString::number(largestSum)));
        // Measured: forward mean 0.37, p95 1.19; inverse mean 0.65.
        QVERIFY2(forward.mean <= 0.45 && forward.p95 <= 1.42, qPrintable(forward.text()));
        QVERIFY2(inverse.mean <= 0.78, qPrintable(inverse.text()));

        // Built again from the same readings under another name, after leaving
        // the step and coming back (which offers Save Profile again): the same
        // colour tables.
        m_frame->workflowView()->measurementButton()->click();
        QVERIFY(PrintedChart::waitFor([&] { return !m_frame->printerIccProfileView()->isVisible(); }));
        const QString again = buildOnTheProfileStep(folders, QStringLiteral("Klein zweiter Lauf"));
        QVERIFY2(!again.isEmpty(), qPrintable(m_walkFailure));
        QCOMPARE(QFileInfo(again).fileName(), QStringLiteral("Klein zweiter Lauf.icc"));
        QVERIFY(QFile::exists(profile));
        const QByteArray tables = PrinterRoad::colourTables(profile);
        QVERIFY(!tables.isEmpty());
        QVERIFY(tables == PrinterRoad::colourTables(again));

        // The same name once more: Save Profile stays off after a build until
        // the user leaves the step and comes back, then asks before it
        // replaces the file.
        PrinterIccProfileView* page = m_frame->printerIccProfileView();
        QVERIFY(!page->form().createProfileButton->isEnabled());
        m_frame->workflowView()->measurementButton()->click();
        QVERIFY(PrintedChart::waitFor([&] { return !page->isVisible(); }));
        QStringList asked;
        const QString replaced = buildOnTheProfileStep(folders, QString(), &asked);
        QVERIFY2(!replaced.isEmpty(), qPrintable(m_walkFailure));
        QCOMPARE(replaced, again);
        QCOMPARE(asked.value(0), QStringLiteral("<Klein zweiter Lauf> already exists.\nOverwite?"));
        QVERIFY(tables == PrinterRoad::colourTables(replaced));

        // The two profiles compared in data analysis: each brings the chart's
        // readings as a data set, the first dropped on the bar, the second
        // taken with the Load button of the data set B step. A CMYK CGATS
        // file dropped as B after them pairs with the chart's patches.
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::DataAnalysis, -1, chosen), qPrintable(chosen));
        DataAnalysisModel* compare = m_frame->dataCompareModel();
        WorkflowView* bar = m_frame->workflowView();
        const QString patchCount = QString::number(chart->patchCount());
        ModalAnswer answers;
        answers.onDialog = [replaced](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(replaced);
        };
        PalimorTest::dropUrl(bar->dataSetAButton(), QUrl::fromLocalFile(profile).toString());
        QCOMPARE(compare->getDataSetA().size(), chart->patchCount());
        bar->dataSetBButton()->click();
        QCOMPARE(m_frame->workflowModel()->getWorkflowStep(), eWorkflowStep::DataSetB);
        m_frame->importButton()->click();
        QCOMPARE(answers.seen, QStringList{QStringLiteral("QFileDialog")});
        QCOMPARE(compare->getDataSetB().size(), chart->patchCount());
        QCOMPARE(compare->getDataSetBName(), replaced);
        QCOMPARE(bar->dataSetAButton()->metaInfo(), patchCount);
        QCOMPARE(bar->dataSetBButton()->metaInfo(), patchCount);

        const QString cgats = writeDataSet(QStringLiteral("Andruck.txt"), 50);
        QVERIFY(!cgats.isEmpty());
        PalimorTest::dropUrl(bar->dataSetBButton(), QUrl::fromLocalFile(cgats).toString());
        QCOMPARE(answers.seen, QStringList{QStringLiteral("QFileDialog")});
        QCOMPARE(compare->getDataSetBName(), cgats);
        QCOMPARE(compare->getDataSetB().size(), 3);
        QCOMPARE(bar->dataSetBButton()->metaInfo(), QStringLiteral("3"));
    }

    // The basic workflow started from the landing page after the user left
    // it while its page slid in and chose the scanner workflow in the
    // selector: its chart, measured on the table and saved with the
    // navigator's button, loads back with its readings.
    void basicWorkflowAfterTheSelectorSavesItsChart()
    {
        QTemporaryDir folders;
        QVERIFY(prepareProfileFolders(folders));
        quvsim::World& world = freshWorld(20);
        TestChartInfo* chart = m_factory->testChartInfo();
        const WalkCleanup cleanup(this, chart);
        m_frame->show();
        QVERIFY(backToLandingPage());
        // Whatever the step area still slides in has arrived.
        QVERIFY(PalimorTest::pumpUntil([this] { return !m_frame->stepArea()->isAnimating(); }, 10000));
        m_frame->landingPage()->printerButton()->click();
        QVERIFY(m_frame->stepArea()->isAnimating());
        // Home while the page slides in, then the scanner workflow and Home again.
        QVERIFY(backToLandingPage());
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::ScannerProfile, -1, chosen), qPrintable(chosen));
        QVERIFY(backToLandingPage());

        measureTheSmallChartOnTheTable(world, folders.filePath(QStringLiteral("Nach der Auswahl.tif")));
        if (QTest::currentTestFailed())
            return;
        const eIlluminationMode condition = eIlluminationMode(chart->selectedMeasurementCondition());

        const QString path = m_dir.filePath(QStringLiteral("Nach der Auswahl.pwxf"));
        ModalAnswer answers;
        answers.onDialog = [path](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(path);
        };
        m_frame->saveWorkflowButton()->click();
        QVERIFY2(QFileInfo::exists(path), qPrintable(answers.seen.join('|')));

        // Loaded into a fresh basic workflow, whose chart holds no readings.
        QVERIFY(backToLandingPage());
        m_frame->landingPage()->printerButton()->click();
        QSignalSpy loaded(m_frame->workflowModel(), &WorkflowModel::sgWorkflowLoaded);
        m_frame->loadWorkflowButton()->click();
        QCOMPARE(loaded.count(), 1);
        QVERIFY2(loaded.first().first().toBool(), qPrintable(answers.seen.join('|')));
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterProfileEasy);
        QCOMPARE(chart->colorSpace, 1);
        QCOMPARE(chart->patchCount(), 400);
        const PrinterRoad::Spread readings = readingsAgainstTruth(*chart, condition, 100);
        QVERIFY2(readings.mean < 1.0, qPrintable(readings.text()));
        QVERIFY(backToLandingPage());
    }

    // The basic workflow's chart for the chart reader saved as a TIFF into
    // the virtual printer's tray, then the program closed and started again
    // over the same home folder, the reader plugged as before: the measure
    // step, reached with the bar, lays the chart out as the saved page is,
    // and Measure reads the page the reader's operator fed.
    void basicReaderChartAfterARestart_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("medium") << 1;
        QTest::newRow("small") << 0;
    }

    void basicReaderChartAfterARestart()
    {
        QFETCH(int, size);
        quvsim::World& world = freshWorld(17);
        const WalkCleanup cleanup(this, m_factory->testChartInfo());
        const QVariantMap operatorFeeds{{QStringLiteral("autopilot"), true}};
        QVERIFY(world.plug(QStringLiteral("Ostrel2"), QString(), operatorFeeds));
        m_frame->show();
        QVERIFY(backToLandingPage());
        m_frame->landingPage()->printerButton()->click();
        EasyModePrinterSelectView* select = m_frame->easyModePrinterSelectView();
        QVERIFY(PrintedChart::waitFor([&] { return select->isVisible(); }));
        TestChartInfo* chart = m_factory->testChartInfo();
        QVERIFY(PrintedChart::waitFor([&] { return chart->measurementDevice() == 7; }));
        QVERIFY(PalimorTest::chooseTextByKeys(select->form()._printerComboBox, QStringLiteral("Quorvane Virtual Printer")));
        QVERIFY(PalimorTest::chooseIndexByKeys(select->form()._testChartSizeComboBox, size));
        const QString saved = QDir(world.printer()->trayFolder())
                                  .filePath(QStringLiteral("Grundablauf %1.tif").arg(QLatin1String(QTest::currentDataTag())));
        {
            ModalAnswer answers;
            chooseFileIn(answers, saved);
            select->form()._btnSaveAs->click();
        }
        const QStringList pages = select->imageFileNames(saved);
        QVERIFY2(QFile::exists(pages.value(0)), qPrintable(pages.join(QLatin1Char('|'))));
        const int patches = chart->patchCount();
        const int rows = chart->numberOfRows();
        const int columns = chart->numberOfColumns();

        // The program ends and starts again; so does the simulator, with the
        // reader plugged, whose operator feeds the newest sheet of the tray.
        QVERIFY(m_frame->close());
        m_frame.reset();
        m_factory.reset();
        world.reset();
        world.setTimeScale(0);
        quvsim::Instrument* reader = world.plug(QStringLiteral("Ostrel2"), QString(), operatorFeeds);
        QVERIFY(reader);
        PrinterRoad::openMainFrame(m_chartWrapper, m_factory, m_frame);
        chart = m_factory->testChartInfo();
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        m_frame->landingPage()->printerButton()->click();
        select = m_frame->easyModePrinterSelectView();
        QVERIFY(PrintedChart::waitFor([&] { return select->isVisible() && chart->measurementDevice() == 7; }));
        QCOMPARE(select->form()._printerComboBox->currentText(), QStringLiteral("Quorvane Virtual Printer"));
        // The size of the saved chart shown, or chosen again.
        QVERIFY(PalimorTest::chooseIndexByKeys(select->form()._testChartSizeComboBox, size));
        m_frame->workflowView()->measurementButton()->click();
        OstrelMeasurementView* page = nullptr;
        QVERIFY(PrintedChart::waitFor([&] {
            page = qobject_cast<OstrelMeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
            return page && page->isVisible() && page->form().measureButton->isEnabled();
        }));
        QCOMPARE(chart->patchCount(), patches);
        const QuorvaneDevice::OstrelChartAttributes layout = page->chartReaderChartInfo();
        QCOMPARE(layout.numberOfRows, rows);
        QCOMPARE(layout.numberOfColumns, columns);
        QVERIFY(PrintedChart::waitFor(
            [&] { return reader->attribute(QStringLiteral("IsChartInDevice")).toString() == QLatin1String("YES"); }));
        QCOMPARE(world.printer()->chartPath(), pages.first());

        QVERIFY2(measureOnTheReader(page), qPrintable(m_failure));
        const eIlluminationMode condition = eIlluminationMode(chart->selectedMeasurementCondition());
        const PrinterRoad::Spread readings = readingsAgainstTruth(*chart, condition, 100);
        QVERIFY2(readings.mean < 1.0, qPrintable(readings.text()));
        QVERIFY2(backToLandingPageGivingUpReadings(), qPrintable(m_failure));
    }

    // A new user's basic workflow: the chart reader and, in the rows that
    // say so, a hand-held plugged before the program starts. The page takes
    // the reader, the chart is generated once the printer has given it its
    // colour space (the log holds no failed generation), is printed on the
    // virtual printer, and the first Measure after Print reads the printed
    // sheet: its readings are the printer's.
    void basicChartPrintedAndReadByTheReader_data()
    {
        QTest::addColumn<bool>("handHeldToo");
        QTest::newRow("reader") << false;
        QTest::newRow("hand-held and reader") << true;
    }

    void basicChartPrintedAndReadByTheReader()
    {
        QFETCH(bool, handHeldToo);
        if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("skipped: Ghostscript (gs) is not installed");
        quvsim::World& world = freshWorld(23);
        TestChartInfo* chart = m_factory->testChartInfo();
        const WalkCleanup cleanup(this, chart);
        if (handHeldToo)
            QVERIFY(world.plug(QStringLiteral("VexaGen2"), QString(), {{"calibrated", true}}));
        quvsim::Instrument* reader = world.plug(QStringLiteral("Ostrel2"), QString(), {{"autopilot", true}});
        QVERIFY(reader);
        m_frame->show();
        QVERIFY(backToLandingPage());
        const int logBefore = PalimorTest::mainLogText().size();
        m_frame->landingPage()->printerButton()->click();
        EasyModePrinterSelectView* select = m_frame->easyModePrinterSelectView();
        QVERIFY(PrintedChart::waitFor([&] { return select->isVisible() && chart->measurementDevice() == 7; }));
        QVERIFY(PalimorTest::chooseTextByKeys(select->form()._printerComboBox, QStringLiteral("Quorvane Virtual Printer")));
        QVERIFY(PalimorTest::chooseIndexByKeys(select->form()._testChartSizeComboBox, 0));
        QCOMPARE(chart->patchCount(), 400);
        const QString opening = PalimorTest::mainLogText().mid(logBefore);
        QVERIFY2(!opening.contains(QStringLiteral("Failed to generate patches"))
                     && !opening.contains(QStringLiteral("Test chart not initialized")),
                 qPrintable(opening.right(600)));
        QVERIFY2(printOnA4(select, world), qPrintable(m_failure));

        m_frame->workflowView()->measurementButton()->click();
        OstrelMeasurementView* page = nullptr;
        QVERIFY(PrintedChart::waitFor([&] {
            page = qobject_cast<OstrelMeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
            return page && page->isVisible() && page->form().measureButton->isEnabled();
        }));
        QVERIFY(PrintedChart::waitFor(
            [&] { return reader->attribute(QStringLiteral("IsChartInDevice")).toString() == QLatin1String("YES"); }));
        QVERIFY2(measureOnTheReader(page), qPrintable(m_failure));
        QCOMPARE(chart->measurementDevice(), 7);
        const eIlluminationMode condition = eIlluminationMode(chart->selectedMeasurementCondition());
        const PrinterRoad::Spread readings = readingsAgainstTruth(*chart, condition, 100);
        QVERIFY2(readings.mean < 1.0, qPrintable(readings.text()));
        QVERIFY2(backToLandingPageGivingUpReadings(), qPrintable(m_failure));
    }

    // A new user's advanced CMYK workflow with the chart reader: the chart
    // saved among the test charts, printed and identified by its bar code
    // (readTheBarcodeChart). A later workflow in the same window then finds
    // its measure step waiting for a measurement, on the first visit as on
    // the next.
    void barcodeChartSavedPrintedAndReadByTheReader()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("skipped: Ghostscript (gs) is not installed");
        quvsim::World& world = freshWorld(29);
        TestChartInfo* chart = m_factory->testChartInfo();
        const WalkCleanup cleanup(this, chart);
        quvsim::Instrument* reader = world.plug(QStringLiteral("Ostrel2"), QString(), {{"autopilot", true}});
        QVERIFY(reader);
        m_frame->show();
        QVERIFY(backToLandingPage());
        const QString saved = QDir(WorkspaceUtilities::testChartsFolder(1)).filePath(QStringLiteral("Reader chart.txf"));
        readTheBarcodeChart(world, reader, saved);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(backToLandingPageGivingUpReadings(), qPrintable(m_failure));
        QVERIFY(QFile::remove(saved));

        // A later workflow in the same window: its measure step, on the first
        // visit as on the next, asks for a measurement of its own chart.
        startAdvancedCmyk();
        if (QTest::currentTestFailed())
            return;
        for (int visit = 1; visit <= 2; ++visit) {
            QVERIFY(showTestChartStep());
            QCOMPARE(m_factory->testChartInfo()->measurementDevice(), 7);
            m_frame->workflowView()->measurementButton()->click();
            QVERIFY(PrintedChart::waitFor([&] {
                OstrelMeasurementView* shown = shownReaderPage();
                return shown && shown->form().measureButton->isEnabled() && !m_frame->stepArea()->isAnimating();
            }));
            QVERIFY(!m_factory->testChartInfo()->hasAnyMeasurement());
            const QString message = shownReaderPage()->form()._messageLabel->text();
            QVERIFY2(message == QStringLiteral("Please press \"Measure\" to begin measuring"),
                     qPrintable(QStringLiteral("visit %1: %2").arg(visit).arg(message)));
        }
        QVERIFY(backToLandingPage());
    }

    // The reader's chart read by its bar code (readTheBarcodeChart) and a
    // profile built from the readings, which names the chart after the
    // profile. Laid out for the second-generation table on the chart step,
    // the chart lets the reader's readings go without a question (the
    // profile holds them): the measure step has nothing to save until the
    // table reads its sheet, and the measurement file then names the table
    // with its serial number. Laid out for the reader again, the chart
    // bearing the profile's name, of which no chart file exists, waits to be
    // saved before it is printed; saved, it is printed and the reader finds
    // it by the bar code of that name. The profile dropped on the chart step
    // then would take the place of those readings: the window asks first.
    void chartLaidOutAnewAfterAProfile()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("skipped: Ghostscript (gs) is not installed");
        QTemporaryDir folders;
        QVERIFY(prepareProfileFolders(folders));
        quvsim::World& world = freshWorld(31);
        TestChartInfo* chart = m_factory->testChartInfo();
        const WalkCleanup cleanup(this, chart);
        quvsim::Instrument* table = world.plug(QStringLiteral("Gantrel2"), QString(), {{"calibrated", true}});
        quvsim::Instrument* reader = world.plug(QStringLiteral("Ostrel2"), QString(), {{"autopilot", true}});
        QVERIFY(table && reader);
        m_frame->show();
        QVERIFY(backToLandingPage());
        const QDir testCharts(WorkspaceUtilities::testChartsFolder(1));
        readTheBarcodeChart(world, reader, testCharts.filePath(QStringLiteral("Reader chart.txf")));
        if (QTest::currentTestFailed())
            return;
        const QString name = QStringLiteral("Press one_A3");
        const QString profile = buildOnTheProfileStep(folders, name);
        QVERIFY2(!profile.isEmpty(), qPrintable(m_walkFailure));
        QCOMPARE(chart->title(), name);
        const WorkflowButton* measureStep = m_frame->workflowView()->measurementButton();
        QVERIFY(measureStep->isGreen());

        // The table chosen on the chart step: nothing asked, no reading left.
        TestChartView* page = showTestChartStep();
        QVERIFY(page);
        const TestChartForm& form = page->form();
        {
            ModalAnswer answers;
            QVERIFY(PalimorTest::chooseTextByKeys(form.deviceTypeComboBox, deviceModelNames().value(3)));
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join(QLatin1Char('|'))));
        }
        QCOMPARE(chart->measurementDevice(), 3);
        QVERIFY(!chart->hasAnyMeasurement());
        QVERIFY(!measureStep->isGreen());
        QCOMPARE(chart->pageCount(), 1);
        QVERIFY(saveChartAndLoadTheSheet(page, folders.filePath(QStringLiteral("Table.tif"))));
        QVERIFY(table->loadSheet(0));
        QVERIFY2(measureOnTheTable(table), qPrintable(m_walkFailure));
        QVERIFY(chart->hasMeasurements());
        const PrinterRoad::Spread readings =
            readingsAgainstTruth(*chart, eIlluminationMode(chart->selectedMeasurementCondition()), 100);
        QVERIFY2(readings.mean < 1.0, qPrintable(readings.text()));
        const QString measured = folders.filePath(QStringLiteral("Table.mxf"));
        {
            ModalAnswer answers;
            chooseFileIn(answers, measured);
            QTest::mouseClick(m_frame->saveButton(), Qt::LeftButton);
        }
        QFile file(measured);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString document = QString::fromUtf8(file.readAll());
        CxfWrapper* cxf = CxfWrapper::getInstance();
        QCOMPARE(cxf->customAttributeFromCxf(document, QStringLiteral("MeasurementDevice")), QStringLiteral("Gantrel 2"));
        QCOMPARE(cxf->customAttributeFromCxf(document, QStringLiteral("MeasurementDeviceSerialNumber")),
                 table->serialNumber());

        // The reader chosen again, its bar code still on: the chart of the
        // profile's name is saved before it is printed.
        page = showTestChartStep();
        QVERIFY(page);
        {
            ModalAnswer answers;
            QVERIFY(PalimorTest::chooseTextByKeys(form.deviceTypeComboBox, deviceModelNames().value(7)));
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join(QLatin1Char('|'))));
        }
        QVERIFY(chart->barCodeEnabled());
        QCOMPARE(form._testChartLabel->text(), name);
        QVERIFY(form.lblSaveSettings->isVisible());
        QVERIFY(!form._btnPrint->isEnabled());
        QVERIFY(!form._btnSaveAs->isEnabled());
        saveChartWithTheWindowsSave(testCharts.filePath(name + QStringLiteral(".txf")));
        if (QTest::currentTestFailed())
            return;
        printAndReadByTheBarcode(world, reader, name);
        if (QTest::currentTestFailed())
            return;
        // The profile dropped on the chart step (on the window, then on the
        // step's button) over these readings, in no file: the window asks,
        // and No keeps the chart with them.
        page = showTestChartStep();
        QVERIFY(page);
        const int patches = chart->patchCount();
        for (bool onTheButton : {false, true}) {
            ModalAnswer answers(QMessageBox::No);
            if (onTheButton)
                PalimorTest::dropUrl(m_frame->workflowView()->testChartButton(),
                                     QUrl::fromLocalFile(profile).toString());
            else
                dropOnWindow(profile);
            QCOMPARE(answers.seen, QStringList{QStringLiteral("The measurements of this workflow have not been saved.\n"
                                                              "Load the file anyway? The measurements will be lost.")});
            QCOMPARE(answers.defaults.value(0), QMessageBox::No);
            QVERIFY(chart->hasMeasurements());
            QCOMPARE(chart->patchCount(), patches);
            QCOMPARE(chart->measurementDevice(), 7);
            QVERIFY(measureStep->isGreen());
        }
        m_frame->workflowView()->measurementButton()->click();
        QVERIFY(PrintedChart::waitFor([&] { return shownReaderPage() && !m_frame->stepArea()->isAnimating(); }));
        QVERIFY2(backToLandingPageGivingUpReadings(), qPrintable(m_failure));
        for (const QString& saved : {QStringLiteral("Reader chart.txf"), name + QStringLiteral(".txf")})
            QVERIFY(QFile::remove(testCharts.filePath(saved)));
    }

    // The basic workflow's small chart printed on the virtual printer, read
    // strip by strip with the second-generation hand-held in dual scan, built
    // from its M1 readings (maximum black, Medium tables): forward and
    // inverse against the printer's truth under M1, every inverse table
    // within the ink limits over a 33-step L*a*b* grid. On the one-page small
    // chart the last eight lines hold one patch fewer than the first four; the
    // medium chart is read over its two pages.
    void smallChartPrintedAndReadWithTheHandHeld_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("patches");
        QTest::newRow("small") << 0 << 400;
        // Two pages: the printer page's paper reaches the printed sheet.
        QTest::newRow("medium") << 1 << 800;
    }
    void smallChartPrintedAndReadWithTheHandHeld()
    {
        QFETCH(int, size);
        QFETCH(int, patches);
        QTemporaryDir folders;
        QVERIFY(prepareProfileFolders(folders));
        if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("skipped: Ghostscript (gs) is not installed");
        quvsim::World& world = freshWorld(31);
        TestChartInfo* chart = m_factory->testChartInfo();
        const WalkCleanup cleanup(this, chart);
        m_frame->show();

        m_frame->landingPage()->printerButton()->click();
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterProfileEasy);
        EasyModePrinterSelectView* select = m_frame->easyModePrinterSelectView();
        QVERIFY(PrintedChart::waitFor([&] { return select->isVisible(); }));
        quvsim::Instrument* handHeld = world.plug(QStringLiteral("VexaGen2"), QString(), {{"calibrated", true}});
        QVERIFY(handHeld);
        QVERIFY(PrintedChart::waitFor([&] { return chart->measurementDevice() == 1; }));
        QVERIFY(PalimorTest::chooseTextByKeys(select->form()._printerComboBox, QStringLiteral("Quorvane Virtual Printer")));
        QCOMPARE(chart->printerName, QStringLiteral("Quorvane Virtual Printer"));
        QVERIFY(PalimorTest::chooseIndexByKeys(select->form()._testChartSizeComboBox, size));
        QCOMPARE(chart->patchCount(), patches);
        if (!select->form().dualScan->isChecked())
            select->form().dualScan->click();
        QCOMPARE(chart->measurementMode, 2);
        QVERIFY2(printOnA4(select, world), qPrintable(m_failure));

        // Each strip forward, then backward when the light asks for it.
        m_frame->workflowView()->measurementButton()->click();
        VexaGen2MeasurementView* page = nullptr;
        QVERIFY(PrintedChart::waitFor([&] {
            page = qobject_cast<VexaGen2MeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
            return page && page->isVisible() && VexaBaseMeasurementView::controller()
                && VexaBaseMeasurementView::controller()->currentStep() == QuorvaneDevice::MeasureScan;
        }));
        if (!page->form().dualScan->isChecked()) {
            page->form().dualScan->click();
            QVERIFY(PrintedChart::waitFor([&] {
                return chart->measurementMode == 2
                    && VexaBaseMeasurementView::controller()->currentStep() == QuorvaneDevice::MeasureScan;
            }));
        }
        QVERIFY(page->form().dualScan->isChecked());
        QSignalSpy done(page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        {
            ModalAnswer answers;
            // The layout the page reads is the one printed, page by page.
            const int sheets = patches / 400;
            QCOMPARE(chart->pageCount(), sheets);
            for (int sheet = 1; sheet <= sheets; ++sheet) {
                const int rows = chart->rowsOnPage(sheet);
                for (int r = 0; r < rows; ++r) {
                    QVERIFY(handHeld->scanRow(sheet - 1, r));
                    QVERIFY2(PrintedChart::waitFor([&] { return handHeld->ledState().startsWith(QStringLiteral("WaitForScan")); }),
                             qPrintable(page->form()._messageLabel->text()));
                    QVERIFY(handHeld->scanRow(sheet - 1, r));
                    QVERIFY2(PrintedChart::waitFor([&] { return PrintedChart::rowStored(*chart, r, sheet); }),
                             qPrintable(page->form()._messageLabel->text() + answers.seen.join(QLatin1Char('|'))));
                }
            }
            QVERIFY(PrintedChart::waitFor([&] { return done.count() == 1; }));
        }
        // M1 picked in the page's list of measured conditions.
        QVERIFY(PalimorTest::chooseByKeys(page->findChild<QComboBox*>(QStringLiteral("_dualConditionCbx")),
                                          int(ILLUMINATION_M1)));
        QCOMPARE(chart->selectedMeasurementCondition(), int(ILLUMINATION_M1));
        const PrinterRoad::Spread readings = readingsAgainstTruth(*chart, ILLUMINATION_M1, 100);
        QVERIFY2(readings.mean < 1.0, qPrintable(readings.text()));

        const QString profile = buildOnTheProfileStep(folders);
        QVERIFY2(!profile.isEmpty(), qPrintable(m_walkFailure));
        PrinterRoad::OpenedProfile icc(profile);
        QVERIFY(icc.isValid());
        const QVector<QVector<double>> offChart = cmykColours(400, 2000);
        const PrinterRoad::Spread forward = PrinterRoad::forwardSpread(icc, offChart, ILLUMINATION_M1, 100);
        const QVector<QVector<double>> inGamut = cmykColours(400, 500, 2000);
        const PrinterRoad::Spread inverse = PrinterRoad::inverseSpread(icc, inGamut, ILLUMINATION_M1, 100);
        qInfo("forward %s; inverse %s; readings %s", qPrintable(forward.text()), qPrintable(inverse.text()),
              qPrintable(readings.text()));
        // Measured: forward mean 0.35, p95 1.08; inverse mean 0.65.
        QVERIFY2(forward.mean <= 0.42 && forward.p95 <= 1.30, qPrintable(forward.text()));
        QVERIFY2(inverse.mean <= 0.78, qPrintable(inverse.text()));
        const QString breach = inkLimitBreach(icc, chart->inkLimit());
        QVERIFY2(breach.isEmpty(), qPrintable(breach));
    }

    // An RGB chart of 800 patches in the advanced workflow, printed on the
    // virtual printer (its RGB driver separates the page), read on the
    // scanning table and built: forward on colours off the chart against the
    // printer's truth.
    void rgbChartPrintedOnTheVirtualPrinter()
    {
        QTemporaryDir folders;
        QVERIFY(prepareProfileFolders(folders));
        if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("skipped: Ghostscript (gs) is not installed");
        quvsim::World& world = freshWorld(4);
        TestChartInfo* chart = m_factory->testChartInfo();
        const WalkCleanup cleanup(this, chart);
        m_frame->show();

        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::PrinterProfilePro, 0, chosen),
                 qPrintable(chosen));
        quvsim::Instrument* table = world.plug(QStringLiteral("Gantrel"), QString(), {{"calibrated", true}});
        QVERIFY(table);
        m_frame->workflowView()->patchSetButton()->click();
        PatchSetView* sets = m_frame->patchSetView();
        QVERIFY(PrintedChart::waitFor([&] { return sets->isVisible(); }));
        PalimorTest::typeValue(sets->_numberPatchesTss, QStringLiteral("800"));
        QCOMPARE(chart->testChartType(), 13); // RGB Variable
        QCOMPARE(chart->patchCount(), 800);
        m_frame->workflowView()->testChartButton()->click();
        TestChartView* page = m_frame->testChartView();
        QVERIFY(PrintedChart::waitFor([&] { return page->isVisible(); }));
        pickTableAndA3(page);
        if (QTest::currentTestFailed())
            return;
        {
            // The virtual printer and the A3 paper picked in Qt's print panel
            // (paper in its Properties), then Print.
            PrintDialogs::install(nullptr);
            QString picked;
            QString paper;
            ModalAnswer answers;
            QStringList propertiesSeen;
            answers.onDialog = [&](QDialog* dialog) {
                auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
                auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties"));
                if (!printers || !properties || !PalimorTest::chooseTextByKeys(printers, VirtualPrinterDestination::name()))
                    return;
                picked = printers->currentText();
                // The Properties dialog runs while this answer does.
                ModalAnswer inner;
                inner.onDialog = [&](QDialog* sheet) {
                    auto* sizes = sheet->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                    if (sizes && PalimorTest::chooseTextByKeys(sizes, QPageSize(QPageSize::A3).name()))
                        paper = sizes->currentText();
                };
                properties->click();
                propertiesSeen = inner.seen;
            };
            page->form()._btnPrint->click();
            QCOMPARE(picked, VirtualPrinterDestination::name());
            QCOMPARE(paper, QPageSize(QPageSize::A3).name());
            QCOMPARE(propertiesSeen, QStringList{QStringLiteral("QPrintPropertiesDialog")});
            QVERIFY2(answers.seen == QStringList{QStringLiteral("QPrintDialog")},
                     qPrintable(answers.seen.join(QLatin1Char('|'))));
        }
        const QList<quvsim::PrintedSheet> sheets = world.printer()->printedSheets();
        QCOMPARE(sheets.size(), 1);
        QVERIFY(sheets.first().rasterised);
        QCOMPARE(world.printer()->chartPath(), sheets.first().path);
        QVERIFY(table->loadSheet(0));

        const bool ok = measureOnTheTable(table);
        const eIlluminationMode condition = eIlluminationMode(chart->selectedMeasurementCondition());
        const PrinterRoad::Spread readings = readingsAgainstTruth(*chart, condition, 255);
        QVERIFY2(ok, qPrintable(m_walkFailure.left(300)));
        QVERIFY2(readings.mean < 1.0, qPrintable(readings.text()));

        const QString profile = buildOnTheProfileStep(folders);
        QVERIFY2(!profile.isEmpty(), qPrintable(m_walkFailure));
        PrinterRoad::OpenedProfile icc(profile, TYPE_RGB_DBL);
        QVERIFY(icc.isValid());
        QVector<QVector<double>> offChart;
        for (const auto& point : PrinterRoad::sobol4(2000))
            offChart << QVector<double>{point[0], point[1], point[2]};
        const PrinterRoad::Spread forward = PrinterRoad::forwardSpread(icc, offChart, condition, 1);
        qInfo("forward %s; readings %s", qPrintable(forward.text()), qPrintable(readings.text()));
        // Measured: mean 0.20, p95 0.45.
        QVERIFY2(forward.mean <= 0.24 && forward.p95 <= 0.54, qPrintable(forward.text()));
    }

    // Two data sets reach the compare page from the bar, the data-set page's
    // import and the asset browser, and are compared on the comparison step; a new comparison starts
    // empty. The QA model is never touched.
    void dataSetsCompareThroughTheWindow()
    {
        const QString a = writeDataSet(QStringLiteral("first.txt"), 50);
        const QString b = writeDataSet(QStringLiteral("second.txt"), 52);
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        DataAnalysisModel* qaModel = m_frame->dataAnalysisModel();
        const int qaPatches = qaModel->getDataSetA().size();
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::DataAnalysis, -1, chosen), qPrintable(chosen));
        m_frame->show();
        DataAnalysisModel* model = m_frame->dataCompareModel();
        DataAnalysisView* page = m_frame->dataCompareView();
        WorkflowView* bar = m_frame->workflowView();
        PalimorTest::dropUrl(bar->dataSetAButton(), QUrl::fromLocalFile(a).toString());
        QCOMPARE(model->getDataSetA().size(), 3);
        QCOMPARE(model->getDataSetAName(), a);
        QCOMPARE(m_frame->dataSetView(1)->_dataSetAFileNameLabel->text(), QStringLiteral("first.txt"));
        // Data set B picked with the Load button on its step.
        bar->dataSetBButton()->click();
        QCOMPARE(m_frame->workflowModel()->getWorkflowStep(), eWorkflowStep::DataSetB);
        {
            ModalAnswer answers;
            answers.onDialog = [b](QDialog* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog))
                    files->selectFile(b);
            };
            m_frame->importButton()->click();
        }
        QCOMPARE(model->getDataSetB().size(), 3);
        QCOMPARE(model->getDataSetBName(), b);
        QCOMPARE(qaModel->getDataSetA().size(), qaPatches);
        QCOMPARE(bar->dataSetAButton()->metaInfo(), QStringLiteral("3"));
        QCOMPARE(bar->dataSetBButton()->metaInfo(), QStringLiteral("3"));

        bar->comparisonButton()->click();
        QVERIFY(page->ui._AnalyzeButton->isEnabled());
        page->ui._AnalyzeButton->click();
        QTRY_VERIFY(page->ui.btnSaveReport->isEnabled());
        QVERIFY(page->ui._measurementDetailControl->detailModel);
        QCOMPARE(page->ui._measurementDetailControl->detailModel->rowCount(), 3);

        // Save Report: the type chosen and a name without extension typed in
        // the file dialog. The report gets the type's extension and names the
        // two data sets; saved again as PDF under the same name, the HTML
        // report stays as it was.
        QTemporaryDir reports;
        QVERIFY(reports.isValid());
        const QString typed = reports.filePath(QStringLiteral("Vergleich"));
        const auto saveReport = [&](const QString& type) {
            ModalAnswer answers;
            bool answered = false;
            answers.onDialog = [&](QDialog* dialog) {
                auto* files = qobject_cast<QFileDialog*>(dialog);
                if (!files || !files->nameFilters().contains(type))
                    return;
                files->selectNameFilter(type);
                files->selectFile(typed);
                answered = true;
            };
            page->ui.btnSaveReport->click();
            if (!answered || answers.seen != QStringList{QStringLiteral("QFileDialog")})
                qWarning("save report: answered %d, dialogs seen: %s", answered, qPrintable(answers.seen.join(QStringLiteral(" | "))));
            return answered && answers.seen == QStringList{QStringLiteral("QFileDialog")};
        };
        QVERIFY(saveReport(QStringLiteral("HTML (*.html)")));
        QFile html(typed + QStringLiteral(".html"));
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QByteArray report = html.readAll();
        html.close();
        QVERIFY(report.contains("first.txt") && report.contains("second.txt"));
        QVERIFY(saveReport(QStringLiteral("PDF (*.pdf)")));
        QProcess pdfText;
        pdfText.start(QStringLiteral("pdftotext"), {typed + QStringLiteral(".pdf"), QStringLiteral("-")});
        QVERIFY2(pdfText.waitForFinished(20000) && pdfText.exitCode() == 0, "pdftotext (poppler-utils) did not read the report");
        const QByteArray printed = pdfText.readAllStandardOutput();
        QVERIFY2(printed.contains("first.txt") && printed.contains("second.txt"), printed.constData());
        QVERIFY(html.open(QIODevice::ReadOnly));
        QCOMPARE(html.readAll(), report);
        html.close();
        QCOMPARE(QDir(reports.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{QStringLiteral("Vergleich.html"), QStringLiteral("Vergleich.pdf")}));

        // A measurement file kept in the workspace, which the asset browser
        // of the new comparison lists.
        // (data analysis has no colour space: its measurements lie in the
        // workspace's plain measurement folder).
        const QString kept = writeWorkspaceMeasurement(WorkspaceUtilities::measurementsFolder(-1),
                                                       QStringLiteral("Andruck.mxf"));
        QVERIFY(!kept.isEmpty());
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::DataAnalysis, -1, chosen), qPrintable(chosen));
        QVERIFY(model->getDataSetA().isEmpty());
        QVERIFY(model->getDataSetB().isEmpty());
        QVERIFY(!page->ui.btnSaveReport->isEnabled());
        QVERIFY(!page->ui._AnalyzeButton->isEnabled());
        QVERIFY(m_frame->dataSetView(1)->_dataSetAFileNameLabel->text().isEmpty());
        // The asset browser's load reaches the compare page too: the file
        // clicked in the tree, Alt+A loads it as data set A.
        AssetTreeView* tree = m_frame->assetView()->assetTreeView();
        QVERIFY2(clickAsset(QStringLiteral("Andruck.mxf")), qPrintable(assetRows()));
        {
            // The data set page asks how to take the file's data.
            ModalAnswer answers;
            QTest::keyClick(tree, Qt::Key_A, Qt::AltModifier);
        }
        QCOMPARE(model->getDataSetAName(), kept);
        QCOMPARE(model->getDataSetA().size(), 3);
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::PrinterProfilePro, 1, chosen),
                 qPrintable(chosen));
        QFile::remove(kept);
        m_frame->hide();
    }

    // A CMYK printer profile as ArgyllCMS's colprof writes it: version 2, an
    // AToB0 table and the chart's readings as CGATS text in 'targ'; CxF3 data
    // of this program only when given.
    QString writeForeignCmykProfile(const QString& name, const QByteArray& ownData = QByteArray())
    {
        cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
        if (!profile)
            return QString();
        cmsSetProfileVersion(profile, 2.2);
        cmsSetDeviceClass(profile, cmsSigOutputClass);
        cmsSetColorSpace(profile, cmsSigCmykData);
        cmsSetPCS(profile, cmsSigLabData);
        cmsPipeline* table = cmsPipelineAlloc(nullptr, 4, 3);
        cmsPipelineInsertStage(table, cmsAT_BEGIN, cmsStageAllocCLut16bit(nullptr, 2, 4, 3, nullptr));
        cmsWriteTag(profile, cmsSigAToB0Tag, table);
        cmsPipelineFree(table);
        cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
        cmsMLU* description = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(description, "en", "US", "FOGRA39L Argyll");
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
        cmsMLUfree(description);
        cmsMLU* readings = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(readings, "en", "US",
                       "CTI3\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L "
                       "LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 0 0 0 0 95 0 -2\nEND_DATA\n");
        cmsWriteTag(profile, cmsSigCharTargetTag, readings);
        cmsMLUfree(readings);
        if (!ownData.isEmpty()) {
            // This program's private 'QCx3' tag, of type 'utf8'.
            QByteArray tag("utf8");
            tag.append(4, '\0').append(ownData).append('\0');
            cmsWriteRawTag(profile, static_cast<cmsTagSignature>(0x51437833), tag.constData(),
                           cmsUInt32Number(tag.size()));
        }
        const QString path = m_dir.filePath(name);
        const bool saved = cmsSaveProfileToFile(profile, QFile::encodeName(path).constData());
        cmsCloseProfile(profile);
        return saved ? path : QString();
    }

    // In the first window and the program's look, the patch under the
    // pointer is read out whole beside the comparison grid, its widest
    // readings included.
    void patchReadOutFitsTheFirstWindow()
    {
        const QVector<QVector<double>> labs{{18.23, 24.26, -52.49}, {100.0, -127.5, -110.25}, {5.58, 13.22, -34.29}};
        const QVector<QVector<double>> others{{19.14, 29.42, -50.26}, {99.5, -126.75, -111.5}, {6.12, 17.36, -32.91}};
        const QString a = writeDataSet(QStringLiteral("Blau.txt"), 0, false, labs);
        const QString b = writeDataSet(QStringLiteral("Blau2.txt"), 0, false, others);
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::DataAnalysis, -1, chosen), qPrintable(chosen));
        PalimorTest::ProgramStyleSheet look;
        QVERIFY(look.loaded);
        m_frame->show();
        m_frame->setGeometry(QRect(QPoint(0, 0), QSize(1280, 800)));
        QTRY_COMPARE(m_frame->size(), QSize(1280, 800));
        WorkflowView* bar = m_frame->workflowView();
        PalimorTest::dropUrl(bar->dataSetAButton(), QUrl::fromLocalFile(a).toString());
        PalimorTest::dropUrl(bar->dataSetBButton(), QUrl::fromLocalFile(b).toString());
        bar->comparisonButton()->click();
        DataAnalysisView* page = m_frame->dataCompareView();
        QVERIFY(PalimorTest::stepShown(m_frame.get(), page));
        page->ui._AnalyzeButton->click();
        QTRY_VERIFY(page->ui.btnSaveReport->isEnabled());
        QGraphicsView* grid = page->ui._graphicsView;
        QList<QPoint> centres;
        for (QGraphicsItem* item : grid->scene()->items()) {
            if (dynamic_cast<PatchCompareItem*>(item))
                centres << grid->mapFromScene(item->sceneBoundingRect().center());
        }
        QCOMPARE(centres.size(), 3);
        for (const QPoint& centre : qAsConst(centres)) {
            QTest::mouseMove(grid->viewport(), centre);
            QTRY_VERIFY(page->ui._currentPatchDataLeft->text().contains(QStringLiteral("L: <b>")));
            for (QLabel* readOut : {page->ui._currentPatchDataLeft, page->ui._currentPatchDataRight}) {
                const QString cut = PalimorTest::cutRichText(readOut);
                QVERIFY2(cut.isEmpty(), qPrintable(cut));
            }
            const QStringList cut = PalimorTest::cutWidgets(m_frame.get(), page);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
            QTest::mouseMove(grid->viewport(), QPoint(1, 1));
            QTRY_VERIFY(page->ui._currentPatchDataLeft->text().isEmpty());
        }
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::PrinterProfilePro, 1, chosen),
                 qPrintable(chosen));
        m_frame->hide();
    }

    // A data set B whose targets do not pair with A's, dropped on the bar
    // after a comparison, is refused with the warning and leaves B empty;
    // the comparison step then neither shows nor saves the earlier results.
    void refusedDataSetBEndsTheComparison()
    {
        const QString a = writeDataSet(QStringLiteral("Auflage.txt"), 50);
        const QString b = writeDataSet(QStringLiteral("Nachdruck.txt"), 52);
        const QString unpaired = writeDataSet(QStringLiteral("Fremd.txt"), 52, true);
        QVERIFY(!a.isEmpty() && !b.isEmpty() && !unpaired.isEmpty());
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::DataAnalysis, -1, chosen), qPrintable(chosen));
        m_frame->show();
        DataAnalysisModel* model = m_frame->dataCompareModel();
        WorkflowView* bar = m_frame->workflowView();
        PalimorTest::dropUrl(bar->dataSetAButton(), QUrl::fromLocalFile(a).toString());
        PalimorTest::dropUrl(bar->dataSetBButton(), QUrl::fromLocalFile(b).toString());
        QCOMPARE(model->getDataSetBName(), b);
        bar->comparisonButton()->click();
        m_frame->dataCompareView()->ui._AnalyzeButton->click();
        QTRY_VERIFY(m_frame->dataCompareView()->ui.btnSaveReport->isEnabled());

        {
            ModalAnswer answers;
            PalimorTest::dropUrl(bar->dataSetBButton(), QUrl::fromLocalFile(unpaired).toString());
            QCOMPARE(answers.seen, QStringList{QStringLiteral("Cannot accept file for comparison because\nData Set A "
                                                              "and Data set B\nare not subsets of each other")});
        }
        // A refused B is emptied, not kept.
        QVERIFY(model->getDataSetB().isEmpty());
        QCOMPARE(model->getDataSetA().size(), 3);
        QCOMPARE(bar->dataSetBButton()->metaInfo(), QStringLiteral("0"));
        bar->comparisonButton()->click();
        DataAnalysisView* page = m_frame->dataCompareView();
        QVERIFY(page->isVisible());
        QVERIFY(!page->ui.btnSaveReport->isEnabled());
        QVERIFY(!page->ui._AnalyzeButton->isEnabled());
        QVERIFY(!page->ui._measurementDetailControl->model());
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::PrinterProfilePro, 1, chosen),
                 qPrintable(chosen));
        m_frame->hide();
    }

    // Profiles dropped as a data set that give none say why: one of another
    // program carries no measurements of this program, one whose data has
    // no version this program knows cannot be read, a broken file is no
    // profile at all.
    void profileWithoutMeasurementsSaysWhy()
    {
        const QString foreign = writeForeignCmykProfile(QStringLiteral("FOGRA39L Argyll.icc"));
        const QString unknown = writeForeignCmykProfile(QStringLiteral("Unbekannt.icc"), "<cc:CxF/>");
        const QString garbled = m_dir.filePath(QStringLiteral("Kaputt.icc"));
        QFile file(garbled);
        QVERIFY(!foreign.isEmpty() && !unknown.isEmpty() && file.open(QIODevice::WriteOnly));
        file.write(QByteArray(200, 'x'));
        file.close();
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::DataAnalysis, -1, chosen), qPrintable(chosen));
        m_frame->show();
        const QString noData = QStringLiteral(
            "The profile holds no measurement data. Only profiles made by this application carry the measurements "
            "they were built from; a profile made by another program cannot be compared.");
        const QList<QPair<QString, QString>> cases{
            {foreign, QStringLiteral("Error loading profile file: \n\nFOGRA39L Argyll.icc\n\n") + noData},
            {unknown, QStringLiteral("Error loading profile file: \n\nUnbekannt.icc\n\n"
                                     "The profile's measurement data is of a version this application cannot read.")},
            {garbled, QStringLiteral("Error loading profile file: \n\nKaputt.icc\n\n"
                                     "The file cannot be read as an ICC profile.")}};
        for (const auto& dropped : cases) {
            ModalAnswer answers;
            PalimorTest::dropUrl(m_frame->workflowView()->dataSetAButton(), QUrl::fromLocalFile(dropped.first).toString());
            QCOMPARE(answers.seen, QStringList{dropped.second});
            QVERIFY(m_frame->dataCompareModel()->getDataSetA().isEmpty());
        }
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::PrinterProfilePro, 1, chosen),
                 qPrintable(chosen));
        m_frame->hide();
    }

    // The printer QA document goes through the factory's QA record.
    void printerQADocumentSavesAndLoads()
    {
        const QString path = m_dir.filePath(QStringLiteral("Prüfung.pwxf"));
        writeQADocument(path);
        PrinterQAInfo* qa = m_factory->printerQAInfo();
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        QSignalSpy loaded(m_frame->workflowModel(), &WorkflowModel::sgWorkflowLoaded);
        {
            // The reference page looks for the document's reference file,
            // which is not in the workspace, and says so.
            ModalAnswer answer;
            m_frame->workflowModel()->onLoadWorkFlow(path);
            QVERIFY2(answer.seen.last().startsWith(QLatin1String("Unable to open /")), qPrintable(answer.seen.join('|')));
            QVERIFY(answer.seen.last().endsWith(QLatin1String("/Referenz.cxf file")));
        }
        QCOMPARE(loaded.count(), 1);
        QVERIFY(loaded.first().first().toBool());
        QCOMPARE(WorkflowModel::getWorkflowType(), static_cast<int>(eWorkflowType::PrinterQA));
        QCOMPARE(qa->referenceFileName, QStringLiteral("Referenz.cxf"));
        QCOMPARE(qa->controlWedgePatches.size(), 5);
        QCOMPARE(qa->referencePatches.size(), 3);
        QCOMPARE(m_factory->testChartInfo()->patchCount(), 5);
        // The read chooses the data sets' conditions on the window's model.
        QCOMPARE(m_frame->dataAnalysisModel()->getSelectedMeasurementCondition(1), int(ILLUMINATION_M0));
        QCOMPARE(m_frame->dataAnalysisModel()->getSelectedMeasurementCondition(2), int(ILLUMINATION_M2));
    }

    // A printer QA document loaded with the navigator's button in another
    // printer workflow: the conditions its read chose for the two data sets
    // are those of the running QA workflow.
    void qaDocumentKeepsItsConditions_data()
    {
        QTest::addColumn<eWorkflowType>("from");
        QTest::newRow("advanced") << eWorkflowType::PrinterProfilePro;
        QTest::newRow("OBC") << eWorkflowType::PrinterProfileOBC;
    }

    void qaDocumentKeepsItsConditions()
    {
        QFETCH(eWorkflowType, from);
        const QString path = m_dir.filePath(QStringLiteral("Keil %1.pwxf").arg(QLatin1String(QTest::currentDataTag())));
        writeQADocument(path);
        if (QTest::currentTestFailed())
            return;
        ModalAnswer answers;
        chooseFileIn(answers, path);
        m_frame->show();
        QVERIFY(backToLandingPage());
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), from, 1, chosen), qPrintable(chosen));
        QSignalSpy loaded(m_frame->workflowModel(), &WorkflowModel::sgWorkflowLoaded);
        m_frame->loadWorkflowButton()->click();
        QCOMPARE(loaded.count(), 1);
        QVERIFY(loaded.first().first().toBool());
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterQA);
        QCOMPARE(WorkFlow::workflowType(), eWorkflowType::PrinterQA);
        // The wedge's M0 and the reference's M2, as the data sets hold them.
        WorkFlow* workflow = WorkFlow::currentInstance();
        DataAnalysisModel* analysis = m_frame->dataAnalysisModel();
        QCOMPARE(workflow->measurementCondition(0), int(ILLUMINATION_M0));
        QCOMPARE(workflow->measurementCondition(1), int(ILLUMINATION_M2));
        QCOMPARE(workflow->measurementCondition(0), analysis->getSelectedMeasurementCondition(1));
        QCOMPARE(workflow->measurementCondition(1), analysis->getSelectedMeasurementCondition(2));
        QVERIFY(backToLandingPage());
        m_frame->hide();
    }

    // A printer QA document loaded with the window's Load Workflow while the
    // chart step's button shows the pages of an advanced workflow's chart of
    // several: the button, now the wedge layout's, shows the loaded chart's one.
    void loadedWorkflowShowsItsChartsPageCount()
    {
        const QString path = m_dir.filePath(QStringLiteral("Keil Seiten.pwxf"));
        writeQADocument(path);
        if (QTest::currentTestFailed())
            return;
        startAdvancedCmyk();
        if (QTest::currentTestFailed())
            return;
        const WorkflowButton* chartStep = m_frame->workflowView()->testChartButton();
        TestChartInfo* chart = m_factory->testChartInfo();
        m_frame->workflowView()->patchSetButton()->click();
        PatchSetView* sets = m_frame->patchSetView();
        QVERIFY(PrintedChart::waitFor([&] { return sets->isVisible(); }));
        PalimorTest::typeValue(sets->_numberPatchesTss, QStringLiteral("1200"));
        TestChartView* page = showTestChartStep();
        QVERIFY(page);
        QVERIFY(PalimorTest::chooseTextByKeys(page->form().paperFormatComboBox,
                                              paperSizeNames(m_frame->testChartModel()->dimensionUnit() != 0).value(2)));
        QVERIFY2(chart->pageCount() > 1, qPrintable(QString::number(chart->pageCount())));
        QCOMPARE(chartStep->metaInfo(), QString::number(chart->pageCount()));
        QVERIFY(showProfileSettings());
        QSignalSpy loaded(m_frame->workflowModel(), &WorkflowModel::sgWorkflowLoaded);
        {
            // The reference page says it cannot find the document's reference file.
            ModalAnswer answers;
            chooseFileIn(answers, path);
            m_frame->loadWorkflowButton()->click();
        }
        QCOMPARE(loaded.count(), 1);
        QVERIFY(loaded.first().first().toBool());
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterQA);
        QCOMPARE(chart->patchCount(), 5);
        QCOMPARE(chart->pageCount(), 1);
        QCOMPARE(chartStep->metaInfo(), QStringLiteral("1"));
        QVERIFY(backToLandingPage());
        m_frame->hide();
        m_factory->printerQAInfo()->reset();
    }

    // Entering the printer QA from the workflow menu with no wedge chosen
    // sets the 2009 wedge up on the wedge page, which stands in the patch-set
    // step; the test-chart step shows the wedge's print-file page.
    void printerQAStartsAtTheWedgePage()
    {
        // Answers the reference page, which tells of an empty reference folder.
        ModalAnswer answer;
        m_factory->printerQAInfo()->reset();
        m_frame->show();
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::PrinterQA, -1, chosen), qPrintable(chosen));
        QCOMPARE(WorkflowModel::getColorSpace(), 1);
        PatchWedgeView* page = m_frame->patchWedgeView();
        QVERIFY(page);
        QCOMPARE(page->_controlWedgeComboBox->count(), 14);
        WorkflowView* bar = m_frame->workflowView();
        bar->patchSetButton()->click();
        QVERIFY(PalimorTest::stepShown(m_frame.get(), page));
        QCOMPARE(m_frame->referenceQASettingsModel()->controlWedgeType(), 0);
        QCOMPARE(m_frame->referenceQASettingsModel()->wedgeChart().patchCount(), 54);
        QCOMPARE(m_factory->testChartInfo()->patchCount(), 54);
        ControlWedgeView* printFile = m_frame->controlWedgeView();
        QVERIFY(printFile);
        bar->testChartButton()->click();
        QVERIFY(PalimorTest::stepShown(m_frame.get(), printFile));
        QCOMPARE(printFile->getSaveAsFilters(), QStringLiteral("Adobe PDF Files (*.pdf)"));
        // A wedge read on the table, dropped on the measure step, is taken
        // over by the model and the page, though the 2009 wedge was chosen
        // again since the reading.
        bar->patchSetButton()->click();
        QVERIFY(PalimorTest::stepShown(m_frame.get(), page));
        QVERIFY(PalimorTest::chooseByKeys(page->_controlWedgeComboBox, 12));
        QCOMPARE(m_factory->testChartInfo()->patchCount(), 54);
        const QString reading = m_dir.filePath(QStringLiteral("Keil Tisch.mxf"));
        QVERIFY(writeMeasurement(reading, m_factory->testChartInfo()->patchesRef(), 2));
        QVERIFY(PalimorTest::chooseByKeys(page->_controlWedgeComboBox, 0));
        QCOMPARE(m_frame->referenceQASettingsModel()->controlWedgeType(), 0);
        bar->measurementButton()->click();
        PalimorTest::dropUrl(bar->measurementButton(), QUrl::fromLocalFile(reading).toString());
        QVERIFY2(m_frame->referenceQASettingsModel()->controlWedgeType() == 12, qPrintable(answer.seen.join(QLatin1Char('|'))));
        QCOMPARE(page->shownWedgeType(), 12);
        // The reference step shows the reference page, which takes the files
        // dropped on the step's button.
        ReferenceQASettingsView* reference = m_frame->referenceQASettingsView();
        QVERIFY(reference);
        bar->printerQAReferenceButton()->click();
        QVERIFY(PalimorTest::stepShown(m_frame.get(), reference));
        PalimorTest::dropUrl(bar->printerQAReferenceButton(),
                             QUrl::fromLocalFile(QStringLiteral("/no/such/reference.mxf")).toString());
        QVERIFY(!answer.seen.isEmpty());
        QCOMPARE(answer.seen.last(), QStringLiteral("Unable to open /no/such/reference.mxf file"));
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::PrinterProfilePro, 1, chosen),
                 qPrintable(chosen));
        m_frame->hide();
    }

    // The QA report page works on the application's data-analysis model, the
    // data compare page on a model and chart record of its own.
    void dataAnalysisPagesComeWithTheWindow()
    {
        DataAnalysisView* qa = m_frame->qaReportView();
        DataAnalysisView* compare = m_frame->dataCompareView();
        QVERIFY(qa && compare);
        QCOMPARE(qa->model(), m_frame->dataAnalysisModel());
        QCOMPARE(DataAnalysisModel::applicationModel(), m_frame->dataAnalysisModel());
        QCOMPARE(compare->model(), m_frame->dataCompareModel());
        QVERIFY(compare->model() != qa->model());
        QVERIFY(compare->model()->testChartInfo());
        QVERIFY(compare->model()->testChartInfo() != m_factory->measurementModel()->testChartInfo());
        QVERIFY(!compare->model()->printerQAInfo());
        QCOMPARE(m_frame->stepPage(eWorkflowStep::QAReport), static_cast<QWidget*>(qa));
        QCOMPARE(m_frame->stepPage(eWorkflowStep::Comparison), static_cast<QWidget*>(compare));
        QCOMPARE(m_frame->stepPage(eWorkflowStep::DataSetA), static_cast<QWidget*>(m_frame->dataSetView(1)));
        QCOMPARE(m_frame->stepPage(eWorkflowStep::DataSetB), static_cast<QWidget*>(m_frame->dataSetView(2)));
        QCOMPARE(m_frame->dataSetView(1)->dataSet(), 1);
        QCOMPARE(m_frame->dataSetView(2)->dataSet(), 2);
        QVERIFY(qa->ui._criteriaWidgetContainer->findChild<CriteriaPassFailWidget*>());
        QVERIFY(compare->ui._criteriaWidgetContainer->findChild<CriteriaSelectorWidget*>());
        QVERIFY(qa->ui._AnalyzeButton->isHidden());
        QVERIFY(!compare->ui._AnalyzeButton->isHidden());
        QVERIFY(qa->ui._dataCompareSelectorWidget->isHidden());
        QVERIFY(!compare->ui._dataCompareSelectorWidget->isHidden());
    }

    // Each workflow type sets the QA report page up with its help topics.
    void workflowTypeSetsUpTheQAPage_data()
    {
        QTest::addColumn<eWorkflowType>("type");
        QTest::addColumn<QString>("criteriaTopic");
        QTest::addColumn<QString>("referenceTopic");
        QTest::newRow("display QA") << eWorkflowType::DisplayQA << "dispqaresultfordisplayqa" << "dispreferencedataanalysis";
        QTest::newRow("projector QA") << eWorkflowType::ProjectorQA << "dispqaresultfordisplayqa"
                                      << "dispmeasurementdataanalysis";
        QTest::newRow("printer QA") << eWorkflowType::PrinterQA << "qaresultforprinter" << "measurementdataanalysis";
        QTest::newRow("data analysis") << eWorkflowType::DataAnalysis << "undefinedCriteriaHelp" << "undefinedRefHelp";
    }

    void workflowTypeSetsUpTheQAPage()
    {
        QFETCH(eWorkflowType, type);
        QFETCH(QString, criteriaTopic);
        QFETCH(QString, referenceTopic);
        m_frame->onWorkFlowTypeChanged(type, 1);
        DataAnalysisView* qa = m_frame->qaReportView();
        QCOMPARE(qa->ui._criteriaWidgetContainer->findChild<CriteriaPassFailWidget*>()->whatsThis(), criteriaTopic);
        QCOMPARE(qa->ui.refLbl->whatsThis(), referenceTopic);
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
    }

    // The printer QA's reference reaches the QA report page, which compares
    // it with the measured wedge; a reset of the reference clears the results.
    void printerQAReferenceReachesTheQAPage()
    {
        PrinterQAInfo* qa = m_factory->printerQAInfo();
        qa->reset();
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterQA, 1);
        qa->controlWedgePatches = FacadeTest::cmykPatches(2, {{ILLUMINATION_M0, 0}}).mid(0, 5);
        DataAnalysisView* page = m_frame->qaReportView();
        TestChartInfo reference;
        reference.colorSpace = 1;
        reference.setPatches(FacadeTest::cmykPatches(2, {{ILLUMINATION_M0, 1}}).mid(0, 5), QStringLiteral("Core"));
        // Both sides are compared under the condition they were read in.
        m_frame->dataAnalysisModel()->setSelectedMeasurementCondition(1, ILLUMINATION_M0);
        m_frame->dataAnalysisModel()->setSelectedMeasurementCondition(2, ILLUMINATION_M0);
        emit m_frame->referenceQASettingsModel()->sgQAReferenceFileSelected(reference);
        QVERIFY(page->ui._measurementDetailControl->detailModel);
        QCOMPARE(page->ui._measurementDetailControl->detailModel->rowCount(), 5);

        QSignalSpy cleared(page, &DataAnalysisView::sgClearCriteriaResult);
        emit m_frame->referenceQASettingsModel()->sgResetReferenceChart();
        QCOMPARE(cleared.count(), 1);
        emit m_frame->workflowModel()->sgReferenceFileSelected(QStringLiteral("Referenz.cxf"));
        // What the page shows when it is shown (the window stays hidden here).
        QShowEvent shown;
        QApplication::sendEvent(page, &shown);
        QCOMPARE(page->ui._referenceFileLbl->text(), QStringLiteral("Referenz.cxf"));
        qa->reset();
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
    }

    // Documents read by the CxF3 classes reach the window's workflow state.
    void documentAttributesReachTheWorkflowState()
    {
        m_frame->workflowModel()->setWorkflowStep(eWorkflowStep::PatchSet);
        Cxf3PatchSetFile1_1 document(CxfIO::documentLogStream());
        QVERIFY(document.addUndefinedTarget());
        QVERIFY(document.addCustomAttributes({{QStringLiteral("WorkflowStep"), QStringLiteral("OBC")}}));
        QVERIFY(document.loadWorkflowAttributes());
        QCOMPARE(m_frame->workflowModel()->getWorkflowStep(), eWorkflowStep::OBC);
    }

    // The printer profiling steps show the window's one page each, over the
    // factory's records; the ICC step's model is the workflows' model.
    void printerProfilingPagesAreTheStepPages()
    {
        QVERIFY(m_frame->printerProfileSettingsView() && m_frame->printerIccProfileView()
                && m_frame->obcParametersView() && m_frame->linearizationView());
        QCOMPARE(m_frame->stepPage(eWorkflowStep::ProfileSettings),
                 static_cast<QWidget*>(m_frame->printerProfileSettingsView()));
        QCOMPARE(m_frame->stepPage(eWorkflowStep::IccProfile), static_cast<QWidget*>(m_frame->printerIccProfileView()));
        QCOMPARE(m_frame->stepPage(eWorkflowStep::OBC), static_cast<QWidget*>(m_frame->obcParametersView()));
        QCOMPARE(m_frame->stepPage(eWorkflowStep::Linearization), static_cast<QWidget*>(m_frame->linearizationView()));
        PrinterIccProfileModel* icc = m_frame->printerIccProfileModel();
        QCOMPARE(m_frame->printerIccProfileView()->printerModel(), icc);
        QCOMPARE(icc->testChartInfo(), m_factory->testChartInfo());
        QCOMPARE(icc->profileSettingsInfo(), m_factory->profileSettingsInfo());
        QCOMPARE(icc->obcInfo(), m_factory->obcInfo());
        QCOMPARE(m_frame->printerProfileSettingsModel()->testChartInfo(), m_factory->testChartInfo());
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfileOBC, 1);
        QCOMPARE(WorkFlow::getInstance()->iccProfileModel(), static_cast<IccProfileModel*>(icc));
    }

    // A new workflow hands its type and chart colour space to both profile
    // models; every printer profiling workflow starts without a grey chart.
    void workflowChangeResetsTheProfilingModels_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<double>("inkLimit");
        QTest::addColumn<bool>("fullBlack");
        QTest::addColumn<int>("grayChartState");
        QTest::newRow("basic CMYK") << int(eWorkflowType::PrinterProfileEasy) << 1 << 400.0 << true << -1;
        QTest::newRow("basic RGB") << int(eWorkflowType::PrinterProfileEasy) << 0 << 300.0 << false << -1;
        // Zero: the ink limit follows the chart, not the basic defaults.
        QTest::newRow("advanced keeps full black off") << int(eWorkflowType::PrinterProfilePro) << 1 << 0.0 << false << -1;
        QTest::newRow("OBC, CMYK+1") << int(eWorkflowType::PrinterProfileOBC) << 2 << 0.0 << false << -1;
        QTest::newRow("linearization") << int(eWorkflowType::PrinterProfileLinearization) << 1 << 0.0 << false << -1;
        QTest::newRow("patch-set editor keeps the grey chart") << int(eWorkflowType::PatchSetEditor) << 1 << 0.0
                                                               << false << 1;
    }

    void workflowChangeResetsTheProfilingModels()
    {
        QFETCH(int, type);
        QFETCH(int, colorSpace);
        QFETCH(double, inkLimit);
        QFETCH(bool, fullBlack);
        QFETCH(int, grayChartState);
        ProfileSettingsInfo* settings = m_factory->profileSettingsInfo();
        settings->setColorSpace(colorSpace);
        settings->setInkLimit(255);
        settings->useMaximumBlack = false;
        settings->profileFileName = QStringLiteral("Alt.icc");
        m_frame->obcParametersModel()->m_grayChartState = 1;
        QSignalSpy colourSpace(m_frame->printerProfileSettingsModel(), &PrinterProfileSettingsModel::sgColorSpaceChanged);

        m_frame->onWorkFlowTypeChanged(static_cast<eWorkflowType>(type), colorSpace);
        QCOMPARE(settings->colorSpace(), colorSpace);
        QCOMPARE(colourSpace.count(), 1);
        if (inkLimit > 0)
            QCOMPARE(settings->inkLimit(), inkLimit);
        QCOMPARE(settings->useMaximumBlack, fullBlack);
        QCOMPARE(m_frame->obcParametersModel()->grayChartState(), grayChartState);
        // The last profile's name is forgotten.
        QVERIFY(settings->profileFileName != QLatin1String("Alt.icc"));
        m_frame->obcParametersModel()->m_grayChartState = -1;
    }

    // The window's load button opens the dialog of the shown step's page only.
    void importReachesTheShownStepsPage_data()
    {
        QTest::addColumn<eWorkflowType>("type");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("title");
        const eWorkflowType obc = eWorkflowType::PrinterProfileOBC;
        QTest::newRow("profile settings") << obc << int(eWorkflowStep::ProfileSettings) << "Select Profile Settings";
        QTest::newRow("OBC") << obc << int(eWorkflowStep::OBC) << "Open OBC Parameters";
        QTest::newRow("linearization") << eWorkflowType::PrinterProfileLinearization << int(eWorkflowStep::Linearization)
                                       << "Select Linearization Result";
        QTest::newRow("ICC profile") << obc << int(eWorkflowStep::IccProfile) << QString();
    }

    void importReachesTheShownStepsPage()
    {
        QFETCH(eWorkflowType, type);
        QFETCH(int, step);
        QFETCH(QString, title);
        m_frame->show();
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), type, 1, chosen), qPrintable(chosen));
        QVERIFY(PalimorTest::pressStep(m_frame.get(), static_cast<eWorkflowStep>(step)));
        QCOMPARE(m_frame->workflowModel()->getWorkflowStep(), static_cast<eWorkflowStep>(step));
        QStringList titles;
        ModalAnswer answer(QMessageBox::Cancel, false);
        answer.onDialog = [&titles](QDialog* dialog) { titles << dialog->windowTitle(); };
        m_frame->importButton()->click();
        QCOMPARE(titles, title.isEmpty() ? QStringList() : QStringList{title});
        m_frame->hide();
    }

    // Files dropped on the window go to the profiling page that takes them.
    void droppedFilesReachTheProfilingPages()
    {
        m_frame->show();
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::PrinterProfileOBC, 1, chosen),
                 qPrintable(chosen));
        const TestChartInfo before(*m_factory->testChartInfo());

        // Profile settings saved by the model come back through the page.
        const QString settingsPath = m_dir.filePath(QStringLiteral("Druck Einstellungen.sxf"));
        QVERIFY(m_frame->printerProfileSettingsModel()->saveProfileSettings(settingsPath));
        QVERIFY(PalimorTest::pressStep(m_frame.get(), eWorkflowStep::ProfileSettings));
        {
            ModalAnswer answer(QMessageBox::No);
            dropOnWindow(settingsPath);
            // The page asks about the file's white point, then offers to copy the file.
            QVERIFY(!answer.seen.isEmpty());
            QVERIFY(answer.seen.first().contains(QLatin1String("white point settings")));
        }
        QCOMPARE(m_frame->printerProfileSettingsView()->_printerProfileSettingsLabel->text(),
                 QStringLiteral("Druck Einstellungen"));

        // An OBC document dropped on the OBC step fills the OBC record.
        const QString obcPath = m_dir.filePath(QStringLiteral("Graukarte.oxf"));
        writeObcDocument(obcPath);
        m_factory->obcInfo()->clear();
        QVERIFY(PalimorTest::pressStep(m_frame.get(), eWorkflowStep::OBC));
        {
            ModalAnswer answer;
            dropOnWindow(obcPath);
        }
        QCOMPARE(m_factory->obcInfo()->patches().size(), 4);
        QCOMPARE(m_frame->obcParametersModel()->grayChartState(), 1);

        // Results that are not CxF3 are refused by the linearization page.
        const QString resultsPath = m_dir.filePath(QStringLiteral("Kaputt.rxf"));
        {
            QFile file(resultsPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kein CxF3");
        }
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), eWorkflowType::PrinterProfileLinearization, 1, chosen),
                 qPrintable(chosen));
        QVERIFY(PalimorTest::pressStep(m_frame.get(), eWorkflowStep::Linearization));
        {
            QStringList cxfMessages;
            CxfMessages::setHandler([&cxfMessages](CxfMessages::Kind, const QString& text) { cxfMessages << text; });
            ModalAnswer answer;
            dropOnWindow(resultsPath);
            CxfMessages::setHandler([](CxfMessages::Kind, const QString& text) { QFAIL(qPrintable(text)); });
            QVERIFY(!cxfMessages.isEmpty());
            // After the offer to copy the file into the assets.
            QVERIFY(!answer.seen.isEmpty());
            QVERIFY(answer.seen.last().startsWith(QLatin1String("Invalid measurement file")));
        }
        *m_factory->testChartInfo() = before;
        m_factory->obcInfo()->clear();
        m_frame->hide();
    }

    // The models' and pages' signals reach the window, the bar and the pages.
    void profilingSignalsAreWired()
    {
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfileOBC, 1);
        WorkflowView* bar = m_frame->workflowView();
        // The grey chart's computation and the profile build lock the window.
        emit m_frame->obcParametersModel()->sgRunProgressTimer(true);
        QVERIFY(!bar->isEnabled());
        emit m_frame->obcParametersModel()->sgRunProgressTimer(false);
        QVERIFY(bar->isEnabled());
        emit m_frame->printerIccProfileView()->sgRunProgressTimer(true);
        QVERIFY(!bar->isEnabled());
        emit m_frame->printerIccProfileView()->sgRunProgressTimer(false);
        QVERIFY(bar->isEnabled());

        // A changed chart: its title names the profile, and the OBC model
        // finds the grey chart of the record.
        TestChartInfo* chart = m_factory->testChartInfo();
        const QString oldTitle = chart->title();
        chart->setTitle(QStringLiteral("Karte 7"));
        m_factory->profileSettingsInfo()->profileFileName.clear();
        Quvx::PatchList_t grays = CxfTest::cmykPatches(2);
        m_factory->obcInfo()->setPatches(grays);
        emit m_factory->measurementModel()->sgTestChartInfoUpdated();
        QCOMPARE(m_frame->printerIccProfileModel()->profileName(), QStringLiteral("Karte 7"));
        QCOMPARE(m_frame->obcParametersModel()->grayChartState(), 1);
        chart->setTitle(oldTitle);
        m_factory->obcInfo()->clear();
        m_frame->obcParametersModel()->m_grayChartState = -1;

        // A white point changed on the lighting step refreshes the settings page.
        ProfileSettingsInfo* settings = m_factory->profileSettingsInfo();
        PrinterProfileSettingsView* page = m_frame->printerProfileSettingsView();
        settings->profileWhitePointType = 2;
        settings->profileWhitePoint = Quvx::LabColorValue(95, 1, -3);
        page->_whitePointComboBox->setCurrentIndex(0);
        emit m_frame->lightingParametersView()->sgUpdateWhitePointValues();
        QCOMPARE(page->_whitePointComboBox->currentIndex(), 2);
        settings->profileWhitePointType = 0;
    }

    // The bar's iterative button hands the printer profile on only in the
    // printer workflows; the iterative linearization starts an advanced
    // workflow on the last results.
    void iterativeButtonsFollowTheWorkflow()
    {
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        {
            ModalAnswer answer;
            emit m_frame->workflowView()->sgIterativeProcessButtonClicked();
            QCOMPARE(answer.seen, QStringList{QStringLiteral("No profile to load.")});
        }
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PatchSetEditor, 1);
        {
            ModalAnswer answer;
            emit m_frame->workflowView()->sgIterativeProcessButtonClicked();
            QVERIFY(answer.seen.isEmpty());
        }
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfileLinearization, 1);
        {
            ModalAnswer answer;
            emit m_frame->workflowView()->sgIterativeLinearizationProcessButtonClicked();
        }
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterProfilePro);
    }

    // The basic road as a new user takes it: the paper box shows the paper
    // the chart is on (the country's A4, or Letter chosen), also after the
    // chart size is changed, the heading names the chart's patch count, and
    // Print puts the chart on a sheet of that paper.
    void basicChartStaysOnThePaperShown_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QSizeF>("millimetres");
        QTest::newRow("A4 of the country") << 2 << QSizeF(297, 210);
        QTest::newRow("Letter chosen") << 16 << QSizeF(279.4, 215.9);
    }
    void basicChartStaysOnThePaperShown()
    {
        QFETCH(int, paper);
        QFETCH(QSizeF, millimetres);
        if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("skipped: Ghostscript (gs) is not installed");
        quvsim::World& world = freshWorld(3);
        TestChartInfo* chart = m_factory->testChartInfo();
        const WalkCleanup cleanup(this, chart);
        // A fresh home's chart record: Letter in millimetres.
        chart->setDimensionUnit(2);
        chart->setPaperFormat(16);
        QVERIFY(world.plug(QStringLiteral("VexaGen2")));
        m_frame->show();
        QVERIFY(backToLandingPage());
        m_frame->landingPage()->printerButton()->click();
        EasyModePrinterSelectView* select = m_frame->easyModePrinterSelectView();
        QVERIFY(PrintedChart::waitFor([&] { return select->isVisible() && chart->measurementDevice() == 1; }));
        QVERIFY(PalimorTest::chooseTextByKeys(select->form()._printerComboBox, QStringLiteral("Quorvane Virtual Printer")));
        QCOMPARE(chart->dimensionUnit(), 2);
        const QString paperName = paperSizeNames(true).value(paper);
        if (paper != chart->paperFormat())
            QVERIFY(PalimorTest::chooseTextByKeys(select->form()._paperComboBox, paperName));
        QCOMPARE(select->form()._paperComboBox->currentText(), paperName);
        QVERIFY(PalimorTest::chooseIndexByKeys(select->form()._testChartSizeComboBox, 0));
        QTest::qWait(50);
        QCOMPARE(chart->patchCount(), 400);
        QCOMPARE(chart->paperFormat(), paper);
        QCOMPARE(select->form()._paperComboBox->currentText(), paperName);
        QCOMPARE(select->form()._testChartLabel->text(), QStringLiteral("Chart 400 Patches"));
        {
            PanelAcceptedAsItOpens dialogs;
            PrintDialogs::install(&dialogs);
            ModalAnswer answers;
            select->form()._btnPrint->click();
            PrintDialogs::install(nullptr);
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join(QLatin1Char('|'))));
        }
        const QList<quvsim::PrintedSheet> sheets = world.printer()->printedSheets();
        QCOMPARE(sheets.size(), 1);
        QVERIFY(sheets.first().rasterised);
        TIFF* tif = TIFFOpen(QFile::encodeName(sheets.first().path).constData(), "r");
        QVERIFY(tif);
        uint32_t width = 0;
        uint32_t height = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        TIFFClose(tif);
        const QSizeF sheet(width * 25.4 / sheets.first().dpi, height * 25.4 / sheets.first().dpi);
        const QString seen = QStringLiteral("sheet %1 x %2 mm").arg(sheet.width()).arg(sheet.height());
        QVERIFY2(qAbs(qMax(sheet.width(), sheet.height()) - millimetres.width()) < 1.0, qPrintable(seen));
        QVERIFY2(qAbs(qMin(sheet.width(), sheet.height()) - millimetres.height()) < 1.0, qPrintable(seen));
    }
};

PALIMOR_TEST_MAIN(tst_MainFrameDocuments)
#include "tst_MainFrameDocuments.moc"
