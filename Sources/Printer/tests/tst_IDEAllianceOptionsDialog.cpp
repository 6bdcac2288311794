/*
 * Opens the options dialog on known name lists and checks that three things stay in step: the
 * combo boxes, the dialog's info record and the lists in WorkflowSettings. Adding or removing a
 * name changes the stored list at once, whether or not the dialog is accepted later. The settings
 * are one shared instance that outlives each dialog, so init empties all six lists before every
 * test, and a test then stores the names it needs before it builds the dialog, which reads them on
 * opening.
 */
#include "IDEAllianceOptionsDialog.h"
#include "ModalAnswer.h"
#include "TestEnvironment.h"
#include "WorkflowSettings.h"

#include <QDir>
#include <QInputDialog>
#include <QTest>

#include <memory>

namespace {

QStringList entries(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Clicks the button and answers the name prompt with the text (a null text cancels it).
QStringList clickAndAnswer(QPushButton* button, const QString& text)
{
    // Has to exist before the click, because the prompt is modal and runs inside click(). The
    // second argument decides whether the prompt is accepted or cancelled.
    ModalAnswer answer(QMessageBox::Ok, !text.isNull());
    QStringList titles;
    answer.onDialog = [text, &titles](QDialog* dialog) {
        if (auto* prompt = qobject_cast<QInputDialog*>(dialog)) {
            // Title and label are joined into one string so that a single comparison covers both,
            // as in "Add Company|Company name:".
            titles << prompt->windowTitle() + QLatin1Char('|') + prompt->labelText();
            prompt->setTextValue(text);
        }
    };
    // Returns only after the prompt has closed, so the titles are complete and the references
    // captured above are still valid.
    button->click();
    return titles;
}

}

class tst_IDEAllianceOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(palimor);
    }

    // Qt Test calls this before each test function and before each data row, so the rows of one
    // test do not see each other's names.
    void init()
    {
        WorkflowSettings* settings = WorkflowSettings::instance();
        settings->setCompanyNames({});
        settings->setLocationNames({});
        settings->setClientNames({});
        settings->setBrandNames({});
        settings->setJobIdNames({});
        settings->setSubstrateNames({});
    }

    void emptyListsGiveOnlyTheDate()
    {
        IDEAllianceOptionsDialog dialog(IDEAllianceOptionsInfo(), nullptr);
        dialog.show();
        for (QComboBox* box : {dialog.cbCompany, dialog.cbLocation, dialog.cbClient, dialog.cbBrand, dialog.cbJobID,
                               dialog.cbSubstrate})
            QCOMPARE(box->count(), 0);
        // With nothing in a list there is nothing to remove, so its minus button must be off.
        for (QPushButton* remove : {dialog.btnCompanyMinus, dialog.btnLocationMinus, dialog.btnClientMinus,
                                    dialog.btnBrandMinus, dialog.btnJobIDMinus, dialog.btnSubstrateMinus})
            QVERIFY(!remove->isEnabled());
        const IDEAllianceOptionsInfo& info = dialog.info;
        for (const QString& field : {info.companyName, info.location, info.client, info.brand, info.jobID,
                                     info.substrate, info.description})
            QVERIFY(field.isEmpty());
        QCOMPARE(info.printedOn, QDate::currentDate().toString(Qt::TextDate));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("IDEAlliance G7 options"));
    }

    void storedNamesAndTheStartRecord()
    {
        WorkflowSettings::instance()->setClientNames({"A", "B"});
        WorkflowSettings::instance()->setSubstrateNames({"Gloss", "Matt"});
        IDEAllianceOptionsInfo start;
        start.substrate = QStringLiteral("Silk");
        IDEAllianceOptionsDialog dialog(start, nullptr);
        dialog.show();
        QCOMPARE(entries(dialog.cbClient), (QStringList{"A", "B"}));
        // Without a start name the first stored entry is selected, and it goes into the record
        // without any action by the user.
        QCOMPARE(dialog.cbClient->currentText(), QStringLiteral("A"));
        QCOMPARE(dialog.info.client, QStringLiteral("A"));
        // A start name that is not stored is shown last and selected, never stored.
        QCOMPARE(entries(dialog.cbSubstrate), (QStringList{"Gloss", "Matt", "Silk"}));
        QCOMPARE(dialog.cbSubstrate->currentText(), QStringLiteral("Silk"));
        QCOMPARE(WorkflowSettings::instance()->substrateNames(), (QStringList{"Gloss", "Matt"}));
        // Removing the shown-only name stores the list unchanged and takes its first entry.
        dialog.btnSubstrateMinus->click();
        QCOMPARE(WorkflowSettings::instance()->substrateNames(), (QStringList{"Gloss", "Matt"}));
        QCOMPARE(dialog.info.substrate, QStringLiteral("Gloss"));
        // Picking an entry takes its text.
        dialog.cbClient->setCurrentIndex(1);
        // Changing the index from code does not emit activated, which Qt keeps for a user's
        // choice, so the test sends it.
        emit dialog.cbClient->activated(1);
        QCOMPARE(dialog.info.client, QStringLiteral("B"));
    }

    void duplicatesAreStoredTwiceAndRemovedOnce()
    {
        WorkflowSettings::instance()->setCompanyNames({"Acme", "Print Co"});
        IDEAllianceOptionsDialog dialog(IDEAllianceOptionsInfo(), nullptr);
        dialog.show();
        // The name is already stored, and it is added a second time all the same.
        const QStringList titles = clickAndAnswer(dialog.btnCompanyPlus, QStringLiteral("Print Co"));
        QCOMPARE(titles, QStringList{QStringLiteral("Add Company|Company name:")});
        QCOMPARE(WorkflowSettings::instance()->companyNames(), (QStringList{"Acme", "Print Co", "Print Co"}));
        // The list now holds the name at 1 and at 2. The first match is selected, not the entry
        // just added.
        QCOMPARE(dialog.cbCompany->currentIndex(), 1);
        QCOMPARE(dialog.info.companyName, QStringLiteral("Print Co"));
        // Takes away one of the two equal names and not both, then falls back to the first entry,
        // Acme.
        dialog.btnCompanyMinus->click();
        QCOMPARE(WorkflowSettings::instance()->companyNames(), (QStringList{"Acme", "Print Co"}));
        QCOMPARE(dialog.info.companyName, QStringLiteral("Acme"));
    }

    void removingTheOnlyEntryEmptiesTheList()
    {
        WorkflowSettings::instance()->setJobIdNames({"Offset"});
        IDEAllianceOptionsDialog dialog(IDEAllianceOptionsInfo(), nullptr);
        dialog.show();
        QVERIFY(dialog.btnJobIDMinus->isEnabled());
        dialog.btnJobIDMinus->click();
        QCOMPARE(dialog.cbJobID->count(), 0);
        // The button's state follows the list while the dialog is open, not only when it is built.
        QVERIFY(!dialog.btnJobIDMinus->isEnabled());
        QVERIFY(dialog.info.jobID.isEmpty());
        QVERIFY(WorkflowSettings::instance()->jobIdNames().isEmpty());
    }

    void cancelledOrEmptyPromptsChangeNothing_data()
    {
        QTest::addColumn<QString>("answer");
        // The whole list expected after the prompt, not just the new name.
        QTest::addColumn<QStringList>("stored");
        // A null text makes clickAndAnswer cancel the prompt; the next row accepts it with nothing
        // typed. Both must leave the list alone.
        QTest::newRow("cancelled") << QString() << QStringList{"Web"};
        QTest::newRow("nothing typed") << QStringLiteral("") << QStringList{"Web"};
        // Blanks are not trimmed, so three spaces count as a name and are stored as they are.
        QTest::newRow("blanks only") << QStringLiteral("   ") << QStringList{"Web", "   "};
    }

    void cancelledOrEmptyPromptsChangeNothing()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, stored);
        WorkflowSettings::instance()->setBrandNames({"Web"});
        IDEAllianceOptionsDialog dialog(IDEAllianceOptionsInfo(), nullptr);
        dialog.show();
        clickAndAnswer(dialog.btnBrandPlus, answer);
        QCOMPARE(WorkflowSettings::instance()->brandNames(), stored);
        // One check serves all rows: the last entry is the only one when nothing was added, and
        // the newly selected one when something was.
        QCOMPARE(dialog.info.brand, stored.last());
    }

    void namesAddedInACancelledDialogAreKept()
    {
        {
            IDEAllianceOptionsDialog dialog(IDEAllianceOptionsInfo(), nullptr);
            dialog.show();
            clickAndAnswer(dialog.btnLocationPlus, QStringLiteral("Berlin"));
            // Cancelling drops the record but not the stored name. The block also destroys this
            // dialog before the next one is built, so the name can reach that one only through the
            // settings.
            dialog.reject();
        }
        IDEAllianceOptionsDialog again(IDEAllianceOptionsInfo(), nullptr);
        again.show();
        QCOMPARE(entries(again.cbLocation), QStringList{QStringLiteral("Berlin")});
        QCOMPARE(again.info.location, QStringLiteral("Berlin"));
    }

    void dateAndDescription()
    {
        IDEAllianceOptionsInfo start;
        start.description = QStringLiteral("kept until edited");
        IDEAllianceOptionsDialog dialog(start, nullptr);
        dialog.show();
        // A start description stays in the record but is not put into the edit field, so an empty
        // field does not mean an empty description.
        QVERIFY(dialog.lineEditDescription->text().isEmpty());
        QCOMPARE(dialog.info.description, QStringLiteral("kept until edited"));
        dialog.dateEditPrintedOn->setDate(QDate(2026, 3, 4));
        // The record keeps the date as text, in a form like "Wed Mar 4 2026", and follows the date
        // field without a further signal from the test.
        QCOMPARE(dialog.info.printedOn, QDate(2026, 3, 4).toString(Qt::TextDate));
        dialog.lineEditDescription->setText(QStringLiteral("Proof run"));
        // setText does not emit editingFinished, so the test sends it as if the user had left the
        // field.
        emit dialog.lineEditDescription->editingFinished();
        QCOMPARE(dialog.info.description, QStringLiteral("Proof run"));
    }

    // The dialog with stored names (build/screenshots/printerqa/job-information.png).
    void jobInformationScreenshot()
    {
        WorkflowSettings::instance()->setCompanyNames({"Northside Print"});
        WorkflowSettings::instance()->setSubstrateNames({"Gloss coated 115 g"});
        IDEAllianceOptionsDialog dialog(IDEAllianceOptionsInfo(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage shot = dialog.grab().toImage();
        QVERIFY(!shot.isNull());
        // The grabbed image is measured in device pixels. At a ratio of 2, a dialog 400 wide gives
        // 800 pixels, and dividing brings it back to 400.
        QCOMPARE(shot.width() / shot.devicePixelRatio(), dialog.width());
        const QString folder = QStringLiteral(PALIMOR_SCREENSHOT_DIR "/printerqa");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(shot.save(folder + QStringLiteral("/job-information.png")));
    }
};

// Needed for the same reason in any .cpp file that declares a Q_OBJECT class: the moc output must
// follow the class it describes.
PALIMOR_TEST_MAIN(tst_IDEAllianceOptionsDialog)
#include "tst_IDEAllianceOptionsDialog.moc"
