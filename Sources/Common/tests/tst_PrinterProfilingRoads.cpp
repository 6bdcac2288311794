// The printer profiling workflows' own roads in the main window, offscreen,
// with the simulated instruments (time scale 0, fixed seeds): a press that
// drifts and the optimisation of its profile, a linearized chart, a chart
// with an extra ink and a paper with brighteners. Every profile is read with
// LittleCMS (absolute colorimetric) and compared with the virtual printer's
// noise-free truth.
#include "CreateProfileThread.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "DefinePatchChartView.h"
#include "DeviceCenter.h"
#include "DeviceConstants.h"
#include "DeviceModelNames.h"
#include "FacadeProfileBuildEngine.h"
#include "GantrelMeasurementView.h"
#include "IccProfileModel.h"
#include "LabColorValue.h"
#include "LandingPage.h"
#include "LinearizationView.h"
#include "LinkProfileModel.h"
#include "LinkProfileView.h"
#include "MainFrame.h"
#include "MeasurementModel.h"
#include "MeasurementWidgetForm.h"
#include "VexaBaseMeasurementView.h"
#include "VexaMeasurementView.h"
#include "VexaDeviceController.h"
#include "VexaGen2MeasurementView.h"
#include "ModalAnswer.h"
#include "ModelFactory.h"
#include "OBCInfo.h"
#include "OBCParametersModel.h"
#include "OBCParametersView.h"
#include "PatchSetModel.h"
#include "PatchSetView.h"
#include "PlusNColor.h"
#include "PrinterProfileSettingsModel.h"
#include "PrinterProfileSettingsView.h"
#include "PrintedChartFixture.h"
#include "PrinterIccProfileModel.h"
#include "PrinterIccProfileView.h"
#include "PrinterRoadPages.h"
#include "ProfileSettingsInfo.h"
#include "PrintingNames.h"
#include "StartUp.h"
#include "StepArea.h"
#include "AppLayout.h"
#include "ArdleStyleSliderWidget.h"
#include "AssetTreeView.h"
#include "AssetView.h"
#include "TestChartInfo.h"
#include "TestChartModel.h"
#include "TestChartView.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "WorkflowMenu.h"
#include "WorkflowModel.h"
#include "WorkflowSelector.h"
#include "WorkflowSettings.h"
#include "WorkflowButton.h"
#include "WorkflowView.h"
#include "WorkspaceUtilities.h"

#include <QuorvaneDevice/Simulator.h>

#include <lcms2.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QDropEvent>
#include <QDragEnterEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class tst_PrinterProfilingRoads : public QObject
{
    Q_OBJECT

private:
    static constexpr int PatchCount = 400;
    // A chart of 16 rows for the first-generation hand-held.
    static constexpr int HandHeldPatchCount = 420;
    TestChartWrapper m_chartWrapper;
    std::unique_ptr<ModelFactory> m_factory;
    std::unique_ptr<MainFrame> m_frame;
    std::unique_ptr<QTemporaryDir> m_folders;
    quvsim::Instrument* m_table = nullptr;
    // The chart's measuring device for the table: 2 first generation, 3 second.
    int m_tableDevice = 2;
    // The user's answer to the notes pages show on their own (Ok).
    std::unique_ptr<ModalAnswer> m_notes;
    // What went wrong on the last step of a road.
    QString m_failure;

    // The window's Save pressed on the shown step, its file dialog given path;
    // returns the dialogs the user met.
    QStringList saveWithTheWindowsSave(const QString& path)
    {
        m_notes.reset();
        ModalAnswer answers;
        answers.onDialog = [&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(path);
        };
        QTest::mouseClick(m_frame->saveButton(), Qt::LeftButton);
        m_notes = std::make_unique<ModalAnswer>();
        return answers.seen;
    }

    // A fresh simulator world with the scanning table plugged, and empty ICC
    // folders and hot folder.
    bool startRoad(quint32 seed, const QString& tableModel)
    {
        m_folders = std::make_unique<QTemporaryDir>();
        m_notes = std::make_unique<ModalAnswer>();
        if (!m_folders->isValid())
            return false;
        for (const char* folder : {"system", "user", "hot", "charts"})
            QDir(m_folders->path()).mkpath(QString::fromLatin1(folder));
        IccProfileModel::setProfileFolders(m_folders->filePath(QStringLiteral("system")),
                                           m_folders->filePath(QStringLiteral("user")));
        IccProfileModel::setAlertSound([](int) {});
        WorkflowSettings::instance()->setSaveToSystemFolder(false);
        WorkflowSettings::instance()->setSaveToUserFolder(false);
        CreateProfileThread::setEngine(FacadeProfileBuildEngine::instance());
        quvsim::World& world = quvsim::World::instance();
        world.reset();
        world.setTimeScale(0);
        world.setSeed(seed);
        QuorvaneDevice::DeviceCenter::distributedCenter();
        m_frame->show();
        m_table = world.plug(tableModel, QString(), {{"calibrated", true}});
        m_tableDevice = tableModel == QLatin1String("Gantrel2") ? 3 : 2;
        return m_table != nullptr;
    }

    void endRoad()
    {
        quvsim::World::instance().reset();
        m_table = nullptr;
        m_frame->hide();
        CreateProfileThread::setEngine(nullptr);
        WorkflowSettings::instance()->setHotFolders({PrinterIccProfileModel::noHotFolder()});
        WorkflowSettings::instance()->setLastHotFolderSelected(PrinterIccProfileModel::noHotFolder());
        m_folders.reset();
        m_notes.reset();
    }

    // The chart step's page saves the chart as a TIFF of one page, which
    // the virtual printer prints and the scanning table holds.
    // The chart page shown with its device list open and the instrument the
    // user picks there; null when the page or the instrument is not offered.
    TestChartView* chooseChartDevice(int device)
    {
        m_frame->workflowView()->testChartButton()->click();
        TestChartView* page = m_frame->testChartView();
        if (!PrintedChart::waitFor([&] { return page->isVisible(); }))
            return nullptr;
        QComboBox* devices = page->form().deviceTypeComboBox;
        if (!devices->isVisible())
            page->form().deviceSetupButton->click();
        // The instruments report their steps while the user looks.
        QTest::qWait(300);
        return PalimorTest::chooseTextByKeys(devices, deviceModelNames().value(device)) ? page : nullptr;
    }

    // The chart page's Save As, its file dialog answered with the path.
    void saveChartAs(TestChartView* page, const QString& path)
    {
        // The file dialog is the user's to answer here.
        m_notes.reset();
        ModalAnswer answers;
        answers.onDialog = [path](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(path);
        };
        page->form()._btnSaveAs->click();
        m_notes = std::make_unique<ModalAnswer>();
    }

    // The page count the chart page shows ("Page 1 of 3"); -1 when it shows none.
    static int shownPageCount(TestChartView* page)
    {
        static const QRegularExpression pageLabel(QStringLiteral("^Page \\d+ of (\\d+)$"));
        const QRegularExpressionMatch match = pageLabel.match(page->form()._pageLabel->text());
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    // The chart step chosen: the page count its page shows; -1 when the page
    // does not come.
    int pagesOnTheChartPage()
    {
        m_frame->workflowView()->testChartButton()->click();
        TestChartView* page = m_frame->testChartView();
        if (!PalimorTest::stepShown(m_frame.get(), page))
            return -1;
        return shownPageCount(page);
    }

    // A patch count that fills the pages wanted, the last one in part, found
    // as a user finds it: a count typed on the patch-set step, the pages the
    // chart page shows for it, and a count closer to the pages wanted; -1
    // when none is found.
    int patchCountFilling(int pages)
    {
        int typed = 1600;
        QStringList tried;
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!typePatchCount(typed)) {
                m_failure = tried.join(QStringLiteral(", ")) + QStringLiteral("; ") + m_failure;
                return -1;
            }
            const int shown = pagesOnTheChartPage();
            tried << QStringLiteral("%1 patches show %2 pages").arg(typed).arg(shown);
            m_failure = tried.join(QStringLiteral(", "));
            if (shown == pages)
                return typed;
            if (shown < 1)
                return -1;
            // The count lies on the last of the pages shown.
            const double perPage = shown > 1 ? typed / (shown - 0.5) : typed * 1.5;
            typed = qRound((pages - 2.0 / 3.0) * perPage);
        }
        return -1;
    }

    // The chart saved on the paper of the paper list's id (A3 unless given)
    // in the number of pages wanted, and printed.

    bool printChartAsSaved(const QString& name, int paper = 3, int pages = 1)
    {
        m_frame->workflowView()->testChartButton()->click();
        TestChartModel* charts = m_frame->testChartModel();
        TestChartView* page = m_frame->testChartView();
        // The user picks the table and the paper in the page's lists.
        QComboBox* devices = page->form().deviceTypeComboBox;
        QComboBox* papers = page->form().paperFormatComboBox;
        if (PrintedChart::waitFor([&] { return page->isVisible(); }) && !devices->isVisible())
            page->form().deviceSetupButton->click();
        if (!page->isVisible() || !PalimorTest::chooseTextByKeys(devices, deviceModelNames().value(m_tableDevice))
            || charts->measurementDevice() != m_tableDevice
            || !PalimorTest::chooseTextByKeys(papers, paperSizeNames(charts->dimensionUnit() != 0).value(paper))
            || shownPageCount(page) != pages) {
            m_failure = QStringLiteral("chart page: device %1, paper %2, %3")
                            .arg(charts->measurementDevice())
                            .arg(papers->currentText(), page->form()._pageLabel->text());
            return false;
        }
        const QString path = m_folders->filePath(QStringLiteral("charts/") + name);
        saveChartAs(page, path);
        // A chart of several pages is saved one file per page, the first "<name>_1_<pages>".
        const QFileInfo saved(path);
        const QString first = pages == 1 ? path
                                         : saved.dir().filePath(QStringLiteral("%1_1_%2.%3")
                                                                    .arg(saved.completeBaseName()).arg(pages)
                                                                    .arg(saved.suffix()));
        QString error;
        if (!quvsim::World::instance().printer()->loadChart(first, &error) || !m_table->loadSheet(0)) {
            m_failure = QStringLiteral("sheet %1: %2").arg(first, error);
            return false;
        }
        return true;
    }

    // The measure step's table page reads the sheet; the operator records
    // the corners as the page asks. The user's act while the table waits for
    // the first corner, when one is given, with the page's dialog answers.
    bool readOnTheTable(const std::function<void(ModalAnswer&)>& whileMeasuring = {})
    {
        m_frame->workflowView()->measurementButton()->click();
        GantrelMeasurementView* page = nullptr;
        if (!PrintedChart::waitFor([&] {
                page = qobject_cast<GantrelMeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
                return page && page->isVisible() && page->form().measureButton->isEnabled();
            })) {
            QWidget* shown = m_frame->measurementWidgetForm()->shownMeasurementPage();
            m_failure = QStringLiteral("no table page ready: %1 %2 %3").arg(shown ? shown->metaObject()->className() : "none")
                            .arg(page ? page->isVisible() : -1).arg(page ? page->form().measureButton->isEnabled() : -1);
            return false;
        }
        if (MainFrame::workflowType() == eWorkflowType::PrinterProfileOBC)
            page->form().dualScan->click();
        QSignalSpy done(page, &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answers;
        page->form().measureButton->click();
        if (whileMeasuring)
            whileMeasuring(answers);
        TestChartInfo* chart = m_factory->testChartInfo();
        const bool ended = PrinterRoad::operateTableCorners(m_table, chart->numberOfRows(), chart->numberOfColumns())
            && PrintedChart::waitFor([&] { return done.count() == 1; }, 40000);
        m_failure = page->form()._messageLabel->text() + QLatin1Char('|') + answers.seen.join(QLatin1Char('|'));
        return ended && done.first().first().toBool();
    }

    // On the shown measure page the printer information opened, its plus
    // button pressed and the name typed into the dialog; the name is then the
    // list's choice.
    bool namePrinterOnTheMeasureStep(const QString& name)
    {
        auto* page = qobject_cast<MeasurementViewBase*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
        if (!page || !page->form().printerButton->isVisible()) {
            m_failure = QStringLiteral("no printer information on the measure page");
            return false;
        }
        if (!page->form().printerButton->isChecked())
            page->form().printerButton->click();
        {
            // The dialog is the user's to answer here.
            m_notes.reset();
            ModalAnswer answers;
            answers.onDialog = [name](QDialog* dialog) {
                if (qobject_cast<QInputDialog*>(dialog))
                    QTest::keyClicks(dialog->findChild<QLineEdit*>(), name);
            };
            page->form().btnPrinterPlus->click();
            m_notes = std::make_unique<ModalAnswer>();
        }
        m_failure = QStringLiteral("printer list shows %1").arg(page->form().cbPrinter->currentText());
        return page->form().cbPrinter->currentText() == name;
    }

    // The profile step's page builds into the hot folder, under the name
    // given; the path of the file, empty when the build failed.
    QString buildInTheHotFolder(const QString& name)
    {
        m_frame->workflowView()->iccProfileButton()->click();
        PrinterIccProfileView* page = m_frame->printerIccProfileView();
        PrinterIccProfileModel* model = m_frame->printerIccProfileModel();
        const QString hot = m_folders->filePath(QStringLiteral("hot"));
        // The page comes once the step area's slide has run.
        if (!PrintedChart::waitFor([&] { return page->isVisible(); })) {
            m_failure = QStringLiteral("build %1: no profile page").arg(name);
            return QString();
        }
        // The folder dialog is the user's to answer.
        m_notes.reset();
        const bool chosen = PrinterRoad::chooseHotFolder(page, hot);
        m_notes = std::make_unique<ModalAnswer>();
        if (!chosen) {
            m_failure = QStringLiteral("hot folder %1 not chosen: %2").arg(hot, page->form().cbHotFolder->currentText());
            return QString();
        }
        QLineEdit* nameField = page->form().profileNameLineEdit;
        nameField->selectAll();
        QTest::keyClicks(nameField, name);
        QTest::keyClick(nameField, Qt::Key_Return);
        QSignalSpy finished(model, &IccProfileModel::sgProfileCreationFinish);
        ModalAnswer answers;
        if (!page->form().createProfileButton->isEnabled()) {
            m_failure = QStringLiteral("build %1: the Create button is disabled (name \"%2\", hot folder %3, allowed %4)")
                            .arg(name, nameField->text(), page->form().cbHotFolder->currentText())
                            .arg(model->isAllowedToMakeProfile());
            return QString();
        }
        page->form().createProfileButton->click();
        const bool ended = finished.wait(60000);
        if (!ended || (!finished.first().at(0).toBool() && finished.first().at(2).toInt() != 79)) {
            m_failure = QStringLiteral("build %1: %2 [%3]")
                            .arg(name, ended ? finished.first().at(2).toString() : QStringLiteral("no end"),
                                 answers.seen.join(QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            return QString();
        }
        const QString path = QDir(hot).filePath(name + QStringLiteral(".icc"));
        m_failure = QStringLiteral("no %1 (%2, status %3: %4)")
                        .arg(path, finished.first().at(0).toString(), finished.first().at(2).toString(),
                             finished.first().at(1).toString());
        return QFile::exists(path) ? path : QString();
    }

    // Patch count typed on the patch-set step's page.
    bool typePatchCount(int count)
    {
        m_frame->workflowView()->patchSetButton()->click();
        PatchSetView* page = m_frame->patchSetView();
        if (!PrintedChart::waitFor([&] { return page->isVisible(); }))
            return false;
        PalimorTest::typeValue(page->_numberPatchesTss, QString::number(count));
        m_failure = QStringLiteral("typed %1: %2 patches, field %3 %4").arg(count).arg(m_factory->testChartInfo()->patchCount())
                        .arg(page->_numberPatchesTss->isVisible()).arg(page->_numberPatchesTss->isEnabled());
        return m_factory->testChartInfo()->patchCount() == count;
    }

    // The chart laid out for the first-generation hand-held on the chart
    // page (on the paper the table's charts take), saved as a TIFF and
    // printed on the virtual printer.
    bool printChartForTheHandHeld(const QString& name)
    {
        TestChartView* page = chooseChartDevice(0);
        TestChartModel* charts = m_frame->testChartModel();
        if (!page || charts->measurementDevice() != 0
            || !PalimorTest::chooseTextByKeys(page->form().paperFormatComboBox,
                                              paperSizeNames(charts->dimensionUnit() != 0).value(3))) {
            m_failure = QStringLiteral("%1: the hand-held is not the chart's instrument").arg(name);
            return false;
        }
        const QString path = m_folders->filePath(QStringLiteral("charts/") + name);
        saveChartAs(page, path);
        QString error;
        if (!quvsim::World::instance().printer()->loadChart(page->imageFileNames(path).value(0), &error)) {
            m_failure = QStringLiteral("sheet %1: %2").arg(name, error);
            return false;
        }
        return true;
    }

    // A road on the second-generation hand-held alone (the table given back),
    // calibrated; null when it cannot be plugged.
    quvsim::Instrument* startHandHeldRoad(quint32 seed)
    {
        if (!startRoad(seed, QStringLiteral("Gantrel")) || !quvsim::World::instance().unplug(m_table, QString()))
            return nullptr;
        m_table = nullptr;
        return quvsim::World::instance().plug(QStringLiteral("VexaGen2"), QString(), {{"calibrated", true}});
    }

    // The measure step's second-generation hand-held page, shown; null otherwise.
    VexaGen2MeasurementView* shownSecondGenerationPage() const
    {
        auto* page = qobject_cast<VexaGen2MeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
        return page && page->isVisible() ? page : nullptr;
    }

    // The measure step's first-generation hand-held page, shown; null otherwise.
    VexaMeasurementView* shownHandHeldPage() const
    {
        auto* page = qobject_cast<VexaMeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
        return page && page->isVisible() ? page : nullptr;
    }

    // The measure step chosen: its first-generation hand-held page asks for
    // the chart's first row.
    bool handHeldPageAsksForTheFirstRow()
    {
        m_frame->workflowView()->measurementButton()->click();
        const bool asking = PrintedChart::waitFor([&] {
            VexaMeasurementView* page = shownHandHeldPage();
            return page && page->form()._messageLabel->text() == QStringLiteral("Measuring row 1 on page 1");
        });
        QWidget* shown = m_frame->measurementWidgetForm()->shownMeasurementPage();
        m_failure = QStringLiteral("measure page %1: %2")
                        .arg(shown ? shown->metaObject()->className() : "none",
                             shownHandHeldPage() ? shownHandHeldPage()->form()._messageLabel->text() : QString());
        return asking;
    }

    // The shown hand-held page reports the chart read to its end.
    bool handHeldReadingCompleted() const
    {
        VexaMeasurementView* page = shownHandHeldPage();
        return page && m_factory->testChartInfo()->hasMeasurements()
               && page->form()._messageLabel->text().startsWith(QStringLiteral("Measurement completed successfully"));
    }

    // The chart's stored rows and the shown hand-held page's message.
    QString handHeldProgress() const
    {
        VexaMeasurementView* page = shownHandHeldPage();
        return QStringLiteral("%1 of %2 rows; %3")
            .arg(storedRows(*m_factory->testChartInfo()))
            .arg(m_factory->testChartInfo()->rowsOnPage(1))
            .arg(page ? page->form()._messageLabel->text() : QStringLiteral("no hand-held page shown"));
    }

    // The chart's rows stored from the top of its first page down, up to the first one missing.
    static int storedRows(TestChartInfo& chart)
    {
        int rows = 0;
        while (rows < chart.rowsOnPage(1) && PrintedChart::rowStored(chart, rows))
            ++rows;
        return rows;
    }

    // The rows of the chart's one page whose readings are missing or lie
    // nearer another row of the printed sheet than their own, with that row
    // (the instrument's calibration standard, converted to the chart's,
    // leaves a few units against the printer's own values).
    static QString rowsOffTheSheet(TestChartInfo& chart)
    {
        const eIlluminationMode condition = eIlluminationMode(chart.selectedMeasurementCondition());
        const int rows = chart.rowsOnPage(1);
        const auto rowDistance = [&](int stored, int printed) {
            double worst = 0;
            for (const Quvx::Patch& patch : chart.patchesRef()) {
                if (patch.location.page != 1 || patch.location.row != stored)
                    continue;
                const QVector<double> sheet = PrintedChart::labOfSpectrum(quvsim::World::instance().printer()->patchReflectance(
                    0, printed, patch.location.column, PrintedChart::simulatorCondition(condition)));
                worst = qMax(worst, PrintedChart::distance(PrintedChart::storedLab(patch, condition), sheet));
            }
            return worst;
        };
        QStringList off;
        for (int r = 0; r < rows; ++r) {
            if (!PrintedChart::rowStored(chart, r)) {
                off << QStringLiteral("row %1 missing").arg(r + 1);
                continue;
            }
            int nearest = 0;
            for (int printed = 1; printed < rows; ++printed)
                if (rowDistance(r, printed) < rowDistance(r, nearest))
                    nearest = printed;
            if (nearest != r)
                off << QStringLiteral("row %1 as %2").arg(r + 1).arg(nearest + 1);
        }
        return off.join(QStringLiteral(", "));
    }

    bool chooseWorkflow(eWorkflowType type, int colorSpace)
    {
        return PalimorTest::chooseWorkflow(m_frame.get(), type, colorSpace, m_failure);
    }

    // A fresh road in the workflow chosen in the landing page's workflow menu
    // for the printer type (colour space) chosen there; its patch set of the
    // count typed when one is given. The shared chart, or null when the road
    // cannot start.
    TestChartInfo* startProfiling(quint32 seed, eWorkflowType type, int colorSpace, int count = 0,
                                  const QString& tableModel = QStringLiteral("Gantrel"))
    {
        if (!startRoad(seed, tableModel) || !chooseWorkflow(type, colorSpace))
            return nullptr;
        TestChartInfo* chart = m_factory->testChartInfo();
        if (count > 0 && !typePatchCount(count)) {
            m_failure = QStringLiteral("%1 patches, %2 wanted").arg(chart->patchCount()).arg(count);
            return nullptr;
        }
        return chart;
    }

    // A file dragged from the desktop and dropped on a widget.
    static void dropFile(QWidget* target, const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint centre = target->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }

    // The device link of two profiles: the menu's entry, each profile dropped
    // on its step's button, the link built into the hot folder under the
    // name typed. The path of the file, empty when the road failed.
    QString linkInTheHotFolder(const QString& source, const QString& destination, const QString& name)
    {
        m_frame->landingPage()->selectorButton()->click();
        WorkflowSelector* menu = m_frame->workflowSelector();
        QPushButton* tools = menu->sectionButton(QStringLiteral("ToolsMenu"));
        if (!tools->isChecked())
            tools->click();
        menu->entryButton(eWorkflowType::DeviceLinkProfile)->click();
        WorkflowView* bar = m_frame->workflowView();
        ModalAnswer answers;
        bar->btnSourceProfile()->click();
        dropFile(bar->btnSourceProfile(), source);
        bar->btnDestinationProfile()->click();
        dropFile(bar->btnDestinationProfile(), destination);
        bar->btnICCLinkProfile()->click();
        LinkProfileView* page = m_frame->linkProfileView();
        QLineEdit* nameField = page->form().profileNameLineEdit;
        nameField->selectAll();
        QTest::keyClicks(nameField, name);
        QTest::keyClick(nameField, Qt::Key_Return);
        QSignalSpy finished(page->linkModel(), &IccProfileModel::sgProfileCreationFinish);
        page->form().createProfileButton->click();
        const bool ended = finished.count() > 0 || finished.wait(60000);
        m_failure = QStringLiteral("link %1: %2 [%3]")
                        .arg(name, ended ? finished.first().at(2).toString() : QStringLiteral("no end"),
                             answers.seen.join(QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        if (!ended || !finished.first().at(0).toBool()
            || answers.seen.contains(QStringLiteral("Cannot read printer profile parameters")))
            return QString();
        const QString path = QDir(m_folders->filePath(QStringLiteral("hot"))).filePath(name + QStringLiteral(".icc"));
        return QFile::exists(path) ? path : QString();
    }

    // The first CMYK colours of the Sobol sequence within the ink limit.
    static QVector<QVector<double>> checkColours(double inkLimit, int count)
    {
        QVector<QVector<double>> colours;
        for (const auto& cmyk : PrinterRoad::cmykWithin(inkLimit, count))
            colours << PrinterRoad::asVector(cmyk);
        return colours;
    }

    // The largest over the smallest CIEDE2000 step (in the truth) along the
    // ramps of single inks in the patches (percent), paper first.
    static double rampStepRatio(const QVector<QVector<double>>& patches, eIlluminationMode condition, QString* text)
    {
        double largest = 0;
        double smallest = 1e9;
        for (int ink = 0; ink < 4; ++ink) {
            QVector<double> ramp{0};
            for (const QVector<double>& device : patches) {
                bool single = device.at(ink) > 0;
                for (int other = 0; other < device.size() && single; ++other)
                    single = other == ink || device.at(other) == 0;
                if (single)
                    ramp << device.at(ink);
            }
            std::sort(ramp.begin(), ramp.end());
            for (int i = 1; i < ramp.size(); ++i) {
                QVector<double> from(4, 0.0);
                QVector<double> to(4, 0.0);
                from[ink] = ramp.at(i - 1);
                to[ink] = ramp.at(i);
                const cmsCIELab a = PrinterRoad::truthLab(from, condition);
                const cmsCIELab b = PrinterRoad::truthLab(to, condition);
                const double step = cmsCIE2000DeltaE(&a, &b, 1, 1, 1);
                largest = std::max(largest, step);
                smallest = std::min(smallest, step);
            }
            *text += QStringLiteral("ink %1: %2 steps; ").arg(ink).arg(ramp.size() - 1);
        }
        *text += QStringLiteral("steps %1 - %2").arg(smallest, 0, 'f', 2).arg(largest, 0, 'f', 2);
        return largest / smallest;
    }


private slots:
    void initTestCase()
    {
        PrinterRoad::openMainFrame(m_chartWrapper, m_factory, m_frame);
    }

    void cleanupTestCase()
    {
        m_frame.reset();
        m_factory.reset();
    }

    void cleanup() { endRoad(); }

    // A profile of the press, then the press drifts (+5 % dot gain at 50 %):
    // the optimisation workflow reads a chart of its own on the drifted
    // press and optimises the profile.
    void driftedPressOptimised()
    {
        QElapsedTimer clock;
        clock.start();
        TestChartInfo* chart = startProfiling(7, eWorkflowType::PrinterProfilePro, 1, PatchCount);
        QVERIFY2(chart, qPrintable(m_failure));
        QVERIFY2(printChartAsSaved(QStringLiteral("Press.tif")), qPrintable(m_failure));
        QVERIFY2(readOnTheTable(), qPrintable(m_failure));
        const eIlluminationMode condition = eIlluminationMode(chart->selectedMeasurementCondition());
        // The settings step offers the CMYK ink limit and black generation.
        m_frame->workflowView()->profileSettingsButton()->click();
        PrinterProfileSettingsView* settingsPage = m_frame->printerProfileSettingsView();
        QVERIFY(PrintedChart::waitFor([&] { return settingsPage->isVisible(); }));
        QVERIFY(settingsPage->_inkLimitTss->isVisible() && settingsPage->_separationRangeTss->isVisible());
        QCOMPARE(int(settingsPage->_inkLimitTss->data()), 400);
        const QString reference = buildInTheHotFolder(QStringLiteral("Press"));
        QVERIFY2(!reference.isEmpty(), qPrintable(m_failure));
        {
            // Within the CMYK default ink limit, not far below it, with black
            // carrying the dark neutrals.
            PrinterRoad::OpenedProfile icc(reference);
            QVERIFY(icc.isValid());
            double largestSum = 0;
            double largestBlack = 0;
            icc.gridInkUse(INTENT_PERCEPTUAL, 3, &largestSum, &largestBlack);
            const QVector<double> darkGrey = icc.inverse(cmsCIELab{25, 0, 0});
            qInfo("press: largest ink sum %.1f, largest black %.1f; L* 25 grey C %.1f M %.1f Y %.1f K %.1f", largestSum,
                  largestBlack, darkGrey.at(0), darkGrey.at(1), darkGrey.at(2), darkGrey.at(3));
            QVERIFY2(largestSum > 360 && largestSum <= 400.5, qPrintable(QString::number(largestSum)));
            QVERIFY2(darkGrey.at(3) > 40, qPrintable(QString::number(darkGrey.at(3))));
            ProfileSettingsInfo carried;
            QVERIFY(PrinterRoad::embeddedSettings(reference, carried));
            QCOMPARE(carried.colorSpace(), 1);
            QCOMPARE(int(carried.inkLimit()), 400);
        }

        quvsim::World::instance().printer()->setDotGainChange(0.05);
        const QVector<QVector<double>> checks = checkColours(chart->inkLimit(), 500);
        PrinterRoad::Spread before;
        {
            PrinterRoad::OpenedProfile icc(reference);
            QVERIFY(icc.isValid());
            before = PrinterRoad::forwardSpread(icc, checks, condition, 100);
        }

        QVERIFY2(chooseWorkflow(eWorkflowType::PrinterProfileOptimization, 1), qPrintable(m_failure));
        m_frame->workflowView()->patchSetButton()->click();
        // The profile just built is in the page's list of profiles to optimise.
        QComboBox* sources = m_frame->patchSetView()->cbSourceProfiles;
        QVERIFY(PrintedChart::waitFor([&] { return m_frame->patchSetView()->isVisible(); }));
        QVERIFY2(PalimorTest::chooseIndexByKeys(sources, sources->findText(QFileInfo(reference).fileName())),
                 qPrintable(sources->currentText()));
        PalimorTest::typeValue(m_frame->patchSetView()->_numberPatchesTss, QStringLiteral("400"));
        QCOMPARE(chart->optimizeProfile(), reference);
        QVERIFY(chart->patchCount() >= 50);
        QVERIFY2(printChartAsSaved(QStringLiteral("Drift.tif")), qPrintable(m_failure));
        QVERIFY2(readOnTheTable(), qPrintable(m_failure));
        const QString optimised = buildInTheHotFolder(QStringLiteral("Press optimised"));
        QVERIFY2(!optimised.isEmpty(), qPrintable(m_failure));
        PrinterRoad::OpenedProfile icc(optimised);
        QVERIFY(icc.isValid());
        const PrinterRoad::Spread after = PrinterRoad::forwardSpread(icc, checks, condition, 100);
        // A device link from the press to the drifted press, out of the two
        // profiles built above.
        const QString link = linkInTheHotFolder(reference, optimised, QStringLiteral("Press to drift"));
        QVERIFY2(!link.isEmpty(), qPrintable(m_failure));
        cmsHPROFILE linked = cmsOpenProfileFromFile(QFile::encodeName(link).constData(), "r");
        QVERIFY(linked);
        const bool isLink = cmsGetDeviceClass(linked) == cmsSigLinkClass && cmsGetColorSpace(linked) == cmsSigCmykData
            && cmsGetPCS(linked) == cmsSigCmykData;
        cmsCloseProfile(linked);
        QVERIFY(isLink);
        qInfo("drift: before %s; after %s; %lld ms", qPrintable(before.text()), qPrintable(after.text()),
              clock.elapsed());
        // Measured: before 2.98 (at least 1.5 wanted), after 0.60.
        QVERIFY2(before.mean >= 2.38, qPrintable(before.text()));
        QVERIFY2(after.mean <= 0.7, qPrintable(after.text()));
    }

    // The linearization workflow reads its ramps and saves the results; the
    // iterative profile's chart places its ramps through them, evenly in
    // colour, and its profile is built.
    void linearizedChartProfiled()
    {
        QElapsedTimer clock;
        clock.start();
        TestChartInfo* chart = startProfiling(8, eWorkflowType::PrinterProfileLinearization, 1);
        QVERIFY2(chart, qPrintable(m_failure));
        QVERIFY(chart->patchCount() > 4 * 20);
        QVERIFY2(printChartAsSaved(QStringLiteral("Ramps.tif")), qPrintable(m_failure));
        QVERIFY2(readOnTheTable(), qPrintable(m_failure));
        const eIlluminationMode condition = eIlluminationMode(chart->selectedMeasurementCondition());

        // Saved as results, and loaded back with the same readings.
        m_frame->workflowView()->linearizationButton()->click();
        LinearizationView* page = m_frame->linearizationView();
        QVERIFY(PrintedChart::waitFor([&] { return page->isVisible(); }));
        if (!page->_linearizationNameLineEdit->isVisible())
            page->_linearizationNameButton->click();
        QLineEdit* name = page->_linearizationNameLineEdit;
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QStringLiteral("Presse"));
        QCOMPARE(name->text(), QStringLiteral("Presse"));
        {
            m_notes.reset();
            ModalAnswer answers;
            QVERIFY(page->_btnCreate->isEnabled());
            page->_btnCreate->click();
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join(QLatin1Char('|'))));
            m_notes = std::make_unique<ModalAnswer>();
        }
        const QString results = WorkspaceUtilities::linearizationResultsFolder(1) + QStringLiteral("Presse.rxf");
        QVERIFY(QFile::exists(results));
        const TestChartInfo measured(*chart);
        chart->clearMeasurements();
        // Loaded with the main window's Load and its file dialog.
        {
            m_notes.reset();
            ModalAnswer answers(QMessageBox::No);
            answers.onDialog = [results](QDialog* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog))
                    files->selectFile(results);
            };
            m_frame->importButton()->click();
            m_notes = std::make_unique<ModalAnswer>();
        }
        QCOMPARE(chart->patchesRef().size(), measured.patchesRef().size());
        for (int i = 0; i < chart->patchesRef().size(); ++i) {
            Quvx::MeasuredColorValue* read = nullptr;
            Quvx::MeasuredColorValue* kept = nullptr;
            Quvx::LabColorValue readLab;
            Quvx::LabColorValue keptLab;
            QVERIFY(chart->patchesRef()[i].measuredColor(condition, read) && read->convertToDefaultLab(readLab));
            QVERIFY(const_cast<Quvx::Patch&>(measured.patchesRef().at(i)).measuredColor(condition, kept)
                    && kept->convertToDefaultLab(keptLab));
            QVERIFY(std::abs(readLab.L() - keptLab.L()) < 1e-3 && std::abs(readLab.b() - keptLab.b()) < 1e-3);
        }

        // The iterative profile: the advanced workflow's chart through the results.
        auto* iterative = m_frame->workflowView()->findChild<QAbstractButton*>(QStringLiteral("_iterativeProcessButton"));
        QVERIFY(iterative && iterative->isVisible() && iterative->isEnabled());
        iterative->click();
        QCOMPARE(MainFrame::workflowType(), eWorkflowType::PrinterProfilePro);
        QCOMPARE(chart->linearMeasurements(), QStringLiteral("Presse"));
        QVERIFY(typePatchCount(400));
        QString rampText;
        const double ratio = rampStepRatio(PrinterRoad::targetsOf(chart->patchesRef()), condition, &rampText);
        QVector<QVector<double>> plainRamps;
        for (int ink = 0; ink < 4; ++ink)
            for (int step = 1; step <= 10; ++step) {
                QVector<double> device(4, 0.0);
                device[ink] = 10.0 * step;
                plainRamps << device;
            }
        QString plainText;
        const double plainRatio = rampStepRatio(plainRamps, condition, &plainText);

        QVERIFY2(printChartAsSaved(QStringLiteral("Linearisiert.tif")), qPrintable(m_failure));
        QVERIFY2(readOnTheTable(), qPrintable(m_failure));
        const QString profile = buildInTheHotFolder(QStringLiteral("Linearisiert"));
        QVERIFY2(!profile.isEmpty(), qPrintable(m_failure));
        PrinterRoad::OpenedProfile icc(profile);
        QVERIFY(icc.isValid());
        const PrinterRoad::Spread forward = PrinterRoad::forwardSpread(icc, checkColours(chart->inkLimit(), 1000), condition, 100);
        qInfo("linearized ramps: ratio %.3f (%s); equal device steps: ratio %.3f (%s); forward %s; %lld ms", ratio,
              qPrintable(rampText), plainRatio, qPrintable(plainText), qPrintable(forward.text()), clock.elapsed());
        QVERIFY2(ratio <= 2.0 && ratio < plainRatio, qPrintable(rampText));
        // Measured: ratio 1.86 (equal device steps 3.83); forward mean 0.42, p95 1.32.
        QVERIFY2(forward.mean <= 0.50 && forward.p95 <= 1.59, qPrintable(forward.text()));
    }
    // A chart with an extra ink (orange) saved as an EPS page, which the
    // virtual printer renders one plane per ink; the orange's ink generation
    // leaves it out of greys and of hues far from its own.
    void orangeChartFromAnEpsPage()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("skipped: Ghostscript (gs) is not installed");
        QElapsedTimer clock;
        clock.start();
        TestChartInfo* chart = startProfiling(5, eWorkflowType::PrinterProfilePro, 2, PatchCount);
        QVERIFY2(chart, qPrintable(m_failure));
        // The orange's separation on the profile settings page: its ink
        // button, no intelligent ink, saturation range 0, hue range 50.
        m_frame->workflowView()->profileSettingsButton()->click();
        PrinterProfileSettingsView* settingsPage = m_frame->printerProfileSettingsView();
        QVERIFY(PrintedChart::waitFor([&] { return settingsPage->isVisible(); }));
        QVERIFY(settingsPage->_cmyk1Button->isVisible());
        settingsPage->_cmyk1Button->click();
        if (settingsPage->_intelligentBlackCheckBox->isChecked())
            settingsPage->_intelligentBlackCheckBox->click();
        PalimorTest::typeValue(settingsPage->_maxBlackNeutralAmountTss, QStringLiteral("0"));
        PalimorTest::typeValue(settingsPage->_blackStartHueLikenessTss, QStringLiteral("50"));
        for (PlusNColorInfo* inks : {m_factory->profileSettingsInfo()->plusNColorInfo(),
                                     m_frame->printerProfileSettingsModel()->plusNColorInfo()}) {
            const PlusNColor orange = inks->color(1);
            QCOMPARE(orange.neutralAmount, 0);
            QCOMPARE(orange.hueLikeness, 50);
            QVERIFY(!orange.intelligentInk);
        }
        QVERIFY2(printChartAsSaved(QStringLiteral("Orange.eps")), qPrintable(m_failure));
        QVERIFY2(readOnTheTable(), qPrintable(m_failure));
        const eIlluminationMode condition = eIlluminationMode(chart->selectedMeasurementCondition());
        const QString profile = buildInTheHotFolder(QStringLiteral("Orange"));
        QVERIFY2(!profile.isEmpty(), qPrintable(m_failure));
        PrinterRoad::OpenedProfile icc(profile, PrinterRoad::FiveInkDouble);
        QVERIFY(icc.isValid());
        QCOMPARE(icc.channels(), 5);
        const double inkLimit = chart->inkLimit();
        QVERIFY(inkLimit <= 500);
        const PrinterRoad::Spread forward =
            PrinterRoad::forwardSpread(icc, PrinterRoad::haltonWithin(5, inkLimit, 1000), condition, 100);
        for (int intent : {INTENT_PERCEPTUAL, INTENT_RELATIVE_COLORIMETRIC, INTENT_SATURATION}) {
            double largestSum = 0;
            double largestOrange = 0;
            icc.gridInkUse(intent, 4, &largestSum, &largestOrange);
            QVERIFY2(largestSum <= inkLimit + 0.5, qPrintable(QStringLiteral("intent %1: ink %2").arg(intent).arg(largestSum)));
        }
        // Orange only within its hue window (20 + 0.6 x 50 degrees) and not
        // in greys, judged on the colour printed (out of gamut colours change
        // hue on their way in), with a margin for the table's interpolation.
        const double orangeHue = PrinterRoad::hueDegrees(icc.forward({0, 0, 0, 0, 100}));
        double strayOrange = 0;
        double greyOrange = 0;
        double farOrange = 0;
        double usedOrange = 0;
        for (int l = 1; l < 20; ++l) {
            for (int a = -24; a <= 24; ++a) {
                for (int b = -24; b <= 24; ++b) {
                    const QVector<double> device = icc.inverse(cmsCIELab{5.0 * l, 4.0 * a, 4.0 * b});
                    const cmsCIELab printed = icc.forward(device);
                    const double chroma = std::hypot(printed.a, printed.b);
                    double distance = std::abs(PrinterRoad::hueDegrees(printed) - orangeHue);
                    distance = std::min(distance, 360 - distance);
                    if (chroma < 1)
                        greyOrange = std::max(greyOrange, device.at(4));
                    else if (chroma > 25 && distance > 65)
                        strayOrange = std::max(strayOrange, device.at(4));
                    if (chroma > 25 && distance > 90)
                        farOrange = std::max(farOrange, device.at(4));
                    usedOrange = std::max(usedOrange, device.at(4));
                }
            }
        }
        qInfo("orange: forward %s; orange hue %.1f, most orange %.1f, outside its window %.2f, far %.2f, greys %.2f; %lld ms",
              qPrintable(forward.text()), orangeHue, usedOrange, strayOrange, farOrange, greyOrange, clock.elapsed());
        // Measured: forward mean 0.78; orange (percent) 0.31 just past the
        // window, none on the far side, 0.86 in greys (the tables' steps).
        QVERIFY2(forward.mean <= 0.96, qPrintable(forward.text()));
        QVERIFY(usedOrange > 50);
        QVERIFY2(farOrange <= 0.5 && strayOrange <= 1.43 && greyOrange <= 1.03,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(farOrange).arg(strayOrange).arg(greyOrange)));
    }
    // Paper with brighteners seen in a booth with UV: the OBC workflow reads
    // its chart in M0 and M2, prints the grey chart, and a viewer picks in
    // the booth the grey of each column that matches its standard. On white
    // and light tints the OBC profile comes close to what the booth shows;
    // a plain M2 profile of the same readings does not.
    void brightenedPaperInTheBooth()
    {
        QElapsedTimer clock;
        clock.start();
        TestChartInfo* chart = startProfiling(6, eWorkflowType::PrinterProfileOBC, 1, 0,
                                             QStringLiteral("Gantrel2"));
        QVERIFY2(chart, qPrintable(m_failure));
        // The page's smallest count for OBC charts.
        QVERIFY2(typePatchCount(1400), qPrintable(m_failure));
        quvsim::VirtualPrinter* printer = quvsim::World::instance().printer();
        printer->setOpticalBrighteners(true);
        QVERIFY2(printChartAsSaved(QStringLiteral("Aufheller.tif")), qPrintable(m_failure));
        QVERIFY2(readOnTheTable(), qPrintable(m_failure));
        QVERIFY(chart->hasM0Measurements());

        // The grey chart from the readings, printed.
        m_frame->workflowView()->obcButton()->click();
        OBCParametersModel* obcModel = m_frame->obcParametersModel();
        OBCParametersView* obcPage = m_frame->obcParametersView();
        OBCInfo* obc = obcModel->obcInfo();
        QVERIFY(PrintedChart::waitFor([&] { return obcPage->isVisible(); }));
        QVERIFY(obcPage->_generateGreyChartButton->isEnabled());
        QSignalSpy computed(obcModel, &OBCParametersModel::sgOBCGreyChartThreadFinished);
        obcPage->_generateGreyChartButton->click();
        QVERIFY(computed.wait(30000));
        QVERIFY(computed.first().first().toBool());
        constexpr int Rows = 18;
        QCOMPARE(obc->patches().size(), 4 * Rows);
        // Saved with the page's Save As and its file dialog.
        const QString greyChart = m_folders->filePath(QStringLiteral("charts/Graukarte.tif"));
        {
            m_notes.reset();
            ModalAnswer answers;
            answers.onDialog = [greyChart](QDialog* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog))
                    files->selectFile(greyChart);
            };
            obcPage->_btnSaveAs->click();
            m_notes = std::make_unique<ModalAnswer>();
        }
        QVERIFY(QFileInfo(greyChart).size() > 0);

        // The viewer: the grey of each column nearest its standard in the booth.
        const QList<Quvx::Patch>& standards = obc->referenceGrayStandards();
        QCOMPARE(standards.size(), 4);
        QList<int> picks;
        for (int column = 0; column < 4; ++column) {
            Quvx::MeasuredColorValue* reference = nullptr;
            Quvx::LabColorValue standardLab;
            QVERIFY(const_cast<Quvx::Patch&>(standards.at(column)).measuredColor(ILLUMINATION_M2, reference)
                    && reference->convertToDefaultLab(standardLab));
            const cmsCIELab goal{standardLab.L(), standardLab.a(), standardLab.b()};
            int best = -1;
            double bestDistance = 1e9;
            for (int row = 0; row < Rows; ++row) {
                Quvx::ColorValue* target = nullptr;
                QVERIFY(obc->patchesRef()[column * Rows + row].targetColor(target));
                const cmsCIELab seen = PrinterRoad::truthLab(target->coordinates(), ILLUMINATION_M1);
                const double distance = cmsCIE2000DeltaE(&goal, &seen, 1, 1, 1);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = row;
                }
            }
            picks << best;
        }
        // Each column's letter chosen in its list (the first entry is no choice).
        const QList<QComboBox*> letters{obcPage->_N8ComboBox, obcPage->_N65ComboBox, obcPage->_N5ComboBox,
                                        obcPage->_N35ComboBox};
        for (int column = 0; column < 4; ++column)
            QVERIFY(PalimorTest::chooseIndexByKeys(letters.at(column), picks.at(column) + 1));
        QCOMPARE(obc->grayStandardIndices(), picks);

        // The same readings built as an ordinary M2 profile.
        const QString plainProfile = m_folders->filePath(QStringLiteral("hot/Aufheller M2.icc"));
        {
            TestChartInfo plain(*chart);
            plain.setSelectedMeasurementCondition(ILLUMINATION_M2);
            int status = 0;
            IProfileBuildEngine* engine = FacadeProfileBuildEngine::instance();
            // Outside the OBC workflow the build takes the readings as they are.
            WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
            // 79: written from doubtful data, a profile all the same.
            const bool built = engine->createPrinterProfile(plainProfile, m_factory->profileSettingsInfo(),
                                                            m_factory->lightingInfo(), &plain, plain.patchesRef(), status);
            WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOBC, 1);
            QVERIFY2((built || status == 79) && QFile::exists(plainProfile),
                     qPrintable(QStringLiteral("%1 %2").arg(status).arg(engine->lastErrorText())));
        }

        const QString obcProfile = buildInTheHotFolder(QStringLiteral("Aufheller OBC"));
        QVERIFY2(!obcProfile.isEmpty(), qPrintable(m_failure));
        // White and light tints as the booth shows them (M1: D50 with its UV).
        QVector<QVector<double>> light{{0, 0, 0, 0}};
        for (const auto& point : PrinterRoad::sobol4(1000)) {
            const QVector<double> tint{30 * point[0], 30 * point[1], 30 * point[2], 10 * point[3]};
            if (PrinterRoad::truthLab(tint, ILLUMINATION_M1).L >= 80)
                light << tint;
        }
        PrinterRoad::OpenedProfile withObc(obcProfile);
        PrinterRoad::OpenedProfile withM2(plainProfile);
        QVERIFY(withObc.isValid() && withM2.isValid());
        const PrinterRoad::Spread corrected = PrinterRoad::forwardSpread(withObc, light, ILLUMINATION_M1, 100);
        const PrinterRoad::Spread uncorrected = PrinterRoad::forwardSpread(withM2, light, ILLUMINATION_M1, 100);
        qInfo("booth: picks %d %d %d %d; OBC %s; M2 %s; %lld ms", picks.at(0), picks.at(1), picks.at(2), picks.at(3),
              qPrintable(corrected.text()), qPrintable(uncorrected.text()), clock.elapsed());
        // On the page's 1400 patches: 0.32 against 4.74 when the first
        // column's pick is row 15, 0.46 when the readings' noise moves it to
        // row 14.
        QVERIFY2(corrected.mean <= 0.5 && corrected.mean <= 0.11 * uncorrected.mean,
                 qPrintable(corrected.text() + QLatin1String(" / ") + uncorrected.text()));
    }

    // The table chosen on the chart page with a hand-held plugged as well,
    // which reports its steps while the window goes on to the measure step:
    // the chart stays the table's, the measure step reads the printed sheet
    // on the table, and the chart page shown again keeps the table. Each row
    // is a further workflow in the same window.
    void chosenTableKeptWhileTheHandHeldWorks_data()
    {
        QTest::addColumn<int>("workflow");
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<QString>("table");
        QTest::newRow("RGB printer, second-generation table")
            << int(eWorkflowType::PrinterProfilePro) << 0 << QStringLiteral("Gantrel2");
        QTest::newRow("CMYK printer, first-generation table")
            << int(eWorkflowType::PrinterProfilePro) << 1 << QStringLiteral("Gantrel");
    }

    void chosenTableKeptWhileTheHandHeldWorks()
    {
        QFETCH(int, workflow);
        QFETCH(int, colorSpace);
        QFETCH(QString, table);
        QVERIFY(startRoad(11, table));
        quvsim::Instrument* handHeld =
            quvsim::World::instance().plug(QStringLiteral("VexaGen2"), QString(), {{"calibrated", true}});
        QVERIFY(handHeld);
        QVERIFY2(chooseWorkflow(eWorkflowType(workflow), colorSpace), qPrintable(m_failure));
        TestChartInfo* chart = m_factory->testChartInfo();
        QVERIFY2(typePatchCount(PatchCount), qPrintable(m_failure));
        QVERIFY2(printChartAsSaved(QStringLiteral("Chosen table.tif")), qPrintable(m_failure));
        QCOMPARE(chart->measurementDevice(), m_tableDevice);
        QCOMPARE(m_frame->testChartView()->form().deviceTypeComboBox->currentText(),
                 deviceModelNames().value(m_tableDevice));
        QVERIFY2(readOnTheTable(), qPrintable(m_failure));
        const PrinterRoad::Spread readings = PrinterRoad::readingsAgainstTruth(
            *chart, eIlluminationMode(chart->selectedMeasurementCondition()), colorSpace == 0 ? 255 : 100);
        QVERIFY2(readings.mean < 1.0, qPrintable(readings.text()));
        // The chart page again: the table is still the chart's instrument.
        m_frame->workflowView()->testChartButton()->click();
        QVERIFY(PrintedChart::waitFor([&] { return m_frame->testChartView()->isVisible(); }));
        QTest::qWait(200);
        QCOMPARE(chart->measurementDevice(), m_tableDevice);
        QCOMPARE(m_frame->testChartView()->form().deviceTypeComboBox->currentText(),
                 deviceModelNames().value(m_tableDevice));
    }

    // Closing the window while the table measures, and once its readings
    // are in but in no file: each time the window asks, and No keeps it open
    // with the readings. Saved to a measurement file, the readings let the
    // window close without a question.
    void closingAsksWhileReadingsWouldBeLost()
    {
        QVERIFY(startRoad(12, QStringLiteral("Gantrel")));
        QVERIFY2(chooseWorkflow(eWorkflowType::PrinterProfilePro, 1), qPrintable(m_failure));
        TestChartInfo* chart = m_factory->testChartInfo();
        QVERIFY2(typePatchCount(PatchCount), qPrintable(m_failure));
        QVERIFY2(printChartAsSaved(QStringLiteral("Closing.tif")), qPrintable(m_failure));
        // Closing asks the user, who answers No.
        const auto closeAnsweringNo = [this](QStringList* seen) {
            m_notes.reset();
            ModalAnswer answers(QMessageBox::No);
            const bool closed = m_frame->close();
            *seen = answers.seen;
            m_notes = std::make_unique<ModalAnswer>();
            return closed;
        };
        QStringList whileMeasuring;
        bool closedWhileMeasuring = true;
        QVERIFY2(readOnTheTable([&](ModalAnswer& answers) {
                     QTest::qWait(100);
                     m_notes.reset();
                     const int before = answers.seen.size();
                     answers.nextButtons << QMessageBox::No;
                     closedWhileMeasuring = m_frame->close();
                     whileMeasuring = answers.seen.mid(before);
                     m_notes = std::make_unique<ModalAnswer>();
                 }),
                 qPrintable(m_failure));
        QVERIFY(!closedWhileMeasuring);
        QCOMPARE(whileMeasuring.size(), 1);
        QVERIFY2(whileMeasuring.first().startsWith(QStringLiteral("A measurement is running.")),
                 qPrintable(whileMeasuring.first()));
        QVERIFY(chart->hasAnyMeasurement());

        QStringList unsaved;
        QVERIFY(!closeAnsweringNo(&unsaved));
        QCOMPARE(unsaved.size(), 1);
        QVERIFY2(unsaved.first().startsWith(QStringLiteral("The measurements of this workflow have not been saved.")),
                 qPrintable(unsaved.first()));
        QVERIFY(m_frame->isVisible());
        QVERIFY(chart->hasAnyMeasurement());
        // The session ending closes the window without a question.
        {
            m_notes.reset();
            ModalAnswer answers(QMessageBox::No);
            m_frame->closeUnasked();
            QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join(QLatin1Char('|'))));
            m_notes = std::make_unique<ModalAnswer>();
        }
        QVERIFY(!m_frame->isVisible());
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));

        // The measure step's Save writes the readings to a file.
        const QString path = m_folders->filePath(QStringLiteral("charts/Closing.mxf"));
        QVERIFY(PrintedChart::waitFor([&] { return m_frame->saveButton()->isEnabled(); }));
        {
            const QStringList seen = saveWithTheWindowsSave(path);
            QVERIFY2(seen.size() == 1, qPrintable(seen.join(QLatin1Char('|'))));
        }
        QVERIFY(QFile::exists(path));
        QStringList saved;
        QVERIFY(closeAnsweringNo(&saved));
        QVERIFY2(saved.isEmpty(), qPrintable(saved.join(QLatin1Char('|'))));
        QVERIFY(!m_frame->isVisible());
    }

    // Home, through Previous on the first step or Next on the last, once the
    // table's readings are in but in no file: the window asks, No (the
    // default) keeps the workflow with its readings and Yes leaves it.
    void leavingAsksWhileReadingsWouldBeLost_data()
    {
        QTest::addColumn<bool>("throughPrevious");
        QTest::newRow("Previous on the first step") << true;
        QTest::newRow("Next on the last step") << false;
    }

    void leavingAsksWhileReadingsWouldBeLost()
    {
        QFETCH(bool, throughPrevious);
        QVERIFY2(startProfiling(13, eWorkflowType::PrinterProfilePro, 1, PatchCount), qPrintable(m_failure));
        QVERIFY2(printChartAsSaved(QStringLiteral("Leaving.tif")), qPrintable(m_failure));
        QVERIFY2(readOnTheTable(), qPrintable(m_failure));
        QVERIFY(m_factory->testChartInfo()->hasAnyMeasurement());
        const auto button = [&] { return throughPrevious ? m_frame->backButton() : m_frame->nextButton(); };
        for (int press = 0; press < 12 && button()->text() != QStringLiteral("Home"); ++press) {
            QTest::mouseClick(button(), Qt::LeftButton);
            QTest::qWait(50);
        }
        QCOMPARE(button()->text(), QStringLiteral("Home"));
        // The patch-set step, first of the workflow, tells of the measured
        // data once shown; the note is answered.
        if (throughPrevious)
            QVERIFY(PrintedChart::waitFor([&] {
                return m_notes->seen.contains(QStringLiteral("The workflow contains measured data."));
            }));
        // Home pressed: the message boxes seen, with their default buttons,
        // each answered as given.
        const auto home = [&](QMessageBox::StandardButton answer) {
            m_notes.reset();
            ModalAnswer answers(answer);
            QTest::mouseClick(button(), Qt::LeftButton);
            QTest::qWait(50);
            m_notes = std::make_unique<ModalAnswer>();
            return qMakePair(answers.seen, answers.defaults);
        };
        const QString question = QStringLiteral("The measurements of this workflow have not been saved.\n"
                                                "Leave the workflow anyway? The measurements will be lost.");
        {
            const auto kept = home(QMessageBox::No);
            QVERIFY2(kept.first == QStringList{question}, qPrintable(kept.first.join(QLatin1Char('|'))));
            QCOMPARE(kept.second.value(0), QMessageBox::No);
        }
        QCOMPARE(m_frame->mainPages()->currentWidget(), m_frame->workflowPage());
        QVERIFY(m_factory->testChartInfo()->hasAnyMeasurement());
        {
            const auto left = home(QMessageBox::Yes);
            QVERIFY2(left.first == QStringList{question}, qPrintable(left.first.join(QLatin1Char('|'))));
        }
        QCOMPARE(m_frame->mainPages()->currentWidget(), static_cast<QWidget*>(m_frame->landingPage()));
    }

    // The measure step's Load over the table's readings: while they are in
    // no file the window asks first, and No (the default) keeps them; Yes
    // loads the file. Readings loaded from a file are replaced without a
    // question. A chart file loaded on the chart step (its Load, a drop on
    // the page, the window or the step's button, the asset panel's entry)
    // asks the same question, and No keeps the chart with the readings; over
    // readings loaded from a file it asks nothing.
    void loadingAsksWhileReadingsWouldBeLost()
    {
        QVERIFY2(startProfiling(14, eWorkflowType::PrinterProfilePro, 1, PatchCount), qPrintable(m_failure));
        QVERIFY2(printChartAsSaved(QStringLiteral("Loading.tif")), qPrintable(m_failure));
        TestChartInfo* chart = m_factory->testChartInfo();
        // The chart as printed, a chart file among the workspace's charts,
        // which the asset panel lists once refreshed.
        const QString chartFile = WorkspaceUtilities::testChartsFolder(1) + QStringLiteral("Loading chart.txf");
        QVERIFY(m_frame->testChartModel()->saveTestChart(chartFile, QStringLiteral("Test chart files (*.txf)")));
        QTest::mouseClick(m_frame->assetsRefreshButton(), Qt::LeftButton);
        // Each patch's first reading as stored.
        const auto readings = [&] {
            QList<QVector<double>> values;
            for (const Quvx::Patch& patch : chart->patchesRef()) {
                Quvx::MeasuredColorValue* measured = nullptr;
                Quvx::ColorValue* value = nullptr;
                const bool read = patch.measuredColorByIndex(0, measured) && measured->colorValueByIndex(0, value);
                values << (read ? value->coordinates() : QVector<double>());
            }
            return values;
        };
        // The same patches read, each value within 0.001 of the other's.
        const auto sameReadings = [](const QList<QVector<double>>& a, const QList<QVector<double>>& b) {
            int compared = 0;
            for (int i = 0; i < a.size() && a.size() == b.size(); ++i) {
                if (a.at(i).isEmpty() && b.at(i).isEmpty())
                    continue;
                if (a.at(i).size() != b.at(i).size())
                    return false;
                for (int k = 0; k < a.at(i).size(); ++k)
                    if (std::abs(a.at(i).at(k) - b.at(i).at(k)) > 0.001)
                        return false;
                ++compared;
            }
            return compared > a.size() / 2;
        };
        const auto title = [&] {
            auto* page = qobject_cast<MeasurementViewBase*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
            return page ? page->form()._measurementTitleLabel->text() : QStringLiteral("no measure page");
        };
        // The first reading saved with the step's Save, into the measurements folder.
        QVERIFY2(readOnTheTable(), qPrintable(m_failure));
        const QList<QVector<double>> first = readings();
        const QString path = WorkflowModel::currentMeasurementsFolder() + QStringLiteral("FirstReading.mxf");
        QFile::remove(path);
        QVERIFY(PrintedChart::waitFor([&] { return m_frame->saveButton()->isEnabled(); }));
        saveWithTheWindowsSave(path);
        QVERIFY(QFile::exists(path));
        // Load pressed, the file picked; then the message boxes answered in turn.
        const auto load = [&](const QList<QMessageBox::StandardButton>& buttons) {
            m_notes.reset();
            ModalAnswer answers(QMessageBox::No);
            answers.nextButtons = buttons;
            answers.onDialog = [&](QDialog* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog))
                    files->selectFile(path);
            };
            QTest::mouseClick(m_frame->importButton(), Qt::LeftButton);
            QTest::qWait(50);
            m_notes = std::make_unique<ModalAnswer>();
            answers.seen.removeAll(QStringLiteral("QFileDialog"));
            return qMakePair(answers.seen, answers.defaults);
        };
        const QString question = QStringLiteral("The measurements of this workflow have not been saved.\n"
                                                "Load the file anyway? The measurements will be lost.");
        // A second reading, in no file.
        QVERIFY2(readOnTheTable(), qPrintable(m_failure));
        const QList<QVector<double>> second = readings();
        // The instrument's noise tells the two readings apart.
        QVERIFY(!sameReadings(second, first));
        const QString measuredTitle = title();
        {
            const auto kept = load({});
            QVERIFY2(kept.first == QStringList{question}, qPrintable(kept.first.join(QLatin1Char('|'))));
            QCOMPARE(kept.second.value(0), QMessageBox::No);
        }
        QVERIFY(sameReadings(readings(), second));
        QCOMPARE(title(), measuredTitle);
        // The chart file loaded on the chart step in each of the user's ways;
        // the message boxes seen and their default buttons.
        TestChartView* chartPage = m_frame->testChartView();
        const auto loadChart = [&](const QString& way) {
            m_frame->workflowView()->testChartButton()->click();
            if (!PalimorTest::stepShown(m_frame.get(), chartPage))
                return qMakePair(QStringList{QStringLiteral("no chart page")}, QList<QMessageBox::StandardButton>());
            AssetTreeView* tree = m_frame->assetView()->assetTreeView();
            QModelIndex row;
            if (way == QLatin1String("asset entry")) {
                tree->setAnimated(false);
                tree->expandAll();
                const QList<QStandardItem*> rows = m_frame->assetView()->itemModel()->findItems(
                    QFileInfo(chartFile).fileName(), Qt::MatchExactly | Qt::MatchRecursive);
                if (rows.isEmpty())
                    return qMakePair(QStringList{QStringLiteral("no asset row")}, QList<QMessageBox::StandardButton>());
                row = rows.first()->index();
            }
            m_notes.reset();
            ModalAnswer answers(QMessageBox::No);
            answers.onDialog = [&](QDialog* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog))
                    files->selectFile(chartFile);
            };
            if (way == QLatin1String("Load")) {
                QTest::mouseClick(m_frame->importButton(), Qt::LeftButton);
            } else if (way == QLatin1String("drop on the page")) {
                dropFile(chartPage, chartFile);
            } else if (way == QLatin1String("drop on the window")) {
                dropFile(m_frame.get(), chartFile);
            } else if (way == QLatin1String("drop on the step's button")) {
                dropFile(m_frame->workflowView()->testChartButton(), chartFile);
            } else {
                // The file picked in the panel, then its entry's key.
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(row).center());
                QTest::keyClick(tree, Qt::Key_T, Qt::AltModifier);
            }
            QTest::qWait(50);
            m_notes = std::make_unique<ModalAnswer>();
            answers.seen.removeAll(QStringLiteral("QFileDialog"));
            return qMakePair(answers.seen, answers.defaults);
        };
        const QStringList ways{QStringLiteral("Load"), QStringLiteral("drop on the page"),
                               QStringLiteral("drop on the window"), QStringLiteral("drop on the step's button"),
                               QStringLiteral("asset entry")};
        for (const QString& way : ways) {
            const auto kept = loadChart(way);
            QVERIFY2(kept.first == QStringList{question},
                     qPrintable(way + QLatin1String(": ") + kept.first.join(QLatin1Char('|'))));
            QCOMPARE(kept.second.value(0), QMessageBox::No);
            QVERIFY2(sameReadings(readings(), second), qPrintable(way));
            QCOMPARE(chart->patchCount(), PatchCount);
            QCOMPARE(chart->measurementDevice(), m_tableDevice);
        }
        m_frame->workflowView()->measurementButton()->click();
        QVERIFY(PalimorTest::stepShown(m_frame.get(), m_frame->measurementWidgetForm()));
        QVERIFY(PrintedChart::waitFor([&] { return title() == measuredTitle; }));
        {
            // Yes to the question, No to taking a copy into the assets.
            const auto loaded = load({QMessageBox::Yes});
            QVERIFY2(loaded.first.value(0) == question, qPrintable(loaded.first.join(QLatin1Char('|'))));
            QVERIFY2(!loaded.first.mid(1).contains(question), qPrintable(loaded.first.join(QLatin1Char('|'))));
        }
        QCOMPARE(title(), QStringLiteral("FirstReading"));
        QVERIFY(sameReadings(readings(), first));
        // The readings are the file's now: loading it again asks nothing about them.
        {
            const auto again = load({});
            QVERIFY2(!again.first.contains(question), qPrintable(again.first.join(QLatin1Char('|'))));
        }
        QVERIFY(sameReadings(readings(), first));
        // Nor does the chart file: it takes the place of the chart and its readings.
        {
            const auto replaced = loadChart(QStringLiteral("drop on the step's button"));
            QVERIFY2(replaced.first.isEmpty(), qPrintable(replaced.first.join(QLatin1Char('|'))));
        }
        QVERIFY(!chart->hasAnyMeasurement());
        QVERIFY(!m_frame->workflowView()->measurementButton()->isGreen());
        QFile::remove(chartFile);
    }

    // The table's readings in no file and another instrument chosen on the
    // chart step: the window asks, No (the default) keeps the table and its
    // readings, Yes lays the chart out for the hand-held without them, and
    // the measure step no longer shows as measured.
    void choosingAnotherInstrumentAsksWhileReadingsWouldBeLost()
    {
        QVERIFY2(startProfiling(16, eWorkflowType::PrinterProfilePro, 1, PatchCount), qPrintable(m_failure));
        QVERIFY2(printChartAsSaved(QStringLiteral("Another instrument.tif")), qPrintable(m_failure));
        QVERIFY2(readOnTheTable(), qPrintable(m_failure));
        TestChartInfo* chart = m_factory->testChartInfo();
        const WorkflowButton* measureStep = m_frame->workflowView()->measurementButton();
        QVERIFY(chart->hasMeasurements());
        QVERIFY(measureStep->isGreen());
        m_frame->workflowView()->testChartButton()->click();
        TestChartView* page = m_frame->testChartView();
        QVERIFY(PalimorTest::stepShown(m_frame.get(), page));
        QComboBox* devices = page->form().deviceTypeComboBox;
        if (!devices->isVisible())
            page->form().deviceSetupButton->click();
        // The hand-held picked from the list, the message boxes answered as given.
        const auto chooseHandHeld = [&](QMessageBox::StandardButton answer) {
            m_notes.reset();
            ModalAnswer answers(answer);
            PalimorTest::chooseTextFromList(devices, deviceModelNames().value(1));
            m_notes = std::make_unique<ModalAnswer>();
            return qMakePair(answers.seen, answers.defaults);
        };
        const QString question = QStringLiteral("The measurements of this workflow have not been saved.\n"
                                                "Lay the test chart out for the Vexa 2 anyway? The measurements will "
                                                "be lost.");
        {
            const auto kept = chooseHandHeld(QMessageBox::No);
            QVERIFY2(kept.first == QStringList{question}, qPrintable(kept.first.join(QLatin1Char('|'))));
            QCOMPARE(kept.second.value(0), QMessageBox::No);
        }
        QCOMPARE(chart->measurementDevice(), m_tableDevice);
        QCOMPARE(devices->currentText(), deviceModelNames().value(m_tableDevice));
        QVERIFY(chart->hasMeasurements());
        QVERIFY(measureStep->isGreen());
        {
            const auto given = chooseHandHeld(QMessageBox::Yes);
            QVERIFY2(given.first == QStringList{question}, qPrintable(given.first.join(QLatin1Char('|'))));
        }
        QCOMPARE(chart->measurementDevice(), 1);
        QVERIFY(!chart->hasAnyMeasurement());
        QVERIFY(!measureStep->isGreen());
    }

    // Instruments plugged in turn; the one the user chooses on the chart page
    // is the one the measure step offers, for the chart as laid out, and the
    // chart page shown again keeps it. Each row is a further workflow in the
    // same window.
    void measureStepOffersTheChosenInstrument_data()
    {
        QTest::addColumn<QStringList>("plugged");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<QString>("measurePage");
        QTest::newRow("RGB printer, reader chosen over the hand-held")
            << QStringList{"Ostrel2", "VexaGen2"} << 7 << 0 << QStringLiteral("OstrelMeasurementView");
        QTest::newRow("RGB printer, hand-held chosen over the reader")
            << QStringList{"VexaGen2", "Ostrel2"} << 1 << 0 << QStringLiteral("VexaGen2MeasurementView");
        QTest::newRow("CMYK printer, reader chosen over the table and the hand-held")
            << QStringList{"Ostrel2", "Gantrel2", "VexaGen2"} << 7 << 1 << QStringLiteral("OstrelMeasurementView");
        QTest::newRow("CMYK printer, table chosen over the reader")
            << QStringList{"Gantrel2", "Ostrel2"} << 3 << 1 << QStringLiteral("GantrelGen2MeasurementView");
    }

    void measureStepOffersTheChosenInstrument()
    {
        QFETCH(QStringList, plugged);
        QFETCH(int, chosen);
        QFETCH(int, colorSpace);
        QFETCH(QString, measurePage);
        QVERIFY(startRoad(13, QStringLiteral("Gantrel")));
        quvsim::World& world = quvsim::World::instance();
        QVERIFY(world.unplug(m_table, QString()));
        m_table = nullptr;
        for (const QString& model : plugged)
            QVERIFY2(world.plug(model, QString(), {{"calibrated", true}}), qPrintable(model));
        QVERIFY2(chooseWorkflow(eWorkflowType::PrinterProfilePro, colorSpace), qPrintable(m_failure));
        TestChartInfo* chart = m_factory->testChartInfo();
        QVERIFY2(typePatchCount(PatchCount), qPrintable(m_failure));
        TestChartView* page = chooseChartDevice(chosen);
        QVERIFY(page);
        QComboBox* devices = page->form().deviceTypeComboBox;
        QCOMPARE(chart->measurementDevice(), chosen);
        const QSize layout(chart->numberOfColumns(), chart->numberOfRows());
        const int pages = chart->pageCount();

        m_frame->workflowView()->measurementButton()->click();
        QWidget* shown = nullptr;
        QVERIFY(PrintedChart::waitFor([&] {
            shown = m_frame->measurementWidgetForm()->shownMeasurementPage();
            return shown && shown->isVisible();
        }));
        QTest::qWait(300);
        shown = m_frame->measurementWidgetForm()->shownMeasurementPage();
        QCOMPARE(QString::fromLatin1(shown->metaObject()->className()), measurePage);
        QCOMPARE(chart->measurementDevice(), chosen);
        QCOMPARE(QSize(chart->numberOfColumns(), chart->numberOfRows()), layout);
        QCOMPARE(chart->pageCount(), pages);

        m_frame->workflowView()->testChartButton()->click();
        QVERIFY(PrintedChart::waitFor([&] { return page->isVisible(); }));
        QTest::qWait(300);
        QCOMPARE(chart->measurementDevice(), chosen);
        QCOMPARE(devices->currentText(), deviceModelNames().value(chosen));
        QCOMPARE(QSize(chart->numberOfColumns(), chart->numberOfRows()), layout);
    }

    // A chart printed for the chart reader and then laid out for the
    // second-generation hand-held on the chart page: the measure step says
    // that the printed sheet is the reader's and takes no strip of it (the
    // instrument's own complaint about the strip would mislead); Previous
    // goes back to the chart step it names, before and after the strip.
    // Printed again for the hand-held, the same strip is read.
    void sheetPrintedForAnotherInstrumentIsNotRead()
    {
        QVERIFY(startRoad(17, QStringLiteral("Gantrel")));
        quvsim::World& world = quvsim::World::instance();
        QVERIFY(world.unplug(m_table, QString()));
        m_table = nullptr;
        world.setTimeScale(0.02);
        QVERIFY(world.plug(QStringLiteral("Ostrel2"), QString(), {{"calibrated", true}}));
        quvsim::Instrument* handHeld = world.plug(QStringLiteral("VexaGen2"), QString(), {{"calibrated", true}});
        QVERIFY(handHeld);
        const auto chart = [this] { return m_factory->testChartInfo(); };
        QVERIFY2(chooseWorkflow(eWorkflowType::PrinterProfilePro, 1), qPrintable(m_failure));
        QVERIFY2(typePatchCount(PatchCount), qPrintable(m_failure));
        // The chart page's instrument chosen, the chart saved as TIFF and printed.
        const auto printFor = [&](int device, const QString& name) {
            TestChartView* page = chooseChartDevice(device);
            if (!page || m_frame->testChartModel()->measurementDevice() != device)
                return false;
            const QString path = m_folders->filePath(QStringLiteral("charts/") + name);
            saveChartAs(page, path);
            QString error;
            return world.printer()->loadChart(page->imageFileNames(path).value(0), &error);
        };
        const auto shownPage = [this]() -> VexaGen2MeasurementView* {
            auto* page = qobject_cast<VexaGen2MeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
            return page && page->isVisible() ? page : nullptr;
        };
        const auto message = [&] { return shownPage() ? shownPage()->form()._messageLabel->text() : QString(); };
        const auto anyReading = [&] {
            for (const Quvx::Patch& patch : chart()->patchesRef())
                if (!patch.mConditionList().isEmpty())
                    return true;
            return false;
        };

        QVERIFY(printFor(7, QStringLiteral("Reader.tif")));
        QVERIFY(chooseChartDevice(1));
        QTest::mouseClick(m_frame->nextButton(), Qt::LeftButton);
        const QString refusal = QStringLiteral(
            "The printed test chart was laid out for the Ostrel 2, not for the Vexa 2: its rows and patches do not "
            "match this instrument. Print the test chart again for the Vexa 2 on the Test Chart step, or choose the "
            "Ostrel 2 there, before measuring.");
        // Said as the page comes, before any strip.
        QVERIFY2(PrintedChart::waitFor([&] { return message() == refusal; }), qPrintable(message()));
        QTest::qWait(300);
        QCOMPARE(message(), refusal);
        // Previous takes the user to the chart step the message names, and
        // the measure step says it again when it comes back.
        const auto previousLeadsToTheChart = [&] {
            QTest::mouseClick(m_frame->backButton(), Qt::LeftButton);
            return PrintedChart::waitFor([&] {
                return m_frame->testChartView()->isVisible() && !m_frame->measurementWidgetForm()->isVisible()
                    && !m_frame->stepArea()->isAnimating();
            });
        };
        QVERIFY(previousLeadsToTheChart());
        m_frame->workflowView()->measurementButton()->click();
        QVERIFY2(PrintedChart::waitFor([&] { return message() == refusal; }), qPrintable(message()));
        QTest::qWait(300);
        // The operator scans the reader's sheet all the same.
        QSignalSpy busy(m_frame->measurementWidgetForm(), &MeasurementWidgetForm::sgMeasurementInProgress);
        QVERIFY(handHeld->scanRow(0, 0));
        QVERIFY2(PrintedChart::waitFor([&] { return !busy.isEmpty() && !busy.last().first().toBool(); }),
                 qPrintable(message()));
        QTest::qWait(200);
        QCOMPARE(message(), refusal);
        QVERIFY(!anyReading());
        QVERIFY(previousLeadsToTheChart());

        QVERIFY(printFor(1, QStringLiteral("HandHeld.tif")));
        m_frame->workflowView()->measurementButton()->click();
        QVERIFY2(PrintedChart::waitFor([&] { return message() == QStringLiteral("Measuring row 1 on page 1"); }),
                 qPrintable(message()));
        QVERIFY(handHeld->scanRow(0, 0));
        const auto backwardAsked = [&] { return message().startsWith(QStringLiteral("Forward scan complete")); };
        QVERIFY2(PrintedChart::waitFor([&] { return PrintedChart::rowStored(*chart(), 0) || backwardAsked(); }),
                 qPrintable(message()));
        // A dual scan's backward pass, once the light asks for it.
        if (backwardAsked()) {
            QVERIFY(PrintedChart::waitFor([&] { return handHeld->ledState().startsWith(QStringLiteral("WaitForScan")); }));
            QVERIFY(handHeld->scanRow(0, 0));
        }
        QVERIFY2(PrintedChart::waitFor([&] { return PrintedChart::rowStored(*chart(), 0); }), qPrintable(message()));
    }

    // The first-generation hand-held reads a printer workflow's chart of 16
    // rows; its operator goes on reading every sheet printed from the top
    // down. A second printer workflow in the same window prints its chart,
    // and the user takes a while to reach the measure step: no strip is
    // taken before the page asks for it. While a strip is under way Previous
    // and Next are locked; Next between strips leaves the step, nothing is
    // read once the instrument is held, and Previous back on the step reads
    // on to the last row, every row in its own patches.
    void handHeldReadsASecondWorkflowsChartToTheEnd()
    {
        QVERIFY(startRoad(15, QStringLiteral("Gantrel")));
        quvsim::World& world = quvsim::World::instance();
        QVERIFY(world.unplug(m_table, QString()));
        m_table = nullptr;
        // A strip and the operator's pause after it take 300 ms each.
        world.setTimeScale(0.1);
        quvsim::Instrument* handHeld = world.plug(QStringLiteral("Vexa"), QString(), {{"calibrated", true}});
        QVERIFY(handHeld);
        const auto chart = [this] { return m_factory->testChartInfo(); };

        QVERIFY2(chooseWorkflow(eWorkflowType::PrinterProfilePro, 1), qPrintable(m_failure));
        QVERIFY2(typePatchCount(HandHeldPatchCount), qPrintable(m_failure));
        QVERIFY2(printChartForTheHandHeld(QStringLiteral("First.tif")), qPrintable(m_failure));
        QCOMPARE(chart()->pageCount(), 1);
        QCOMPARE(chart()->rowsOnPage(1), 16);
        QVERIFY2(handHeldPageAsksForTheFirstRow(), qPrintable(m_failure));
        handHeld->setAutopilot(true);
        QVERIFY2(PrintedChart::waitFor([&] { return handHeldReadingCompleted(); }, 30000),
                 qPrintable(handHeldProgress()));
        QVERIFY2(rowsOffTheSheet(*chart()).isEmpty(), qPrintable(rowsOffTheSheet(*chart())));

        // Home, the first chart's readings given up, and the second printer
        // workflow. From here a strip and the pause after it take 750 ms
        // each: longer than the window's own waits.
        world.setTimeScale(0.25);
        {
            m_notes.reset();
            ModalAnswer answers(QMessageBox::Yes);
            const bool home = PalimorTest::backToLandingPage(m_frame.get());
            m_notes = std::make_unique<ModalAnswer>();
            QVERIFY(home);
            QVERIFY2(answers.seen.size() == 1, qPrintable(answers.seen.join(QLatin1Char('|'))));
            QVERIFY2(answers.seen.first().startsWith(QStringLiteral("The measurements of this workflow have not been saved.")),
                     qPrintable(answers.seen.first()));
        }
        QVERIFY2(chooseWorkflow(eWorkflowType::PrinterProfilePro, 0), qPrintable(m_failure));
        QVERIFY2(typePatchCount(HandHeldPatchCount), qPrintable(m_failure));
        QVERIFY2(printChartForTheHandHeld(QStringLiteral("Second.tif")), qPrintable(m_failure));
        QCOMPARE(chart()->pageCount(), 1);
        QCOMPARE(chart()->rowsOnPage(1), 16);
        QVERIFY(!chart()->hasAnyMeasurement());
        // The user looks at the printed chart for longer than a strip and the
        // pause after it take.
        QTest::qWait(2000);
        QVERIFY2(handHeldPageAsksForTheFirstRow(), qPrintable(m_failure));
        QSignalSpy busy(m_frame->measurementWidgetForm(), &MeasurementWidgetForm::sgMeasurementInProgress);
        const auto reading = [&] { return !busy.isEmpty() && busy.last().first().toBool(); };

        // Previous as the fourth strip begins: the window stays on the step.
        bool previousPressed = false;
        QMetaObject::Connection press = connect(m_frame->measurementWidgetForm(), &MeasurementWidgetForm::sgMeasurementInProgress,
                                                this, [&](bool started) {
            if (!started || storedRows(*chart()) != 3)
                return;
            disconnect(press);
            QTest::mouseClick(m_frame->backButton(), Qt::LeftButton);
            previousPressed = true;
        });
        QVERIFY2(PrintedChart::waitFor([&] { return previousPressed; }, 20000), qPrintable(handHeldProgress()));
        QTest::qWait(100);
        QCOMPARE(m_frame->stepArea()->currentWidget(), static_cast<QWidget*>(m_frame->measurementWidgetForm()));
        // Next between two strips, some rows on.
        QVERIFY2(PrintedChart::waitFor([&] { return storedRows(*chart()) >= 6 && !reading(); }, 20000),
                 qPrintable(handHeldProgress()));
        QTest::mouseClick(m_frame->nextButton(), Qt::LeftButton);
        QVERIFY(PrintedChart::waitFor(
            [&] { return !m_frame->measurementWidgetForm()->isVisible() && !m_frame->stepArea()->isAnimating(); }));
        // A strip begun before the instrument took the step's hold lands in
        // its row; from then on nothing is read.
        QVERIFY(PrintedChart::waitFor([] {
            QuorvaneDevice::VexaDeviceController* vexa = VexaBaseMeasurementView::controller();
            return vexa && !vexa->isCommandPending()
                && vexa->currentMode() == QuorvaneDevice::kQuvDeviceModeSpotEmission;
        }));
        const int left = storedRows(*chart());
        // Longer than a strip and the pause after it take.
        QTest::qWait(2000);
        QCOMPARE(storedRows(*chart()), left);
        QTest::mouseClick(m_frame->backButton(), Qt::LeftButton);
        const bool read = PrintedChart::waitFor([&] { return handHeldReadingCompleted(); }, 40000);
        handHeld->setAutopilot(false);
        QVERIFY2(read, qPrintable(handHeldProgress()));
        QVERIFY2(rowsOffTheSheet(*chart()).isEmpty(), qPrintable(rowsOffTheSheet(*chart())));
    }

    // A strip started on the hand-held whose reading does not come locks the
    // window; the measure page's Cancel frees it, and the steps can be left.
    void waitingHandHeldReadingCancelled()
    {
        quvsim::Instrument* handHeld = startHandHeldRoad(14);
        QVERIFY(handHeld);
        quvsim::World& world = quvsim::World::instance();
        QVERIFY2(chooseWorkflow(eWorkflowType::PrinterProfilePro, 0), qPrintable(m_failure));
        QVERIFY2(typePatchCount(PatchCount), qPrintable(m_failure));
        TestChartView* chartPage = chooseChartDevice(1);
        QVERIFY(chartPage);
        const QString path = m_folders->filePath(QStringLiteral("charts/HandHeld.tif"));
        saveChartAs(chartPage, path);
        QString error;
        QVERIFY2(world.printer()->loadChart(chartPage->imageFileNames(path).value(0), &error), qPrintable(error));

        m_frame->workflowView()->measurementButton()->click();
        VexaBaseMeasurementView* page = nullptr;
        QVERIFY(PrintedChart::waitFor([&] {
            page = qobject_cast<VexaBaseMeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
            return page && page->isVisible() && VexaBaseMeasurementView::controller()
                   && VexaBaseMeasurementView::controller()->currentStep() == QuorvaneDevice::MeasureScan;
        }));
        QPushButton* cancel = page->form().cancelButton;
        QVERIFY(cancel->isHidden());
        // The operator presses the button and does not let go.
        world.setTimeScale(1);
        quvsim::ScanOptions held;
        held.durationMs = 50000000;
        QVERIFY(handHeld->scanRow(0, 0, held));
        QVERIFY(PrintedChart::waitFor([&] { return !m_frame->workflowView()->isEnabled(); }));
        QVERIFY(cancel->isVisible() && cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(m_frame->workflowView()->isEnabled());
        QVERIFY(cancel->isHidden());
        world.setTimeScale(0);
        m_frame->workflowView()->testChartButton()->click();
        QVERIFY(PrintedChart::waitFor([&] { return chartPage->isVisible(); }));
    }

    // A printer workflow's chart read in part with the second-generation
    // hand-held and given up at Home; then the measure-chart workflow's grid
    // of 18 x 28 for the same instrument, while the sheet in the printer is
    // still the printer workflow's chart. The operator (on autopilot) sweeps
    // its rows and the instrument refuses each strip. Cancel ends every wait
    // and frees the window; Home leaves without asking about measurements:
    // this workflow has read none.
    void measureChartWaitOnAnotherSheet()
    {
        quvsim::Instrument* handHeld = startHandHeldRoad(19);
        QVERIFY(handHeld);
        quvsim::World& world = quvsim::World::instance();
        const auto shownPage = [this] { return shownSecondGenerationPage(); };
        const auto scanReady = [&] {
            return PrintedChart::waitFor([&] {
                return shownPage() && VexaBaseMeasurementView::controller()
                    && VexaBaseMeasurementView::controller()->currentStep() == QuorvaneDevice::MeasureScan;
            });
        };
        const auto message = [&] { return shownPage() ? shownPage()->form()._messageLabel->text() : QString(); };
        // Home pressed (Next on the last step, Previous on the first): the questions asked, answered Yes.
        const auto home = [&](QPushButton* button) {
            m_notes.reset();
            ModalAnswer answers(QMessageBox::Yes);
            for (int press = 0; press < 12 && m_frame->mainPages()->currentWidget() != m_frame->landingPage(); ++press) {
                if (button->text() != QStringLiteral("Home") && button == m_frame->nextButton())
                    return QStringList{QStringLiteral("not on the last step")};
                QTest::mouseClick(button, Qt::LeftButton);
                QTest::qWait(50);
            }
            m_notes = std::make_unique<ModalAnswer>();
            return answers.seen;
        };

        QVERIFY2(chooseWorkflow(eWorkflowType::PrinterProfilePro, 1), qPrintable(m_failure));
        QVERIFY2(typePatchCount(PatchCount), qPrintable(m_failure));
        TestChartView* chartPage = chooseChartDevice(1);
        QVERIFY(chartPage);
        const QString path = m_folders->filePath(QStringLiteral("charts/Printer chart.tif"));
        saveChartAs(chartPage, path);
        QString error;
        QVERIFY2(world.printer()->loadChart(chartPage->imageFileNames(path).value(0), &error), qPrintable(error));
        QVERIFY(m_factory->testChartInfo()->numberOfColumns() != 28);
        m_frame->workflowView()->measurementButton()->click();
        QVERIFY(scanReady());
        world.setTimeScale(0.02);
        QVERIFY(handHeld->scanRow(0, 0));
        const auto backwardAsked = [&] { return message().startsWith(QStringLiteral("Forward scan complete")); };
        QVERIFY2(PrintedChart::waitFor([&] {
                     return PrintedChart::rowStored(*m_factory->testChartInfo(), 0) || backwardAsked();
                 }),
                 qPrintable(message()));
        // A dual scan's backward pass, once the light asks for it.
        if (backwardAsked()) {
            QVERIFY(PrintedChart::waitFor([&] { return handHeld->ledState().startsWith(QStringLiteral("WaitForScan")); }));
            QVERIFY(handHeld->scanRow(0, 0));
        }
        QVERIFY2(PrintedChart::waitFor([&] { return PrintedChart::rowStored(*m_factory->testChartInfo(), 0); }),
                 qPrintable(message()));
        QTest::qWait(200);
        const QStringList givenUp = home(m_frame->backButton());
        // Notes of the steps passed on the way (measured data in the workflow) aside, the one question.
        QVERIFY2(givenUp.contains(QStringLiteral("The measurements of this workflow have not been saved.\n"
                                                 "Leave the workflow anyway? The measurements will be lost.")),
                 qPrintable(givenUp.join(QLatin1Char('|'))));
        QCOMPARE(m_frame->mainPages()->currentWidget(), static_cast<QWidget*>(m_frame->landingPage()));

        QVERIFY2(chooseWorkflow(eWorkflowType::MeasureChart, -1), qPrintable(m_failure));
        DefinePatchChartView* define = m_frame->definePatchChartView();
        QVERIFY(PrintedChart::waitFor([&] { return define->isVisible(); }));
        QVERIFY(PalimorTest::chooseByKeys(define->form()._cbxDeviceType, 1));
        PalimorTest::typeValue(define->form()._tssRowCount, QStringLiteral("18"));
        PalimorTest::typeValue(define->form()._tssColCount, QStringLiteral("28"));
        const auto grid = [] { return WorkFlow::currentInstance()->measurementModel()->testChartInfo(); };
        QCOMPARE(grid()->numberOfColumns(), 28);
        QCOMPARE(grid()->numberOfRows(), 18);
        m_frame->workflowView()->measurementButton()->click();
        QVERIFY(scanReady());
        QCOMPARE(message(), QStringLiteral("Measuring row 1 on page 1"));

        handHeld->setAutopilot(true);
        for (int wait = 0; wait < 2; ++wait) {
            QVERIFY(PrintedChart::waitFor([&] { return shownPage() && shownPage()->form().cancelButton->isVisible(); }));
            QVERIFY(!m_frame->backButton()->isEnabled());
            QTest::mouseClick(shownPage()->form().cancelButton, Qt::LeftButton);
            QVERIFY(shownPage()->form().cancelButton->isHidden());
            QVERIFY(m_frame->backButton()->isEnabled());
            QVERIFY(m_frame->loadWorkflowButton()->isEnabled());
        }
        handHeld->setAutopilot(false);
        QVERIFY(PrintedChart::waitFor([&] { return m_frame->backButton()->isEnabled(); }));
        QTest::qWait(200);
        QVERIFY(!grid()->hasAnyMeasurement());
        const QStringList left = home(m_frame->nextButton());
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('|'))));
        QCOMPARE(m_frame->mainPages()->currentWidget(), static_cast<QWidget*>(m_frame->landingPage()));
    }

    // The second-generation hand-held reads the chart to its end on
    // autopilot; then the user switches between single and dual scan, which
    // clears the readings. The operator, who had finished the sheet, reads it again
    // from the top, and the page ends completed once more.
    void handHeldReadsTheChartAgainInAnotherMode_data()
    {
        QTest::addColumn<int>("patches");
        QTest::addColumn<int>("pages");
        QTest::newRow("one page") << PatchCount << 1;
        // The mode changed while the chart's last page is shown.
        QTest::newRow("two pages") << 850 << 2;
    }

    void handHeldReadsTheChartAgainInAnotherMode()
    {
        QFETCH(int, patches);
        QFETCH(int, pages);
        quvsim::Instrument* handHeld = startHandHeldRoad(23);
        QVERIFY(handHeld);
        quvsim::World& world = quvsim::World::instance();
        const auto shownPage = [this] { return shownSecondGenerationPage(); };
        const auto message = [&] { return shownPage() ? shownPage()->form()._messageLabel->text() : QString(); };
        const auto chart = [this] { return m_factory->testChartInfo(); };
        const auto completed = [&] {
            return chart()->hasMeasurements() && message().startsWith(QStringLiteral("Measurement completed successfully"));
        };
        const auto progress = [&] {
            return QStringLiteral("%1 of %2 rows; %3").arg(storedRows(*chart())).arg(chart()->rowsOnPage(1)).arg(message());
        };

        QVERIFY2(chooseWorkflow(eWorkflowType::PrinterProfilePro, 0), qPrintable(m_failure));
        QVERIFY2(typePatchCount(patches), qPrintable(m_failure));
        TestChartView* chartPage = chooseChartDevice(1);
        QVERIFY(chartPage);
        // A4, whatever paper an earlier workflow left.
        QVERIFY(PalimorTest::chooseTextByKeys(chartPage->form().paperFormatComboBox,
                                              paperSizeNames(m_frame->testChartModel()->dimensionUnit() != 0).value(2)));
        const QString path = m_folders->filePath(QStringLiteral("charts/Both scans.tif"));
        saveChartAs(chartPage, path);
        QString error;
        QVERIFY2(world.printer()->loadChart(chartPage->imageFileNames(path).value(0), &error), qPrintable(error));
        QCOMPARE(chart()->pageCount(), pages);
        m_frame->workflowView()->measurementButton()->click();
        QVERIFY(PrintedChart::waitFor([&] { return message() == QStringLiteral("Measuring row 1 on page 1"); }));
        // The mode the chart is read in first, as the page offers it.
        const bool dualFirst = shownPage()->form().dualScan->isChecked();
        QVERIFY(dualFirst || shownPage()->form().singleScan->isChecked());

        world.setTimeScale(0.02);
        handHeld->setAutopilot(true);
        QVERIFY2(PrintedChart::waitFor(completed, 60000), qPrintable(progress()));
        QTest::qWait(500);

        {
            m_notes.reset();
            ModalAnswer answers(QMessageBox::Yes);
            QTest::mouseClick(dualFirst ? shownPage()->form().singleScan : shownPage()->form().dualScan, Qt::LeftButton);
            m_notes = std::make_unique<ModalAnswer>();
            QCOMPARE(answers.seen, QStringList{"Warning: All measured data will be lost. Change measurement mode?"});
        }
        QVERIFY((dualFirst ? shownPage()->form().singleScan : shownPage()->form().dualScan)->isChecked());
        QVERIFY(!chart()->hasAnyMeasurement());
        // The page shown is read first; with the last page read and the first
        // still empty, the user goes back to the first page.
        if (pages > 1) {
            const auto lastPageRead = [&] {
                for (int row = 0; row < chart()->rowsOnPage(pages); ++row) {
                    if (!PrintedChart::rowStored(*chart(), row, pages))
                        return false;
                }
                return true;
            };
            QVERIFY2(PrintedChart::waitFor(lastPageRead, 60000), qPrintable(progress()));
            QCOMPARE(storedRows(*chart()), 0);
            // The user looks at the page for longer than a strip takes.
            QTest::qWait(1500);
            QVERIFY(shownPage()->form()._pageBackButton->isEnabled());
            QTest::mouseClick(shownPage()->form()._pageBackButton, Qt::LeftButton);
        }
        const bool again = PrintedChart::waitFor(completed, 90000);
        handHeld->setAutopilot(false);
        QVERIFY2(again, qPrintable(progress()));
        QVERIFY2(rowsOffTheSheet(*chart()).isEmpty(), qPrintable(rowsOffTheSheet(*chart())));
    }

    // A chart of several pages on the table: the operator lays each page in
    // its turn and records the corners of the columns printed on it, which
    // the page takes without a warning; each page ends asking for the next.
    // Every reading lands in its own patch, near what the press printed there.
    void multiPageChartReadOnTheTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("pages");
        QTest::newRow("second-generation table, Letter, 3 pages") << QStringLiteral("Gantrel2") << 16 << 3;
        QTest::newRow("first-generation table, A4, 2 pages") << QStringLiteral("Gantrel") << 2 << 2;
    }
    void multiPageChartReadOnTheTable()
    {
        QFETCH(QString, table);
        QFETCH(int, paper);
        QFETCH(int, pages);
        TestChartInfo* chart = startProfiling(15, eWorkflowType::PrinterProfilePro, 1, 0, table);
        QVERIFY2(chart, qPrintable(m_failure));
        m_table->setAutopilot(true);
        // The patch count that fills the pages wanted, the last one in part.
        TestChartView* chartPage = chooseChartDevice(m_tableDevice);
        QVERIFY(chartPage);
        QVERIFY(PalimorTest::chooseTextByKeys(chartPage->form().paperFormatComboBox,
                                              paperSizeNames(m_frame->testChartModel()->dimensionUnit() != 0).value(paper)));
        const int count = patchCountFilling(pages);
        QVERIFY2(count > 0, qPrintable(m_failure));
        QVERIFY2(printChartAsSaved(QStringLiteral("Pages.tif"), paper, pages), qPrintable(m_failure));
        QCOMPARE(quvsim::World::instance().printer()->pageCount(), pages);
        // Saved again under the same name, the page asks before it writes
        // over the chart's page files; No leaves them as they are.
        {
            const QString path = m_folders->filePath(QStringLiteral("charts/Pages.tif"));
            const QString firstPage = m_folders->filePath(QStringLiteral("charts/Pages_1_%1.tif").arg(pages));
            const QDateTime written = QFileInfo(firstPage).lastModified();
            QVERIFY(written.isValid());
            m_notes.reset();
            ModalAnswer answers;
            answers.nextButtons << QMessageBox::No;
            auto names = std::make_shared<QStringList>(QStringList{path});
            answers.onDialog = [names](QDialog* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                    if (names->isEmpty())
                        dialog->reject();
                    else
                        files->selectFile(names->takeFirst());
                }
            };
            QTest::qWait(1100);
            m_frame->testChartView()->form()._btnSaveAs->click();
            m_notes = std::make_unique<ModalAnswer>();
            QVERIFY2(answers.seen.contains(path + QStringLiteral(" already exists; over-write?")),
                     qPrintable(answers.seen.join(QLatin1Char('|'))));
            QCOMPARE(QFileInfo(firstPage).lastModified(), written);
        }

        m_frame->workflowView()->measurementButton()->click();
        auto shownPage = [this] {
            return qobject_cast<GantrelMeasurementView*>(m_frame->measurementWidgetForm()->shownMeasurementPage());
        };
        auto ready = [&] {
            GantrelMeasurementView* page = shownPage();
            return page && page->isVisible() && page->form().measureButton->isEnabled();
        };
        QVERIFY(PrintedChart::waitFor(ready));
        QSignalSpy done(shownPage(), &MeasurementViewBase::sgLaunchConfirmationDialog);
        ModalAnswer answers;
        for (int next = 2; next <= pages; ++next) {
            shownPage()->form().measureButton->click();
            const QString asked = QStringLiteral("Please place page %1 on the Gantrel table").arg(next);
            QVERIFY2(PrintedChart::waitFor([&] {
                         return ready() && shownPage()->form()._messageLabel->text().startsWith(asked);
                     }, 60000),
                     qPrintable(shownPage()->form()._messageLabel->text() + QLatin1Char('|')
                                + answers.seen.join(QLatin1Char('|'))));
        }
        shownPage()->form().measureButton->click();
        QVERIFY2(PrintedChart::waitFor([&] { return done.count() == 1; }, 60000),
                 qPrintable(shownPage()->form()._messageLabel->text() + QLatin1Char('|')
                            + answers.seen.join(QLatin1Char('|'))));
        QVERIFY2(done.first().first().toBool(), qPrintable(answers.seen.join(QLatin1Char('|'))));
        // The notes' answerer of the road takes the page's messages first.
        const QStringList seen = m_notes->seen + answers.seen;
        QCOMPARE(seen.count(QStringLiteral("The corner patches have been located.")), pages);
        const PrinterRoad::Spread spread =
            PrinterRoad::readingsAgainstTruth(*chart, eIlluminationMode(chart->selectedMeasurementCondition()), 100);
        qInfo("%d patches on %d pages: %s", count, pages, qPrintable(spread.text()));
        QCOMPARE(spread.count, count);
        // Measured: mean 0.53, p95 1.7, max 4.8 (print non-uniformity on the darkest patches).
        QVERIFY2(spread.mean < 1.0 && spread.p95 < 2.5 && spread.max < 7, qPrintable(spread.text()));
    }

    // An RGB printer chosen in the workflow menu: its chart of RGB patches
    // printed, read and built into an RGB printer profile that carries its
    // settings.
    void rgbPrinterProfiled()
    {
        TestChartInfo* chart = startProfiling(9, eWorkflowType::PrinterProfilePro, 0, PatchCount);
        QVERIFY2(chart, qPrintable(m_failure));
        QCOMPARE(chart->colorSpace, 0);
        QVERIFY2(printChartAsSaved(QStringLiteral("Office.tif")), qPrintable(m_failure));
        QVERIFY2(readOnTheTable(), qPrintable(m_failure));
        // The chart page names no printer here: the user names it under the
        // measure step's printer information.
        QVERIFY(chart->printerName.isEmpty());
        QVERIFY2(namePrinterOnTheMeasureStep(QStringLiteral("Office Inkjet")), qPrintable(m_failure));
        QCOMPARE(chart->printerName, QStringLiteral("Office Inkjet"));
        const QString profile = buildInTheHotFolder(QStringLiteral("Office"));
        QVERIFY2(!profile.isEmpty(), qPrintable(m_failure));
        PrinterRoad::OpenedProfile icc(profile, TYPE_RGB_DBL);
        QVERIFY(icc.isValid());
        QCOMPARE(cmsGetColorSpace(icc.handle()), cmsSigRgbData);
        QCOMPARE(cmsGetDeviceClass(icc.handle()), cmsSigOutputClass);
        const cmsCIELab paper = icc.forward({1, 1, 1});
        const cmsCIELab black = icc.forward({0, 0, 0});
        qInfo("office: paper L* %.1f, black L* %.1f", paper.L, black.L);
        QVERIFY(paper.L > 85 && black.L < 35);
        ProfileSettingsInfo carried;
        QVERIFY(PrinterRoad::embeddedSettings(profile, carried));
        QCOMPARE(carried.colorSpace(), 0);

        // Home from the last step, and a CMYK profile chosen next: its patch
        // set shows the new chart and says nothing of measured data.
        QCOMPARE(m_frame->nextButton()->text(), QStringLiteral("Home"));
        QTest::mouseClick(m_frame->nextButton(), Qt::LeftButton);
        QCOMPARE(m_frame->mainPages()->currentWidget(), m_frame->landingPage());
        m_notes->seen.clear();
        QVERIFY2(chooseWorkflow(eWorkflowType::PrinterProfilePro, 1), qPrintable(m_failure));
        QVERIFY(PalimorTest::stepShown(m_frame.get(), m_frame->patchSetView()));
        QTest::qWait(500);
        QVERIFY(!m_factory->testChartInfo()->hasAnyMeasurement());
        QVERIFY2(m_notes->seen.isEmpty(), qPrintable(m_notes->seen.join(QLatin1Char('|'))));
    }
};

PALIMOR_TEST_MAIN(tst_PrinterProfilingRoads)
#include "tst_PrinterProfilingRoads.moc"
