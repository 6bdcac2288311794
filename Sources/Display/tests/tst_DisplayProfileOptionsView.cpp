/*
 * Drives the display settings page through its widgets, slots and model, and checks what arrives
 * in the settings record, on the form and in the message boxes. Most tests build a SettingsPage,
 * which ties a record and a measurement store to a model and the model to the view; a choice goes
 * in at a widget and is read back from the record. Pages share process-wide state: the selected
 * display, the native settings store, the workflow type and the last luminance choice. init() puts
 * the display, the store and the luminance choice back before a test or data row, and the page
 * constructor sets the workflow type. A test that needs another display, stored setting or saved
 * ambient file therefore sets it up before it builds its page.
 */
#include "ArdleStyleSliderWidget.h"
#include "ChromaticityWidget.h"
#include "Customization.h"
#include "DeviceDisplayMeasurementBase.h"
#include "DeviceSettings.h"
#include "DeviceStatusControlBase.h"
#include "DisplayColorSpace.h"
#include "DisplayFixtures.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileOptionsModel.h"
#include "DisplayProfileOptionsView.h"
#include "DisplaySelector.h"
#include "DisplaySetupFixtures.h"
#include "LogText.h"
#include "ModalAnswer.h"
#include "QuartzelUtilities.h"
#include "RGBPrimaries.h"
#include "RGBPrimariesWidget.h"
#include "TestEnvironment.h"
#include "WidgetInput.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WidgetInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace DisplaySetupTest;

// Kept at global scope because Q_INIT_RESOURCE declares an external function and does not work
// inside a namespace. It has to run before the first page is built.
static void registerResources()
{
    Q_INIT_RESOURCE(palimor);
}

namespace {

// One display of the edition's models at index 0 (the test's screen).
void useDisplay(const QString& name)
{
    // An empty name still puts one display in the list; what makes it "no display" is the index of
    // -1 set below. With a name, the index is 0.
    DisplayInfo display;
    display.name = name;
    display.displayId = 0;
    display.serialNumber = QStringLiteral("T4K000123456");
    DisplaySelector::getInstance()->setDisplays({display});
    // Set after the list, so this value holds whatever setDisplays() does to the selection.
    DisplaySelector::getInstance()->currentIndex = name.isEmpty() ? -1 : 0;
}

// Keeps the order of the list, so first() is the entry at index 0 and size() equals the combo's
// count.
QStringList comboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Fills both measurement types, 0 and 1, with measured patches, so that the store counts as
// complete. The 4 asked of rgbPatches is the number that onlyMeasuringKeepsTheMeasurements expects
// to find again in type 0 after the measured values are gone.
void completeMeasurements(DisplayMeasurementInfo& store)
{
    for (int type = 0; type <= 1; ++type) {
        Quvx::PatchList_t patches = DisplayTest::rgbPatches(4, type);
        DisplayTest::measureEmissive(patches);
        store.setMeasurements(type, patches);
    }
}

// The settings page over its own record and store.
struct SettingsPage
{
    // The order matters: the global workflow type is set first, then the record is reset to the
    // same type, and only then are the model and the view built over them. The model gets pointers
    // to record and store, so it works on the very objects the tests read.
    explicit SettingsPage(eWorkflowType type)
    {
        WorkflowModel::setWorkflowType(type, -1);
        record.reset(static_cast<int>(type));
        model = std::make_unique<DisplayProfileOptionsModel>(&record, &store);
        view = std::make_unique<DisplayProfileOptionsView>(model.get());
    }

    Ui::DisplayProfileOptionsForm& ui() { return view->form(); }

    // Activates the combo entry of that text as the user does.
    void choose(QComboBox* combo, const QString& text, const char* slot)
    {
        // setCurrentIndex() does not emit activated(), which Qt keeps for user actions, so the
        // slot is called by name with the text. The call is direct within one thread, and its
        // results can be checked as soon as choose() returns. A text that is not in the list gives
        // index -1 and clears the selection, yet the slot still runs with it.
        combo->setCurrentIndex(combo->findText(text));
        QMetaObject::invokeMethod(view.get(), slot, Q_ARG(QString, text));
    }

    void show()
    {
        // QVERIFY returns from this helper only. If the window is not exposed in time the failure
        // is recorded, but the calling test carries on with its next line.
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    // Members are destroyed in reverse order: view, model, store, record. The view therefore goes
    // before its model, and the model before the record and store it points to; keep this order
    // when adding members.
    DisplayProfileOptionsInfo record;
    DisplayMeasurementInfo store;
    std::unique_ptr<DisplayProfileOptionsModel> model;
    std::unique_ptr<DisplayProfileOptionsView> view;
};

// Builds the exact text of a luminance entry, with the superscript two as code point U+00B2.
// Blanks in the value are kept, so "  80" matches an entry padded to the width of "100".
QString candelas(const char* value)
{
    return QString::fromLatin1(value) + QStringLiteral(" cd/m") + QChar(0x00B2);
}

}

// The display settings page: white point, luminance, contrast, gamma and
// colour space, presets and warm-up advice, page events, files and drops.
class tst_DisplayProfileOptionsView : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole run, deleted with the test object. Files written by one data row
    // are still there for the next, so a test that checks for a new file must remove the old one
    // first.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        registerResources();
        // Pages are shown and destroyed one after another. Without this, closing the last visible
        // window would ask the application to quit in the middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    // Qt Test calls this before each test function and before each data row, so settings written
    // by one row do not leak into the next.
    void init()
    {
        useDisplay(QStringLiteral("TG1640-4K"));
        clearAmbientFolders();
        nativeStore().clear();
        // With -1 no earlier luminance choice is remembered; luminanceEntriesAndFirstUse relies on
        // this when it expects 120 to be preselected.
        WorkflowSettings::instance()->setLastLuminanceTypeSelected(-1);
    }

    void whitePointEntries_data()
    {
        QTest::addColumn<eWorkflowType>("type");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("measure");
        // The columns say whether "Saved..." and "Measure..." are offered: the projector gets
        // neither, the full display workflow both, and the basic display workflow only
        // "Measure...".
        QTest::newRow("projector") << eWorkflowType::ProjectorProfile << false << false;
        QTest::newRow("display") << eWorkflowType::DisplayProfile << true << true;
        QTest::newRow("basic display") << eWorkflowType::DisplayProfileEasy << false << true;
    }
    void whitePointEntries()
    {
        QFETCH(eWorkflowType, type);
        QFETCH(bool, saved);
        QFETCH(bool, measure);
        // A saved ambient white exists in every row, so a list without "Saved..." is down to the
        // workflow and not to an empty folder.
        QVERIFY(!saveAmbient(QStringLiteral("Window"), false, 120, 0.31, 0.33).isEmpty());
        SettingsPage page(type);
        const QStringList texts = comboTexts(page.ui().whitePointComboBox);
        QCOMPARE(texts.contains(QStringLiteral("Saved...")), saved);
        QCOMPARE(texts.contains(QStringLiteral("Measure...")), measure);
        QVERIFY(!texts.contains(QStringLiteral("From Measurement")));
        // Only the projector row gets here. Its list has exactly 10 entries, indexes 0 to 9, which
        // is why rebuiltWhitePointEntriesKeepOrResetTheChoice needs a display entry at index 10 or
        // above.
        if (!measure)
            QCOMPARE(texts.size(), 10);
    }

    // A rebuild keeps the chosen entry while it exists, else takes the first.
    void rebuiltWhitePointEntriesKeepOrResetTheChoice()
    {
        SettingsPage page(eWorkflowType::DisplayProfile);
        QComboBox* box = page.ui().whitePointComboBox;
        // Index 2 exists in the projector list as well as in the display list, so the rebuild has
        // to keep it.
        box->setCurrentIndex(2);
        page.view->fillWhitePointComboBox(eWorkflowType::ProjectorProfile);
        QCOMPARE(box->currentIndex(), 2);
        page.view->fillWhitePointComboBox(eWorkflowType::DisplayProfile);
        // The last display entry must lie beyond the projector list for the second half to mean
        // anything. With 10 projector entries an index of 10 no longer exists after the rebuild,
        // and the choice falls back to 0.
        const int last = box->count() - 1;
        QVERIFY(last >= 10);
        box->setCurrentIndex(last);
        page.view->fillWhitePointComboBox(eWorkflowType::ProjectorProfile);
        QVERIFY(box->count() <= last);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->currentText(), comboTexts(box).first());
    }

    void illuminantChoicesAndTheStoredIndex()
    {
        SettingsPage page(eWorkflowType::DisplayProfile);
        page.choose(page.ui().whitePointComboBox, QStringLiteral("CIE Illuminant D50"), "on_whitePointComboBox_activated");
        // init() cleared the store, so even a written 0 would show up here. Choosing D50 leaves
        // index 0 in the record and no key in the store, while D65 below stores its index 2.
        QVERIFY(!nativeStore().contains(QStringLiteral("White Point Index")));
        QCOMPARE(page.record.whitePointIlluminant(), 0);
        page.choose(page.ui().whitePointComboBox, QStringLiteral("CIE Illuminant D65"), "on_whitePointComboBox_activated");
        QCOMPARE(nativeStore().value(QStringLiteral("White Point Index")).toInt(), 2);
        QCOMPARE(page.record.whitePointType(), 3);
        QCOMPARE(page.record.whitePointIlluminant(), 2);
    }

    void temperatureSlider()
    {
        SettingsPage page(eWorkflowType::DisplayProfile);
        // The x and y sliders are read first because a new temperature must change the record's
        // white and leave these two where they were.
        const float x = page.ui().xAsl->data();
        const float y = page.ui().yAsl->data();
        // The slider reports a float and the record keeps whole kelvins: 6500.4 arrives as 6500.
        // The expected white is then computed from 6500, not from 6500.4.
        emit page.ui().colorTempSliderAsl->dataChanged(6500.4f);
        QCOMPARE(page.record.whitePointType(), 0);
        QCOMPARE(page.record.whitePointTemperature(), 6500);
        const QList<double> daylight = QuartzelUtilities::convertColorTempTo_xy(6500);
        // whitePointValues() starts with the luminance factor, 1.0 here, followed by x and y.
        // Other tests rely on this order when they read at(1) and at(2).
        QCOMPARE(page.record.whitePointValues(), QList<double>{1.0} + daylight);
        QCOMPARE(page.ui().xAsl->data(), x);
        QCOMPARE(page.ui().yAsl->data(), y);
    }

    void nativeWhitePointDrawsNoPoint()
    {
        SettingsPage page(eWorkflowType::DisplayProfile);
        page.choose(page.ui().whitePointComboBox, QStringLiteral("Native"), "on_whitePointComboBox_activated");
        // Native is type 4, and the diagram's label names it instead of giving x and y.
        QCOMPARE(page.record.whitePointType(), 4);
        QCOMPARE(page.ui().chromaticityWidget->whitePointText(), QStringLiteral("White Point: Native"));
    }

    void onlyMeasuringKeepsTheMeasurements()
    {
        SettingsPage page(eWorkflowType::DisplayProfile);
        completeMeasurements(page.store);
        // Entering the measuring mode must not cost the user the existing patch data; only the
        // choice of a different white, D55 below, makes it invalid.
        page.choose(page.ui().whitePointComboBox, QStringLiteral("Measure..."), "on_whitePointComboBox_activated");
        QVERIFY(page.view->isMeasuringWhite());
        QVERIFY(page.store.hasCompleteMeasurements(0));
        page.choose(page.ui().whitePointComboBox, QStringLiteral("CIE Illuminant D55"), "on_whitePointComboBox_activated");
        QVERIFY(!page.view->isMeasuringWhite());
        QVERIFY(!page.store.hasCompleteMeasurements(0));
        // Dropping the measurements clears the measured values but keeps the patch list: type 0 is
        // no longer complete, yet still holds its 4 patches.
        QCOMPARE(page.store.displayMeasurements(0).size(), 4);
    }

    void luminanceEntriesAndFirstUse()
    {
        SettingsPage page(eWorkflowType::DisplayProfile);
        const QStringList texts = comboTexts(page.ui().luminanceComboBox);
        for (const char* value : {"  80", "100", "120", "250"})
            QVERIFY2(texts.contains(candelas(value)), value);
        QVERIFY(texts.contains(candelas("160") + QStringLiteral(" (ISO 3664 condition P2)")));
        QCOMPARE(page.ui().luminanceComboBox->currentText(), candelas("120"));
        // isHidden() instead of isVisible(), because the page is never shown here. A child of an
        // unshown window is never visible, whereas isHidden() tells whether the widget itself was
        // hidden.
        QVERIFY(page.ui().luminanceWarningWidget->isHidden());
    }

    void nativeLuminanceNeedsNoFixedBlack()
    {
        SettingsPage page(eWorkflowType::DisplayProfile);
        // A white of 150 with a black of 0.5 makes a fixed black point, the state in which a
        // native white has to be refused.
        page.model->setCustomLuminance(150);
        page.model->setCustomBlackLuminance(0.5);
        const QString before = page.ui().luminanceComboBox->currentText();
        // Has to exist before the choice is made: the message box runs its own event loop inside
        // the slot, and control returns here only once it has been answered.
        ModalAnswer answer;
        page.choose(page.ui().luminanceComboBox, QStringLiteral("Native"), "on_luminanceComboBox_activated");
        QCOMPARE(answer.seen, QStringList{QStringLiteral("To select Native luminance, \nyou cannot have a contrast "
                                                         "ratio with a fixed black point.")});
        QCOMPARE(answer.icons.first(), QMessageBox::Critical);
        // The refusal undoes the combo as well. choose() has already moved it to "Native", so the
        // page itself must put the earlier entry back, and the record stays at type 1.
        QCOMPARE(page.ui().luminanceComboBox->currentText(), before);
        QCOMPARE(page.record.luminanceType(), 1);
    }

    void blackLuminanceEdits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        // Both limits belong to the range: 0.3 and 10 pass, while 0.2999 and 10.0001 fall just
        // outside. An empty warning marks a row whose value must be accepted.
        QTest::newRow("0.3") << "0.3" << "";
        QTest::newRow("10") << "10" << "";
        QTest::newRow("0.2999") << "0.2999" << "Black luminance must be between 0.3 and 10.";
        QTest::newRow("10.0001") << "10.0001" << "Black luminance must be between 0.3 and 10.";
        QTest::newRow("letters") << "dark" << "Input is not a valid floating-point number: dark";
    }
    void blackLuminanceEdits()
    {
        QFETCH(QString, text);
        QFETCH(QString, warning);
        SettingsPage page(eWorkflowType::DisplayProfile);
        page.model->setCustomLuminance(120);
        page.model->setCustomBlackLuminance(0.5);
        ModalAnswer answer;
        page.ui().edCustomBlackPointLum->setText(text);
        // Pressing Enter in a line edit emits returnPressed and then editingFinished, so both are
        // sent here. The comparison with a list of one text below makes sure that the pair leads
        // to a single warning.
        emit page.ui().edCustomBlackPointLum->returnPressed();
        emit page.ui().edCustomBlackPointLum->editingFinished();
        if (warning.isEmpty()) {
            QVERIFY(answer.seen.isEmpty());
            QCOMPARE(page.record.customBlackLuminance(), text.toDouble());
            QCOMPARE(page.record.contrastRatioType(), 4);
        } else {
            QCOMPARE(answer.seen, QStringList{warning});
            QCOMPARE(page.record.customBlackLuminance(), 0.5);
            // After a refused input the field goes back to the stored value, written with three
            // decimals: 0.5 reads "0.500".
            QCOMPARE(page.ui().edCustomBlackPointLum->text(), QStringLiteral("0.500"));
        }
    }

    void firstCustomBlackPoint()
    {
        SettingsPage page(eWorkflowType::DisplayProfile);
        // Gives the page a fixed white first; with a native luminance a fixed black point is
        // refused, as fixedBlackNeedsAFixedWhite shows.
        page.model->setCustomLuminance(120);
        page.choose(page.ui().cbContrastRatio, QStringLiteral("Custom Black Point"), "on_cbContrastRatio_activated");
        QCOMPARE(page.ui().edCustomBlackPointLum->text(), QStringLiteral("0.300"));
        QCOMPARE(page.record.contrastRatioType(), 4);
        // The default passes through a float on its way to the record. 0.3f widened to double is
        // about 0.300000012, which QCOMPARE does not accept as equal to 0.3.
        QCOMPARE(page.record.customBlackLuminance(), double(0.3f));
        QCOMPARE(page.ui().contrastRatioStackedWidget->currentWidget(), page.ui().customBlackPointPage);
    }

    void fixedBlackNeedsAFixedWhite()
    {
        SettingsPage page(eWorkflowType::DisplayProfile);
        // The counterpart of nativeLuminanceNeedsNoFixedBlack: here the white is native first and
        // the black point is the choice that gets refused. The record must stay at contrast type
        // 2, the one set by setIccPcsBlackPoint(), and no measurement may start.
        page.model->setNativeLuminance();
        page.model->setIccPcsBlackPoint();
        ModalAnswer answer;
        page.choose(page.ui().cbContrastRatio, QStringLiteral("Measured Black Point"), "on_cbContrastRatio_activated");
        QCOMPARE(answer.seen.size(), 1);
        QVERIFY(answer.seen.first().contains(QStringLiteral("\nyou must also select a fixed white point")));
        QCOMPARE(page.record.contrastRatioType(), 2);
        QVERIFY(!page.view->isMeasuringLuminance());
    }

    void ratioSlider()
    {
        SettingsPage page(eWorkflowType::DisplayProfile);
        // The ratio is cut to a whole number, not rounded: 200.7 becomes 200. Moving the slider
        // also turns the contrast type to 1 and leaves the list at 6 entries.
        emit page.ui().contrastRatioAsl->dataChanged(200.7f);
        QCOMPARE(page.record.contrastRatioType(), 1);
        QCOMPARE(page.record.contrastRatio(), 200);
        QCOMPARE(page.ui().cbContrastRatio->count(), 6);
    }

    void gammaChoices()
    {
        SettingsPage page(eWorkflowType::DisplayProfile);
        page.choose(page.ui().gammaComboBox, QStringLiteral("sRGB"), "on_gammaComboBox_activated");
        // sRGB is a fixed curve, so its slider is locked and shows 2.2. Choosing "Custom" unlocks
        // it again.
        QVERIFY(!page.ui().gammaAsl->isEnabled());
        QCOMPARE(page.ui().gammaAsl->data(), 2.2f);
        QCOMPARE(page.record.gammaType(), 2);
        page.choose(page.ui().gammaComboBox, QStringLiteral("Custom"), "on_gammaComboBox_activated");
        QVERIFY(page.ui().gammaAsl->isEnabled());
        // The slider value decides the entry. At 2.2 the combo leaves "Custom" for the standard
        // entry, type 0; at 2.3 it returns to "Custom", type 1.
        emit page.ui().gammaAsl->dataChanged(2.2f);
        QCOMPARE(page.ui().gammaComboBox->currentText(), QStringLiteral("Standard (default)"));
        QCOMPARE(page.record.gammaType(), 0);
        emit page.ui().gammaAsl->dataChanged(2.3f);
        QCOMPARE(page.ui().gammaComboBox->currentText(), QStringLiteral("Custom"));
        QCOMPARE(page.record.gammaType(), 1);
        // As with the black point, the value comes from a float, so the expected number is 2.3f
        // widened to double and not 2.3.
        QCOMPARE(page.record.gammaValue(), double(2.3f));
    }

    void colourSpaceTriangles_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<QList<QPointF>>("primaries");
        // The points are in the order red, green, blue, each as x, y. The comparison below is on
        // the whole list, so the order counts.
        QTest::newRow("DCI-P3 Emulation") << 4 << QList<QPointF>{{0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}};
        QTest::newRow("SMPTE-C") << 5 << QList<QPointF>{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};
        QTest::newRow("PAL/SECAM") << 10 << QList<QPointF>{{0.64, 0.33}, {0.29, 0.60}, {0.15, 0.06}};
    }
    void colourSpaceTriangles()
    {
        QFETCH(int, space);
        QFETCH(QList<QPointF>, primaries);
        // Replaces the display chosen by init(); it has to come before the page, which is built
        // for the display selected at that moment.
        useDisplay(QStringLiteral("TG1750"));
        SettingsPage page(eWorkflowType::DisplayProfile);
        page.ui().primariesWidget->selectColorSpace(space);
        QCOMPARE(page.record.colorSpace()->colorSpaceId(), space);
        QCOMPARE(page.ui().chromaticityWidget->primaries(), primaries);
    }

    // Custom primaries are edited in the coordinates the diagram shows: the
    // u'v' entry chosen from the list, or the diagram switched to u'v' over
    // the x, y entry. Either way the page settles on the u'v' entry (the
    // diagram's switch and the entry no longer call each other for ever);
    // back to sRGB, the diagram keeps sRGB's x, y triangle, which it draws
    // in the u'v' view it shows.
    void customPrimariesInEitherView_data()
    {
        QTest::addColumn<bool>("fromTheList");
        QTest::newRow("u'v' entry chosen") << true;
        QTest::newRow("u'v' button over the x, y entry") << false;
    }
    void customPrimariesInEitherView()
    {
        QFETCH(bool, fromTheList);
        useDisplay(QStringLiteral("TG1750"));
        SettingsPage page(eWorkflowType::DisplayProfile);
        page.show();
        auto* list = page.ui().primariesWidget->findChild<QComboBox*>(QStringLiteral("cbColorSpaces"));
        QVERIFY(list);
        // Finds the entry by the colour space id stored as item data, since ids and list positions
        // need not agree. activated() is emitted by hand because setCurrentIndex() does not emit
        // it.
        const auto chooseEntry = [&](int id) {
            const int entry = list->findData(id);
            QVERIFY(entry >= 0);
            list->setCurrentIndex(entry);
            emit list->activated(entry);
        };
        if (fromTheList) {
            chooseEntry(RGBPrimaries::CustomUv);
        } else {
            chooseEntry(RGBPrimaries::CustomXy);
            // Makes sure the diagram starts in the x, y view, so that the click on the u'v' button
            // is a real switch.
            QVERIFY(!page.ui().chromaticityWidget->isUPrimeVPrimeView());
            page.ui().chromaticityWidget->findChild<QPushButton*>(QStringLiteral("uvButton"))->click();
        }
        QCOMPARE(page.ui().primariesWidget->currentColorSpaceId(), int(RGBPrimaries::CustomUv));
        QVERIFY(page.ui().chromaticityWidget->isUPrimeVPrimeView());
        QCOMPARE(page.ui().chromaticityWidget->primaries().size(), 3);
        // The u'v' fields hold the primaries' u'v' (not their x, y), and
        // switching the views back and forth changes no primary.
        const auto redXy = [&] {
            // Reads red from the record at the time of the call, so the same lambda serves for the
            // value before and after the view switches.
            double x = 0, y = 0;
            page.record.redPrimary(x, y);
            return QPointF(x, y);
        };
        const QPointF red = redXy();
        double u = 0, v = 0, expectedU = 0, expectedV = 0;
        QVERIFY(page.ui().primariesWidget->redPrimaryUV(u, v));
        // Converts the record's red to u'v' on its own to check the fields. A red of x 0.64, y
        // 0.33, for example, is u' 0.4507, v' 0.5229, so fields still holding x, y would miss the
        // 0.002 tolerance by far.
        QVERIFY(RGBPrimariesWidget::xyToUVPrime(expectedU, expectedV, red.x(), red.y()));
        QVERIFY2(qAbs(u - expectedU) < 0.002 && qAbs(v - expectedV) < 0.002,
                 qPrintable(QStringLiteral("u'v' %1 %2 for x, y %3 %4").arg(u).arg(v).arg(red.x()).arg(red.y())));
        // Two full rounds, because a small rounding error in the conversion could add up with each
        // switch. The shifts in x and y together must stay below 0.004.
        for (int round = 0; round < 2; ++round) {
            page.ui().chromaticityWidget->findChild<QPushButton*>(QStringLiteral("xyButton"))->click();
            page.ui().chromaticityWidget->findChild<QPushButton*>(QStringLiteral("uvButton"))->click();
        }
        QVERIFY2((redXy() - red).manhattanLength() < 0.004,
                 qPrintable(QStringLiteral("%1 %2 became %3 %4").arg(red.x()).arg(red.y()).arg(redXy().x()).arg(redXy().y())));

        chooseEntry(1);
        QCOMPARE(page.record.colorSpace()->colorSpaceId(), 1);
        QVERIFY(page.ui().chromaticityWidget->isUPrimeVPrimeView());
        // The list is compared in x, y although the diagram is in its u'v' view: primaries() keeps
        // x, y, and only the drawing is converted.
        QCOMPARE(page.ui().chromaticityWidget->primaries(),
                 (QList<QPointF>{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}));
    }

    // The white typed as x, y or as u', v' is the target white the diagram
    // shows, in either of its views, and the record's x, y.
    void enteredWhiteReachesTheTarget_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("xy") << "xy..." << "0.3" << "0.32";
        QTest::newRow("u'v'") << "u'v'..." << "0.205" << "0.475";
    }
    void enteredWhiteReachesTheTarget()
    {
        QFETCH(QString, entry);
        QFETCH(QString, first);
        QFETCH(QString, second);
        SettingsPage page(eWorkflowType::DisplayProfile);
        page.show();
        QVERIFY(PalimorTest::chooseTextFromList(page.ui().whitePointComboBox, entry));
        // Decides for the rest of the test which page of the stacked widget must be up and which
        // pair of sliders is typed into.
        const bool uv = entry.startsWith(QLatin1Char('u'));
        QCOMPARE(page.ui().whitePointStackedWidget->currentWidget(), uv ? page.ui().uvPrimePage : page.ui().xyPage);
        PalimorTest::typeValue(uv ? page.ui().uAsl : page.ui().xAsl, first);
        PalimorTest::typeValue(uv ? page.ui().vAsl : page.ui().yAsl, second);
        double x = first.toDouble();
        double y = second.toDouble();
        // The record holds x, y even when u', v' were typed, so the expected values are converted.
        // u' 0.205 and v' 0.475 give x = 1.845 / 5.63 = 0.3277 and y = 1.9 / 5.63 = 0.3375.
        if (uv)
            QVERIFY(RGBPrimariesWidget::uvPrimeToXY(x, y, first.toDouble(), second.toDouble()));
        const QList<double> white = page.record.whitePointValues();
        QCOMPARE(white.size(), 3);
        // Element 0 is the luminance factor, so x and y are at 1 and 2. The tolerance leaves room
        // for the rounding of the typed value and of the conversion.
        QVERIFY2(qAbs(white.at(1) - x) < 0.0005 && qAbs(white.at(2) - y) < 0.0005,
                 qPrintable(QStringLiteral("%1 %2 for %3 %4").arg(white.at(1)).arg(white.at(2)).arg(x).arg(y)));
        // The label uses the decimal sign of the locale and four decimals, so the first row reads
        // "x 0.3000  y 0.3200" where the sign is a point. Two blanks separate the parts.
        const QString expected =
            QStringLiteral("White Point: x %1  y %2").arg(QLocale().toString(x, 'f', 4), QLocale().toString(y, 'f', 4));
        ChromaticityWidget* diagram = page.ui().chromaticityWidget;
        QCOMPARE(diagram->whitePointText(), expected);
        // The label stays in x, y in both views; switching may change the drawing but not this
        // text.
        for (const QString& button : {QStringLiteral("uvButton"), QStringLiteral("xyButton")}) {
            diagram->findChild<QPushButton*>(button)->click();
            QCOMPARE(diagram->whitePointText(), expected);
        }
    }

    void colourSpaceSectionNeedsAHardwareDisplay()
    {
        // An empty name leaves index -1, so no display is selected when the page is built.
        useDisplay(QString());
        SettingsPage page(eWorkflowType::DisplayProfile);
        QVERIFY(page.ui().primariesWidget->isHidden());
        const int before = page.record.colorSpace()->colorSpaceId();
        // Selecting a space directly goes round the hidden section, yet the record must keep its
        // colour space and the diagram must get no triangle.
        page.ui().primariesWidget->selectColorSpace(4);
        QCOMPARE(page.record.colorSpace()->colorSpaceId(), before);
        QVERIFY(!page.ui().chromaticityWidget->hasPrimaries());
    }

    void warmupAdvice()
    {
        {
            // The block ends the first page before the second is built, so the second can know of
            // the click only through the stored setting.
            SettingsPage page(eWorkflowType::DisplayProfile);
            QVERIFY(!page.ui().warmupMessageWidget->isHidden());
            page.ui().chkWarmupMessage->click();
            QVERIFY(page.ui().warmupMessageWidget->isHidden());
        }
        QCOMPARE(nativeStore().value(QStringLiteral("HideWarmupMessage")).toBool(), true);
        SettingsPage again(eWorkflowType::DisplayProfile);
        QVERIFY(again.ui().warmupMessageWidget->isHidden());
    }

    void missingCustomPreset()
    {
        SettingsPage page(eWorkflowType::DisplayProfileEasy);
        ModalAnswer answer;
        page.view->fillPresets();
        // When the custom preset cannot be loaded, no preset stays selected and the message
        // appears exactly once.
        QCOMPARE(page.ui().presetCombobox->currentIndex(), -1);
        QCOMPARE(answer.seen, QStringList{QStringLiteral("Cannot load display settings file.")});
    }

    void measurementsConfirmation_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("asks") << false;
        QTest::newRow("answered before") << true;
    }
    void measurementsConfirmation()
    {
        QFETCH(bool, answered);
        // The stored answer is found under the text of the question itself. A changed wording of
        // the message therefore makes an earlier answer ineffective, and this row fails.
        if (answered)
            nativeStore().setValue(QStringLiteral("You currently have measured data."), int(QMessageBox::Ok));
        SettingsPage page(eWorkflowType::DisplayProfile);
        completeMeasurements(page.store);
        ModalAnswer answer;
        QElapsedTimer sinceShown;
        // Started before the page is shown, so the elapsed time is at least the real delay of the
        // box. A value below 350 ms means that the box came up too early.
        sinceShown.start();
        page.show();
        if (answered) {
            // Longer than the delay of at least 350 ms that the other row checks, so a box that
            // was still going to appear has had time to do so.
            QTest::qWait(700);
            QVERIFY(answer.seen.isEmpty());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!answer.seen.isEmpty(), 5000);
        QVERIFY(sinceShown.elapsed() >= 350);
        QCOMPARE(answer.seen, QStringList{QStringLiteral("You currently have measured data.")});
    }

    // The page shown again while its warning is up (a window minimised and
    // restored shows its pages again) keeps that warning: the box is not
    // replaced under its own event loop, and it is answered once.
    void measurementsConfirmationShownAgain()
    {
        SettingsPage page(eWorkflowType::DisplayProfile);
        completeMeasurements(page.store);
        // A QPointer, so that a box deleted and replaced by the page reads as null instead of
        // leaving a dangling address.
        QPointer<QMessageBox> first;
        bool keptWhenShownAgain = false;
        // Stays empty until the last stage. A ModalAnswer present from the start could answer the
        // box before the page is shown a second time.
        std::unique_ptr<ModalAnswer> answers;
        QElapsedTimer upFor;
        int stage = 0;
        QTimer watch;
        watch.setInterval(10);
        // The box blocks the code that opened it, but timers still fire in its event loop, so the
        // steps run from here. Stage 0 waits for the box, stage 1 hides and shows the page after
        // 300 ms, stage 2 looks 100 ms later whether the same box is up and then lets it be
        // answered. The lambda refers to locals; the timer is declared after them and so is
        // destroyed first.
        connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (stage == 0 && box) {
                first = box;
                upFor.start();
                stage = 1;
            } else if (stage == 1 && upFor.elapsed() >= 300) {
                page.view->hide();
                page.view->show();
                upFor.restart();
                stage = 2;
            } else if (stage == 2 && upFor.elapsed() >= 100) {
                keptWhenShownAgain = first && QApplication::activeModalWidget() == first;
                answers = std::make_unique<ModalAnswer>();
                stage = 3;
            }
        });
        watch.start();
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(answers && !answers->seen.isEmpty(), 10000);
        // Gives a second box time to appear after the first is answered. The text must have been
        // seen once, and no modal window may be left.
        QTest::qWait(600);
        QVERIFY(keptWhenShownAgain);
        QCOMPARE(answers->seen, QStringList{QStringLiteral("You currently have measured data.")});
        QVERIFY(!QApplication::activeModalWidget());
    }

    void pageSectionsByWorkflow()
    {
        {
            SettingsPage basic(eWorkflowType::DisplayProfileEasy);
            // The basic workflow does not keep a contrast ratio: the type has gone back to 0 once
            // the page is shown.
            basic.model->setContrastRatio(500);
            basic.show();
            QCOMPARE(basic.record.contrastRatioType(), 0);
            QCOMPARE(basic.ui().displayProfileOptionsTitleLabel->text(),
                     QStringLiteral("Choose your display's target white point and luminance"));
        }
        SettingsPage projector(eWorkflowType::ProjectorProfile);
        projector.show();
        QVERIFY(!projector.ui().ambientLightControlWidget->isVisible());
        QVERIFY(!projector.ui().flareCorrectWidget->isVisible());
        QVERIFY(!projector.ui().primariesWidget->isVisible());
        // isVisible() is false for every child of a page that is not up. This positive check shows
        // that the three hidden sections above are hidden by the workflow and not by an unshown
        // page.
        QVERIFY(projector.ui().contrastRatioWidget->isVisible());
    }

    void workflowChangeEndsTheMeasurement()
    {
        SettingsPage page(eWorkflowType::DisplayProfile);
        page.choose(page.ui().luminanceComboBox, QStringLiteral("Measure..."), "on_luminanceComboBox_activated");
        QVERIFY(page.view->isMeasuringLuminance());
        QCOMPARE(page.ui().deviceStackedWidget->currentWidget(), page.ui().devicePage);
        // Starting the workflow anew ends a running measurement and unlocks the white point list,
        // which is disabled while a white is measured.
        page.model->initiateWorkflow(true);
        QVERIFY(!page.view->isMeasuringLuminance());
        QVERIFY(!page.view->isMeasuringWhite());
        QVERIFY(page.ui().whitePointComboBox->isEnabled());
    }

    // The instrument's panel of a running measurement on the settings page.
    static DeviceDisplayMeasurementBase* panelOf(SettingsPage& page)
    {
        // Looks at direct children only and returns null for none as well as for more than one. A
        // test that checks the result thus also notices an old panel left beside the new one.
        const QList<DeviceDisplayMeasurementBase*> panels =
            page.ui().devicePage->findChildren<DeviceDisplayMeasurementBase*>(QString(), Qt::FindDirectChildrenOnly);
        return panels.size() == 1 ? panels.first() : nullptr;
    }

    void measuringWhiteShowsThePanelAndItsStatus()
    {
        // The default instrument decides which panel class the page creates, so it is set before
        // the measurement starts.
        DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::lumoName);
        SettingsPage page(eWorkflowType::DisplayProfile);
        page.show();
        QSignalSpy progress(page.view.get(), &DisplayProfileOptionsView::sgMeasurementInProgress);
        page.choose(page.ui().whitePointComboBox, QStringLiteral("Measure..."), "on_whitePointComboBox_activated");
        DeviceDisplayMeasurementBase* panel = panelOf(page);
        QVERIFY(panel);
        QCOMPARE(QString::fromLatin1(panel->metaObject()->className()), QStringLiteral("Lumo3Ambient"));
        QVERIFY(panel->isConnected());
        QVERIFY(panel->isWhiteMeasurement());
        // The status display does not stay inside the panel: the page places it beside the setting
        // being measured, here the white point.
        QCOMPARE(panel->statusControl()->parentWidget(), page.ui().deviceStatusForWhitePoint);
        QCOMPARE(page.ui().deviceStackedWidget->currentWidget(), page.ui().devicePage);
        QVERIFY(!page.ui().whitePointComboBox->isEnabled());
        QVERIFY(!progress.isEmpty() && progress.last().at(0).toBool());

        // Another source replaces the panel and its status.
        QPointer<DeviceDisplayMeasurementBase> first = panel;
        // Both pointers are checked right after the choice, with no event loop in between, so the
        // old panel and its status must be deleted at once and not left to deleteLater().
        QPointer<DeviceStatusControlBase> firstStatus = panel->statusControl();
        page.choose(page.ui().cbMeasureModes, page.ui().cbMeasureModes->itemText(1), "on_cbMeasureModes_activated");
        QVERIFY(first.isNull());
        QVERIFY(firstStatus.isNull());
        panel = panelOf(page);
        QVERIFY(panel);
        QCOMPARE(QString::fromLatin1(panel->metaObject()->className()), QStringLiteral("Lumo3SecondDisplay"));
        // One item in the layout means that the old status did not stay behind next to the new
        // one.
        QCOMPARE(page.ui().deviceStatusForWhitePoint->layout()->count(), 1);
    }

    void cancellingRestoresTheEarlierChoice()
    {
        DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::lumoName);
        SettingsPage page(eWorkflowType::DisplayProfile);
        // Gives the cancellation something to return to: type Illuminant with index 2.
        page.choose(page.ui().whitePointComboBox, QStringLiteral("CIE Illuminant D65"), "on_whitePointComboBox_activated");
        page.choose(page.ui().whitePointComboBox, QStringLiteral("Measure..."), "on_whitePointComboBox_activated");
        DeviceDisplayMeasurementBase* panel = panelOf(page);
        QVERIFY(panel);
        panel->form().cancelMeasurementButton->click();
        QVERIFY(!page.view->isMeasuringWhite());
        QCOMPARE(page.record.whitePointType(), int(DisplayProfileOptionsInfo::Illuminant));
        QCOMPARE(page.record.whitePointIlluminant(), 2);
        QVERIFY(page.ui().whitePointComboBox->isEnabled());
        // The panel is still used after the cancel click, so cancelling must disconnect it without
        // deleting it on the spot.
        QVERIFY(!panel->isConnected());

        // The same round for the luminance, with "Native" as the choice to come back to. The panel
        // now serves a luminance measurement, and its status sits beside that setting.
        page.choose(page.ui().luminanceComboBox, QStringLiteral("Native"), "on_luminanceComboBox_activated");
        page.choose(page.ui().luminanceComboBox, QStringLiteral("Measure..."), "on_luminanceComboBox_activated");
        panel = panelOf(page);
        QVERIFY(panel && !panel->isWhiteMeasurement());
        QCOMPARE(panel->statusControl()->parentWidget(), page.ui().deviceStatusForLuminance);
        panel->form().cancelMeasurementButton->click();
        QCOMPARE(page.record.luminanceType(), int(DisplayProfileOptionsInfo::LuminanceNative));
    }

    void savedWhiteBecomesTheMeasuredWhitePoint()
    {
        DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::lumoName);
        SettingsPage page(eWorkflowType::DisplayProfile);
        page.show();
        completeMeasurements(page.store);
        page.choose(page.ui().whitePointComboBox, QStringLiteral("Measure..."), "on_whitePointComboBox_activated");
        DeviceDisplayMeasurementBase* panel = panelOf(page);
        QVERIFY(panel);
        const QString path = DisplaySetupTest::saveAmbient(QStringLiteral("Booth white"), true, 160, 0.3127, 0.329);
        QVERIFY(!path.isEmpty());
        // Stands in for a finished measurement: the file is written above, and the signal hands
        // its path to the page, so no instrument reading is needed.
        emit panel->sgSavedMeasurements(path, true);
        QCOMPARE(page.model->lastWhitePointMeasurementName(), QStringLiteral("Booth white"));
        QVERIFY(page.ui().cbWhitePointMeasurements->findText(QStringLiteral("Booth white")) >= 0);
        // The saved measurement is offered in both lists, since an ambient file carries a
        // luminance as well as a white.
        QVERIFY(page.ui().cbLuminanceMeasurements->findText(QStringLiteral("Booth white")) >= 0);
        QVERIFY(!page.view->isMeasuringWhite());
        QVERIFY(page.ui().whitePointComboBox->isEnabled());
        QCOMPARE(page.record.whitePointType(), int(DisplayProfileOptionsInfo::Measured));
        // The record keeps the full path, while the model and the lists show the bare name.
        QCOMPARE(page.record.whiteMeasurementName(), path);
        const QList<double> white = page.record.whitePointValues();
        QVERIFY(white.size() >= 3);
        QVERIFY(qAbs(white.at(1) - 0.3127) < 0.002 && qAbs(white.at(2) - 0.329) < 0.002);
        QCOMPARE(page.ui().cbWhitePointMeasurements->currentText(), QStringLiteral("Booth white"));
        // Choosing another colour space still brings its own white.
        const int other = page.record.colorSpace()->colorSpaceId() == 5 ? 4 : 5;
        // The id chosen above differs from the current one, 5 or else 4, so this is a real change.
        // It must replace the measured white with the illuminant of the new space.
        page.ui().primariesWidget->selectColorSpace(other);
        QCOMPARE(page.record.colorSpace()->colorSpaceId(), other);
        QCOMPARE(page.record.whitePointType(), int(DisplayProfileOptionsInfo::Illuminant));
    }

    // A white point of its own takes the luminance back from the white measurement.
    void whiteChoiceReappliesTheSavedLuminance()
    {
        // Saved before the page is built, so that "Saved..." is there to choose. Its luminance of
        // 160 is the value that must come back at the end.
        QVERIFY(!DisplaySetupTest::saveAmbient(QStringLiteral("Booth white"), true, 160, 0.3127, 0.329).isEmpty());
        SettingsPage page(eWorkflowType::DisplayProfile);
        page.show();
        page.choose(page.ui().luminanceComboBox, QStringLiteral("Saved..."), "on_luminanceComboBox_activated");
        QCOMPARE(page.record.luminanceType(), int(DisplayProfileOptionsInfo::LuminanceMeasured));
        page.choose(page.ui().whitePointComboBox, QStringLiteral("Saved..."), "on_whitePointComboBox_activated");
        QVERIFY(page.ui().sameAsWhiteWidget->isEnabled());
        page.ui().chkSameAsWhite->click();
        QCOMPARE(page.record.luminanceType(), int(DisplayProfileOptionsInfo::LuminanceSameAsWhite));
        // D65 has no luminance of its own, so "same as white" loses its source. The record returns
        // to the measured luminance of 160 chosen earlier, and the check box is disabled again.
        page.choose(page.ui().whitePointComboBox, QStringLiteral("CIE Illuminant D65"), "on_whitePointComboBox_activated");
        QCOMPARE(page.record.luminanceType(), int(DisplayProfileOptionsInfo::LuminanceMeasured));
        QCOMPARE(page.record.luminanceValue(), 160.0);
        QVERIFY(!page.ui().sameAsWhiteWidget->isEnabled());
    }

    void blackPointPanelOffersNoSave()
    {
        DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::lumoName);
        SettingsPage page(eWorkflowType::DisplayProfile);
        // A fixed luminance first, because a measured black point is refused while the luminance
        // is native.
        page.choose(page.ui().luminanceComboBox, candelas("120"), "on_luminanceComboBox_activated");
        page.choose(page.ui().cbContrastRatio, QStringLiteral("Measured Black Point"), "on_cbContrastRatio_activated");
        DeviceDisplayMeasurementBase* panel = panelOf(page);
        QVERIFY(panel);
        QCOMPARE(QString::fromLatin1(panel->metaObject()->className()), QStringLiteral("Lumo3SecondDisplay"));
        // The panel class that also serves the second display source is reused for black: its save
        // button is hidden and the patch button asks for a black patch.
        QVERIFY(panel->form().saveButton->isHidden());
        QCOMPARE(panel->form().whitePatchButton->text(), QStringLiteral("Black Patch..."));
    }

    void droppedFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("url");
        QTest::addColumn<bool>("loads");
        // All rows drop a file with valid settings, so the text file is turned away for its
        // extension alone. The check of the extension ignores case, as "DPXF" must load.
        QTest::newRow("capital extension") << "Office.DPXF" << false << true;
        QTest::newRow("file URL") << "Studio.dpxf" << true << true;
        QTest::newRow("text file") << "notes.txt" << false << false;
    }
    void droppedFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, url);
        QFETCH(bool, loads);
        const QString path = m_dir.filePath(fileName);
        {
            // The source page writes the file with a luminance of 180 and is gone before the
            // receiving page is built, so the value can reach the second page only through the
            // file.
            SettingsPage source(eWorkflowType::DisplayProfile);
            source.model->setCustomLuminance(180);
            QVERIFY(source.model->saveToFile(path));
        }
        SettingsPage page(eWorkflowType::DisplayProfile);
        QSignalSpy green(page.view.get(), &DisplayProfileOptionsView::sgWorkflowStepSetGreen);
        ModalAnswer answer(QMessageBox::No);
        QMimeData data;
        data.setUrls({url ? QUrl(QStringLiteral("file://") + path) : QUrl::fromLocalFile(path)});
        // The event keeps only a pointer to the mime data, so data has to live until the event has
        // been handled.
        QDropEvent drop(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // As the window system delivers it, straight to the page.
        static_cast<QObject*>(page.view.get())->event(&drop);
        // Checks both ways: a file that loads must bring 180 and mark the step, one that does not
        // must do neither.
        QCOMPARE(page.record.luminanceValue() == 180.0, loads);
        QCOMPARE(!green.isEmpty(), loads);
        if (loads) {
            QCOMPARE(page.ui().displayProfileOptionsTitleLabel->text(), QFileInfo(path).completeBaseName());
            // The only question is whether to copy the file into the workspace.
            QCOMPARE(answer.seen.size(), 1);
        } else {
            QVERIFY(answer.seen.isEmpty());
        }
    }

    // Settings saved with the page's Save come back whole with its Load,
    // over other choices made since: the white point in the form it was
    // entered, the RGB primaries, the tone curve; and they stay when the
    // page is left and shown again.
    void savedSettingsLoadBackWhole_data()
    {
        QTest::addColumn<int>("primaries");
        QTest::addColumn<QString>("white");
        QTest::addColumn<int>("primariesBefore");
        // The first and last columns are the colour space saved and the one chosen afterwards.
        // They differ in every row, so loading has to change the space back.
        QTest::newRow("custom x, y primaries, u'v' white") << int(RGBPrimaries::CustomXy) << "u'v'..." << 1;
        QTest::newRow("sRGB over custom x, y") << 1 << "CIE Illuminant D65" << int(RGBPrimaries::CustomXy);
        QTest::newRow("sRGB, x, y white") << 1 << "xy..." << 0;
        QTest::newRow("custom u'v' primaries, x, y white") << int(RGBPrimaries::CustomUv) << "xy..." << 1;
    }
    void savedSettingsLoadBackWhole()
    {
        QFETCH(int, primaries);
        QFETCH(QString, white);
        QFETCH(int, primariesBefore);
        useDisplay(QStringLiteral("TG1750"));
        SettingsPage page(eWorkflowType::DisplayProfile);
        page.show();
        Ui::DisplayProfileOptionsForm& ui = page.ui();
        auto* list = ui.primariesWidget->findChild<QComboBox*>(QStringLiteral("cbColorSpaces"));
        QVERIFY(list);
        QVERIFY(PalimorTest::chooseByKeys(list, primaries));
        QVERIFY(PalimorTest::chooseTextByKeys(ui.whitePointComboBox, white));
        if (white == QLatin1String("u'v'...")) {
            PalimorTest::typeValue(ui.uAsl, QStringLiteral("0.190"));
            PalimorTest::typeValue(ui.vAsl, QStringLiteral("0.470"));
        } else if (white == QLatin1String("xy...")) {
            PalimorTest::typeValue(ui.xAsl, QStringLiteral("0.300"));
            PalimorTest::typeValue(ui.yAsl, QStringLiteral("0.320"));
        }
        QVERIFY(PalimorTest::chooseTextByKeys(ui.gammaComboBox, QStringLiteral("Standard (default)")));
        PalimorTest::typeValue(ui.gammaAsl, QStringLiteral("2.4"));
        // Takes a snapshot of the choices that can be compared as a whole: white type, gamma type,
        // gamma value, colour space id, then the numbers. Position 3 holds the id and is read on
        // its own below; -2 stands for a record without a colour space.
        const auto chosen = [&page] {
            const DisplayProfileOptionsInfo& record = page.record;
            QVariantList values{record.whitePointType(), record.gammaType(), record.gammaValue(),
                                record.colorSpace() ? record.colorSpace()->colorSpaceId() : -2};
            // A white entered as u', v' is those and its Y.
            const bool uv = record.whitePointType() == DisplayProfileOptionsInfo::UPrimeVPrime;
            const QList<double> yxy = record.whitePointValues();
            // Rounded to thousandths, so that tiny differences from writing and reading do not
            // count: 0.19 and 0.1900001 both become 190.
            for (double value : (uv ? yxy.mid(0, 1) + record.whitePointChromaticity() : yxy))
                values << qRound(value * 1000);
            if (record.colorSpace() && record.colorSpace()->usesCustomPrimaries()) {
                for (double value : record.customPrimaries())
                    values << qRound(value * 1000);
            }
            return values;
        };
        const QVariantList saved = chosen();
        QCOMPARE(saved.at(3).toInt(), primaries);

        // Only the first six characters of the row's name are used, so both rows that begin with
        // "custom" write to "Saved custom.dpxf".
        const QString file = m_dir.filePath(QStringLiteral("Saved %1.dpxf").arg(QString::fromLatin1(QTest::currentDataTag()).left(6)));
        // Removes what an earlier row left under the same name; otherwise the check that the file
        // exists could pass without anything having been saved.
        QFile::remove(file);
        ModalAnswer answer(QMessageBox::No);
        // Picks the same path in the save dialog and later in the load dialog. For other dialogs
        // the cast gives null and nothing is selected.
        answer.onDialog = [&file](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(file);
        };
        page.view->onSaveButtonPressed(eWorkflowStep::DisplayProfileOptions);
        QVERIFY2(QFileInfo::exists(file),
                 qPrintable(answer.seen.join(QLatin1Char('|')) + PalimorTest::displayLogText().right(800)));

        QVERIFY(PalimorTest::chooseByKeys(list, primariesBefore));
        QVERIFY(PalimorTest::chooseTextByKeys(ui.whitePointComboBox, QStringLiteral("CIE Illuminant D50")));
        QVERIFY(PalimorTest::chooseTextByKeys(ui.gammaComboBox, QStringLiteral("sRGB")));
        // Proves that the choices really changed; without it the comparison after loading would
        // also hold if loading did nothing.
        QVERIFY(chosen() != saved);

        page.view->onImportButtonPressed(eWorkflowStep::DisplayProfileOptions);
        QVERIFY2(!answer.seen.contains(QStringLiteral("Cannot load display settings file.")),
                 qPrintable(PalimorTest::displayLogText().right(600)));
        QCOMPARE(ui.displayProfileOptionsTitleLabel->text(), QFileInfo(file).completeBaseName());
        QCOMPARE(chosen(), saved);
        QCOMPARE(ui.primariesWidget->currentColorSpaceId(), primaries);
        QCOMPARE(list->currentData().toInt(), primaries);
        QCOMPARE(ui.whitePointComboBox->currentText(), white);
        // The curve was chosen as the standard entry, but typing 2.4 moved it to "Custom", as
        // gammaChoices shows for 2.3, so that is what the loaded page must show.
        QCOMPARE(ui.gammaComboBox->currentText(), QStringLiteral("Custom"));
        // Left for the next step and back.
        page.view->hide();
        // Showing the page again must not reapply defaults over the loaded settings, so record,
        // colour space and white point entry are checked once more.
        page.show();
        QCOMPARE(chosen(), saved);
        QCOMPARE(ui.primariesWidget->currentColorSpaceId(), primaries);
        QCOMPARE(ui.whitePointComboBox->currentText(), white);
    }

    void importInBasicModesOpensNoDialog_data()
    {
        QTest::addColumn<eWorkflowType>("type");
        QTest::newRow("basic display") << eWorkflowType::DisplayProfileEasy;
        QTest::newRow("basic projector") << eWorkflowType::ProjectorProfileEasy;
    }
    void importInBasicModesOpensNoDialog()
    {
        QFETCH(eWorkflowType, type);
        SettingsPage page(type);
        ModalAnswer answer(QMessageBox::Cancel, false);
        page.view->onImportButtonPressed(eWorkflowStep::DisplayProfileOptions);
        page.view->onSaveButtonPressed(eWorkflowStep::DisplayProfileOptions);
        // Lets queued events run, so that a dialog opened with a delay would be seen too.
        QTest::qWait(20);
        QVERIFY(answer.seen.isEmpty());
    }

    void unloadableSettingsFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("broken.dpxf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<CxF broken");
        // Closed before loading, so that the text is on disk. It is an unfinished tag and not
        // valid XML, which makes the load fail.
        file.close();
        SettingsPage page(eWorkflowType::DisplayProfile);
        page.model->setCustomLuminance(170);
        const QString title = page.ui().displayProfileOptionsTitleLabel->text();
        ModalAnswer answer(QMessageBox::No);
        page.view->onLoadInDisplayProfileOptionsPage(path);
        QVERIFY(answer.seen.contains(QStringLiteral("Cannot load display settings file.")));
        // A failed load must leave the page as it was: the luminance of 170 set beforehand and the
        // title both stay.
        QCOMPARE(page.record.luminanceValue(), 170.0);
        QCOMPARE(page.ui().displayProfileOptionsTitleLabel->text(), title);
    }
};

PALIMOR_TEST_MAIN(tst_DisplayProfileOptionsView)
#include "tst_DisplayProfileOptionsView.moc"
