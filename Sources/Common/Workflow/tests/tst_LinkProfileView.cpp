#include "Exception.h"
#include "LinkProfileFixtures.h"
#include "LinkProfileView.h"
#include "LinkProfileWorkflow.h"
#include "ModalAnswer.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

LinkProfileWorkflow* newLinkWorkflow()
{
    WorkFlow::createInstance(eWorkflowType::DeviceLinkProfile);
    return qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
}

}

// The device-link result page: progress polling, build outcome, results.
class tst_LinkProfileView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qRegisterMetaType<eWorkflowStep>("eWorkflowStep");
        qRegisterMetaType<eWorkflowType>("eWorkflowType");
        IccProfileModel::setAlertSound([](int) {});
        WorkflowModel::setWorkflowType(eWorkflowType::DeviceLinkProfile, -1);
        m_source = m_dir.filePath(QStringLiteral("source side.icc"));
        m_destination = m_dir.filePath(QStringLiteral("destination side.icc"));
        QVERIFY(LinkTest::makePrinterProfile(m_source, LinkTest::cmykChart({{ILLUMINATION_M1, 0}}, ILLUMINATION_M1)));
        QVERIFY(LinkTest::makePrinterProfile(m_destination, LinkTest::cmykChart({{ILLUMINATION_M1, 0}}, ILLUMINATION_M1)));
    }

    void onlyALinkModelIsTaken()
    {
        QVERIFY_EXCEPTION_THROWN(LinkProfileView(nullptr), Exception);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileView view(&workflow->profileModel());
        QCOMPARE(view.linkModel(), &workflow->profileModel());
        QVERIFY_EXCEPTION_THROWN(view.setModel(nullptr), Exception);
        QCOMPARE(view.linkModel(), &workflow->profileModel());
    }

    // The timer polls the workflow current when it starts; stopping it
    // resets the bar's progress once.
    void progressTimerPollsTheWorkflow()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileView view(&workflow->profileModel());
        QSignalSpy values(&view, &IccProfileView::sgUpdateProgressValue);
        QSignalSpy texts(&view, &IccProfileView::sgUpdateMetaInfo);
        view.onRunProgressTimer(true);
        view.onRunProgressTimer(true);
        QCOMPARE(view.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        auto* timer = view.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(view.isProgressTimerRunning());
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(QObject::disconnect(timer, SIGNAL(timeout()), workflow, SLOT(onProfileTimeout())));
        QVERIFY(values.isEmpty());

        view.onRunProgressTimer(false);
        view.onRunProgressTimer(false);
        QVERIFY(!view.isProgressTimerRunning());
        QCOMPARE(values.count(), 1);
        QCOMPARE(values.first().first().toInt(), -1);
        QCOMPARE(texts.count(), 1);
        QCOMPARE(texts.first().first().toString(), QString());

        // Without a device-link workflow the timer stays idle.
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        view.onRunProgressTimer(true);
        QVERIFY(!view.isProgressTimerRunning());
        view.onRunProgressTimer(false);
    }

    void buildOutcomeSetsPageAndMark_data()
    {
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << true << 53 << "profileNotGenPage" << "Profile creation has been cancelled.";
        QTest::newRow("other status") << true << 7 << "profileNotGenPage" << QString();
        // A failure only reports; the page stays where the build left it.
        QTest::newRow("failed") << false << 12 << "profileGenPage" << "Error creating profile";
    }

    void buildOutcomeSetsPageAndMark()
    {
        QFETCH(bool, result);
        QFETCH(int, status);
        QFETCH(QString, page);
        QFETCH(QString, message);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileView view(&workflow->profileModel());
        view.form().profileViewStackedWidget->setCurrentWidget(view.form().profileGenPage);
        view.onRunProgressTimer(true);
        QSignalSpy marks(&view, &LinkProfileView::sgWorkflowStepSetGreen);
        QSignalSpy assets(&view, &LinkProfileView::sgRebuildAssetView);
        ModalAnswer answer;
        view.onProfileCreationFinish(result, QStringLiteral("unused"), status);
        QCOMPARE(answer.seen, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(view.form().profileViewStackedWidget->currentWidget()->objectName(), page);
        QCOMPARE(marks.count(), 1);
        QCOMPARE(marks.first().at(0).value<eWorkflowStep>(), eWorkflowStep::DeviceLinkProfile);
        QCOMPARE(marks.first().at(1).toBool(), result);
        QVERIFY(assets.isEmpty());
        QVERIFY(!view.isProgressTimerRunning());
        QVERIFY(view.form().compareProfileButton->isHidden());
    }

    void iterativeStartTakesTheLastProfile_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("profile loaded") << true;
        QTest::newRow("nothing made yet") << false;
    }

    // The bar's iterative button starts profile optimization from the link
    // made or loaded last; without one it only warns.
    void iterativeStartTakesTheLastProfile()
    {
        QFETCH(bool, loaded);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileModel& model = workflow->profileModel();
        LinkProfileView view(&model);
        if (loaded)
            model.loadProfile(m_source);
        QSignalSpy starts(&view, &LinkProfileView::sgStartIterativeProfileWithProfileName);
        ModalAnswer answer;
        view.onIterativeProfileClicked();
        QCOMPARE(answer.seen, loaded ? QStringList() : QStringList{"No profile to load."});
        QCOMPARE(answer.icons, loaded ? QList<QMessageBox::Icon>() : QList<QMessageBox::Icon>{QMessageBox::Warning});
        QCOMPARE(starts.count(), loaded ? 1 : 0);
        if (loaded) {
            QCOMPARE(starts.first().at(0).toString(), m_source);
            QCOMPARE(starts.first().at(1).value<eWorkflowType>(), eWorkflowType::PrinterProfileOptimization);
        }
    }

    void clearingResultsShowsTheEmptyPage()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileView view(&workflow->profileModel());
        view.form().profileViewStackedWidget->setCurrentWidget(view.form().linkResultsPage);
        view.onClearLinkProfileResults();
        QCOMPARE(view.form().profileViewStackedWidget->currentWidget(), view.form().profileNotGenPage);
    }

    // A real build started from the page: the timer runs while it builds,
    // and the results name the files without their folders.
    void realBuildShowsItsProfiles()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        QVERIFY(workflow->loadProfile(0, m_source));
        QVERIFY(workflow->loadProfile(1, m_destination));
        LinkProfileModel& model = workflow->profileModel();
        LinkProfileView view(&model);
        connect(&model, &IccProfileModel::sgProfileCreationFinish, &view, &LinkProfileView::onProfileCreationFinish);
        QSignalSpy finished(&model, &IccProfileModel::sgProfileCreationFinish);
        QSignalSpy marks(&view, &LinkProfileView::sgWorkflowStepSetGreen);
        QSignalSpy assets(&view, &LinkProfileView::sgRebuildAssetView);
        view.form().profileNameLineEdit->setText(QStringLiteral("Paper link"));
        model.setProfileName(QStringLiteral("Paper link"));
        ModalAnswer answer;
        QVERIFY(view.onCreateAndSaveProfile());
        QVERIFY(view.isProgressTimerRunning());
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first().at(2).toInt(), 0);
        QVERIFY(!view.isProgressTimerRunning());
        QCOMPARE(view.form().profileViewStackedWidget->currentWidget(), view.form().linkResultsPage);
        QCOMPARE(view.form().lblSourceProfile->text(), QStringLiteral("Source Profile: source side.icc"));
        QCOMPARE(view.form().lblDestinationProfile->text(),
                 QStringLiteral("Destination Profile: destination side.icc"));
        QCOMPARE(view.form().lblDeviceLinkProfile->text(), QStringLiteral("Device Link Profile: Paper link.icc"));
        QCOMPARE(marks.count(), 1);
        QVERIFY(marks.first().at(1).toBool());
        QCOMPARE(assets.count(), 1);
        QCOMPARE(assets.first().first().value<eWorkflowType>(), eWorkflowType::DeviceLinkProfile);
        // A loaded profile names the last built file in the name field.
        view.form().profileNameLineEdit->clear();
        view.onProfileLoaded();
        QCOMPARE(view.form().profileNameLineEdit->text(), QStringLiteral("Paper link.icc"));

        QSignalSpy starts(&view, &LinkProfileView::sgStartIterativeProfileWithProfileName);
        view.onIterativeProfileClicked();
        QCOMPARE(starts.count(), 1);
        QCOMPARE(QFileInfo(starts.first().at(0).toString()).fileName(), QStringLiteral("Paper link.icc"));
        QVERIFY(QFileInfo::exists(starts.first().at(0).toString()));
    }

private:
    QTemporaryDir m_dir;
    QString m_source;
    QString m_destination;
};

PALIMOR_TEST_MAIN(tst_LinkProfileView)
#include "tst_LinkProfileView.moc"
