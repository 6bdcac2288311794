// The printer chart and profiling pages in the main window, as a user reaches
// them: the test-chart step, the basic-mode printer page, the reference-chart
// proof and the profiling steps of each printer workflow, with screenshots
// beside the build (build/screenshots/printer).
#include "ModalAnswer.h"
#include "PageChecks.h"
#include "AppLayout.h"
#include "ArdleStyleSliderWidget.h"
#include "CGATSOptionsInfo.h"
#include "ChartImageFormats.h"
#include "ControlWedgeNames.h"
#include "ControlWedgeView.h"
#include "DataAnalysisView.h"
#include "DetailTableRoles.h"
#include "LabColorValue.h"
#include "MeasuredColorValue.h"
#include "MeasurementDetailControl.h"
#include "MeasurementDetailModel.h"
#include "PatchVec.h"
#include "DeviceCenter.h"
#include "DeviceModelNames.h"
#include "GantrelMeasurementView.h"
#include "IDEAllianceOptionsDialog.h"
#include "LandingPage.h"
#include "LightingParametersView.h"
#include "LogText.h"
#include "MeasurementModel.h"
#include "MeasurementViewBase.h"
#include "MeasurementWidgetForm.h"
#include "OstrelMeasurementView.h"
#include "PalimorSettings.h"
#include "PatchControlItem.h"
#include "PatchWedgeView.h"
#include "PrintDialogs.h"
#include "PrintedChartFixture.h"
#include "PrinterQAInfo.h"
#include "ReferenceQASettingsModel.h"
#include "ReferenceQASettingsView.h"
#include "StepArea.h"
#include "WorkflowSelector.h"
#include "CxfWrapper.h"
#include "DuruvAzovovoView.h"
#include "EasyModePrinterSelectView.h"
#include "MainFrame.h"
#include "IccProfileView.h"
#include "ModelFactory.h"
#include "PatchSetModel.h"
#include "PrinterIccProfileView.h"
#include "ProfilesDirectory.h"
#include "QOcProxyStyle.h"
#include "SlidingStackedWidget.h"
#include "StartUp.h"
#include "StringsFactory.h"
#include "AssetView.h"
#include "TestChartInfo.h"
#include "TestChartModel.h"
#include "TestChartView.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "VexaMeasurementView.h"
#include "VexaBaseMeasurementView.h"
#include "QuvShrinkWidget.h"
#include "VexaDeviceController.h"
#include "WedgeSheets.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkflowView.h"
#include "WorkflowButton.h"
#include "WorkflowMenu.h"
#include "DropEvents.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGraphicsView>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QLocale>
#include <QMimeData>
#include <QScreen>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QPrinter>
#include <QTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// The print panel answered with "Print to file" into the file given. As the
// panel closes the user clicks again, on the button that lies under it; the
// first moment the program hands back to the event loop is noted.
class PrintToFileClickingAgain : public PrintDialogs
{
public:
    QString file;
    QPointer<QAbstractButton> under;
    bool workSeen = false;
    int cursorDuringWork = -1;
    bool fileBeforeWork = false;

    bool runPrint(QPrinter& printer, int, QWidget*) override
    {
        printer.setOutputFileName(file);
        if (under) {
            const QPoint centre = under->rect().center();
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(under, new QMouseEvent(type, centre, under->mapToGlobal(centre), Qt::LeftButton,
                                                                   type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                                   Qt::NoModifier));
        }
        QTimer::singleShot(0, [this] {
            workSeen = true;
            const QCursor* cursor = QApplication::overrideCursor();
            cursorDuringWork = cursor ? cursor->shape() : -1;
            fileBeforeWork = QFile::exists(file);
        });
        return true;
    }
};

}

class TestPrinterChartScreens : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    TestChartWrapper m_wrapper;
    std::unique_ptr<ModelFactory> m_factory;
    std::unique_ptr<MainFrame> m_frame;
    // The first places the report's patches told, for a failure.
    QString m_places;

    // What the screen shows of the window.
    void screenshot(const QString& name)
    {
        QTest::qWait(150);
        const QImage shot = m_frame->windowHandle()->screen()->grabWindow(m_frame->winId()).toImage();
        QVERIFY(!shot.isNull());
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 5)
            for (int x = 0; x < shot.width(); x += 5)
                colours.insert(shot.pixel(x, y));
        QVERIFY2(colours.size() > 16, "the window is blank");
        const QString folder = PalimorTest::stageDir() + QStringLiteral("/../screenshots/printer");
        QDir().mkpath(folder);
        QVERIFY(shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // The main window as the program opens it.
    void openWindow()
    {
        m_factory = std::make_unique<ModelFactory>(&m_wrapper, CxfWrapper::getInstance());
        m_frame = std::make_unique<MainFrame>(m_factory.get());
        m_frame->stepArea()->setSpeed(50);
        m_frame->resize(1280, 900);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }

    // The step's page in place, its slide ended.
    void showStep(QWidget* page)
    {
        QString shown;
        QVERIFY2(PalimorTest::stepShown(m_frame.get(), page, &shown), qPrintable(shown));
    }

    // The Media Wedge printed on press B (10 % more dot gain) and read in dual
    // scan (M0, M1 and M2) with the second-generation hand-held.
    void readMediaWedgeInDualScan(quvsim::World& world, const QTemporaryDir& work)
    {
        chooseMediaWedge();
        QVERIFY(world.plug(QStringLiteral("VexaGen2"), QString(), {{"calibrated", true}}));
        QVERIFY(world.printer()->setPrinterId(QStringLiteral("B")));
        world.printer()->setDotGainChange(0.1);
        printWedgeFile(work.filePath(QStringLiteral("Wedge.tif")));
        pressStep(eWorkflowStep::Measurement);
        showStep(m_frame->measurementWidgetForm());
        QVERIFY(PrintedChart::waitFor([&] { return m_frame->measurementWidgetForm()->shownMeasurementPage(); }));
        auto* handHeld = qobject_cast<VexaBaseMeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
        QVERIFY(handHeld);
        QVERIFY(PrintedChart::waitFor([&] { return handHeld->form().dualScan->isVisible(); }));
        QTest::mouseClick(handHeld->form().dualScan, Qt::LeftButton);
        QVERIFY(handHeld->form().dualScan->isChecked());
        measureWedgeByHand(QStringLiteral("VexaGen2"));
    }

    // The step's button of the workflow bar clicked.
    void pressStep(eWorkflowStep step)
    {
        QVERIFY2(PalimorTest::pressStep(m_frame.get(), step), qPrintable(QStringLiteral("no button for step %1").arg(int(step))));
    }

    // Previous (Home on the first step) until the landing page shows.
    void goHome()
    {
        for (int i = 0; i < 20 && m_frame->mainPages()->currentWidget() != m_frame->landingPage(); ++i)
            QTest::mouseClick(m_frame->backButton(), Qt::LeftButton);
        QCOMPARE(m_frame->mainPages()->currentWidget(), static_cast<QWidget*>(m_frame->landingPage()));
    }

    // What Home asks while the workflow's readings are in no file.
    static QString unsavedReadingsQuestion()
    {
        return QStringLiteral("The measurements of this workflow have not been saved.\n"
                              "Leave the workflow anyway? The measurements will be lost.");
    }

    // What picking another wedge asks while the wedge's readings are in no file.
    static QString wedgeChangeQuestion(int type)
    {
        return QStringLiteral("The measurements of this workflow have not been saved.\n"
                              "Change the wedge to %1 anyway? The measurements will be lost.")
            .arg(controlWedgeNames().value(type));
    }

    // Home with the wedge's readings in no file: the window asks, and the
    // user gives them up.
    void goHomeGivingUpReadings()
    {
        ModalAnswer answers(QMessageBox::Yes);
        goHome();
        QCOMPARE(answers.seen, QStringList{unsavedReadingsQuestion()});
    }

    // The workflow chosen in the landing page's workflow menu, the printer
    // type chosen there unless it is below 0.
    void chooseWorkflow(eWorkflowType type, int colorSpace)
    {
        goHome();
        QString chosen;
        QVERIFY2(PalimorTest::chooseWorkflow(m_frame.get(), type, colorSpace, chosen), qPrintable(chosen));
    }


    // Picks the wedge of the type on the wedge page, as the user does.
    void pickWedge(int type)
    {
        PatchWedgeView* wedges = m_frame->patchWedgeView();
        QVERIFY(PalimorTest::chooseByKeys(wedges->_controlWedgeComboBox, type));
        QCOMPARE(m_frame->referenceQASettingsModel()->controlWedgeType(), type);
    }

    // The printer QA workflow started from the menu, the wedge of the type
    // picked afresh on the wedge page (after the next one).
    void chooseQualityCheckWedge(int type)
    {
        ModalAnswer answers;
        chooseWorkflow(eWorkflowType::PrinterQA, -1);
        pressStep(eWorkflowStep::PatchSet);
        showStep(m_frame->patchWedgeView());
        pickWedge(type + 1);
        pickWedge(type);
    }

    // The same with the Media Wedge V3.
    void chooseMediaWedge() { chooseQualityCheckWedge(8); }

    // A quality check's simulated world, with its reports saved in `work`.
    quvsim::World& startQualityCheck(int seed, const QTemporaryDir& work)
    {
        quvsim::World& world = quvsim::World::instance();
        world.reset();
        world.setTimeScale(0);
        world.setSeed(seed);
        QuorvaneDevice::DeviceCenter::distributedCenter();
        PalimorSettings::instance()->setValue(QStringLiteral("QAReportPath"), work.path());
        return world;
    }

    // The wedge layout step's device list: the scanning table.
    void chooseTable()
    {
        pressStep(eWorkflowStep::TestChart);
        showStep(m_frame->controlWedgeView());
        QComboBox* devices = m_frame->controlWedgeView()->findChild<QComboBox*>(QStringLiteral("deviceTypeComboBox"));
        QVERIFY(devices);
        QVERIFY(PalimorTest::chooseTextByKeys(devices, QStringLiteral("Gantrel")));
        QCOMPARE(m_factory->testChartInfo()->measurementDevice(), 2);
    }

    // The wedge's print file saved from the wedge layout step with the
    // page's Save As and its file dialog (the program leaves its layout for
    // the simulator).
    void saveWedgeFile(const QString& path, TestChartImageFileFormat format)
    {
        pressStep(eWorkflowStep::TestChart);
        ControlWedgeView* layout = m_frame->controlWedgeView();
        showStep(layout);
        ModalAnswer answers;
        answers.onDialog = [&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                files->selectNameFilter(chartImageFilterNames().value(format));
                files->selectFile(path);
            }
        };
        QTest::mouseClick(layout->form()._btnSaveAs, Qt::LeftButton);
        QVERIFY2(QFile::exists(path), qPrintable(path));
    }

    // The wedge's print file saved as a TIFF and printed on the virtual printer.
    void printWedgeFile(const QString& path)
    {
        saveWedgeFile(path, ChartImageTiff);
        if (QTest::currentTestFailed())
            return;
        QString error;
        QVERIFY2(quvsim::World::instance().printer()->loadChart(path, &error), qPrintable(error));
        QVERIFY(!quvsim::World::instance().printer()->patchReflectance(0, 2, 23, quvsim::Condition::M0).isEmpty());
    }

    // The measure step's scanning-table page reads the whole wedge.
    void measureWedge()
    {
        pressStep(eWorkflowStep::Measurement);
        showStep(m_frame->measurementWidgetForm());
        QVERIFY(PrintedChart::waitFor([&] { return m_frame->measurementWidgetForm()->shownMeasurementPage(); }));
        auto* page = qobject_cast<GantrelMeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
        QVERIFY(page);
        QVERIFY(PrintedChart::waitFor([&] { return page->form().measureButton->isEnabled(); }));
        QSignalSpy done(page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answers;
        page->form().measureButton->click();
        QVERIFY2(PrintedChart::waitFor([&] { return done.count() == 1; }, 40000),
                 qPrintable(page->form()._messageLabel->text() + answers.seen.join(QLatin1Char('|'))));
        QVERIFY(done.first().first().toBool());
        for (const Quvx::Patch& patch : m_factory->testChartInfo()->patchesRef())
            QVERIFY(!patch.mConditionList().isEmpty());
    }

    // The measure step's hand-held page (of the first generation unless the
    // model is named): once it asks for the first row, the operator scans
    // the wedge's rows one after the other.
    void measureWedgeByHand(const QString& model = QStringLiteral("Vexa"))
    {
        pressStep(eWorkflowStep::Measurement);
        showStep(m_frame->measurementWidgetForm());
        QVERIFY(PrintedChart::waitFor([&] { return m_frame->measurementWidgetForm()->shownMeasurementPage(); }));
        QWidget* shown = m_frame->measurementWidgetForm()->shownMeasurementPage();
        auto* page = qobject_cast<VexaBaseMeasurementView*>(shown);
        QVERIFY(page);
        QCOMPARE(page->metaObject()->className(),
                 model == QStringLiteral("Vexa") ? "VexaMeasurementView" : "VexaGen2MeasurementView");
        QVERIFY2(PrintedChart::waitFor([&] {
                     return page->form()._messageLabel->text() == QStringLiteral("Measuring row 1 on page 1");
                 }),
                 qPrintable(page->form()._messageLabel->text()));
        QSignalSpy done(page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answers;
        quvsim::Instrument* vexa = quvsim::World::instance().instrument(model);
        QVERIFY(vexa);
        vexa->setAutopilot(true);
        const bool read = PrintedChart::waitFor([&] { return done.count() == 1; }, 40000);
        // The operator puts the instrument down: it reads the next sheet only
        // once the page asks for it.
        vexa->setAutopilot(false);
        QVERIFY2(read, qPrintable(page->form()._messageLabel->text() + answers.seen.join(QLatin1Char('|'))));
        QVERIFY(done.first().first().toBool());
        for (const Quvx::Patch& patch : m_factory->testChartInfo()->patchesRef())
            QVERIFY(!patch.mConditionList().isEmpty());
    }

    // The wedge's print file saved as PDF from the wedge layout step, read
    // by the first-generation hand-held on autopilot (the simulator takes
    // the sheet saved last).
    void measurePdfWedgeByHand(const QString& path)
    {
        saveWedgeFile(path, ChartImagePdf);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(quvsim::World::instance().plug(QStringLiteral("Vexa"), QString(), {{"calibrated", true}}));
        measureWedgeByHand();
    }

    // The main window's Save button on the measure step, offered once the
    // readings are in, and the file dialog answered with the name and type.
    void saveFromTheMeasureStep(const QString& path, const QString& filter)
    {
        QVERIFY(PrintedChart::waitFor([&] { return m_frame->saveButton()->isEnabled(); }));
        ModalAnswer answers;
        answers.onDialog = [&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                files->selectNameFilter(filter);
                files->selectFile(path);
            }
        };
        QTest::mouseClick(m_frame->saveButton(), Qt::LeftButton);
        QVERIFY2(answers.seen.size() <= 1, qPrintable(answers.seen.join(QLatin1Char('|'))));
    }

    // The chart with made-up M0 readings in every patch.
    static TestChartInfo withReadings(const TestChartInfo& chart)
    {
        TestChartInfo readings(chart);
        for (int i = 0; i < readings.patchCount(); ++i)
            readings.patchesRef()[i].setMeasuredColor(ILLUMINATION_M0,
                                                      new Quvx::LabColorValue(35 + i % 60, i % 9 - 4, 6 - i % 13));
        readings.setSelectedMeasurementCondition(ILLUMINATION_M0);
        return readings;
    }

    // A CGATS file "wedge_M0.txt" in `work` of made-up readings of the
    // chart's wedge taken with the device, its INSTRUMENTATION line left out
    // unless named.
    void writeWedgeReadings(const TestChartInfo& chart, int device, bool named, const QTemporaryDir& work)
    {
        TestChartInfo readings = withReadings(chart);
        readings.setMeasurementDevice(device);
        CGATSOptionsInfo options;
        options.cgatsVersion = 1;
        QVERIFY(MeasurementModel(&readings).exportPatches(work.filePath(QStringLiteral("wedge.txt")), options));
        QFile file(work.filePath(QStringLiteral("wedge_M0.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        file.close();
        const QStringList instrument = lines.filter(QRegularExpression(QStringLiteral("^INSTRUMENTATION")));
        QCOMPARE(instrument.size(), 1);
        QVERIFY2(instrument.first().contains(deviceModelNames().value(device)), qPrintable(instrument.first()));
        if (!named) {
            lines.removeAll(instrument.first());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
            file.write(lines.join(QLatin1Char('\n')).toUtf8());
            file.close();
        }
    }

    // The step's page takes the file through the main window's Load button,
    // a copy into the assets agreed to; the texts of the dialogs seen.
    QStringList loadedWithTheLoadButton(eWorkflowStep step, QWidget* page, const QString& path)
    {
        ModalAnswer answers(QMessageBox::Yes);
        answers.onDialog = [&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(path);
        };
        pressStep(step);
        showStep(page);
        QTest::mouseClick(m_frame->importButton(), Qt::LeftButton);
        return answers.seen;
    }

    // The reference step takes the measurement file (copied among the
    // reference measurements); the report step compares.
    void compareWithReference(const QString& reference)
    {
        {
            ModalAnswer answers(QMessageBox::Yes);
            pressStep(eWorkflowStep::PrinterQAReference);
            PalimorTest::dropUrl(m_frame->workflowView()->printerQAReferenceButton(),
                                 QUrl::fromLocalFile(reference).toString());
        }
        QCOMPARE(m_factory->printerQAInfo()->referenceFileName, QFileInfo(reference).fileName());
        ModalAnswer answers;
        pressStep(eWorkflowStep::QAReport);
        showStep(m_frame->qaReportView());
    }

    // The reference step's list offers the printing standards; the one named
    // is chosen there.
    bool chooseListedReference(const QString& name)
    {
        pressStep(eWorkflowStep::PrinterQAReference);
        ReferenceQASettingsView* page = m_frame->referenceQASettingsView();
        showStep(page);
        QComboBox* references = page->_referenceMeasurementComboBox;
        return references->findText(QStringLiteral("GRACoL 2006 Coated 1.mxf")) > 0
            && PalimorTest::chooseTextFromList(references, name)
            && m_factory->printerQAInfo()->referenceFileName == name;
    }

    // The report page's average over all patches.
    // The pointer moved over each patch of the report's grid: the place the
    // patch texts give for it ("row  column  page"), "none" without one.
    QStringList hoveredLocations() const
    {
        DataAnalysisView* page = m_frame->qaReportView();
        QGraphicsView* view = page->ui._graphicsView;
        // The patches' places on the screen, taken before the pointer moves
        // (no item is held while events run).
        QList<QPoint> centres;
        for (QGraphicsItem* item : view->scene()->items(Qt::AscendingOrder)) {
            if (dynamic_cast<PatchCompareItem*>(item))
                centres << view->mapFromScene(item->sceneBoundingRect().center());
        }
        QStringList places;
        const QString label = QStringLiteral("Location:</td><td><b>");
        auto shown = [&] {
            const QString text = page->ui._currentPatchDataRight->text();
            const int from = text.indexOf(label);
            return from < 0 ? QStringLiteral("none")
                            : text.mid(from + label.size(), text.indexOf(QLatin1String("</b>"), from) - from - label.size());
        };
        for (const QPoint& centre : centres) {
            // Off the patches first, so that each patch is entered anew.
            QTest::mouseMove(view->viewport(), QPoint(view->viewport()->width() - 1, view->viewport()->height() - 1));
            for (int wait = 0; wait < 40 && shown() != QStringLiteral("none"); ++wait)
                QTest::qWait(50);
            QTest::mouseMove(view->viewport(), centre);
            for (int wait = 0; wait < 40 && shown() == QStringLiteral("none"); ++wait)
                QTest::qWait(50);
            places << shown();
        }
        return places;
    }

    // Each patch of the report under the pointer tells its own place on the wedge.
    bool eachPatchHasItsPlace()
    {
        const QStringList places = hoveredLocations();
        m_places = places.mid(0, 12).join(QLatin1Char('|'));
        return places.size() > 1 && !places.contains(QStringLiteral("none"))
            && QSet<QString>(places.begin(), places.end()).size() == places.size();
    }

    double averageDeltaE() const
    {
        const QString shown = m_frame->qaReportView()->ui._deltaEValLbl->text();
        return QLocale::system().toDouble(shown.left(shown.indexOf(QLatin1Char('('))).trimmed());
    }

    // The QA report saved as HTML through the page's save button.
    QString savedReport(const QString& path, const QString& filter)
    {
        DataAnalysisView* report = m_frame->qaReportView();
        ModalAnswer answers;
        answers.onDialog = [&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                files->selectNameFilter(filter);
                files->selectFile(path);
            }
        };
        // A report that cannot be saved reads as empty.
        if (!report->ui.btnSaveReport->isEnabled())
            return QString();
        QTest::mouseClick(report->ui.btnSaveReport, Qt::LeftButton);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

    // The verdict of each line of the report's criteria table, by its text.
    static QMap<QString, QString> verdicts(const QString& html)
    {
        QMap<QString, QString> lines;
        const QString start = QStringLiteral("<tr class='bk");
        int from = 0;
        while ((from = html.indexOf(start, from)) >= 0) {
            const int end = html.indexOf(QStringLiteral("</tr>"), from);
            const QString row = html.mid(from, end - from);
            const int cell = row.indexOf(QStringLiteral("&ensp;")) + 6;
            const QString name = row.mid(cell, row.indexOf(QStringLiteral("</td>"), cell) - cell);
            const QString verdict = row.contains(QStringLiteral("&ensp;Fail</td>"))   ? QStringLiteral("Fail")
                                    : row.contains(QStringLiteral("&ensp;Pass</td>")) ? QStringLiteral("Pass")
                                                                                        : QStringLiteral("-");
            lines.insert(name, verdict);
            from = end;
        }
        return lines;
    }

    // The measure step's page shown and the condition named picked in its
    // list of measurement conditions, as the user does.
    bool chooseMeasurementCondition(const QString& name)
    {
        pressStep(eWorkflowStep::Measurement);
        showStep(m_frame->measurementWidgetForm());
        QWidget* page = m_frame->measurementWidgetForm()->shownMeasurementPage();
        auto* conditions = page ? page->findChild<QComboBox*>(QStringLiteral("_dualConditionCbx")) : nullptr;
        return conditions && conditions->isVisible() && PalimorTest::chooseTextByKeys(conditions, name);
    }

    // The condition the measure step's page shows as chosen.
    QString shownMeasurementCondition()
    {
        pressStep(eWorkflowStep::Measurement);
        showStep(m_frame->measurementWidgetForm());
        QWidget* page = m_frame->measurementWidgetForm()->shownMeasurementPage();
        auto* conditions = page ? page->findChild<QComboBox*>(QStringLiteral("_dualConditionCbx")) : nullptr;
        return conditions && conditions->isVisible() ? conditions->currentText() : QString();
    }

    // The report step shown, its pass or fail and its average.
    QPair<QString, double> reportVerdict()
    {
        {
            ModalAnswer answers;
            pressStep(eWorkflowStep::QAReport);
            showStep(m_frame->qaReportView());
        }
        auto* verdict = m_frame->findChild<QLabel*>(QStringLiteral("_resultsPassFailValLabel"));
        return {verdict ? verdict->text() : QString(), averageDeltaE()};
    }

    // The wedge chosen last printed (its print file saved as a TIFF) and read
    // with the hand-held.
    void printAndMeasureByHand(const QString& path)
    {
        saveWedgeFile(path, ChartImageTiff);
        if (QTest::currentTestFailed())
            return;
        QString error;
        QVERIFY2(quvsim::World::instance().printer()->loadChart(path, &error), qPrintable(error));
        measureWedgeByHand();
    }

    // The first row of the report's table whose reference column holds other
    // readings than the reference file's patch of the same target (an M1
    // reading it lacks, say); empty when each row holds the reference's own.
    QString targetColumnMismatch()
    {
        MeasurementDetailModel* detail = m_frame->qaReportView()->ui._measurementDetailControl->detailModel;
        Quvx::PatchList_t reference = m_frame->referenceQASettingsModel()->referenceChart().patches();
        Quvx::PatchVec references(reference);
        if (!detail || detail->rowCount() == 0 || reference.isEmpty())
            return QStringLiteral("no rows");
        for (int row = 0; row < detail->rowCount(); ++row) {
            const auto patch = detail->index(row, 0).data(DetailTable::PatchRole).value<Quvx::Patch>();
            Quvx::ColorValue* target = nullptr;
            const int k = patch.targetColor(kQuvColorSpace_CMYK, target) ? references.indexOfTarget(target, 0) : -1;
            if (k < 0)
                return QStringLiteral("row %1: not in the reference").arg(row);
            const Quvx::Patch& own = reference.at(k);
            if (patch.mConditionList() != own.mConditionList())
                return QStringLiteral("row %1: %2 conditions, the reference %3")
                    .arg(row)
                    .arg(patch.mConditionList().size())
                    .arg(own.mConditionList().size());
            for (eIlluminationMode condition : own.mConditionList()) {
                Quvx::MeasuredColorValue* shown = nullptr;
                Quvx::MeasuredColorValue* read = nullptr;
                Quvx::LabColorValue a;
                Quvx::LabColorValue b;
                if (!patch.measuredColor(condition, shown) || !own.measuredColor(condition, read)
                    || !shown->convertToDefaultLab(a) || !read->convertToDefaultLab(b)
                    || std::abs(a.L() - b.L()) > 1e-6 || std::abs(a.a() - b.a()) > 1e-6
                    || std::abs(a.b() - b.b()) > 1e-6)
                    return QStringLiteral("row %1: condition %2 differs").arg(row).arg(int(condition));
            }
        }
        return QString();
    }

    // The first row of the report whose difference is not that of the
    // reference read under one condition and the measured wedge under the
    // other; empty when every row pairs them so.
    QString rowsNotPairing(eIlluminationMode referenceCondition, eIlluminationMode wedgeCondition)
    {
        DataAnalysisView* page = m_frame->qaReportView();
        MeasurementDetailModel* detail = page->ui._measurementDetailControl->detailModel;
        const auto formula = static_cast<eDeltaEType>(page->ui._cbxQADeltaE->currentData().toInt());
        if (!detail || detail->rowCount() == 0)
            return QStringLiteral("no rows");
        for (int row = 0; row < detail->rowCount(); ++row) {
            const auto reference = detail->index(row, 0).data(DetailTable::PatchRole).value<Quvx::Patch>();
            const auto wedge = detail->index(row, 1).data(DetailTable::PatchRole).value<Quvx::Patch>();
            Quvx::MeasuredColorValue* referenceReading = nullptr;
            Quvx::MeasuredColorValue* wedgeReading = nullptr;
            Quvx::LabColorValue referenceLab;
            Quvx::LabColorValue wedgeLab;
            if (!reference.measuredColor(referenceCondition, referenceReading)
                || !wedge.measuredColor(wedgeCondition, wedgeReading)
                || !referenceReading->convertToDefaultLab(referenceLab) || !wedgeReading->convertToDefaultLab(wedgeLab))
                return QStringLiteral("row %1: no readings of the conditions").arg(row);
            const double expected = referenceLab.deltaE(formula, &wedgeLab);
            const double shown = detail->index(row, 2).data(Qt::DisplayRole).toDouble();
            if (std::abs(expected - shown) > 0.01)
                return QStringLiteral("row %1: %2 shown, the pair's %3").arg(row).arg(shown).arg(expected);
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        StartUp::applyEditionNames();
        StringsFactory::getInstance()->init(); // as at start-up
        QApplication::setStyle(new QOcProxyStyle());
        QVERIFY(StartUp::applyStyleSheet(*qApp, QStringLiteral(":/stylesheet.qss")));
        QApplication::setQuitOnLastWindowClosed(false);
        WorkflowSettings::instance()->setUseEasyMode(false);
        openWindow();
    }
    void cleanupTestCase() { m_frame.reset(); }

    void testChartStep()
    {
        chooseWorkflow(eWorkflowType::PrinterProfilePro, 1);
        pressStep(eWorkflowStep::TestChart);
        TestChartView* page = m_frame->testChartView();
        QVERIFY(page);
        showStep(page);
        QVERIFY(m_frame->testChartModel()->testChartInfo()->patchCount() > 0);
        QTRY_VERIFY(!page->previewLabel()->pixmap(Qt::ReturnByValue).isNull());
        screenshot(QStringLiteral("test-chart"));

        // The asset panel lists the charts, each telling where it can go.
        QStandardItemModel* assets = m_frame->assetView()->itemModel();
        const QList<QStandardItem*> categories = assets->findItems(QStringLiteral("Test Charts"), Qt::MatchRecursive);
        QCOMPARE(categories.size(), 1);
        QVERIFY(categories.first()->rowCount() > 0);
        for (int row = 0; row < categories.first()->rowCount(); ++row) {
            const QStandardItem* chart = categories.first()->child(row);
            QCOMPARE(chart->toolTip(), QStringLiteral("Drag the file %1 to the desired workflow button below or double "
                                                      "click on it to load the data ")
                                           .arg(chart->text()));
        }

        // A chart file dropped on the window goes to the page.
        const QString path = m_folder.filePath(QStringLiteral("dropped.txf"));
        QVERIFY(m_frame->testChartModel()->saveTestChart(path, QStringLiteral("Test chart files (*.txf)")));
        ModalAnswer answers(QMessageBox::No);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_frame.get(), &drop);
        QCOMPARE(page->form()._testChartLabel->text(), QStringLiteral("dropped"));
    }

    // The chart laid out again for each instrument picked on the chart step:
    // the step's button shows the page count the page shows.
    void testChartBadgeFollowsTheInstrument()
    {
        chooseWorkflow(eWorkflowType::PrinterProfilePro, 1);
        pressStep(eWorkflowStep::TestChart);
        TestChartView* page = m_frame->testChartView();
        showStep(page);
        QComboBox* devices = page->form().deviceTypeComboBox;
        if (!devices->isVisible())
            page->form().deviceSetupButton->click();
        static const QRegularExpression pageLabel(QStringLiteral("^Page \\d+ of (\\d+)$"));
        const WorkflowButton* button = m_frame->workflowView()->testChartButton();
        QSet<QString> counts;
        for (int device : {0, 5, 2, 1}) {
            QVERIFY(PalimorTest::chooseTextByKeys(devices, deviceModelNames().value(device)));
            QCOMPARE(m_frame->testChartModel()->measurementDevice(), device);
            const QRegularExpressionMatch shown = pageLabel.match(page->form()._pageLabel->text());
            QVERIFY2(shown.hasMatch(), qPrintable(page->form()._pageLabel->text()));
            QCOMPARE(shown.captured(1), QString::number(m_factory->testChartInfo()->numberOfPages()));
            QCOMPARE(button->metaInfo(), shown.captured(1));
            counts.insert(shown.captured(1));
        }
        // The instruments lay the chart out on different page counts.
        QVERIFY2(counts.size() > 1, qPrintable(QStringList(counts.values()).join(QLatin1Char(' '))));
    }

    // Print on the chart step: once the panel is answered, the window shows
    // the wait cursor before the pages go out, and a second click made
    // meanwhile does not act on the page.
    void printShowsItsWorkAtOnce()
    {
        chooseWorkflow(eWorkflowType::PrinterProfilePro, 1);
        pressStep(eWorkflowStep::TestChart);
        TestChartView* page = m_frame->testChartView();
        showStep(page);
        QPushButton* under = page->form().paperSetupButton;
        QVERIFY(under->isVisible() && under->isEnabled());
        const bool expanded = under->isChecked();
        QSignalSpy clicked(under, &QAbstractButton::clicked);
        PrintToFileClickingAgain dialogs;
        dialogs.file = m_folder.filePath(QStringLiteral("printed.pdf"));
        dialogs.under = under;
        PrintDialogs::install(&dialogs);
        QTest::mouseClick(page->form()._btnPrint, Qt::LeftButton);
        PrintDialogs::install(nullptr);
        QTest::qWait(100);
        QVERIFY(dialogs.workSeen);
        QCOMPARE(dialogs.cursorDuringWork, int(Qt::WaitCursor));
        QVERIFY(!dialogs.fileBeforeWork);
        QVERIFY(QFileInfo(dialogs.file).size() > 0);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(under->isChecked(), expanded);
        QVERIFY(!QApplication::overrideCursor());
    }

    void basicModePage()
    {
        goHome();
        QTest::mouseClick(m_frame->landingPage()->printerButton(), Qt::LeftButton);
        showStep(m_frame->easyModePrinterSelectView());
        QVERIFY(!m_frame->patchSetModel()->holdUpdates);
        QVERIFY(!m_frame->testChartModel()->suppressPreviewUpdates);
        screenshot(QStringLiteral("basic-mode"));
    }

    void proofPage()
    {
        // The proof has no menu entry: it follows a profile built on the
        // profile step (the bar's proof button), which this page's picture
        // does not need.
        m_frame->onWorkFlowTypeChanged(eWorkflowType::SwatchelProof, 1);
        DuruvAzovovoView* page = m_frame->duruvAzovovoView();
        showStep(page);
        // The built-in CMYK profile dropped on the page.
        PalimorTest::dropUrl(page, QUrl::fromLocalFile(ProfilesDirectory::builtInProfilesFolder()
                                                       + QStringLiteral("CMYK-Profile.icc")).toString());
        QVERIFY(page->form()._btnPrint->isEnabled());
        screenshot(QStringLiteral("proof"));
    }

    // The printer quality check from the landing page and the workflow menu:
    // the Media Wedge V3 chosen, its print file saved and printed on the
    // virtual printer, measured with the simulated hand-held instrument the
    // wedge comes with and kept as the reference; printed and measured again,
    // every line of the check passes; printed on a drifted press and read on
    // the scanning table, the expected lines fail. The reports carry the
    // verdicts and the job information.
    void printerQualityCheckWalk()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
            QSKIP("pdftotext (poppler-utils) or xmllint (libxml2-utils) is not installed");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(45, work);
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);

        {
            // The reference page tells of an empty reference folder.
            ModalAnswer answers;
            chooseWorkflow(eWorkflowType::PrinterQA, -1);
            QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterQA);
            // The wedges are CMYK: so are the workflow and its chart.
            QCOMPARE(WorkflowModel::getColorSpace(), 1);
            pressStep(eWorkflowStep::PatchSet);
            showStep(m_frame->patchWedgeView());
            pickWedge(8);
        }
        QCOMPARE(chart->patchCount(), 72);
        QCOMPARE(chart->colorSpace, 1);
        QCOMPARE(chart->measurementDevice(), 0);

        // First print and reading with the hand-held the wedge comes with:
        // kept as the reference measurement.
        printWedgeFile(work.filePath(QStringLiteral("Wedge.tif")));
        QVERIFY(world.plug(QStringLiteral("Vexa"), QString(), {{"calibrated", true}}));
        screenshot(QStringLiteral("printerqa-wedge-layout"));
        measureWedgeByHand();
        const QString reference = work.filePath(QStringLiteral("Press check.mxf"));
        saveFromTheMeasureStep(reference, QStringLiteral("Measurement Files (*.mxf)"));
        QVERIFY2(QFile::exists(reference), qPrintable(PalimorTest::mainLogText().right(600)));

        // Second print and reading of the same wedge on the same press.
        {
            ModalAnswer answers;
            pressStep(eWorkflowStep::PatchSet);
            pickWedge(9);
            pickWedge(8);
        }
        printWedgeFile(work.filePath(QStringLiteral("Wedge again.tif")));
        measureWedgeByHand();
        PrinterQAInfo* qa = m_factory->printerQAInfo();
        QCOMPARE(qa->controlWedgeType, 8);
        QCOMPARE(qa->controlWedgePatches.size(), 72);

        // The reference step takes the first reading; the report step compares.
        {
            // Loaded with the main window's Load button: the file is copied
            // among the reference measurements.
            const QStringList seen =
                loadedWithTheLoadButton(eWorkflowStep::PrinterQAReference, m_frame->referenceQASettingsView(), reference);
            QVERIFY2(!seen.contains(QStringLiteral("Invalid measurement file")), qPrintable(seen.join(QLatin1Char('|'))));
        }
        QCOMPARE(qa->referenceFileName, QStringLiteral("Press check.mxf"));
        {
            ModalAnswer answers;
            pressStep(eWorkflowStep::QAReport);
            showStep(m_frame->qaReportView());
        }
        screenshot(QStringLiteral("printerqa-report"));
        QVERIFY2(eachPatchHasItsPlace(), qPrintable(m_places));
        const QString html = savedReport(work.filePath(QStringLiteral("same press.html")), QStringLiteral("HTML (*.html)"));
        const QMap<QString, QString> lines = verdicts(html);
        QVERIFY2(lines.size() >= 5, qPrintable(html.left(400)));
        QCOMPARE(lines.value(QStringLiteral("Average %1E, all patches").arg(QString::fromUtf8("\u2206"))), QStringLiteral("Pass"));
        for (auto line = lines.cbegin(); line != lines.cend(); ++line)
            QVERIFY2(line.value() != QStringLiteral("Fail"), qPrintable(line.key()));
        QVERIFY(html.contains(QStringLiteral("&ensp;Passed.</td>")));

        // The XML report of the same check carries the job information.
        const QString xml = work.filePath(QStringLiteral("same press.xml"));
        {
            ModalAnswer answers;
            answers.onDialog = [&](QDialog* dialog) {
                if (auto* job = qobject_cast<IDEAllianceOptionsDialog*>(dialog)) {
                    PalimorTest::typeValue(job->lineEditDescription, QStringLiteral("Walk proof 45"));
                } else if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                    files->selectFile(xml);
                }
            };
            QTest::mouseClick(m_frame->qaReportView()->ui.btnIDEAlliance, Qt::LeftButton);
        }
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xml});
        QVERIFY(lint.waitForFinished(20000));
        QVERIFY2(lint.exitCode() == 0, qPrintable(QString::fromUtf8(lint.readAllStandardError())));
        QFile written(xml);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(written.readAll()).contains(QStringLiteral("Walk proof 45")));

        // A third print on a press with weaker inks and more dot gain, read
        // on the scanning table the wedge layout step offers as well.
        QVERIFY(world.plug(QStringLiteral("Gantrel"), QString(), {{"calibrated", true}, {"autopilot", true}}));
        {
            // The second reading, in no file, is given up for the new wedge.
            ModalAnswer answers;
            answers.nextButtons << QMessageBox::Yes;
            pressStep(eWorkflowStep::PatchSet);
            pickWedge(9);
            pickWedge(8);
            QCOMPARE(answers.seen, QStringList{wedgeChangeQuestion(9)});
            chooseTable();
        }
        QVERIFY(world.printer()->setPrinterId(QStringLiteral("B")));
        world.printer()->setDotGainChange(0.1);
        printWedgeFile(work.filePath(QStringLiteral("Wedge drifted.tif")));
        measureWedge();
        compareWithReference(reference);
        QVERIFY2(eachPatchHasItsPlace(), qPrintable(m_places));
        const QString pdf = work.filePath(QStringLiteral("drifted.pdf"));
        savedReport(pdf, QStringLiteral("PDF (*.pdf)"));
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(20000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Failed.")), qPrintable(text.left(1500)));
        const QMap<QString, QString> drifted =
            verdicts(savedReport(work.filePath(QStringLiteral("drifted.html")), QStringLiteral("HTML (*.html)")));
        // The Media Wedge is judged by the ISO 12647-7 set: the same paper, a weaker press.
        const QString d = QString::fromUtf8("\u2206");
        QCOMPARE(drifted.value(QStringLiteral("Average %1E, all patches").arg(d)), QStringLiteral("Fail"));
        QCOMPARE(drifted.value(QStringLiteral("Maximum %1E, all patches").arg(d)), QStringLiteral("Fail"));
        QCOMPARE(drifted.value(QStringLiteral("%1E, Paper White").arg(d)), QStringLiteral("Pass"));

        world.printer()->setPrinterId(QStringLiteral("A"));
        world.printer()->setDotGainChange(0);
        world.reset();
        *chart = before;
    }

    // The IDEAlliance 2013 wedge is judged by the IDEAlliance set, which
    // checks the solids on their own: read with the hand-held on press A as
    // the reference and again from press B, the primaries and the average
    // fail while the paper white passes.
    // The first-generation hand-held on autopilot reads the wedge the user
    // saved as PDF from the wedge layout step (to print it elsewhere): the
    // measure step no longer waits on row 1 for ever.
    void printerQualityCheckOfAWedgeSavedAsPdf()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("skipped: Ghostscript (gs) is not installed");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(46, work);
        // The large-format media wedge, whose print files include a PDF.
        chooseQualityCheckWedge(10);
        const QString saved = work.filePath(QStringLiteral("Media wedge.pdf"));
        measurePdfWedgeByHand(saved);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QFileInfo(world.printer()->chartPath()).fileName(), QFileInfo(saved).fileName());
        goHomeGivingUpReadings();
    }

    // A sheet printed earlier lies in the virtual printer's tray; the user
    // then saves the wedge laid out for the scanning table as its EPS print
    // file (to print it elsewhere): the table on autopilot reads that wedge,
    // not the earlier sheet.
    void tableReadsTheWedgeSavedAsEpsAfterAPrint()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("skipped: Ghostscript (gs) is not installed");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(47, work);
        const QString job = work.filePath(QStringLiteral("earlier.ps"));
        {
            QFile ps(job);
            QVERIFY(ps.open(QIODevice::WriteOnly));
            ps.write("%!PS-Adobe-3.0\n<< /PageSize [842 1191] >> setpagedevice\n"
                     "0 1 0 0 setcmykcolor 40 40 700 1100 rectfill\nshowpage\n");
        }
        quvsim::PrintedSheet earlier;
        QString error;
        QVERIFY2(world.printer()->receivePrintJob({job}, {QString()}, &earlier, &error), qPrintable(error));
        QCOMPARE(world.printer()->chartPath(), earlier.path);
        QVERIFY(world.plug(QStringLiteral("Gantrel"), QString(), {{"calibrated", true}, {"autopilot", true}}));
        {
            ModalAnswer answers;
            chooseQualityCheckWedge(8);
            chooseTable();
        }
        const QString saved = work.filePath(QStringLiteral("qa_gantrel.eps"));
        saveWedgeFile(saved, ChartImageEps);
        measureWedge();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(world.printer()->chartPath(), saved);
        goHomeGivingUpReadings();
    }

    void printerQualityCheckOfTheSolids()
    {
        quvsim::World& world = quvsim::World::instance();
        world.reset();
        world.setTimeScale(0);
        world.setSeed(46);
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        {
            ModalAnswer answers;
            chooseWorkflow(eWorkflowType::PrinterQA, -1);
            pressStep(eWorkflowStep::PatchSet);
            showStep(m_frame->patchWedgeView());
            pickWedge(1);
        }
        QCOMPARE(chart->patchCount(), 84);
        QCOMPARE(chart->measurementDevice(), 0);
        QVERIFY(world.plug(QStringLiteral("Vexa"), QString(), {{"calibrated", true}}));
        printWedgeFile(work.filePath(QStringLiteral("Strip.tif")));
        measureWedgeByHand();
        const QString reference = work.filePath(QStringLiteral("Strip on A.mxf"));
        saveFromTheMeasureStep(reference, QStringLiteral("Measurement Files (*.mxf)"));
        QVERIFY(QFile::exists(reference));

        {
            ModalAnswer answers;
            pressStep(eWorkflowStep::PatchSet);
            pickWedge(2);
            pickWedge(1);
        }
        QVERIFY(world.printer()->setPrinterId(QStringLiteral("B")));
        printWedgeFile(work.filePath(QStringLiteral("Strip on B.tif")));
        measureWedgeByHand();
        compareWithReference(reference);
        const QMap<QString, QString> lines =
            verdicts(savedReport(work.filePath(QStringLiteral("solids.html")), QStringLiteral("HTML (*.html)")));
        const QString d = QString::fromUtf8("\u2206");
        QCOMPARE(lines.value(QStringLiteral("Maximum %1E, Primaries").arg(d)), QStringLiteral("Fail"));
        QCOMPARE(lines.value(QStringLiteral("Average %1E, all patches").arg(d)), QStringLiteral("Fail"));
        QCOMPARE(lines.value(QStringLiteral("%1E, Paper White").arg(d)), QStringLiteral("Pass"));
        goHomeGivingUpReadings();

        world.printer()->setPrinterId(QStringLiteral("A"));
        world.reset();
        *chart = before;
    }

    // The IDEAlliance 2009 wedge judged against a printing standard in the
    // window's first size: the report page shows every row without the
    // window scrolling (its left column scrolls where it must) and its
    // swatch grid whole, also after the window is resized; back home, the
    // landing page does not scroll either.
    void printerQualityReportFitsTheFirstWindow()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("skipped: Ghostscript (gs) is not installed");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(49, work);
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        chooseQualityCheckWedge(0);
        measurePdfWedgeByHand(work.filePath(QStringLiteral("Wedge 2009.pdf")));
        if (QTest::currentTestFailed())
            return;
        m_frame->resize(1280, 800);
        {
            ModalAnswer answers;
            QVERIFY(chooseListedReference(QStringLiteral("FOGRA39L.mxf")));
            pressStep(eWorkflowStep::QAReport);
            showStep(m_frame->qaReportView());
        }
        const QScrollArea* window = m_frame->findChild<QScrollArea*>(QStringLiteral("_centralScroller"));
        QVERIFY(window);
        const auto windowScrolls = [window] {
            return window->verticalScrollBar()->maximum() > 0 || window->horizontalScrollBar()->maximum() > 0;
        };
        // Where the swatches lie in their view, and the view's area.
        const auto swatchesAndView = [this] {
            const QGraphicsView* view = m_frame->qaReportView()->ui._graphicsView;
            const QRect swatches = view->mapFromScene(view->scene()->itemsBoundingRect()).boundingRect();
            return QStringLiteral("swatches %1,%2 %3 x %4 in a view of %5 x %6")
                .arg(swatches.x()).arg(swatches.y()).arg(swatches.width()).arg(swatches.height())
                .arg(view->viewport()->width()).arg(view->viewport()->height());
        };
        const auto swatchesWhole = [this] {
            const QGraphicsView* view = m_frame->qaReportView()->ui._graphicsView;
            return !view->scene()->items().isEmpty()
                   && view->viewport()->rect().contains(
                       view->mapFromScene(view->scene()->itemsBoundingRect()).boundingRect());
        };
        QTest::qWait(200);
        QVERIFY2(!windowScrolls(), qPrintable(QStringLiteral("the window scrolls (%1 more)")
                                                  .arg(window->verticalScrollBar()->maximum())));
        const QStringList cut = PalimorTest::cutWidgets(m_frame.get(), m_frame->qaReportView());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QVERIFY2(swatchesWhole(), qPrintable(swatchesAndView()));
        screenshot(QStringLiteral("printerqa-report-first-window"));
        for (const QSize& size : {QSize(1600, 1000), QSize(1280, 800)}) {
            m_frame->resize(size);
            QTest::qWait(200);
            QVERIFY2(swatchesWhole(), qPrintable(swatchesAndView()));
        }

        goHomeGivingUpReadings();
        QTest::qWait(200);
        QVERIFY2(!windowScrolls(), qPrintable(QStringLiteral("the landing page scrolls (%1 more)")
                                                  .arg(window->verticalScrollBar()->maximum())));
        m_frame->resize(1280, 900);
        world.reset();
        *chart = before;
    }

    // The wedge layout step shows the same patch sizes, and no warning more,
    // each time the printer quality check is started in the window with the
    // scanning table connected.
    void wedgeLayoutTheSameOnEveryRun()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(51, work);
        QVERIFY(world.plug(QStringLiteral("Gantrel2"), QString(), {{"calibrated", true}}));
        const auto layout = [this] {
            pressStep(eWorkflowStep::TestChart);
            ControlWedgeView* page = m_frame->controlWedgeView();
            showStep(page);
            QTest::qWait(300);
            const TestChartForm& form = page->form();
            return QStringList{form.deviceTypeComboBox->currentText(),
                               QString::number(m_frame->testChartModel()->measurementDevice()),
                               QString::number(form._patchWidthSlider->data(), 'f', 1),
                               QString::number(form._patchHeightSlider->data(), 'f', 1),
                               form._patchWidthWarningLabel->isVisible() ? form._patchWidthWarningLabel->text() : QString(),
                               form._patchHeightWarningLabel->isVisible() ? form._patchHeightWarningLabel->text() : QString()};
        };
        chooseMediaWedge();
        const QStringList first = layout();
        QCOMPARE(first.value(0), QStringLiteral("Gantrel 2"));
        chooseWorkflow(eWorkflowType::PrinterQA, -1);
        const QStringList second = layout();
        QVERIFY2(second == first,
                 qPrintable(first.join(QLatin1Char('|')) + QStringLiteral(" then ") + second.join(QLatin1Char('|'))));
        world.reset();
    }

    // A second printer quality check started in the same window, the wedge
    // left as chosen: its measure step holds no reading of the first check
    // and waits for the instrument, its report has no results until the
    // wedge is read, and then judges the second print, not the first.
    void secondQualityCheckStartsUnmeasured()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(53, work);
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        // The print read on the measure step and judged against the standard.
        const auto judged = [&](const QString& print) {
            printWedgeFile(work.filePath(print + QStringLiteral(".tif")));
            measureWedgeByHand();
            ModalAnswer answers;
            QVERIFY(chooseListedReference(QStringLiteral("FOGRA39L.mxf")));
            pressStep(eWorkflowStep::QAReport);
            showStep(m_frame->qaReportView());
        };

        chooseMediaWedge();
        QVERIFY(world.plug(QStringLiteral("Vexa"), QString(), {{"calibrated", true}}));
        judged(QStringLiteral("Press A"));
        if (QTest::currentTestFailed())
            return;
        const double onPressA = averageDeltaE();
        QVERIFY2(onPressA > 0.1 && onPressA < 6, qPrintable(QString::number(onPressA)));
        // The user scrolled down the report's column in a lower window.
        m_frame->resize(1280, 700);
        QScrollBar* reportScroll = m_frame->qaReportView()->ui._leftColumnScroller->verticalScrollBar();
        QVERIFY(PalimorTest::pumpUntil([&] { return reportScroll->maximum() > 0; }, 2000));
        reportScroll->setValue(reportScroll->maximum());

        {
            // The first print's readings are given up on the way home.
            ModalAnswer answers;
            answers.nextButtons << QMessageBox::Yes;
            chooseWorkflow(eWorkflowType::PrinterQA, -1);
            QCOMPARE(answers.seen.value(0), unsavedReadingsQuestion());
        }
        QCOMPARE(m_frame->referenceQASettingsModel()->controlWedgeType(), 8);
        QCOMPARE(chart->patchCount(), 72);
        const auto read = [](const QList<Quvx::Patch>& patches) {
            return std::any_of(patches.cbegin(), patches.cend(),
                               [](const Quvx::Patch& patch) { return !patch.mConditionList().isEmpty(); });
        };
        QVERIFY(!read(chart->patchesRef()));
        QVERIFY(!read(m_factory->printerQAInfo()->controlWedgePatches));
        {
            ModalAnswer answers;
            pressStep(eWorkflowStep::QAReport);
            showStep(m_frame->qaReportView());
        }
        const DataAnalysisView* report = m_frame->qaReportView();
        QCOMPARE(report->ui._deltaEValLbl->text(), QStringLiteral("N/A"));
        QCOMPARE(report->ui._measurementCompleteLbl->text(), QStringLiteral("N/A"));
        QVERIFY(!report->ui.btnSaveReport->isEnabled());
        // The new report shows from its top.
        QCOMPARE(report->ui._leftColumnScroller->verticalScrollBar()->value(), 0);
        m_frame->resize(1280, 900);

        // The second print, on a press with more dot gain.
        QVERIFY(world.printer()->setPrinterId(QStringLiteral("B")));
        world.printer()->setDotGainChange(0.1);
        judged(QStringLiteral("Press B"));
        QVERIFY2(averageDeltaE() > onPressA + 0.5,
                 qPrintable(QStringLiteral("%1 after %2").arg(averageDeltaE()).arg(onPressA)));

        world.printer()->setPrinterId(QStringLiteral("A"));
        world.printer()->setDotGainChange(0);
        world.reset();
        *chart = before;
    }

    // The printer quality check's settings in the window's first size: the
    // wedge layout step with its page setup and patch layout opened, and the
    // reference step with a standard whose printer is named at length, show
    // every row whole (the page scrolls where it must).
    void printerQualityCheckSettingsShowWhole()
    {
        m_frame->resize(1280, 800);
        chooseMediaWedge();
        pressStep(eWorkflowStep::TestChart);
        ControlWedgeView* layout = m_frame->controlWedgeView();
        showStep(layout);
        for (QPushButton* section : {layout->form().paperSetupButton, layout->form().patchLayoutButton}) {
            if (!section->isChecked())
                QTest::mouseClick(section, Qt::LeftButton);
            QVERIFY(section->isChecked());
        }
        // The sections' opening has ended.
        QTest::qWait(400);
        screenshot(QStringLiteral("printerqa-wedge-layout-page-setup"));
        QStringList cut = PalimorTest::cutWidgets(m_frame.get(), layout);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

        {
            ModalAnswer answers;
            QVERIFY(chooseListedReference(QStringLiteral("GRACoL 2006 Coated 1.mxf")));
        }
        ReferenceQASettingsView* reference = m_frame->referenceQASettingsView();
        QVERIFY(reference->lblPrinterInformation->text().size() > 40);
        screenshot(QStringLiteral("printerqa-reference-standard"));
        cut = PalimorTest::cutWidgets(m_frame.get(), reference);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        m_frame->resize(1280, 900);
    }

    // Each printing standard the program ships is listed on the reference
    // step and taken for the wedges it serves, without a message.
    void printingStandardsAsReferences_data()
    {
        QTest::addColumn<int>("wedge");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("printer");
        QTest::newRow("IDEAlliance 2009, GRACoL 2006 Coated 1")
            << 0 << "GRACoL 2006 Coated 1.mxf" << "Sheet-fed offset, GRACoL 2006 (CGATS TR 006)";
        QTest::newRow("IDEAlliance 2009, SWOP 2006 Coated 3")
            << 0 << "SWOP 2006 Coated 3.mxf" << "Publication offset, SWOP 2006 (CGATS TR 003)";
        QTest::newRow("IDEAlliance 2009, SWOP 2006 Coated 5")
            << 0 << "SWOP 2006 Coated 5.mxf" << "Publication offset, SWOP 2006 (CGATS TR 005)";
        QTest::newRow("Media Wedge V3, FOGRA39L") << 8 << "FOGRA39L.mxf" << "Offset printing, ISO 12647-2 (FOGRA39L)";
        QTest::newRow("Media Wedge V3, FOGRA40L") << 8 << "FOGRA40L.mxf" << "Offset printing, ISO 12647-2 (FOGRA40L)";
    }

    void printingStandardsAsReferences()
    {
        QFETCH(int, wedge);
        QFETCH(QString, reference);
        QFETCH(QString, printer);
        chooseQualityCheckWedge(wedge);
        {
            ModalAnswer answers;
            QVERIFY(chooseListedReference(reference));
            QTest::qWait(200);
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join(QLatin1Char('|'))));
        }
        QCOMPARE(m_frame->referenceQASettingsModel()->controlWedgeType(), wedge);
        QCOMPARE(m_frame->referenceQASettingsView()->lblPrinterInformation->text(), printer);
        QVERIFY(!m_factory->printerQAInfo()->referencePatches.isEmpty());
    }

    // A first printer quality check: the standard is chosen as the reference
    // before the wedge is measured; it is taken without a message, and the
    // report judges the wedge once it is measured.
    void standardChosenBeforeMeasuring()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(52, work);
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        chooseMediaWedge();
        QVERIFY(!chart->hasMeasurements());
        {
            ModalAnswer answers;
            QVERIFY(chooseListedReference(QStringLiteral("FOGRA39L.mxf")));
            QTest::qWait(200);
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join(QLatin1Char('|'))));
        }
        QVERIFY(world.plug(QStringLiteral("Vexa"), QString(), {{"calibrated", true}}));
        printWedgeFile(work.filePath(QStringLiteral("Wedge.tif")));
        measureWedgeByHand();
        {
            ModalAnswer answers;
            pressStep(eWorkflowStep::QAReport);
            showStep(m_frame->qaReportView());
        }
        QCOMPARE(m_factory->printerQAInfo()->referenceFileName, QStringLiteral("FOGRA39L.mxf"));
        QVERIFY2(averageDeltaE() > 0.1 && averageDeltaE() < 6, qPrintable(QString::number(averageDeltaE())));
        world.reset();
        *chart = before;
    }

    // The 2009 wedge's readings loaded from a measurement file and judged
    // against a standard; then a CGATS file of its first 30 patches is
    // loaded and refused: the measure page, the wedge step's badge and the
    // report keep the loaded wedge, its name and its readings, also after a
    // visit of the wedge step.
    void refusedWedgeFileKeepsTheLoadedOne()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        startQualityCheck(53, work);
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        chooseQualityCheckWedge(0);
        QCOMPARE(chart->patchCount(), 54);
        const int device = chart->measurementDevice();

        // The file of the wedge's readings, and one of its first 30 patches.
        TestChartInfo readings = withReadings(*chart);
        const QString loaded = work.filePath(QStringLiteral("Press 2009.mxf"));
        QVERIFY(MeasurementModel(&readings).saveMeasurementFile(loaded));
        TestChartInfo first30(readings);
        first30.setCorePatches(readings.patchesRef().mid(0, 30));
        CGATSOptionsInfo options;
        options.cgatsVersion = 1;
        QVERIFY(MeasurementModel(&first30).exportPatches(work.filePath(QStringLiteral("misfit_30.txt")), options));
        const QString misfit = work.filePath(QStringLiteral("misfit_30_M0.txt"));

        for (const QString& seen : loadedWithTheLoadButton(eWorkflowStep::Measurement, m_frame->measurementWidgetForm(), loaded))
            QVERIFY2(!seen.startsWith(QStringLiteral("Invalid measurement file")), qPrintable(seen));
        QVERIFY(chart->hasMeasurements());
        auto shownTitle = [&] {
            QWidget* page = m_frame->measurementWidgetForm()->shownMeasurementPage();
            auto* title = page ? page->findChild<QLabel*>(QStringLiteral("_measurementTitleLabel")) : nullptr;
            return title ? title->text() : QString();
        };
        const QString title = chart->title();
        {
            ModalAnswer answers;
            QVERIFY(chooseListedReference(QStringLiteral("FOGRA39L.mxf")));
        }
        const QPair<QString, double> judged = reportVerdict();
        QVERIFY2(judged.second > 0.1, qPrintable(QString::number(judged.second)));
        const QString reportTitle = m_frame->qaReportView()->ui._pageTitleLbl->text();

        const QStringList seen = loadedWithTheLoadButton(eWorkflowStep::Measurement, m_frame->measurementWidgetForm(), misfit);
        QVERIFY2(!seen.filter(QStringLiteral("do not match those of a supported control wedge")).isEmpty(),
                 qPrintable(seen.join(QLatin1Char('|'))));
        WorkflowView* bar = m_frame->workflowView();
        for (const char* visit : {"after the refusal", "after the wedge step"}) {
            QCOMPARE(chart->patchCount(), 54);
            QVERIFY2(chart->hasMeasurements(), visit);
            QCOMPARE(chart->title(), title);
            QCOMPARE(chart->measurementDevice(), device);
            // The page names the wedge the chart holds.
            QCOMPARE(shownTitle(), title);
            QCOMPARE(bar->patchSetButton()->metaInfo(), QStringLiteral("54"));
            QVERIFY2(bar->measurementButton()->isGreen(), visit);
            const QPair<QString, double> report = reportVerdict();
            QCOMPARE(m_frame->qaReportView()->ui._pageTitleLbl->text(), reportTitle);
            QCOMPARE(report, judged);
            ModalAnswer answers;
            pressStep(eWorkflowStep::PatchSet);
            showStep(m_frame->patchWedgeView());
            pressStep(eWorkflowStep::Measurement);
            showStep(m_frame->measurementWidgetForm());
        }
        {
            ModalAnswer answers(QMessageBox::Yes);
            goHome();
        }
        quvsim::World::instance().reset();
        *chart = before;
    }

    // A CGATS file of the wedge's readings loaded on the measure step: the
    // wedge's instrument becomes the one the file names, and stays the one
    // chosen when the file names none.
    void loadedTextFileNamesTheWedgeInstrument_data()
    {
        QTest::addColumn<int>("fileDevice");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Gantrel 2") << 3 << true << "Gantrel 2";
        QTest::newRow("Vexa 2") << 1 << true << "Vexa 2";
        QTest::newRow("no instrument named") << 3 << false << "Gantrel";
    }
    void loadedTextFileNamesTheWedgeInstrument()
    {
        QFETCH(int, fileDevice);
        QFETCH(bool, named);
        QFETCH(QString, shown);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        startQualityCheck(57, work);
        // The IDEAlliance wedge, laid out for the scanning table.
        chooseQualityCheckWedge(0);
        chooseTable();

        const QString path = work.filePath(QStringLiteral("wedge_M0.txt"));
        writeWedgeReadings(*chart, fileDevice, named, work);
        if (QTest::currentTestFailed())
            return;

        const QStringList seen = loadedWithTheLoadButton(eWorkflowStep::Measurement, m_frame->measurementWidgetForm(), path);
        QVERIFY2(seen.filter(QStringLiteral("Invalid")).isEmpty(), qPrintable(seen.join(QLatin1Char('|'))));
        QVERIFY(chart->hasMeasurements());
        const int expected = named ? fileDevice : 2;
        QCOMPARE(chart->measurementDevice(), expected);
        pressStep(eWorkflowStep::TestChart);
        showStep(m_frame->controlWedgeView());
        QCOMPARE(m_frame->controlWedgeView()->form().deviceTypeComboBox->currentText(), shown);
        QCOMPARE(chart->measurementDevice(), expected);
        {
            ModalAnswer answers(QMessageBox::Yes);
            goHome();
        }
        quvsim::World::instance().reset();
        *chart = before;
    }

    // A wedge type picked after a CGATS file of the Gantrel 2 was loaded on
    // the measure step brings its own instrument to the wedge layout step,
    // without a question: a file holds the readings.
    void pickedWedgeBringsItsInstrumentAfterALoad_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("device");
        QTest::newRow("2013 wedge, hand-held") << 1 << 0;
        QTest::newRow("Media Wedge AED") << 8 << 0;
        QTest::newRow("2013 wedge, chart reader") << 2 << 5;
        QTest::newRow("Japan Color strip, table") << 12 << 2;
    }
    void pickedWedgeBringsItsInstrumentAfterALoad()
    {
        QFETCH(int, type);
        QFETCH(int, device);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        startQualityCheck(58, work);
        chooseQualityCheckWedge(0);
        chooseTable();
        writeWedgeReadings(*chart, 3, true, work);
        if (QTest::currentTestFailed())
            return;
        const QStringList loaded = loadedWithTheLoadButton(eWorkflowStep::Measurement, m_frame->measurementWidgetForm(),
                                                           work.filePath(QStringLiteral("wedge_M0.txt")));
        QVERIFY2(loaded.filter(QStringLiteral("Invalid")).isEmpty(), qPrintable(loaded.join(QLatin1Char('|'))));
        QCOMPARE(chart->measurementDevice(), 3);
        pressStep(eWorkflowStep::TestChart);
        showStep(m_frame->controlWedgeView());
        QCOMPARE(m_frame->controlWedgeView()->form().deviceTypeComboBox->currentText(), QStringLiteral("Gantrel 2"));

        {
            ModalAnswer answers;
            pressStep(eWorkflowStep::PatchSet);
            showStep(m_frame->patchWedgeView());
            pickWedge(type);
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join(QLatin1Char('|'))));
        }
        QCOMPARE(chart->measurementDevice(), device);
        pressStep(eWorkflowStep::TestChart);
        showStep(m_frame->controlWedgeView());
        const QString name = deviceModelNamesForKind(eWorkflowType::PrinterQA).value(device);
        // The page's list refilled, as when the page is resized.
        m_frame->controlWedgeView()->updatePreviewImage();
        QCOMPARE(m_frame->controlWedgeView()->form().deviceTypeComboBox->currentText(), name);
        QCOMPARE(chart->measurementDevice(), device);
        {
            ModalAnswer answers(QMessageBox::Yes);
            goHome();
        }
        quvsim::World::instance().reset();
        *chart = before;
    }

    // With the Gantrel 2 connected and on the wedge layout step, a wedge type
    // picked afterwards brings its own instrument there: the table still
    // plugged in does not take the chart back.
    void pickedWedgeBringsItsInstrumentWhileATableIsConnected()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        quvsim::World& world = startQualityCheck(59, work);
        QVERIFY(world.plug(QStringLiteral("Gantrel2"), QString(), {{"calibrated", true}}));
        chooseQualityCheckWedge(0);
        ControlWedgeView* layout = m_frame->controlWedgeView();
        pressStep(eWorkflowStep::TestChart);
        showStep(layout);
        QVERIFY(PalimorTest::pumpUntil([&] { return chart->measurementDevice() == 3; }, 2000));
        QCOMPARE(layout->form().deviceTypeComboBox->currentText(), QStringLiteral("Gantrel 2"));
        for (int type : {1, 8}) {
            {
                ModalAnswer answers;
                pressStep(eWorkflowStep::PatchSet);
                showStep(m_frame->patchWedgeView());
                pickWedge(type);
            }
            QCOMPARE(chart->measurementDevice(), 0);
            pressStep(eWorkflowStep::TestChart);
            showStep(layout);
            // The instruments' reports of the showing have come in.
            QCoreApplication::processEvents();
            layout->updatePreviewImage();
            QCOMPARE(layout->form().deviceTypeComboBox->currentText(), QStringLiteral("Vexa"));
            QCOMPARE(chart->measurementDevice(), 0);
        }
        {
            ModalAnswer answers(QMessageBox::Yes);
            goHome();
        }
        world.reset();
        *chart = before;
    }

    // A first printer quality check with no reference of its own: the
    // reference step offers the printing standards, one is picked and the
    // report judges the print against it; a drifted press is judged worse.
    void printerQualityCheckAgainstAStandard()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(47, work);
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        chooseMediaWedge();
        QVERIFY(world.plug(QStringLiteral("Vexa"), QString(), {{"calibrated", true}}));
        const auto judged = [&](const QString& print) {
            printWedgeFile(work.filePath(print + QStringLiteral(".tif")));
            measureWedgeByHand();
            ModalAnswer answers;
            QVERIFY(chooseListedReference(QStringLiteral("FOGRA39L.mxf")));
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join(QLatin1Char('|'))));
            pressStep(eWorkflowStep::QAReport);
            showStep(m_frame->qaReportView());
        };
        auto* verdict = m_frame->findChild<QLabel*>(QStringLiteral("_resultsPassFailValLabel"));
        QVERIFY(verdict);

        // Press A, whose inks follow the standard's printing condition.
        judged(QStringLiteral("Press A"));
        QVERIFY2(eachPatchHasItsPlace(), qPrintable(m_places));
        const double onPressA = averageDeltaE();
        QVERIFY2(onPressA > 0.1 && onPressA < 6, qPrintable(QString::number(onPressA)));
        QVERIFY2(verdict->text() == QStringLiteral("PASS") || verdict->text() == QStringLiteral("FAIL"),
                 qPrintable(verdict->text()));
        const QString html = savedReport(work.filePath(QStringLiteral("press A.html")), QStringLiteral("HTML (*.html)"));
        QVERIFY(html.contains(QStringLiteral("colspan='2'>&ensp;FOGRA39L.mxf</td>")));
        QVERIFY2(verdicts(html).size() >= 5, qPrintable(html.left(400)));

        // Press B, with more dot gain: press A's reading, in no file, is given up.
        {
            ModalAnswer answers;
            answers.nextButtons << QMessageBox::Yes;
            pressStep(eWorkflowStep::PatchSet);
            pickWedge(9);
            pickWedge(8);
            QCOMPARE(answers.seen, QStringList{wedgeChangeQuestion(9)});
        }
        QVERIFY(world.printer()->setPrinterId(QStringLiteral("B")));
        world.printer()->setDotGainChange(0.1);
        judged(QStringLiteral("Press B"));
        QVERIFY2(averageDeltaE() > onPressA, qPrintable(QStringLiteral("%1 after %2").arg(averageDeltaE()).arg(onPressA)));
        QCOMPARE(verdict->text(), QStringLiteral("FAIL"));
        const QMap<QString, QString> drifted =
            verdicts(savedReport(work.filePath(QStringLiteral("press B.html")), QStringLiteral("HTML (*.html)")));
        QCOMPARE(drifted.value(QStringLiteral("Average %1E, all patches").arg(QString::fromUtf8("\u2206"))),
                 QStringLiteral("Fail"));

        world.printer()->setPrinterId(QStringLiteral("A"));
        world.printer()->setDotGainChange(0);
        world.reset();
        *chart = before;
    }

    // The wedge read in dual scan, the standard (M0 readings only) chosen as
    // the reference and then M1 on the measure step; a new wedge print saved
    // and read again in dual scan. No mismatch dialog opens while a row
    // waits for its backward pass or the next row waits: once both passes
    // of the last row are read and the page has shown the measurement
    // finished, the dialog opens once.
    void mismatchCheckedOnceTheDualScanIsFinished()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(53, work);
        const TestChartInfo before(*m_factory->testChartInfo());
        readMediaWedgeInDualScan(world, work);
        if (QTest::currentTestFailed())
            return;
        {
            ModalAnswer answers;
            QVERIFY(chooseListedReference(QStringLiteral("FOGRA39L.mxf")));
            QTest::qWait(200);
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join(QLatin1Char('|'))));
        }
        QVERIFY(chooseMeasurementCondition(QStringLiteral("M1 (D50)")));
        printWedgeFile(work.filePath(QStringLiteral("Wedge 2.tif")));
        pressStep(eWorkflowStep::Measurement);
        showStep(m_frame->measurementWidgetForm());
        const auto page = [this] {
            return qobject_cast<VexaBaseMeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
        };
        const auto message = [&page] { return page() ? page()->form()._messageLabel->text() : QString(); };
        QVERIFY(page() && page()->form().dualScan->isChecked());
        QSignalSpy finished(page(), &MeasurementViewBase::sgLaunchConfirmationDialog);
        // The mismatch dialog is cancelled; noted with the page's state then.
        ModalAnswer answers(QMessageBox::Ok, false);
        QStringList whenShown;
        answers.onDialog = [&](QDialog* dialog) {
            if (QLatin1String(dialog->metaObject()->className()) == QLatin1String("ResolveMismatchDialog"))
                whenShown << QStringLiteral("finished %1: %2").arg(finished.count()).arg(message());
        };
        quvsim::Instrument* vexa = world.instrument(QStringLiteral("VexaGen2"));
        QVERIFY(vexa);
        const int rows = m_factory->testChartInfo()->rowsOnPage(1);
        QVERIFY(rows > 1);
        const QString forwardDone = QStringLiteral("Forward scan complete");
        for (int row = 0; row < rows; ++row) {
            const QString at = QStringLiteral("row %1: ").arg(row + 1);
            QVERIFY(vexa->scanRow(0, row));
            QVERIFY2(PrintedChart::waitFor([&] { return message().startsWith(forwardDone); }), qPrintable(at + message()));
            QVERIFY(PrintedChart::waitFor([&] { return vexa->ledState().startsWith(QStringLiteral("WaitForScan")); }));
            QVERIFY2(answers.seen.isEmpty(), qPrintable(at + answers.seen.join(QLatin1Char('|'))));
            QVERIFY(vexa->scanRow(0, row));
            QVERIFY2(PrintedChart::waitFor([&] { return !message().startsWith(forwardDone); }), qPrintable(at + message()));
            if (row + 1 < rows)
                QVERIFY2(answers.seen.isEmpty(), qPrintable(at + answers.seen.join(QLatin1Char('|'))));
        }
        QVERIFY2(PrintedChart::waitFor([&] { return answers.seen.size() >= 2; }), qPrintable(answers.seen.join(QLatin1Char('|'))));
        QTest::qWait(200);
        QCOMPARE(answers.seen.size(), 2);
        QVERIFY2(answers.seen.first().startsWith(QStringLiteral("Measurement successfully completed.")),
                 qPrintable(answers.seen.first()));
        QCOMPARE(answers.seen.last(), QStringLiteral("ResolveMismatchDialog"));
        QCOMPARE(whenShown.size(), 1);
        QVERIFY2(whenShown.first().startsWith(QStringLiteral("finished 1: Measurement completed successfully.")),
                 qPrintable(whenShown.first()));
        QCOMPARE(shownMeasurementCondition(), QStringLiteral("M1 (D50)"));

        world.printer()->setPrinterId(QStringLiteral("A"));
        world.printer()->setDotGainChange(0);
        world.reset();
        *m_factory->testChartInfo() = before;
    }

    // A wedge read with the hand-held is judged under M1 (D50) against the
    // standard, which holds M0 readings only: the mismatch dialog offers the
    // wedge's conditions and M0 is chosen there. The measure step then shows
    // M0, and the report judges the wedge's M0 readings against the standard,
    // as it does when M0 is chosen on the measure step itself.
    void conditionChosenInTheMismatchDialog()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(53, work);
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        readMediaWedgeInDualScan(world, work);
        if (QTest::currentTestFailed())
            return;
        const QString m0 = QStringLiteral("M0 (UV Included)");
        const QString m1 = QStringLiteral("M1 (D50)");
        QVERIFY(chooseMeasurementCondition(m1));

        QStringList offered;
        {
            ModalAnswer answers;
            answers.onDialog = [&](QDialog* dialog) {
                auto* measurements = dialog->findChild<QComboBox*>(QStringLiteral("multiChoiceA"));
                if (!measurements)
                    return;
                for (int i = 0; i < measurements->count(); ++i)
                    offered << measurements->itemText(i);
                offered << measurements->currentText();
                PalimorTest::chooseTextByKeys(measurements, m0);
                if (auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
                    buttons->button(QDialogButtonBox::Ok)->click();
            };
            QVERIFY(chooseListedReference(QStringLiteral("FOGRA39L.mxf")));
            QTest::qWait(200);
            QCOMPARE(answers.seen, QStringList{QStringLiteral("ResolveMismatchDialog")});
        }
        // The wedge's conditions, M1 the current one.
        QVERIFY2(offered.contains(m0) && offered.size() > 2 && offered.last() == m1,
                 qPrintable(offered.join(QLatin1Char('|'))));
        const QPair<QString, double> chosenInTheDialog = reportVerdict();
        QCOMPARE(shownMeasurementCondition(), m0);

        // The same readings, M0 chosen on the measure step.
        QVERIFY(chooseMeasurementCondition(m1));
        QVERIFY(chooseMeasurementCondition(m0));
        const QPair<QString, double> chosenOnThePage = reportVerdict();
        QVERIFY2(chosenOnThePage.second > 0.1,
                 qPrintable(QString::number(chosenOnThePage.second)));
        QCOMPARE(chosenInTheDialog.first, chosenOnThePage.first);
        QCOMPARE(chosenInTheDialog.second, chosenOnThePage.second);

        world.printer()->setPrinterId(QStringLiteral("A"));
        world.printer()->setDotGainChange(0);
        world.reset();
        *chart = before;
    }

    // A Japan Color control strip is judged in the Japan Color ΔE 76; the
    // next check in the same window, of the IDEAlliance 2013 wedge, shows the
    // formula its numbers are in: picking the other formula and then the
    // shown one again gives the same average, and the saved report's column
    // names the shown formula.
    void formulaShownAfterAJapanColorCheck()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(54, work);
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        QComboBox* formulas = m_frame->qaReportView()->ui._cbxQADeltaE;
        QVERIFY(world.plug(QStringLiteral("Vexa"), QString(), {{"calibrated", true}}));

        // The strip read, kept and judged against itself.
        chooseQualityCheckWedge(11);
        printAndMeasureByHand(work.filePath(QStringLiteral("Strip.tif")));
        const QString strip = work.filePath(QStringLiteral("Strip.mxf"));
        saveFromTheMeasureStep(strip, QStringLiteral("Measurement Files (*.mxf)"));
        QVERIFY(QFile::exists(strip));
        {
            ModalAnswer answers;
            compareWithReference(strip);
        }
        QCOMPARE(formulas->currentData().toInt(), int(DeltaEJapanColor76));

        // The 2013 wedge read on press A as the reference, then from press B.
        chooseQualityCheckWedge(1);
        printAndMeasureByHand(work.filePath(QStringLiteral("Wedge A.tif")));
        const QString reference = work.filePath(QStringLiteral("Wedge A.mxf"));
        saveFromTheMeasureStep(reference, QStringLiteral("Measurement Files (*.mxf)"));
        QVERIFY(QFile::exists(reference));
        {
            ModalAnswer answers;
            pressStep(eWorkflowStep::PatchSet);
            pickWedge(2);
            pickWedge(1);
        }
        QVERIFY(world.printer()->setPrinterId(QStringLiteral("B")));
        world.printer()->setDotGainChange(0.1);
        printAndMeasureByHand(work.filePath(QStringLiteral("Wedge B.tif")));
        compareWithReference(reference);
        const QString shown = formulas->currentText();
        const int shownType = formulas->currentData().toInt();
        const double average = averageDeltaE();
        QVERIFY2(average > 0.1, qPrintable(QString::number(average)));
        // A new run of another wedge goes on in ΔE 1976.
        QCOMPARE(shownType, int(DeltaE1976));
        const QString html = savedReport(work.filePath(QStringLiteral("wedge.html")), QStringLiteral("HTML (*.html)"));
        const QString column = shownType == int(DeltaE1976) ? QStringLiteral("DeltaE(76)") : QStringLiteral("DeltaE(2000)");
        QVERIFY2(html.contains(column), qPrintable(shown + QStringLiteral(", DeltaE(76) in the report: ")
                                                   + (html.contains(QStringLiteral("DeltaE(76)")) ? "yes" : "no")));

        const QString other = formulas->itemText(1 - formulas->currentIndex());
        QVERIFY(PalimorTest::chooseTextFromList(formulas, other));
        QVERIFY2(averageDeltaE() != average, qPrintable(other));
        QVERIFY(PalimorTest::chooseTextFromList(formulas, shown));
        QCOMPARE(averageDeltaE(), average);

        world.printer()->setPrinterId(QStringLiteral("A"));
        world.printer()->setDotGainChange(0);
        world.reset();
        *chart = before;
    }

    // The wedge is read under M1 (D50) while the standard holds M0 readings
    // only: the mismatch dialog is cancelled, or M1 is picked on the measure
    // step after the standard was chosen. Each side is judged under its own
    // condition: the report's rows pair the standard's M0 readings with the
    // wedge's M1 readings, never the wedge with itself nor the conditions
    // crossed. With M0 chosen, both sides are read under M0.
    void eachSideJudgedUnderItsOwnCondition_data()
    {
        QTest::addColumn<bool>("cancelTheDialog");
        QTest::newRow("cancelled in the mismatch dialog") << true;
        QTest::newRow("M1 picked on the measure step") << false;
    }

    void eachSideJudgedUnderItsOwnCondition()
    {
        QFETCH(bool, cancelTheDialog);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(53, work);
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        readMediaWedgeInDualScan(world, work);
        if (QTest::currentTestFailed())
            return;
        const QString m0 = QStringLiteral("M0 (UV Included)");
        const QString m1 = QStringLiteral("M1 (D50)");
        if (cancelTheDialog) {
            QVERIFY(chooseMeasurementCondition(m1));
            ModalAnswer answers;
            answers.onDialog = [&](QDialog* dialog) {
                auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                if (buttons && buttons->button(QDialogButtonBox::Cancel))
                    buttons->button(QDialogButtonBox::Cancel)->click();
            };
            QVERIFY(chooseListedReference(QStringLiteral("FOGRA39L.mxf")));
            QTest::qWait(200);
            QCOMPARE(answers.seen, QStringList{QStringLiteral("ResolveMismatchDialog")});
        } else {
            QVERIFY(chooseMeasurementCondition(m0));
            {
                ModalAnswer answers;
                QVERIFY(chooseListedReference(QStringLiteral("FOGRA39L.mxf")));
                QTest::qWait(200);
            }
            QVERIFY(chooseMeasurementCondition(m1));
        }
        QCOMPARE(shownMeasurementCondition(), m1);
        const QPair<QString, double> verdict = reportVerdict();
        QVERIFY2(verdict.first == QStringLiteral("PASS") || verdict.first == QStringLiteral("FAIL"),
                 qPrintable(verdict.first + QLatin1Char(' ') + m_frame->qaReportView()->ui._measurementCompleteLbl->text()));
        QString unpaired = rowsNotPairing(ILLUMINATION_M0, ILLUMINATION_M1);
        QVERIFY2(unpaired.isEmpty(), qPrintable(unpaired));
        QString mismatch = targetColumnMismatch();
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QVERIFY(m_frame->qaReportView()->ui.btnSaveReport->isEnabled());

        // M0 chosen: both sides under M0, a verdict against the standard.
        QVERIFY(chooseMeasurementCondition(m0));
        const QPair<QString, double> againstM0 = reportVerdict();
        QVERIFY2(againstM0.first == QStringLiteral("PASS") || againstM0.first == QStringLiteral("FAIL"),
                 qPrintable(againstM0.first));
        QVERIFY2(againstM0.second > 0.1, qPrintable(QString::number(againstM0.second)));
        QVERIFY2(std::abs(againstM0.second - verdict.second) > 0.01, qPrintable(QString::number(verdict.second)));
        unpaired = rowsNotPairing(ILLUMINATION_M0, ILLUMINATION_M0);
        QVERIFY2(unpaired.isEmpty(), qPrintable(unpaired));
        mismatch = targetColumnMismatch();
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        world.printer()->setPrinterId(QStringLiteral("A"));
        world.printer()->setDotGainChange(0);
        world.reset();
        *chart = before;
    }

    // A wedge measured and saved in one session is loaded on the measure step
    // after a restart: the page tells that the readings are in, the report
    // judges them against a standard and, against the same file as the
    // reference, finds no difference and passes; the report is written.
    void savedQAMeasurementJudgedAfterARestart()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(48, work);
        chooseMediaWedge();
        QVERIFY(world.plug(QStringLiteral("Vexa"), QString(), {{"calibrated", true}}));
        printWedgeFile(work.filePath(QStringLiteral("Wedge.tif")));
        measureWedgeByHand();
        const QString saved = work.filePath(QStringLiteral("MW3-ref.mxf"));
        saveFromTheMeasureStep(saved, QStringLiteral("Measurement Files (*.mxf)"));
        QVERIFY2(QFile::exists(saved), qPrintable(PalimorTest::mainLogText().right(600)));

        // The program ends and starts again, the instrument still plugged.
        QVERIFY(m_frame->close());
        m_frame.reset();
        m_factory.reset();
        openWindow();
        chooseMediaWedge();
        for (const QString& seen : loadedWithTheLoadButton(eWorkflowStep::Measurement, m_frame->measurementWidgetForm(), saved))
            QVERIFY2(!seen.startsWith(QStringLiteral("Invalid measurement file")), qPrintable(seen));
        TestChartInfo* chart = m_factory->testChartInfo();
        QCOMPARE(chart->patchCount(), 72);
        QVERIFY(chart->hasMeasurements());
        // The page no longer asks for the first row, also once the instrument
        // has answered.
        auto* page = qobject_cast<VexaMeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
        QVERIFY(page);
        QTest::qWait(1000);
        QCOMPARE(page->form()._messageLabel->text(),
                 QStringLiteral("Measurements loaded. Double Click to view Patch Data."));

        auto* verdict = m_frame->findChild<QLabel*>(QStringLiteral("_resultsPassFailValLabel"));
        QVERIFY(verdict);
        {
            ModalAnswer answers;
            QVERIFY(chooseListedReference(QStringLiteral("FOGRA39L.mxf")));
            pressStep(eWorkflowStep::QAReport);
            showStep(m_frame->qaReportView());
        }
        const double againstStandard = averageDeltaE();
        QVERIFY2(againstStandard > 0.1 && againstStandard < 6, qPrintable(QString::number(againstStandard)));
        QVERIFY2(eachPatchHasItsPlace(), qPrintable(m_places));

        {
            // The file also taken as the reference: every difference is 0, and
            // the page says it cannot mark the highest 10 %.
            ModalAnswer answers(QMessageBox::Yes);
            pressStep(eWorkflowStep::PrinterQAReference);
            PalimorTest::dropUrl(m_frame->workflowView()->printerQAReferenceButton(), QUrl::fromLocalFile(saved).toString());
            QCOMPARE(m_factory->printerQAInfo()->referenceFileName, QFileInfo(saved).fileName());
            pressStep(eWorkflowStep::QAReport);
            showStep(m_frame->qaReportView());
            const auto warned = [&] {
                for (const QString& seen : qAsConst(answers.seen)) {
                    if (seen.startsWith(QStringLiteral("The highest 10% of DeltaE values")))
                        return true;
                }
                return false;
            };
            QTRY_VERIFY2(warned(), qPrintable(answers.seen.join(QLatin1Char('|'))));
        }
        QVERIFY2(averageDeltaE() < 0.01, qPrintable(QString::number(averageDeltaE())));
        QCOMPARE(verdict->text(), QStringLiteral("PASS"));
        const QString html = savedReport(work.filePath(QStringLiteral("itself.html")), QStringLiteral("HTML (*.html)"));
        QVERIFY2(html.contains(QStringLiteral("&ensp;Passed.</td>")), qPrintable(html.left(400)));

        world.reset();
    }

    // The printer quality check with the second-generation hand-held plugged
    // before or after the Media Wedge V3 is chosen: either way the wedge is
    // laid out in its 3 rows of 24 patches and the hand-held reads it whole.
    void handHeldPluggedBeforeOrAfterTheWedge_data()
    {
        QTest::addColumn<bool>("pluggedFirst");
        QTest::newRow("plugged before choosing the wedge") << true;
        QTest::newRow("plugged after choosing the wedge") << false;
    }

    void handHeldPluggedBeforeOrAfterTheWedge()
    {
        QFETCH(bool, pluggedFirst);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(53, work);
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        const auto plug = [&] {
            QVERIFY(world.plug(QStringLiteral("VexaGen2"), QString(), {{"calibrated", true}}));
            // The instrument has answered.
            QVERIFY(PrintedChart::waitFor([] {
                const QuorvaneDevice::VexaDeviceController* vexa = VexaBaseMeasurementView::controller();
                return vexa && vexa->isConnected();
            }));
        };
        if (pluggedFirst)
            plug();
        chooseMediaWedge();
        if (!pluggedFirst)
            plug();
        pressStep(eWorkflowStep::TestChart);
        showStep(m_frame->controlWedgeView());
        QTest::qWait(300);
        // The chart's rows and columns and where its patches are placed.
        const auto layout = [](const TestChartInfo& laid) {
            const QVector<WedgeSheets::Grid> grids = WedgeSheets::gridsOf(laid.patchesRef());
            return QStringLiteral("%1 patches, %2 x %3, placed in %4 page(s) of %5 x %6")
                .arg(laid.patchCount())
                .arg(laid.numberOfRows())
                .arg(laid.numberOfColumns())
                .arg(grids.size())
                .arg(grids.value(0).rows)
                .arg(grids.value(0).columns);
        };
        const QString wedge = QStringLiteral("72 patches, 3 x 24, placed in 1 page(s) of 3 x 24");
        QCOMPARE(layout(m_frame->referenceQASettingsModel()->wedgeChart()), wedge);
        QCOMPARE(layout(*chart), wedge);
        QCOMPARE(chart->measurementDevice(), 1);
        // The wedge's small patches are its own and its layout is locked:
        // the page asks for no larger patches.
        const TestChartForm& form = m_frame->controlWedgeView()->form();
        QVERIFY(!form.patchLayoutWidget->isEnabled());
        for (QLabel* warning : {form._patchWidthWarningLabel, form._patchHeightWarningLabel})
            QVERIFY2(warning->isHidden(), qPrintable(warning->text()));
        for (QWidget* icon : {form._patchWidthWarningIcon, form._patchHeightWarningIcon})
            QVERIFY(icon->isHidden());
        // The window laid out anew (an instrument's panel coming or going)
        // resizes the other printer workflows' hidden chart page as well.
        TestChartView* otherChartPage = m_frame->testChartView();
        QVERIFY(otherChartPage && !otherChartPage->isVisible());
        QResizeEvent resized(otherChartPage->size() + QSize(40, 30), otherChartPage->size());
        QApplication::sendEvent(otherChartPage, &resized);
        QCOMPARE(layout(*chart), wedge);
        printWedgeFile(work.filePath(QStringLiteral("Wedge.tif")));
        measureWedgeByHand(QStringLiteral("VexaGen2"));
        QCOMPARE(layout(*chart), wedge);
        goHomeGivingUpReadings();
        world.reset();
        *chart = before;
    }

    // The chart reader's Japan Color proof chart as a user takes it: chosen
    // on the wedge step, saved from the wedge layout step (two sheets), fed
    // to the reader sheet by sheet and read on the measure step; the reading,
    // paper-white places and all, becomes the wedge of the check.
    void readerProofChartReadThroughTheWindow()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(55, work);
        // The reader ejects each sheet before the page asks for the next.
        world.setTimeScale(0.02);
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        {
            ModalAnswer answers;
            chooseWorkflow(eWorkflowType::PrinterQA, -1);
            pressStep(eWorkflowStep::PatchSet);
            showStep(m_frame->patchWedgeView());
            pickWedge(14);
            pickWedge(15);
        }
        quvsim::Instrument* reader = world.plug(QStringLiteral("Ostrel2"));
        QVERIFY(reader);
        {
            // Saved with the page's Save As: one file a sheet.
            pressStep(eWorkflowStep::TestChart);
            showStep(m_frame->controlWedgeView());
            ModalAnswer answers;
            answers.onDialog = [&](QDialog* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog))
                    files->selectFile(work.filePath(QStringLiteral("Proof.tif")));
            };
            QTest::mouseClick(m_frame->controlWedgeView()->form()._btnSaveAs, Qt::LeftButton);
        }
        for (const char* sheet : {"Proof 1.tif", "Proof 2.tif"})
            QVERIFY2(QFile::exists(work.filePath(QLatin1String(sheet))), sheet);
        QCOMPARE(chart->numberOfPages(), 2);
        pressStep(eWorkflowStep::Measurement);
        showStep(m_frame->measurementWidgetForm());
        QVERIFY(PrintedChart::waitFor([&] { return m_frame->measurementWidgetForm()->shownMeasurementPage(); }));
        auto* page = qobject_cast<OstrelMeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
        QVERIFY(page);
        QSignalSpy done(page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        // The user presses Measure and feeds each sheet when the page asks for it.
        for (int sheet = 0; sheet < 2; ++sheet) {
            ModalAnswer answers;
            QVERIFY(PrintedChart::waitFor([&] { return page->form().measureButton->isEnabled(); }));
            page->form().measureButton->click();
            QVERIFY(PrintedChart::waitFor([&] {
                return page->form()._messageLabel->text().startsWith(QStringLiteral("Please insert test chart paper"));
            }));
            QVERIFY(reader->insertSheet(sheet));
            QVERIFY2(PrintedChart::waitFor(
                         [&] {
                             return sheet == 0 ? page->form()._messageLabel->text().startsWith(QStringLiteral("Please insert page 2"))
                                               : done.count() == 1;
                         },
                         60000),
                     qPrintable(page->form()._messageLabel->text() + answers.seen.join(QLatin1Char('|'))));
        }
        QVERIFY(done.first().first().toBool());
        const PrinterQAInfo* qa = m_factory->printerQAInfo();
        QCOMPARE(qa->controlWedgeType, 15);
        QCOMPARE(qa->controlWedgePatches.size(), ReferenceQASettingsModel::WedgeChartPatchCount);
        QVERIFY(!qa->controlWedgePatches.last().mConditionList().isEmpty());
        goHomeGivingUpReadings();
        world.reset();
        *chart = before;
    }

    // The Media Wedge V3 ED holds the same patches as the AED: chosen and
    // read with the second-generation hand-held, it stays the ED on the wedge
    // step, on the wedge layout step and in the saved report.
    void mediaWedgeEdStaysAfterMeasuring()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("skipped: Ghostscript (gs) is not installed");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        quvsim::World& world = startQualityCheck(54, work);
        TestChartInfo* chart = m_factory->testChartInfo();
        const TestChartInfo before(*chart);
        const QString ed = controlWedgeNames().value(9);
        const QString aed = controlWedgeNames().value(8);
        QVERIFY(!ed.isEmpty() && !aed.isEmpty());
        chooseQualityCheckWedge(9);
        QVERIFY(world.plug(QStringLiteral("VexaGen2"), QString(), {{"calibrated", true}}));
        // The second-generation instrument has answered.
        QVERIFY(PrintedChart::waitFor([] {
            QuorvaneDevice::VexaDeviceController* vexa = VexaBaseMeasurementView::controller();
            return vexa && vexa->isConnected() && vexa->isNewHardwareRevision();
        }));
        // The ED's only print file is an EPS.
        const QString print = work.filePath(QStringLiteral("Media wedge ED.eps"));
        saveWedgeFile(print, ChartImageEps);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_frame->controlWedgeView()->form()._pageLabel->text(), ed);
        QString error;
        QVERIFY2(world.printer()->loadChart(print, &error), qPrintable(error));
        measureWedgeByHand(QStringLiteral("VexaGen2"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_frame->referenceQASettingsModel()->controlWedgeType(), 9);
        QCOMPARE(m_factory->printerQAInfo()->controlWedgePatches.size(), 72);

        pressStep(eWorkflowStep::PatchSet);
        PatchWedgeView* wedges = m_frame->patchWedgeView();
        showStep(wedges);
        QCOMPARE(wedges->_controlWedgeComboBox->currentText(), ed);
        QCOMPARE(wedges->_patchWedgeTitleLabel->text(), ed);
        pressStep(eWorkflowStep::TestChart);
        showStep(m_frame->controlWedgeView());
        QCOMPARE(m_frame->controlWedgeView()->form()._pageLabel->text(), ed);

        {
            ModalAnswer answers;
            QVERIFY(chooseListedReference(QStringLiteral("FOGRA39L.mxf")));
            pressStep(eWorkflowStep::QAReport);
            showStep(m_frame->qaReportView());
        }
        const QString html = savedReport(work.filePath(QStringLiteral("ED.html")), QStringLiteral("HTML (*.html)"));
        QVERIFY2(html.contains(ed), qPrintable(html.left(1500)));
        QVERIFY(!html.contains(aed));
        goHomeGivingUpReadings();
        world.reset();
        *chart = before;
    }

    // Back home from a workflow, the asset panel lists none of its
    // documents, as at start.
    void landingPageListsNoWorkflowDocuments_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("category");
        QTest::newRow("printer QA") << int(eWorkflowType::PrinterQA) << "Wedge Layout";
        QTest::newRow("advanced CMYK") << int(eWorkflowType::PrinterProfilePro) << "Test Charts";
    }

    void landingPageListsNoWorkflowDocuments()
    {
        QFETCH(int, type);
        QFETCH(QString, category);
        QStandardItemModel* assets = m_frame->assetView()->itemModel();
        {
            ModalAnswer answers;
            chooseWorkflow(static_cast<eWorkflowType>(type), 1);
        }
        QCOMPARE(assets->findItems(category, Qt::MatchRecursive).size(), 1);
        goHome();
        QCOMPARE(assets->rowCount(), 0);
    }

    // Each printer workflow's profiling steps show the window's pages.
    void profilingPages_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("name");
        QTest::newRow("basic profile") << int(eWorkflowType::PrinterProfileEasy) << int(eWorkflowStep::IccProfile)
                                       << "basic-icc-profile";
        QTest::newRow("advanced settings") << int(eWorkflowType::PrinterProfilePro) << int(eWorkflowStep::ProfileSettings)
                                           << "advanced-profile-settings";
        QTest::newRow("advanced profile") << int(eWorkflowType::PrinterProfilePro) << int(eWorkflowStep::IccProfile)
                                          << "advanced-icc-profile";
        QTest::newRow("OBC") << int(eWorkflowType::PrinterProfileOBC) << int(eWorkflowStep::OBC) << "obc";
        QTest::newRow("optimisation") << int(eWorkflowType::PrinterProfileOptimization) << int(eWorkflowStep::IccProfile)
                                      << "optimisation-icc-profile";
        QTest::newRow("linearization") << int(eWorkflowType::PrinterProfileLinearization)
                                       << int(eWorkflowStep::Linearization) << "linearization";
    }

    void profilingPages()
    {
        QFETCH(int, type);
        QFETCH(int, step);
        QFETCH(QString, name);
        {
            ModalAnswer answers;
            // Basic printer profiling starts from the landing page's printer button.
            if (type == int(eWorkflowType::PrinterProfileEasy)) {
                goHome();
                QTest::mouseClick(m_frame->landingPage()->printerButton(), Qt::LeftButton);
            } else {
                chooseWorkflow(static_cast<eWorkflowType>(type), 1);
            }
            QCOMPARE(MainFrame::workflowType(), static_cast<eWorkflowType>(type));
            pressStep(static_cast<eWorkflowStep>(step));
        }
        QWidget* page = m_frame->stepPage(static_cast<eWorkflowStep>(step));
        QVERIFY(page);
        showStep(page);
        QCOMPARE(m_frame->workflowModel()->getWorkflowStep(), static_cast<eWorkflowStep>(step));
        if (step == int(eWorkflowStep::IccProfile)) {
            // The CxF3 option is offered except in basic printer profiling.
            auto* profile = static_cast<PrinterIccProfileView*>(page);
            QCOMPARE(profile->form().includecxfWidget->isVisible(), type != int(eWorkflowType::PrinterProfileEasy));
        }
        screenshot(name);
    }

    // The lighting step's daylight temperature in a window of 1280 x 800:
    // the up and down arrows sit together beside the number, as a spin
    // box's do, however tall the row the page gives the control.
    void daylightTemperatureArrowsBesideTheNumber()
    {
        chooseWorkflow(eWorkflowType::PrinterProfilePro, 1);
        const QSize before = m_frame->size();
        m_frame->resize(1280, 800);
        QTRY_COMPARE(m_frame->size(), QSize(1280, 800));
        pressStep(eWorkflowStep::LightingParameters);
        LightingParametersView* page = m_frame->lightingParametersView();
        QVERIFY(page);
        showStep(page);
        QVERIFY(PalimorTest::chooseTextByKeys(page->form().cbIlluminantType, QStringLiteral("Daylight Temperature...")));
        ArdleStyleSliderWidget* temperature = page->form().colorTempTss;
        QTRY_VERIFY(temperature->isVisible());
        QTest::qWait(100);
        QCOMPARE(temperature->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
        const QStringList stray = PalimorTest::strayStepArrows(page);
        QVERIFY2(stray.isEmpty(), qPrintable(stray.join(QLatin1Char('\n'))));
        screenshot(QStringLiteral("lighting-daylight-temperature"));
        m_frame->resize(before);
    }
};

PALIMOR_TEST_MAIN(TestPrinterChartScreens)
#include "tst_PrinterChartScreens.moc"
