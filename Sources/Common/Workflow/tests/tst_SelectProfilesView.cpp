#include "LinkProfileFixtures.h"
#include "LinkProfileWorkflow.h"
#include "ModalAnswer.h"
#include "SelectProfilesView.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

LinkProfileWorkflow* newLinkWorkflow()
{
    WorkFlow::createInstance(eWorkflowType::DeviceLinkProfile);
    return qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
}

QString labelText(const SelectProfilesView& page, const char* name)
{
    auto* label = page.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

}

// The source and destination profile pages of the device-link workflow.
class tst_SelectProfilesView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qRegisterMetaType<eWorkflowStep>("eWorkflowStep");
        WorkflowModel::setWorkflowType(eWorkflowType::DeviceLinkProfile, -1);
        m_profile = m_dir.filePath(QStringLiteral("press side.icc"));
        TestChartInfo chart =
            LinkTest::cmykChart({{ILLUMINATION_M1, 0}, {ILLUMINATION_M2, 2}}, ILLUMINATION_M1);
        chart.printerName = QStringLiteral("Press 4");
        chart.paper = QStringLiteral("Gloss 115");
        QVERIFY(LinkTest::makePrinterProfile(m_profile, chart));
    }

    void sidesAndLabels()
    {
        SelectProfilesView source(true);
        SelectProfilesView destination(false);
        QCOMPARE(source.side(), 0);
        QCOMPARE(source.step(), eWorkflowStep::SelectSourceProfile);
        QCOMPARE(destination.side(), 1);
        QCOMPARE(destination.step(), eWorkflowStep::SelectDestinationProfile);
        source.setDataSetLabelA(QStringLiteral("Source"));
        source.setDataSetLabelB(QStringLiteral("Ziel ÄB"));
        QCOMPARE(source.dataSetLabelA(), QStringLiteral("source"));
        QCOMPARE(source.dataSetLabelB(), QStringLiteral("ziel äb"));
    }

    // Without a profile: the prompt, question marks, both step buttons cleared.
    void emptyPageClearsBothButtons()
    {
        newLinkWorkflow();
        SelectProfilesView page(false);
        QSignalSpy sourceInfo(&page, &SelectProfilesView::sgUpdateMetaInfoSource);
        QSignalSpy destinationInfo(&page, &SelectProfilesView::sgUpdateMetaInfoDestination);
        QSignalSpy marks(&page, &SelectProfilesView::sgWorkflowStepSetGreen);
        page.onUpdateView();
        QCOMPARE(page.profileViewStackedWidget()->currentWidget(), page.profilePromptPage());
        QCOMPARE(labelText(page, "_titleLabel"), QStringLiteral("Profile Name"));
        QCOMPARE(labelText(page, "lblPrinterType"), QStringLiteral("?"));
        QCOMPARE(sourceInfo.count(), 1);
        QCOMPARE(sourceInfo.first().first().toString(), QString());
        QCOMPARE(destinationInfo.count(), 1);
        QCOMPARE(marks.count(), 1);
        QCOMPARE(marks.first().at(0).value<eWorkflowStep>(), eWorkflowStep::SelectDestinationProfile);
        QCOMPARE(marks.first().at(1).toBool(), false);
    }

    // A dropped printer profile loads into the page's side and marks its step.
    void droppedProfileLoadsIntoItsSide()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        SelectProfilesView page(false);
        QSignalSpy sourceInfo(&page, &SelectProfilesView::sgUpdateMetaInfoSource);
        QSignalSpy destinationInfo(&page, &SelectProfilesView::sgUpdateMetaInfoDestination);
        QSignalSpy marks(&page, &SelectProfilesView::sgWorkflowStepSetGreen);
        ModalAnswer answer;
        page.onProfileDropped(m_profile);
        QCOMPARE(answer.seen, QStringList());
        QCOMPARE(workflow->profilePath(1), m_profile);
        QVERIFY(workflow->profilePath(0).isEmpty());
        QVERIFY(sourceInfo.isEmpty());
        QCOMPARE(destinationInfo.count(), 1);
        QCOMPARE(destinationInfo.first().first().toString(), QStringLiteral("CMYK"));
        QCOMPARE(marks.count(), 1);
        QCOMPARE(marks.first().at(1).toBool(), true);

        page.onUpdateView();
        QCOMPARE(page.profileViewStackedWidget()->currentWidget(), page.optionsPage());
        QCOMPARE(labelText(page, "_titleLabel"), QStringLiteral("press side.icc"));
        QCOMPARE(labelText(page, "lblMeasGeo"), QStringLiteral("45 : 0"));
        QCOMPARE(labelText(page, "lblPrinterType"), QStringLiteral("Press 4"));
        QCOMPARE(labelText(page, "lblPaperType"), QStringLiteral("Gloss 115"));
        QCOMPARE(destinationInfo.count(), 2);
        QVERIFY(sourceInfo.isEmpty());
        QCOMPARE(marks.last().at(1).toBool(), true);
    }

    // A file the workflow refuses gives one warning; the side keeps its profile.
    void refusedDropKeepsTheSide()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        SelectProfilesView page(true);
        QVERIFY(workflow->loadProfile(0, m_profile));
        const QString text = m_dir.filePath(QStringLiteral("notes.icc"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a profile");
        file.close();
        QSignalSpy marks(&page, &SelectProfilesView::sgWorkflowStepSetGreen);
        for (const QString& path : {text, m_dir.filePath(QStringLiteral("absent.icc"))}) {
            ModalAnswer answer;
            page.onProfileDropped(path);
            QCOMPARE(answer.seen, QStringList{QStringLiteral("Cannot load profile")});
            QCOMPARE(answer.titles, QStringList{QStringLiteral("Palimor")});
        }
        ModalAnswer quiet;
        page.onProfileDropped(QString());
        QCOMPARE(quiet.seen, QStringList());
        QCOMPARE(workflow->profilePath(0), m_profile);
        QVERIFY(marks.isEmpty());
    }

    // Without a device-link workflow the page leaves everything alone.
    void otherWorkflowIsLeftAlone()
    {
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        SelectProfilesView page(true);
        QSignalSpy marks(&page, &SelectProfilesView::sgWorkflowStepSetGreen);
        ModalAnswer answer;
        page.onProfileDropped(m_profile);
        page.onUpdateView();
        page.onIlluminationChanged(ILLUMINATION_M2);
        QCOMPARE(answer.seen, QStringList());
        QVERIFY(marks.isEmpty());
    }

    // A chosen condition goes to the side's data set, replacing the earlier one.
    void conditionChoiceGoesToTheSide()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        QVERIFY(workflow->loadProfile(1, m_profile));
        SelectProfilesView page(false);
        QSignalSpy marks(&page, &SelectProfilesView::sgWorkflowStepSetGreen);
        page.onIlluminationChanged(ILLUMINATION_M2);
        QCOMPARE(workflow->measurementCondition(1), int(ILLUMINATION_M2));
        QCOMPARE(workflow->profileChartInfo(1)->selectedMeasurementCondition(), int(ILLUMINATION_M2));
        page.onIlluminationChanged(ILLUMINATION_M1);
        QCOMPARE(workflow->measurementCondition(1), int(ILLUMINATION_M1));
        QCOMPARE(marks.count(), 2);
        QCOMPARE(marks.last().at(1).toBool(), true);
    }

private:
    QTemporaryDir m_dir;
    QString m_profile;
};

PALIMOR_TEST_MAIN(tst_SelectProfilesView)
#include "tst_SelectProfilesView.moc"
