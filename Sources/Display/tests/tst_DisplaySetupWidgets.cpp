/*
 * Pins the display setup widgets to exact numbers: the limits at which a reading is refused, the
 * conversion between xy and u'v' primaries, and the values that dialogs send out. The primaries
 * tests share the last choice kept in the WorkflowSettings singleton, so they clear it before they
 * build an editor, which picks its colour space when shown. Typed input goes through the line
 * edits and their editingFinished signal, and results are read from getters or caught with
 * QSignalSpy.
 */
#include "ArdleStyleSliderWidget.h"
#include "CustomWhitePointDialog.h"
#include "DisplayNameButtonWidget.h"
#include "MeasuredColorValue.h"
#include "RGBPrimaries.h"
#include "RGBPrimariesWidget.h"
#include "SettingsMeasureDelegates.h"
#include "TestEnvironment.h"
#include "WorkflowSettings.h"
#include "YxyColorValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

static void registerResources()
{
    Q_INIT_RESOURCE(palimor);
}

namespace {

// Types a value into a slider's number field as the user does.
void typeInto(ArdleStyleSliderWidget* slider, double value)
{
    // QVERIFY leaves only this helper when it fails, so the calling test goes on. It also needs a
    // function that returns void.
    auto* edit = slider->findChild<QLineEdit*>();
    QVERIFY(edit);
    edit->setText(QString::number(value, 'f', 3));
    // setText() clears the modified flag and does not emit editingFinished, so both are supplied
    // by hand, in this order, to look like real typing. The value is rounded to three decimals.
    edit->setModified(true);
    emit edit->editingFinished();
}

// The sliders hold floats. Widening to double keeps the float's rounding, so expected values are
// written as double(0.64f) and not as 0.64.
QList<double> sliderValues(const QList<ArdleStyleSliderWidget*>& sliders)
{
    QList<double> values;
    for (ArdleStyleSliderWidget* slider : sliders)
        values << slider->data();
    return values;
}

}

// The small widgets of the display settings page: the measure delegates,
// the RGB primaries editor, the custom white-point dialog and the display
// name button.
class tst_DisplaySetupWidgets : public QObject
{
    Q_OBJECT

private:
    static void clearPrimariesSettings()
    {
        // With -1 no colour space counts as stored, and an editor starts from the first entry of
        // its list.
        WorkflowSettings::instance()->setLastRGBPrimary(-1);
    }

    // The order matters to callers that use an index: red, green, blue, with x before y, so index
    // 5 is blue y.
    static QList<ArdleStyleSliderWidget*> xySliders(RGBPrimariesWidget& editor)
    {
        const Ui::RGBPrimariesForm& ui = editor.form();
        return {ui.redxAsl, ui.redyAsl, ui.greenxAsl, ui.greenyAsl, ui.bluexAsl, ui.blueyAsl};
    }

    static QList<ArdleStyleSliderWidget*> uvSliders(RGBPrimariesWidget& editor)
    {
        const Ui::RGBPrimariesForm& ui = editor.form();
        return {ui.reduAsl, ui.redvAsl, ui.greenuAsl, ui.greenvAsl, ui.blueuAsl, ui.bluevAsl};
    }

private slots:
    void initTestCase()
    {
        registerResources();
    }

    void delegatesJudgeReadings_data()
    {
        // The delegate number is an index into the array in delegatesJudgeReadings(): 0 white
        // luminance, 1 white point, 2 black. A reading is given as Y, x, y, and an empty vector
        // stands for a value without coordinates.
        QTest::addColumn<int>("delegate");
        QTest::addColumn<QVector<double>>("reading");
        QTest::addColumn<bool>("accepted");
        const QVector<double> none;
        // The limit itself is refused: white must be above 10, so 10.0 fails and 10.01 passes.
        QTest::newRow("white luminance 10.0") << 0 << QVector<double>{10.0, 0.3, 0.3} << false;
        QTest::newRow("white luminance 10.01") << 0 << QVector<double>{10.01, 0.3, 0.3} << true;
        QTest::newRow("white luminance, no coordinates") << 0 << none << false;
        // A zero in either coordinate is enough to refuse a white point.
        QTest::newRow("white point x 0") << 1 << QVector<double>{100, 0.0, 0.33} << false;
        QTest::newRow("white point y 0") << 1 << QVector<double>{100, 0.31, 0.0} << false;
        QTest::newRow("white point inside") << 1 << QVector<double>{100, 0.31, 0.33} << true;
        QTest::newRow("white point, no coordinates") << 1 << none << false;
        // Black mirrors the white limit and must stay below 10.
        QTest::newRow("black 10.0") << 2 << QVector<double>{10.0, 0.3, 0.3} << false;
        QTest::newRow("black 9.99") << 2 << QVector<double>{9.99, 0.3, 0.3} << true;
        // Unlike the two white delegates, the black one accepts a value without coordinates.
        QTest::newRow("black, no coordinates") << 2 << none << true;
    }
    void delegatesJudgeReadings()
    {
        QFETCH(int, delegate);
        QFETCH(QVector<double>, reading);
        QFETCH(bool, accepted);
        WhiteLuminanceMeasureDelegate luminance;
        WhitePatchMeasureDelegate white;
        BlackLuminanceMeasureDelegate black;
        // Keep this order in step with the numbers in the data table.
        DisplayPatchMeasureDelegate* delegates[] = {&luminance, &white, &black};
        const Quvx::YxyColorValue value = reading.isEmpty() ? Quvx::YxyColorValue() : Quvx::YxyColorValue(reading);
        QCOMPARE(delegates[delegate]->isValidMeasurement(value), accepted);
    }

    void delegatesDescribeTheirMeasurement()
    {
        WhiteLuminanceMeasureDelegate luminance;
        WhitePatchMeasureDelegate white;
        BlackLuminanceMeasureDelegate black;
        QCOMPARE(luminance.isLuminanceMeasurement(), true);
        QCOMPARE(luminance.isWhiteMeasurement(), false);
        QCOMPARE(white.isLuminanceMeasurement(), false);
        QCOMPARE(white.isWhiteMeasurement(), true);
        QCOMPARE(black.isWhiteMeasurement(), false);
        // A fresh delegate has no button text or patch colour of its own and allows saving.
        QVERIFY(luminance.patchButtonText.isEmpty() && luminance.patchColor.isEmpty() && luminance.saveAllowed);
        Quvx::MeasuredColorValue kept;
        QSignalSpy keptSpy(&white, &DisplayPatchMeasureDelegate::sgKeepMeasurement);
        // Keeping a measurement is announced by exactly one signal.
        white.keepMeasurement(kept);
        QCOMPARE(keptSpy.count(), 1);
    }

    void primariesEditorFirstShow()
    {
        clearPrimariesSettings();
        RGBPrimariesWidget editor;
        // Until the first show no colour space is selected; showing the editor settles on the
        // first list entry.
        QCOMPARE(editor.currentColorSpaceId(), -1);
        QSignalSpy custom(&editor, &RGBPrimariesWidget::sgUseCustomColorSpace);
        editor.show();
        QCOMPARE(editor.form().cbColorSpaces->currentIndex(), 0);
        QCOMPARE(editor.currentColorSpaceId(), editor.form().cbColorSpaces->itemData(0).toInt());
        QVERIFY(editor.form().chkUseDefaultsXY->isChecked());
        QVERIFY(editor.form().chkUseDefaultsUV->isChecked());
        const QList<double> xy = sliderValues(xySliders(editor));
        QCOMPARE(xy.at(0), double(0.64f));
        QCOMPARE(xy.at(5), double(0.06f));
        // The u'v' sliders follow from xy by u' = 4x / (-2x + 12y + 3). For red at 0.64, 0.33 this
        // is 2.56 / 5.68 = 0.450704.
        QVERIFY(qAbs(uvSliders(editor).first()->data() - 0.450704f) < 1e-5f);
        QVERIFY(!custom.isEmpty());
        QCOMPARE(custom.last().first().toBool(), true);
    }

    void primariesEditorStoredPreset_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("custom");
        // When the editor is shown, stored id 1 is reported as a fixed preset and id 3 as a custom
        // one.
        QTest::newRow("sRGB") << 1 << false;
        QTest::newRow("Rec. 709") << 3 << true;
    }
    void primariesEditorStoredPreset()
    {
        QFETCH(int, stored);
        QFETCH(bool, custom);
        clearPrimariesSettings();
        WorkflowSettings::instance()->setLastRGBPrimary(stored);
        RGBPrimariesWidget editor;
        QSignalSpy spy(&editor, &RGBPrimariesWidget::sgUseCustomColorSpace);
        editor.show();
        QCOMPARE(editor.currentColorSpaceId(), stored);
        QCOMPARE(spy.last().first().toBool(), custom);
        // Choosing the preset in the list reports a fixed preset.
        spy.clear();
        // Ids are not row numbers, so the row is looked up by its data. A choice from the list
        // then reports false for both ids, whatever was reported on show.
        const int index = editor.form().cbColorSpaces->findData(stored);
        QMetaObject::invokeMethod(&editor, "on_cbColorSpaces_activated", Q_ARG(int, index));
        QCOMPARE(spy.last().first().toBool(), false);
    }

    void useDefaultsFollowsTheSliders()
    {
        clearPrimariesSettings();
        RGBPrimariesWidget editor;
        editor.show();
        QSignalSpy custom(&editor, &RGBPrimariesWidget::sgUseCustomColorSpace);
        // A step of 0.001 away from the preset clears the box, and typing the preset value again
        // ticks it, so the box mirrors a comparison with the defaults.
        typeInto(editor.form().redxAsl, 0.641);
        QVERIFY(!editor.form().chkUseDefaultsXY->isChecked());
        QCOMPARE(custom.last().first().toBool(), true);
        typeInto(editor.form().redxAsl, 0.64);
        QVERIFY(editor.form().chkUseDefaultsXY->isChecked());
        typeInto(editor.form().bluevAsl, 0.16);
        QVERIFY(!editor.form().chkUseDefaultsUV->isChecked());
        // Unchecking the box leaves the sliders as they are.
        editor.form().chkUseDefaultsUV->setChecked(true);
        // Ticking the box puts the preset back over the typed 0.16: blue at 0.15, 0.06 gives v' =
        // 0.54 / 3.42 = 0.157895.
        QVERIFY(qAbs(editor.form().bluevAsl->data() - 0.157895f) < 1e-5f);
        // A float, because data() returns one and the comparison below is meant to be exact.
        const float moved = 0.2f;
        editor.form().reduAsl->setData(moved);
        editor.form().chkUseDefaultsUV->setChecked(false);
        QCOMPARE(editor.form().reduAsl->data(), moved);
    }

    void primariesGetters()
    {
        clearPrimariesSettings();
        RGBPrimariesWidget editor;
        editor.show();
        RGBPrimaries uv(RGBPrimaries::CustomUv);
        uv.setCustomPrimaries(0.450704, 0.522887, 0.075676, 0.575676, 0.175439, 0.157895);
        // Custom u'v' primaries have id 8 and bring the second page of the stack to the front.
        editor.setPrimaries(&uv);
        QCOMPARE(editor.currentColorSpaceId(), 8);
        QCOMPARE(editor.form().customPrimariesStackedWidget->currentIndex(), 1);
        double x = 0, y = 0;
        // Asking for xy while u'v' is being edited converts back by x = 9u' / (6u' - 16v' + 12),
        // here 4.0563 / 6.3380 = 0.64. The tolerance covers inputs that are given to six decimals.
        QVERIFY(editor.redPrimaryXY(x, y));
        QVERIFY(qAbs(x - 0.64) < 1e-4 && qAbs(y - 0.33) < 1e-4);
        double u = 0, v = 0;
        QVERIFY(editor.greenPrimaryUV(u, v));
        // Read in the space being edited, so there is no conversion and only the rounding to float
        // shows.
        QCOMPARE(u, double(0.075676f));

        // The opposite case: with id 7 the xy values come straight from the sliders and u'v' is
        // computed.
        editor.selectColorSpace(7);
        QVERIFY(editor.bluePrimaryXY(x, y));
        QCOMPARE(x, double(0.15f));
        QVERIFY(editor.redPrimaryUV(u, v));
        QVERIFY(qAbs(u - 0.450704) < 1e-4);

        editor.selectColorSpace(3);
        // -7 lies outside the range of real coordinates, so the last two checks show that a
        // refusing getter leaves its arguments untouched. Callers must look at the return value
        // before using them.
        x = y = u = v = -7;
        QVERIFY(!editor.redPrimaryXY(x, y));
        QVERIFY(!editor.greenPrimaryXY(x, y));
        QVERIFY(!editor.bluePrimaryXY(x, y));
        QVERIFY(!editor.redPrimaryUV(u, v));
        QVERIFY(!editor.greenPrimaryUV(u, v));
        QVERIFY(!editor.bluePrimaryUV(u, v));
        QCOMPARE(x, -7.0);
        QCOMPARE(v, -7.0);
    }

    void primariesEditorRemembersItsState()
    {
        clearPrimariesSettings();
        {
            // The inner scope destroys this editor, so the second one can get its state only from
            // WorkflowSettings.
            RGBPrimariesWidget editor;
            editor.show();
            editor.selectColorSpace(7);
            typeInto(editor.form().greenyAsl, 0.7);
            editor.hide();
        }
        WorkflowSettings* settings = WorkflowSettings::instance();
        QCOMPARE(settings->lastRGBPrimary(), 7);
        double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
        QVERIFY(settings->lastRGBPrimaryXy(a, b, c, d, e, f));
        // The fourth value is green y. It is compared with 0.7 itself, so the stored number must
        // not carry the rounding of a float.
        QCOMPARE(d, 0.7);
        RGBPrimariesWidget again;
        again.show();
        QCOMPARE(again.currentColorSpaceId(), 7);
        QCOMPARE(again.form().greenyAsl->data(), 0.7f);
        // The restored green y differs from the preset, so the defaults box has to come back
        // unticked.
        QVERIFY(!again.form().chkUseDefaultsXY->isChecked());
    }

    void whitePointDialogMarker()
    {
        QCOMPARE(CustomWhitePointDialog::markerCentre(0.3127, 0.329), QPoint(176, 416));
        CustomWhitePointDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("_customWhitePointDialog"));
        QCOMPARE(dialog.form()._shoeSoleLabel->pixmap(Qt::ReturnByValue).size(), QSize(800, 1025));
        emit dialog.form().lEditColorTemp->editingFinished();
        // Finishing an edit in an empty temperature field counts as no entry at all.
        QVERIFY(dialog.enteredValues().isEmpty());
        dialog.form().lEditX->setText(QStringLiteral("0.3127"));
        dialog.form().lEditY->setText(QStringLiteral("abc"));
        emit dialog.form().lEditY->editingFinished();
        // Text that is not a number is read as 0.0, while the valid x beside it is kept.
        QCOMPARE(dialog.enteredValues(), (QList<double>{1.0, 0.3127, 0.0}));
    }

    void whitePointDialogAnswers()
    {
        CustomWhitePointDialog dialog;
        // The signal exists in two forms, int for a temperature and two doubles for a
        // chromaticity, so QOverload has to pick one for each spy.
        QSignalSpy temperature(&dialog, QOverload<int>::of(&CustomWhitePointDialog::sgSetCustomWhitePoint));
        QSignalSpy chromaticity(&dialog,
                                QOverload<double, double>::of(&CustomWhitePointDialog::sgSetCustomWhitePoint));
        dialog.form().lEditColorTemp->setText(QStringLiteral("warm"));
        dialog.accept();
        QCOMPARE(temperature.count(), 1);
        // An unreadable temperature is still sent, as 0, so receivers have to expect that value.
        QCOMPARE(temperature.first().first().toInt(), 0);
        // accept() leaves the result at 0 instead of QDialog::Accepted; the answer travels by
        // signal, not by result code.
        QCOMPARE(dialog.result(), 0);
        dialog.form().rbXy->setChecked(true);
        dialog.accept();
        QCOMPARE(chromaticity.count(), 1);
        // The x and y fields were not touched, so these are the values the dialog starts with.
        QCOMPARE(chromaticity.first().at(0).toDouble(), 0.332);
        QCOMPARE(chromaticity.first().at(1).toDouble(), 0.347);
        dialog.reject();
        // Cancelling sends nothing: the count is still the two signals from the accepts.
        QCOMPARE(temperature.count() + chromaticity.count(), 2);
    }

    void displayNameButton()
    {
        DisplayNameButtonWidget button;
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        button.setDisplayName(QStringLiteral("TG1640-4K"));
        // Renders the button without showing it, so layout and painting run before the label text
        // is checked.
        button.grab();
        QCOMPARE(button.form().displayNameLabel->text(), QStringLiteral("TG1640-4K"));
        // The click lands on the inner push button and must come out once as the outer widget's
        // own clicked signal.
        button.form().displayButton->click();
        QCOMPARE(clicked.count(), 1);
    }
};

PALIMOR_TEST_MAIN(tst_DisplaySetupWidgets)
#include "tst_DisplaySetupWidgets.moc"
