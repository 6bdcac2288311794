// The printer chart and profiling pages in the main window, as a user reaches
// them: the test-chart step, the basic-mode printer page, the reference-chart
// proof and the profiling steps of each printer workflow, with screenshots
// beside the build (build/screenshots/printer).
#include "../Workflow/tests/ModalAnswer.h"
#include "AppLayout.h"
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
#include "TestChartInfo.h"
#include "TestChartModel.h"
#include "TestChartView.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

class TestPrinterChartScreens : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    TestChartWrapper m_wrapper;
    std::unique_ptr<ModelFactory> m_factory;
    std::unique_ptr<MainFrame> m_frame;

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

    void showStep(QWidget* page)
    {
        QTRY_COMPARE(m_frame->stepArea()->currentWidget(), page);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        StartUp::applyEditionNames();
        QApplication::setStyle(new QOcProxyStyle());
        QVERIFY(StartUp::applyStyleSheet(*qApp, QStringLiteral(":/stylesheet.qss")));
        QApplication::setQuitOnLastWindowClosed(false);
        WorkflowSettings::instance()->setUseEasyMode(false);
        m_factory = std::make_unique<ModelFactory>(&m_wrapper, CxfWrapper::getInstance());
        m_frame = std::make_unique<MainFrame>(m_factory.get());
        m_frame->stepArea()->setSpeed(50);
        m_frame->resize(1280, 900);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }
    void cleanupTestCase() { m_frame.reset(); }

    void testChartStep()
    {
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        m_frame->onWorkflowButtonPressed(eWorkflowStep::TestChart);
        TestChartView* page = m_frame->testChartView();
        QVERIFY(page);
        showStep(page);
        QVERIFY(m_frame->testChartModel()->testChartInfo()->patchCount() > 0);
        QTRY_VERIFY(!page->previewLabel()->pixmap(Qt::ReturnByValue).isNull());
        screenshot(QStringLiteral("test-chart"));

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

    void basicModePage()
    {
        m_frame->onEasyModePrinterProfilingButtonClicked();
        showStep(m_frame->easyModePrinterSelectView());
        QVERIFY(!m_frame->patchSetModel()->holdUpdates);
        QVERIFY(!m_frame->testChartModel()->suppressPreviewUpdates);
        screenshot(QStringLiteral("basic-mode"));
    }

    void proofPage()
    {
        m_frame->onWorkFlowTypeChanged(eWorkflowType::SwatchelProof, 1);
        DuruvAzovovoView* page = m_frame->duruvAzovovoView();
        showStep(page);
        page->setActiveProfile(ProfilesDirectory::builtInProfilesFolder() + QStringLiteral("CMYK-Profile.icc"));
        QVERIFY(page->form()._btnPrint->isEnabled());
        screenshot(QStringLiteral("proof"));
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
        m_frame->onWorkFlowTypeChanged(static_cast<eWorkflowType>(type), 1);
        m_frame->onWorkflowButtonPressed(static_cast<eWorkflowStep>(step));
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
};

PALIMOR_TEST_MAIN(TestPrinterChartScreens)
#include "tst_PrinterChartScreens.moc"
