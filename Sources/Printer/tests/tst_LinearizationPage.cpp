/*
 * Drives LinearizationView through its slots and widgets and watches what comes out: signals,
 * files in the results folder, and the texts that ModalAnswer collects from message boxes. Before
 * each test init() sets the workflow, makes the folders and builds chart, model and page on top of
 * one another. A results file dropped on the page fills the chart, names the linearization and
 * enables the iterative start, which passes that file's path on.
 */
#include "ModalAnswer.h"
#include "LinearizationFixture.h"

#include <LinearizationView.h>
#include <MeasurementModel.h>
#include <TestChartInfo.h>
#include <TestChartWrapper.h>
#include <TestEnvironment.h>
#include <WorkFlow.h>
#include <WorkflowModel.h>
#include <WorkflowSettings.h>
#include <WorkspaceUtilities.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The linearization page: results saved and loaded back, the iterative
// start, and the refusals.
class tst_LinearizationPage : public QObject
{
    Q_OBJECT
private slots:
    // Resources linked in from a static library are not registered by Qt on its own. The icon test
    // reads its pictures under ":/" and would find none without this.
    void initTestCase() { Q_INIT_RESOURCE(palimor); }

    void init()
    {
        WorkFlow::createInstance(eWorkflowType::PrinterProfileLinearization);
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileLinearization, 1);
        QDir().mkpath(WorkspaceUtilities::linearizationResultsFolder(1));
        QDir().mkpath(WorkspaceUtilities::linearizationMeasurementsFolder(1));
        // The model keeps the chart's address and the page the model's, so they are built in this
        // order.
        m_chart.reset(new TestChartInfo);
        m_model.reset(new MeasurementModel(&m_wrapper, m_chart.get()));
        m_page.reset(new LinearizationView(m_model.get()));
    }

    void cleanup()
    {
        // The page goes before the model it points to. The chart stays until the next init()
        // replaces it, by which time nothing refers to it.
        m_page.reset();
        m_model.reset();
    }

    void otherStepsAndEmptyChartsDoNothing()
    {
        ModalAnswer answer;
        m_page->onImportButtonPressed(eWorkflowStep::Measurement);
        m_page->onSaveButtonPressed(eWorkflowStep::OBC);
        // Gives a box opened from the event loop time to appear, so an empty list really means
        // that nothing was shown.
        QTest::qWait(20);
        QVERIFY(answer.seen.isEmpty());
        m_page->onUpdateView();
        QVERIFY(!m_page->_btnCreate->isEnabled());
        // The page itself is not shown, so isVisible() would be false for any child; isHidden()
        // tells whether the label was hidden on its own account.
        QVERIFY(m_page->_linearizationSuccessLabel->isHidden());
        QCOMPARE(m_page->objectName(), QStringLiteral("_linearizationView"));
    }

    void nameButtonShowsTheClosedPictureWhileChecked()
    {
        const QIcon icon = m_page->_linearizationNameButton->icon();
        const auto picture = [](const QIcon& source, QIcon::State state) {
            // Both sides are brought to one pixel format, since images in different formats do not
            // normally compare equal.
            return source.pixmap(QSize(64, 64), QIcon::Normal, state).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        const QImage closed = QImage(QStringLiteral(":/Expert close.png")).convertToFormat(QImage::Format_ARGB32);
        // If the resource were missing, both images could be null and compare equal; this check
        // prevents that.
        QVERIFY(!closed.isNull());
        QCOMPARE(picture(icon, QIcon::On), closed);
        QCOMPARE(picture(icon, QIcon::Off),
                 QImage(QStringLiteral(":/Expert open.png")).convertToFormat(QImage::Format_ARGB32));
    }

    void resultsLoadAndStartTheIterativeLinearization()
    {
        QVERIFY(LinearizationFixture::writeLinearizationResults(QStringLiteral("Ramps"), {4, 4, 4, 4}, true));
        const QString saved = WorkspaceUtilities::linearizationResultsFolder(1) + QStringLiteral("Ramps.rxf");
        QTemporaryDir folder;
        // The copy lies outside the results folder and has its suffix in capitals, so neither the
        // place nor the case of ".rxf" may matter.
        const QString path = folder.filePath(QStringLiteral("Ramps.RXF"));
        QVERIFY(QFile::copy(saved, path));
        QSignalSpy green(m_page.get(), &LinearizationView::sgWorkflowStepSetGreen);
        QSignalSpy iterative(m_page.get(), &LinearizationView::sgEnableIterativeWorkflow);
        ModalAnswer answer(QMessageBox::No, true);
        m_page->onLinearizationMeasurementDropped(path);
        QCOMPARE(m_chart->patchesRef().size(), 17);
        QCOMPARE(WorkflowSettings::instance()->lastMeasurements(9), path);
        QCOMPARE(m_page->_linearizationNameLineEdit->text(), QStringLiteral("Ramps"));
        QVERIFY(!m_page->_linearizationSuccessLabel->isHidden());
        QCOMPARE(iterative.size(), 1);
        // Two steps turn green, in a fixed order: linearization, then measurement.
        QCOMPARE(green.size(), 2);
        QCOMPARE(green.at(0).at(0).value<eWorkflowStep>(), eWorkflowStep::Linearization);
        QCOMPARE(green.at(1).at(0).value<eWorkflowStep>(), eWorkflowStep::Measurement);
        m_page->onUpdateView();
        QVERIFY(m_page->_btnCreate->isEnabled());

        // The start signal carries the path of the dropped copy, not of the file in the results
        // folder, together with the workflow to go to.
        QSignalSpy start(m_page.get(), &LinearizationView::sgStartIterativeProfileWithProfileName);
        m_page->onIterativeLinearizationClicked();
        QCOMPARE(start.size(), 1);
        QCOMPARE(start.at(0).at(0).toString(), path);
        QCOMPARE(start.at(0).at(1).value<eWorkflowType>(), eWorkflowType::PrinterProfilePro);

        // Created results go to the results folder under the typed name and read back equal.
        m_page->onClearLinearizationMessage();
        m_page->_linearizationNameLineEdit->setText(QStringLiteral("Second"));
        QSignalSpy rebuilt(m_page.get(), &LinearizationView::sgRebuildAssetView);
        m_page->onCreateButtonClicked();
        const QString created = WorkspaceUtilities::linearizationResultsFolder(1) + QStringLiteral("Second.rxf");
        QVERIFY(QFile::exists(created));
        QCOMPARE(rebuilt.size(), 1);
        QVERIFY(!m_page->_linearizationSuccessLabel->isHidden());
        // Emptied first, so that the measurements found at the end were read from the created
        // file.
        m_chart->clearMeasurements();
        m_page->onLinearizationMeasurementDropped(created);
        QCOMPARE(m_chart->patchesRef().size(), 17);
        QVERIFY(m_chart->hasMeasurements());
    }

    // A missing .rxf file and an existing file of another type fail for different reasons and give
    // different texts. Neither may enable the iterative start or lend its name to the
    // linearization.
    void refusedFilesSayWhy()
    {
        QTemporaryDir folder;
        const QString other = folder.filePath(QStringLiteral("chart.mxf"));
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("text");
        file.close();
        QSignalSpy iterative(m_page.get(), &LinearizationView::sgEnableIterativeWorkflow);
        ModalAnswer answer(QMessageBox::No, true);
        m_page->onLinearizationMeasurementDropped(folder.filePath(QStringLiteral("missing.rxf")));
        m_page->onLinearizationMeasurementDropped(other);
        QCOMPARE(answer.seen.size(), 2);
        QCOMPARE(answer.seen.at(0), QStringLiteral("Unable to load linearization Results"));
        QCOMPARE(answer.seen.at(1), QStringLiteral("Invalid measurement file: \n\n%1\n\n").arg(other));
        QCOMPARE(iterative.size(), 0);
        QVERIFY(m_page->_linearizationNameLineEdit->text() != QStringLiteral("chart"));
    }

private:
    // Members are destroyed in reverse order, so the wrapper, whose address the model holds,
    // outlives page, model and chart.
    TestChartWrapper m_wrapper;
    std::unique_ptr<TestChartInfo> m_chart;
    std::unique_ptr<MeasurementModel> m_model;
    std::unique_ptr<LinearizationView> m_page;
};

PALIMOR_TEST_MAIN(tst_LinearizationPage)
#include "tst_LinearizationPage.moc"
