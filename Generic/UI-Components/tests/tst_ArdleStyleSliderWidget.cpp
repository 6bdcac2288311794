/*
 * Drives the slider control from both sides: as code does, through its setters, and as a user
 * does, through the slider, field and arrow buttons found inside it. The tests build a fresh
 * control and check that value, text, slider position and arrows agree. A spy on dataChanged tells
 * the sides apart: setters must leave it at zero, while an arrow click, a slider action or an
 * accepted entry adds one report. Where the silence of setters is tested, the spy is therefore
 * created before they are called.
 */
#include "ArdleStyleSliderWidget.h"
#include "PageChecks.h"
#include "TestEnvironment.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QSlider* sliderOf(ArdleStyleSliderWidget& widget)
{
    // Found by type alone, without an object name, so the tests count on one QSlider inside the
    // control.
    return widget.findChild<QSlider*>();
}

QLineEdit* fieldOf(ArdleStyleSliderWidget& widget)
{
    return widget.findChild<QLineEdit*>();
}

QToolButton* arrowOf(ArdleStyleSliderWidget& widget, Qt::ArrowType arrow)
{
    // Both arrows are QToolButtons, so the arrow type is what tells them apart; the result is null
    // when no button has the wanted one.
    for (QToolButton* button : widget.findChildren<QToolButton*>()) {
        if (button->arrowType() == arrow)
            return button;
    }
    return nullptr;
}

void typeIntoField(ArdleStyleSliderWidget& widget, const QString& text)
{
    QLineEdit* field = fieldOf(widget);
    // With the old text selected, the first key replaces it; otherwise "73" would be typed into
    // the "50" already there.
    field->selectAll();
    QTest::keyClicks(field, text);
    // Return makes the line edit report a finished entry, which typed characters alone do not.
    QTest::keyClick(field, Qt::Key_Return);
}

}

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table, and the
// slot of the same name without the ending runs once per row.
class TestArdleStyleSliderWidget : public QObject
{
    Q_OBJECT
private slots:
    void startsWithTheDefaultsTheFormsRelyOn()
    {
        ArdleStyleSliderWidget slider(nullptr);
        // The properties are read by name through the meta-object, so this pins their names and
        // types as well as their default values.
        QCOMPARE(slider.property("data").toFloat(), 50.0f);
        QCOMPARE(slider.property("upperLimit").toFloat(), 100.0f);
        QCOMPARE(slider.property("lowerLimit").toFloat(), 0.0f);
        QCOMPARE(slider.property("numDecimal").toInt(), 0);
        QCOMPARE(slider.property("useZeroValueAsFirstValue").toBool(), false);
        QCOMPARE(slider.property("useText").toBool(), false);
        QCOMPARE(slider.focusPolicy(), Qt::TabFocus);
        // QCOMPARE wants the same type on both sides, hence the cast. The proxy means that focus
        // given to the control lands in the number field.
        QCOMPARE(slider.focusProxy(), static_cast<QWidget*>(fieldOf(slider)));
        QCOMPARE(sliderOf(slider)->value(), 50);
        QCOMPARE(fieldOf(slider)->text(), QString("50"));
        QCOMPARE(sliderOf(slider)->pageStep(), 1);
    }

    void valueIsKeptWithinTheLimits_data()
    {
        QTest::addColumn<float>("lower");
        QTest::addColumn<float>("upper");
        QTest::addColumn<bool>("useZero");
        QTest::addColumn<float>("set");
        QTest::addColumn<float>("read");
        QTest::newRow("inside") << 0.0f << 100.0f << false << 42.0f << 42.0f;
        QTest::newRow("above the upper limit") << 0.0f << 100.0f << false << 150.0f << 100.0f;
        QTest::newRow("below the lower limit") << 10.0f << 100.0f << false << 5.0f << 10.0f;
        QTest::newRow("negative range") << -120.0f << 120.0f << false << -130.0f << -120.0f;
        // With zero first, the lowest position stands for 0 and the first real value lies one step
        // above the lower limit. So 5 under a limit of 10 reads 11, while 0 and 10 itself both
        // read 0.
        QTest::newRow("zero first: below lower, not zero") << 10.0f << 100.0f << true << 5.0f << 11.0f;
        QTest::newRow("zero first: zero") << 10.0f << 100.0f << true << 0.0f << 0.0f;
        QTest::newRow("zero first: at the lower limit") << 10.0f << 100.0f << true << 10.0f << 0.0f;
        QTest::newRow("zero first: above the lower limit") << 10.0f << 100.0f << true << 12.0f << 12.0f;
    }

    void valueIsKeptWithinTheLimits()
    {
        QFETCH(float, lower);
        QFETCH(float, upper);
        QFETCH(bool, useZero);
        QFETCH(float, set);
        QFETCH(float, read);
        ArdleStyleSliderWidget slider(nullptr);
        // Created before the setters, so the zero count at the end covers the limits and the zero
        // switch as well as setData.
        QSignalSpy changes(&slider, &ArdleStyleSliderWidget::dataChanged);
        slider.setLowerLimit(lower);
        slider.setUpperLimit(upper);
        slider.setUseZeroValueAsFirstValue(useZero);
        slider.setData(set);
        QCOMPARE(slider.data(), read);
        QCOMPARE(slider.property("data").toFloat(), read);
        // The expected text is built with the default locale, so the test does not depend on the
        // machine's number format.
        QCOMPARE(fieldOf(slider)->text(), QLocale().toString(read, 'f', 0));
        QCOMPARE(changes.count(), 0);
    }

    // However tall the row a form gives the control, the arrows sit
    // together beside the number, centred on it, as a spin box's do.
    void arrowsStayTogetherBesideTheNumber_data()
    {
        QTest::addColumn<int>("height");
        // A height of 0 stands for the form's own size hint, which is not known until the form is
        // built.
        QTest::newRow("its own height") << 0;
        QTest::newRow("a tall row") << 223;
    }

    void arrowsStayTogetherBesideTheNumber()
    {
        QFETCH(int, height);
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* slider = new ArdleStyleSliderWidget(&form);
        layout->addWidget(slider);
        form.resize(300, height > 0 ? height : form.sizeHint().height());
        form.show();
        // The layout and the visibility of the arrows are settled only once the window is on
        // screen, so both checks wait for it.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(arrowOf(*slider, Qt::UpArrow)->isVisible() && arrowOf(*slider, Qt::DownArrow)->isVisible());
        // The helper returns one line of text per misplaced arrow; they are joined so that a
        // failure names what was found.
        const QStringList stray = PalimorTest::strayStepArrows(slider);
        QVERIFY2(stray.isEmpty(), qPrintable(stray.join(QLatin1Char('\n'))));
    }

    void changingTheLimitsMovesTheValue()
    {
        ArdleStyleSliderWidget slider(nullptr);
        QSignalSpy changes(&slider, &ArdleStyleSliderWidget::dataChanged);
        slider.setData(80.0f);
        slider.setUpperLimit(50.0f);
        QCOMPARE(slider.data(), 50.0f);
        // This lower limit lies above the upper limit of 50 set just before. The value follows it
        // from 50 to 60 and the slider's range closes to the single position 60.
        slider.setLowerLimit(60.0f);
        QCOMPARE(slider.data(), 60.0f);
        QCOMPARE(sliderOf(slider)->minimum(), 60);
        QCOMPARE(sliderOf(slider)->maximum(), 60);
        slider.setNumDecimal(2);
        QCOMPARE(changes.count(), 0);
    }

    void decimalsScaleTheSlider()
    {
        ArdleStyleSliderWidget slider(nullptr);
        // QSlider holds whole numbers, so positions are the value times ten to the number of
        // decimals. With three decimals 0.9 becomes 900, and 0.3127 becomes 312.7, rounded to 313
        // and shown as 0.313.
        slider.setNumDecimal(3);
        slider.setLowerLimit(0.0f);
        slider.setUpperLimit(0.9f);
        slider.setData(0.3127f);
        QCOMPARE(sliderOf(slider)->minimum(), 0);
        QCOMPARE(sliderOf(slider)->maximum(), 900);
        QCOMPARE(sliderOf(slider)->value(), 313);
        QCOMPARE(fieldOf(slider)->text(), QLocale().toString(0.313, 'f', 3));

        slider.setNumDecimal(1);
        slider.setLowerLimit(-120.0f);
        slider.setUpperLimit(120.0f);
        // Negative values also go to the nearest position: -3.26 times 10 is -32.6, which gives
        // -33, where cutting off the fraction would give -32.
        slider.setData(-3.26f);
        QCOMPARE(sliderOf(slider)->minimum(), -1200);
        QCOMPARE(sliderOf(slider)->maximum(), 1200);
        QCOMPARE(sliderOf(slider)->value(), -33);
    }

    void arrowsStopAtTheLimits_data()
    {
        QTest::addColumn<float>("upper");
        QTest::addColumn<float>("value");
        QTest::addColumn<bool>("upEnabled");
        QTest::addColumn<bool>("downEnabled");
        QTest::newRow("inside") << 0.9f << 0.5f << true << true;
        QTest::newRow("at the upper limit") << 0.9f << 0.9f << false << true;
        // This value is about 0.0000018 below the limit, far less than the 0.001 step, so it
        // counts as being at the limit. The next row is one full step below and keeps the arrow
        // enabled.
        QTest::newRow("a hair below the upper limit") << 0.9f << 0.9f * (1.0f - 2e-6f) << false << true;
        QTest::newRow("clearly below the upper limit") << 0.9f << 0.899f << true << true;
        QTest::newRow("at the lower limit") << 0.9f << 0.0f << true << false;
    }

    void arrowsStopAtTheLimits()
    {
        QFETCH(float, upper);
        QFETCH(float, value);
        QFETCH(bool, upEnabled);
        QFETCH(bool, downEnabled);
        ArdleStyleSliderWidget slider(nullptr);
        slider.setNumDecimal(3);
        // The lower limit stays at its default of 0, which is what the last row's value of 0.0
        // sits on.
        slider.setUpperLimit(upper);
        slider.setData(value);
        QCOMPARE(arrowOf(slider, Qt::UpArrow)->isEnabled(), upEnabled);
        QCOMPARE(arrowOf(slider, Qt::DownArrow)->isEnabled(), downEnabled);
    }

    void arrowsStepByTheLastShownDecimal_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<float>("up");
        QTest::addColumn<float>("down");
        QTest::newRow("whole units") << 0 << 51.0f << 49.0f;
        QTest::newRow("one decimal") << 1 << 50.1f << 49.9f;
        QTest::newRow("two decimals") << 2 << 50.01f << 49.99f;
    }

    void arrowsStepByTheLastShownDecimal()
    {
        QFETCH(int, decimals);
        QFETCH(float, up);
        QFETCH(float, down);
        ArdleStyleSliderWidget slider(nullptr);
        slider.setNumDecimal(decimals);
        QSignalSpy changes(&slider, &ArdleStyleSliderWidget::dataChanged);
        arrowOf(slider, Qt::UpArrow)->click();
        QCOMPARE(changes.count(), 1);
        // 50.1 and 50.01 have no exact float form, so repeated stepping is compared with a
        // tolerance.
        QVERIFY(qFuzzyCompare(changes.at(0).at(0).toFloat(), up));
        // The first down click only undoes the up click. In whole units the value goes 50, 51, 50,
        // 49, so the third report, at index 2, is one step below the start.
        arrowOf(slider, Qt::DownArrow)->click();
        arrowOf(slider, Qt::DownArrow)->click();
        QCOMPARE(changes.count(), 3);
        QVERIFY(qFuzzyCompare(changes.at(2).at(0).toFloat(), down));
    }

    void userSliderMovesAreReported()
    {
        ArdleStyleSliderWidget slider(nullptr);
        slider.setNumDecimal(1);
        slider.setUpperLimit(10.0f);
        slider.setData(5.0f);
        QSignalSpy changes(&slider, &ArdleStyleSliderWidget::dataChanged);
        // triggerAction moves the slider as a key press would and also emits actionTriggered,
        // which a plain setValue does not. One slider step is 0.1 here, so 5.0 becomes 5.1.
        sliderOf(slider)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(changes.count(), 1);
        QVERIFY(qFuzzyCompare(changes.at(0).at(0).toFloat(), 5.1f));
        QCOMPARE(fieldOf(slider)->text(), QLocale().toString(5.1, 'f', 1));
        sliderOf(slider)->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(slider.data(), 10.0f);
        QVERIFY(!arrowOf(slider, Qt::UpArrow)->isEnabled());
    }

    void firstPositionReadsZeroWhenAsked()
    {
        ArdleStyleSliderWidget slider(nullptr);
        slider.setLowerLimit(2500.0f);
        slider.setUpperLimit(9500.0f);
        slider.setUseZeroValueAsFirstValue(true);
        slider.setData(5000.0f);
        QSignalSpy changes(&slider, &ArdleStyleSliderWidget::dataChanged);
        // The lowest position means 0 and not the lower limit of 2500; the report, the held value
        // and the text must agree on that.
        sliderOf(slider)->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toFloat(), 0.0f);
        QCOMPARE(slider.data(), 0.0f);
        QCOMPARE(fieldOf(slider)->text(), QString("0"));
    }

    void typedValuesAreTakenAndReported()
    {
        ArdleStyleSliderWidget slider(nullptr);
        QSignalSpy changes(&slider, &ArdleStyleSliderWidget::dataChanged);
        typeIntoField(slider, "73");
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toFloat(), 73.0f);
        QCOMPARE(sliderOf(slider)->value(), 73);

        // 250 is above the default upper limit, so 100 is taken. The report carries the limited
        // value and the field is rewritten to match it.
        typeIntoField(slider, "250");
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.at(1).at(0).toFloat(), 100.0f);
        QCOMPARE(fieldOf(slider)->text(), QString("100"));
    }

    void typedValuesAreTakenToTheShownDecimals_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<float>("taken");
        QTest::addColumn<float>("afterUp");
        QTest::newRow("whole units, below the half") << 0 << "0.4" << 0.0f << 1.0f;
        // A half goes up: 2.5 is taken as 3, where rounding to the even neighbour would give 2.
        // The arrow then steps from 3 to 4.
        QTest::newRow("whole units, at the half") << 0 << "2.5" << 3.0f << 4.0f;
        QTest::newRow("one decimal") << 1 << "0.46" << 0.5f << 0.6f;
        QTest::newRow("two decimals") << 2 << "1.234" << 1.23f << 1.24f;
    }

    // The value reported is the one the field shows; the arrow steps from it.
    void typedValuesAreTakenToTheShownDecimals()
    {
        QFETCH(int, decimals);
        QFETCH(QString, typed);
        QFETCH(float, taken);
        QFETCH(float, afterUp);
        ArdleStyleSliderWidget slider(nullptr);
        slider.setNumDecimal(decimals);
        QSignalSpy changes(&slider, &ArdleStyleSliderWidget::dataChanged);
        // The table writes numbers with a point; this retypes them in the default locale with the
        // same count of decimals. "1.234" has three digits after the point, so a locale with a
        // decimal comma types "1,234".
        typeIntoField(slider, QLocale().toString(typed.toDouble(), 'f', typed.section('.', 1).size()));
        QCOMPARE(changes.count(), 1);
        // qFuzzyCompare is relative and of no use next to zero, which the first row expects, so 1
        // is added to both sides.
        QVERIFY(qFuzzyCompare(1.0f + changes.at(0).at(0).toFloat(), 1.0f + taken));
        QVERIFY(qFuzzyCompare(1.0f + slider.data(), 1.0f + taken));
        QCOMPARE(fieldOf(slider)->text(), QLocale().toString(double(taken), 'f', decimals));
        arrowOf(slider, Qt::UpArrow)->click();
        QCOMPARE(changes.count(), 2);
        QVERIFY(qFuzzyCompare(1.0f + changes.at(1).at(0).toFloat(), 1.0f + afterUp));
        QCOMPARE(fieldOf(slider)->text(), QLocale().toString(double(afterUp), 'f', decimals));
    }

    void storedValuesAreShownAsTheyAre_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<float>("up");
        // The stored fraction brings its own decimals: 2.5 needs one, so the step shrinks from 1
        // to 0.1 and the arrow gives 2.6.
        QTest::newRow("a half in a whole box") << 0 << 2.5 << "2.5" << 2.6f;
        QTest::newRow("two decimals") << 0 << 0.75 << "0.75" << 0.76f;
        // At most three decimals are shown, so the field reads 1.235.
        QTest::newRow("more than three decimals") << 0 << 1.23456 << "1.235" << 1.236f;
        QTest::newRow("whole in a whole box") << 0 << 12.0 << "12" << 13.0f;
        QTest::newRow("whole in a one-decimal box") << 1 << 12.0 << "12.0" << 12.1f;
    }

    // A stored value is shown and reported unrounded; the arrows step by
    // the last decimal shown. The box's own decimals come back with a
    // whole stored value.
    void storedValuesAreShownAsTheyAre()
    {
        QFETCH(int, decimals);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        QFETCH(float, up);
        ArdleStyleSliderWidget slider(nullptr);
        slider.setNumDecimal(decimals);
        slider.setStoredData(stored);
        QCOMPARE(fieldOf(slider)->text(), shown);
        QCOMPARE(slider.data(), float(stored));
        QSignalSpy changes(&slider, &ArdleStyleSliderWidget::dataChanged);
        // The step starts from the shown figure, not the held one: 1.23456 shows as 1.235 and goes
        // to 1.236, not to 1.23556.
        arrowOf(slider, Qt::UpArrow)->click();
        QCOMPARE(changes.count(), 1);
        QVERIFY(qFuzzyCompare(changes.at(0).at(0).toFloat(), up));
        slider.setStoredData(7.0);
        QCOMPARE(slider.numDecimal(), decimals);
    }

    void untypeableTextIsUndone()
    {
        ArdleStyleSliderWidget slider(nullptr);
        QSignalSpy changes(&slider, &ArdleStyleSliderWidget::dataChanged);
        // The field goes back to the value still held, and nothing is reported because the value
        // did not change.
        typeIntoField(slider, "abc");
        QCOMPARE(changes.count(), 0);
        QCOMPARE(fieldOf(slider)->text(), QString("50"));
        QCOMPARE(slider.data(), 50.0f);
    }

    void textsStandForTheWholeValues()
    {
        ArdleStyleSliderWidget slider(nullptr);
        // Limits of 0 and 2 give three positions, one for each text; a text's place in the list is
        // its value, so "Medium" is 1 and "Wide" is 2.
        slider.setUpperLimit(2.0f);
        slider.setTextValues({"Narrow", "Medium", "Wide"});
        slider.setData(1.0f);
        // Having texts is not enough: the number stays in the field until setUseText turns them
        // on.
        QCOMPARE(fieldOf(slider)->text(), QString("1"));
        slider.setUseText(true);
        QCOMPARE(fieldOf(slider)->text(), QString("Medium"));
        QSignalSpy changes(&slider, &ArdleStyleSliderWidget::dataChanged);
        // A typed text is looked up in the list and reported as its number, here 2.
        typeIntoField(slider, "Wide");
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toFloat(), 2.0f);
        arrowOf(slider, Qt::DownArrow)->click();
        QCOMPARE(fieldOf(slider)->text(), QString("Medium"));
    }
};

// The class has Q_OBJECT inside a .cpp, so the .moc include below must stay; without it the
// meta-object code is missing and linking fails.
PALIMOR_TEST_MAIN(TestArdleStyleSliderWidget)
#include "tst_ArdleStyleSliderWidget.moc"
