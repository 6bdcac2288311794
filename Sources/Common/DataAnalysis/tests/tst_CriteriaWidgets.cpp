/*
 * Checks the criteria selector and the pass/fail badge from outside, by finding their child
 * widgets by object name and spying on their signals. The selector tests cover which
 * colour-difference formula is preselected from the settings, how choices are announced, and how
 * the header hides them. The badge test walks through its three texts. Renaming a child widget
 * makes findChild() return null and breaks these tests.
 */
#include "CriteriaWidgets.h"
#include "PalimorSettings.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestCriteriaWidgets : public QObject
{
    Q_OBJECT

private slots:
    void preferredFormula_data();
    void preferredFormula();
    void choicesAreAnnounced();
    void headerCollapsesTheChoices();
    void passFailBadge();
};

void TestCriteriaWidgets::preferredFormula_data()
{
    QTest::addColumn<bool>("certification");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("formula");
    QTest::addColumn<QString>("shown");
    // Without certification the type setting has no say: "DeltaE 94" still gives formula 5.
    QTest::newRow("no certification") << false << "DeltaE 94" << 5 << "∆E 2000(1:1:1)";
    QTest::newRow("94") << true << "DeltaE 94" << 4 << "∆E 1994(1:1:1)";
    QTest::newRow("CMC") << true << "CMC" << 3 << "∆E CMC(1:1)";
    QTest::newRow("1976") << true << "1976" << 1 << "∆E 1976";
    // The type names both formulas, and 2000 wins over 94.
    QTest::newRow("2000 before 94") << true << "94 and 2000" << 5 << "∆E 2000(1:1:1)";
    // A type that names no known formula falls back to 5, like the first row.
    QTest::newRow("none of them") << true << "Delta" << 5 << "∆E 2000(1:1:1)";
}

void TestCriteriaWidgets::preferredFormula()
{
    QFETCH(bool, certification);
    QFETCH(QString, type);
    QFETCH(int, formula);
    QFETCH(QString, shown);
    // Both settings are written before the selector is constructed, because its deltaEType is
    // checked straight afterwards.
    PalimorSettings::instance()->setValue(QStringLiteral("Japan Color Certification"), certification);
    PalimorSettings::instance()->setValue(QStringLiteral("DeltaE Type"), type);
    CriteriaSelectorWidget selector;
    QCOMPARE(int(selector.deltaEType), formula);
    auto* box = selector.findChild<QComboBox*>(QStringLiteral("_deltaECbx"));
    QCOMPARE(box->count(), 4);
    QCOMPARE(box->currentText(), shown);
    // The spy starts after construction, so the single signal counted below comes from show(). Its
    // second argument is false there, and true when the selection in the box changes.
    QSignalSpy announced(&selector, &CriteriaSelectorWidget::sgSetDeltaEType);
    selector.show();
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.at(0).at(0).value<eDeltaEType>(), static_cast<eDeltaEType>(formula));
    QCOMPARE(announced.at(0).at(1).toBool(), false);
    PalimorSettings::instance()->remove(QStringLiteral("Japan Color Certification"));
}

void TestCriteriaWidgets::choicesAreAnnounced()
{
    CriteriaSelectorWidget selector;
    QSignalSpy formula(&selector, &CriteriaSelectorWidget::sgSetDeltaEType);
    QSignalSpy observer(&selector, &CriteriaSelectorWidget::sgSetObserverAngle);
    QSignalSpy illuminant(&selector, &CriteriaSelectorWidget::sgSetIlluminant);
    auto* box = selector.findChild<QComboBox*>(QStringLiteral("_deltaECbx"));
    // findText() matches the whole text exactly; if the entry were worded differently it would
    // return -1 and the checks below would fail.
    box->setCurrentIndex(box->findText(QStringLiteral("∆E CMC(1:1)")));
    QCOMPARE(formula.count(), 1);
    QCOMPARE(formula.at(0).at(0).value<eDeltaEType>(), DeltaECMC11);
    QCOMPARE(formula.at(0).at(1).toBool(), true);
    selector.show();
    // Showing the selector announces the formula again, so the latest signal is read: same
    // formula, flag now false.
    QCOMPARE(formula.last().at(0).value<eDeltaEType>(), DeltaECMC11);
    QCOMPARE(formula.last().at(1).toBool(), false);

    // Entry 1 stands for the 10 degree observer, and the signal carries the angle, not the index.
    selector.findChild<QComboBox*>(QStringLiteral("_observerComboBox"))->setCurrentIndex(1);
    QCOMPARE(observer.count(), 1);
    QCOMPARE(observer.at(0).at(0).toInt(), 10);
    selector.findChild<QComboBox*>(QStringLiteral("_illuminantComboBox"))->setCurrentIndex(1);
    QCOMPARE(illuminant.count(), 1);
    QCOMPARE(illuminant.at(0).at(0).value<eCIEIlluminant>(), CieIlluminantD65);
}

void TestCriteriaWidgets::headerCollapsesTheChoices()
{
    CriteriaSelectorWidget selector;
    // isVisible() is true only when the parents are shown as well, so the selector has to be shown
    // first.
    selector.show();
    auto* header = selector.findChild<QPushButton*>(QStringLiteral("_dataAnalysisButton"));
    auto* choices = selector.findChild<QWidget*>(QStringLiteral("_criteriaWidget"));
    QVERIFY(header->isChecked() && choices->isVisible());
    header->click();
    QVERIFY(!choices->isVisible());
    header->click();
    QVERIFY(choices->isVisible());
}

void TestCriteriaWidgets::passFailBadge()
{
    CriteriaPassFailWidget badge;
    auto* text = badge.findChild<QLabel*>(QStringLiteral("_resultsPassFailValLabel"));
    auto* icon = badge.findChild<QLabel*>(QStringLiteral("_resultsPassFailTestLbl"));
    // A new badge reads "N/A", the same text that clearing a result brings back.
    QCOMPARE(text->text(), QStringLiteral("N/A"));
    QCOMPARE(badge.findChild<QLabel*>(QStringLiteral("_analysisPassFailButton"))->text(), QStringLiteral("Result"));
    badge.onSetCriteriaResult(false);
    QCOMPARE(text->text(), QStringLiteral("FAIL"));
    badge.onSetCriteriaResult(true);
    QCOMPARE(text->text(), QStringLiteral("PASS"));
    badge.onClearCriteriaResult();
    QCOMPARE(text->text(), QStringLiteral("N/A"));
    // pixmap() returns a pointer that is null when none was set, so both a missing and an empty
    // pixmap count as no icon.
    QVERIFY(!icon->pixmap() || icon->pixmap()->isNull());
}

// The test class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included
// after it.
PALIMOR_TEST_MAIN(TestCriteriaWidgets)
#include "tst_CriteriaWidgets.moc"
