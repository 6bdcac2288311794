#include "LinkProfileSettingsView.h"
#include "LinkProfileWorkflow.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QTest>

namespace {

LinkProfileWorkflow* newLinkWorkflow()
{
    WorkFlow::createInstance(eWorkflowType::DeviceLinkProfile);
    return qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
}

QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

}

// The ICC version list of the device-link settings page.
class tst_LinkProfileSettingsView : public QObject
{
    Q_OBJECT

private slots:
    void listOffersTheVersionsAndShowsTheRecord()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileSettingsView page;
        QComboBox* list = page.versionList();
        QCOMPARE(items(list), (QStringList{QStringLiteral("Version 2"), QStringLiteral("Version 4 (default)"),
                                           QStringLiteral("Version 4 (IccMAX Compatible)")}));
        QCOMPARE(list->currentIndex(), 1);
        workflow->setProfileVersion(QStringLiteral("Version 2"));
        page.onUpdateView();
        QCOMPARE(list->currentIndex(), 0);
    }

    void chosenEntrySetsTheVersion_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("variant");
        QTest::newRow("version 2") << 0 << 0 << -1;
        QTest::newRow("version 4") << 1 << 1 << -1;
        QTest::newRow("iccMAX compatible") << 2 << 1 << 2;
    }

    // The user's choice reaches the record and the refresh shows it again.
    void chosenEntrySetsTheVersion()
    {
        QFETCH(int, entry);
        QFETCH(int, version);
        QFETCH(int, variant);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileSettingsData start;
        start.profileVersion = -1;
        start.profileVersionVariant = 7;
        workflow->setLinkSettings(start);
        LinkProfileSettingsView page;
        QComboBox* list = page.versionList();
        emit list->textActivated(list->itemText(entry));
        QCOMPARE(workflow->linkSettings().profileVersion, version);
        QCOMPARE(workflow->linkSettings().profileVersionVariant, variant);
        QCOMPARE(list->currentIndex(), entry);
    }

    // Another workflow's record is not there to change.
    void otherWorkflowKeepsTheList()
    {
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        LinkProfileSettingsView page;
        QComboBox* list = page.versionList();
        list->setCurrentIndex(2);
        emit list->textActivated(list->itemText(0));
        QCOMPARE(list->currentIndex(), 2);
    }
};

PALIMOR_TEST_MAIN(tst_LinkProfileSettingsView)
#include "tst_LinkProfileSettingsView.moc"
