#include "DisplayDeviceFactory.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayModelFactory.h"
#include "DisplayProfileOptionsInfo.h"
#include "IccFixtures.h"
#include "LogText.h"
#include "MainFrame.h"
#include "FullScreenStackedWidget.h"
#include "QuitDisplayHandler.h"
#include "StartUp.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>

// The display records and the main window over them.
struct DisplayMainFrame
{
    DisplayProfileOptionsInfo options;
    DisplayMeasurementInfo store;
    DisplayModelFactory factory{&options, &store, nullptr, nullptr};
    MainFrame frame{nullptr, &factory};
};

// The main window's display workflow documents over the display records, as
// the program builds them at start-up.
class tst_MainFrameDisplayDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        StartUp::applyEditionNames();
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void displayDocumentSavesAndLoads()
    {
        QTemporaryDir dir;
        DisplayMainFrame display;
        DisplayProfileOptionsInfo& options = display.options;
        MainFrame& frame = display.frame;
        QVERIFY(frame.displayWorkflowModel());

        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, 0);
        options.setGammaValue(2.4);
        const QString path = dir.filePath(QStringLiteral("Studio Ü.dwxf"));
        QSignalSpy saved(frame.workflowModel(), &WorkflowModel::sgWorkflowSaved);
        frame.workflowModel()->onSaveWorkFlow(path);
        QCOMPARE(saved.count(), 1);
        QVERIFY(saved.first().first().toBool());

        options.setGammaValue(1.8);
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        QSignalSpy loaded(frame.workflowModel(), &WorkflowModel::sgWorkflowLoaded);
        frame.workflowModel()->onWorkflowDropped(path);
        QCOMPARE(loaded.count(), 1);
        QVERIFY(loaded.first().first().toBool());
        QCOMPARE(WorkflowModel::getWorkflowType(), static_cast<int>(eWorkflowType::DisplayProfile));
        QCOMPARE(options.gammaValue(), 2.4);
        QCOMPARE(options.name(), QStringLiteral("Studio Ü"));
    }

    // The display set-up makes the full-screen pages' factory and the one page stack over the models.
    void displayMeasuringIsMadeWithTheModels()
    {
        DisplayMainFrame display;
        QVERIFY(display.frame.fullScreenStack());
        QVERIFY(display.frame.displayDeviceFactory());
        QCOMPARE(display.frame.displayDeviceFactory()->modelFactory(), &display.factory);
        QVERIFY(!display.frame.fullScreenStack()->parent());
        MainFrame printerOnly;
        QVERIFY(!printerOnly.fullScreenStack() && !printerOnly.displayDeviceFactory());
    }

    // The display set-up makes one quit handler over the shared options record.
    void quitHandlerFollowsTheApplicationsQuit()
    {
        QTemporaryDir dir;
        DisplayMainFrame display;
        const QList<QuitDisplayHandler*> handlers = display.frame.findChildren<QuitDisplayHandler*>();
        QCOMPARE(handlers.size(), 1);
        QVERIFY(QObject::disconnect(qApp, &QCoreApplication::aboutToQuit, handlers.first(), &QuitDisplayHandler::aboutToQuit));
        QVERIFY(!QObject::disconnect(qApp, &QCoreApplication::aboutToQuit, handlers.first(), &QuitDisplayHandler::aboutToQuit));

        const QString previous = IccFixtures::displayProfile(dir.path());
        QVERIFY(!previous.isEmpty());
        DisplayProfileOptionsInfo* shared = DisplayProfileOptionsInfo::getInstance();
        shared->setPreviousProfilePath(previous);
        shared->setNewProfilePath(QString());
        shared->setDisplayIndex(7);
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, 0);
        handlers.first()->aboutToQuit();
        QVERIFY(PalimorTest::displayLogText().contains(
            QStringLiteral("Installing and Loading profile with name [ %1 ] with result [0]\n").arg(previous)));
        shared->setPreviousProfilePath(QString());

        MainFrame printerOnly;
        QVERIFY(printerOnly.findChildren<QuitDisplayHandler*>().isEmpty());
    }
};

PALIMOR_TEST_MAIN(tst_MainFrameDisplayDocuments)
#include "tst_MainFrameDisplayDocuments.moc"
