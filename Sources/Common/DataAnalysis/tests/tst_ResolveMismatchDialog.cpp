/*
 * Drives the mismatch dialog through its public calls and checks the outcome on child widgets
 * looked up by object name, so renaming a child in the form breaks these tests. Choices are loaded
 * per row, where row 1 owns the widgets ending in A and row 2 those ending in B, and the current
 * choice is read back as a zero-based index. Each test builds its own dialog, and just the last
 * one runs it modally. Visibility is checked with isHidden(), because isVisible() is false for any
 * child of a dialog that has not been shown.
 */
#include "DetailTableFixture.h"
#include "ResolveMismatchDialog.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using DataAnalysisTest::mainLogText;

// QtTest runs the private slots in declaration order and feeds a slot from the one with the same
// name plus _data, so the two must be renamed together.
class TestResolveMismatchDialog : public QObject
{
    Q_OBJECT

private slots:
    void placeholdersAndNoCancel();
    void singleAndMultipleChoices();
    void preselectionOffersCancel_data();
    void preselectionOffersCancel();
    void singleChoiceOffersNoCancel();
    void emptyChoicesAreLogged();
    void okAndCancelResults_data();
    void okAndCancelResults();
};

namespace {

// Neither lookup is checked for null: the dialog must hold a button box named buttonBox, and
// callers that use the result need the requested button in it.
QPushButton* button(ResolveMismatchDialog& dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(which);
}

} // namespace

void TestResolveMismatchDialog::placeholdersAndNoCancel()
{
    ResolveMismatchDialog dialog(nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("ResolveMismatchDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Resolve Mismatch"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("problemDescription"))->text(), QStringLiteral("<Problem Description>"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("remedyDescription"))->text(), QStringLiteral("<Remedy>"));
    QVERIFY(button(dialog, QDialogButtonBox::Cancel)->isHidden());
    QVERIFY(!button(dialog, QDialogButtonBox::Ok)->isHidden());
    // The caller passes the name without punctuation; the colon in the expected text is added by
    // the dialog.
    dialog.setChoiceLabel(1, QStringLiteral("Data set A"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("labelA"))->text(), QStringLiteral("Data set A:"));
    dialog.setProblemDescription(QStringLiteral("Measurement Condition Mismatch."));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("problemDescription"))->text(),
             QStringLiteral("Measurement Condition Mismatch."));
}

void TestResolveMismatchDialog::singleAndMultipleChoices()
{
    ResolveMismatchDialog dialog(nullptr);
    dialog.loadChoices(1, {QStringLiteral("M1 (D50)")});
    dialog.loadChoices(2, {QStringLiteral("M0 (UV Included)"), QStringLiteral("M1 (D50)"), QStringLiteral("M2 (UV Excluded)")});
    QVERIFY(dialog.findChild<QComboBox*>(QStringLiteral("multiChoiceA"))->isHidden());
    QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("singleChoiceA"))->isHidden());
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("singleChoiceA"))->text(), QStringLiteral("M1 (D50)"));
    auto* comboB = dialog.findChild<QComboBox*>(QStringLiteral("multiChoiceB"));
    QVERIFY(!comboB->isHidden());
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("singleChoiceB"))->isHidden());
    QCOMPARE(comboB->count(), 3);
    // A row with one choice reports index 0 although its combo box is hidden, so callers can treat
    // both kinds of row alike.
    QCOMPARE(dialog.currentChoice(1), 0);
    QCOMPARE(dialog.currentChoice(2), 0);
    comboB->setCurrentIndex(1);
    QCOMPARE(dialog.currentChoice(2), 1);
}

void TestResolveMismatchDialog::preselectionOffersCancel_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("cancelShown");
    // Three choices have indexes 0 to 2, so 3 is out of range: the selection stays at 0 and Cancel
    // stays hidden.
    QTest::newRow("beyond the choices") << 3 << 0 << false;
    QTest::newRow("last choice") << 2 << 2 << true;
    QTest::newRow("first choice") << 0 << 0 << true;
    // Unlike 3, the index -1 is accepted: it leaves the row with no selection and still brings up
    // Cancel.
    QTest::newRow("no current choice") << -1 << -1 << true;
}

void TestResolveMismatchDialog::preselectionOffersCancel()
{
    QFETCH(int, index);
    QFETCH(int, chosen);
    QFETCH(bool, cancelShown);
    ResolveMismatchDialog dialog(nullptr);
    dialog.loadChoices(2, {QStringLiteral("M0"), QStringLiteral("M1"), QStringLiteral("M2")});
    dialog.setCurrentChoice(2, index);
    QCOMPARE(dialog.currentChoice(2), chosen);
    QCOMPARE(!button(dialog, QDialogButtonBox::Cancel)->isHidden(), cancelShown);
}

void TestResolveMismatchDialog::singleChoiceOffersNoCancel()
{
    // Index 0 is valid here, yet Cancel stays hidden because a single choice leaves nothing to
    // select.
    ResolveMismatchDialog single(nullptr);
    single.loadChoices(1, {QStringLiteral("M0")});
    single.setCurrentChoice(1, 0);
    QVERIFY(button(single, QDialogButtonBox::Cancel)->isHidden());
    QCOMPARE(single.currentChoice(1), 0);
}

void TestResolveMismatchDialog::emptyChoicesAreLogged()
{
    ResolveMismatchDialog dialog(nullptr);
    // The log may already hold earlier text, so its length is noted and just the part added
    // afterwards is searched.
    const int before = mainLogText().size();
    dialog.loadChoices(1, {});
    QVERIFY(mainLogText().mid(before).contains(QStringLiteral("ResolveMismatchDialog::loadChoices(): no choices.")));
    // With nothing loaded there is no valid index, hence -1, and the label keeps its placeholder.
    QCOMPARE(dialog.currentChoice(1), -1);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("singleChoiceA"))->text(), QStringLiteral("<ChoiceA>"));
}

void TestResolveMismatchDialog::okAndCancelResults_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestResolveMismatchDialog::okAndCancelResults()
{
    QFETCH(bool, ok);
    ResolveMismatchDialog dialog(nullptr);
    dialog.loadChoices(1, {QStringLiteral("M0"), QStringLiteral("M2")});
    // Preselecting is what makes the dialog offer Cancel, which the second data row clicks.
    dialog.setCurrentChoice(1, 1);
    // exec() blocks until the dialog closes, so the click has to be queued beforehand; the zero
    // timer fires once the dialog's own event loop runs.
    QTimer::singleShot(0, &dialog, [&dialog, ok] {
        button(dialog, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    // QDialog::Accepted is 1 and QDialog::Rejected is 0.
    QCOMPARE(dialog.exec(), ok ? 1 : 0);
}

PALIMOR_TEST_MAIN(TestResolveMismatchDialog)
#include "tst_ResolveMismatchDialog.moc"
