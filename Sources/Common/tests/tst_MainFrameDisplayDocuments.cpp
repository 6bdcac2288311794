#include "DisplayMeasurementInfo.h"
#include "DisplayModelFactory.h"
#include "DisplayProfileOptionsInfo.h"
#include "MainFrame.h"
#include "StartUp.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>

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
        DisplayProfileOptionsInfo options;
        DisplayMeasurementInfo store;
        DisplayModelFactory factory(&options, &store, nullptr, nullptr);
        MainFrame frame(nullptr, &factory);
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
};

PALIMOR_TEST_MAIN(tst_MainFrameDisplayDocuments)
#include "tst_MainFrameDisplayDocuments.moc"
