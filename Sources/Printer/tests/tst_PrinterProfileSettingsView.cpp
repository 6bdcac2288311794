/*
 * Drives one printer profile settings page, together with its real model and settings record, and
 * checks widgets, stored values and dialogs against each other. A test usually works in one of two
 * directions: it changes the record and emits a model signal to see the page refill, or it emits a
 * widget's signal and reads the record back. Modal dialogs are answered by a script object, which
 * has to exist and have its answers queued before the action that opens them. Page, model and
 * records are rebuilt for each test, but the workflow type and the stored workflow settings are
 * process-wide, so they are set again before a page is built. Files written to the shared
 * temporary folder last for the whole run.
 */
#include "ModalAnswer.h"
#include "ObcChartFixture.h"
#include <AppLayout.h>
#include <Cxf3MeasurementFile.h>
#include <Cxf3PatchSetFile.h>
#include <ArdleStyleSliderWidget.h>
#include <DropEvents.h>
#include <IccFixtures.h>
#include <IlluminationConditionWidget.h>
#include <LabColorValue.h>
#include <LogText.h>
#include <TaggedPicture.h>
#include <WorkflowSettings.h>
#include <BlackCurvePlot.h>
#include <CxfWrapper.h>
#include <OBCInfo.h>
#include <PlusNColor.h>
#include <PrinterProfileSettingsModel.h>
#include <PrinterProfileSettingsView.h>
#include <ProfileSettingsInfo.h>
#include <QuvShrinkWidget.h>
#include <ReflectionContainerWidget.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>
#include <WorkflowModel.h>

#include <qwt_plot_curve.h>
#include <qwt_plot_item.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Answers the dialogs the page opens: file dialogs take the next queued name
// (none: cancelled), questions are answered No unless a Yes is queued,
// other message boxes are closed.
class DialogScript
{
public:
    // The callback captures this object's address, so a script has to stay where it was built; the
    // tests keep it as a local variable that outlives the actions it answers.
    DialogScript()
    {
        // Runs for the dialogs handed over by the answering helper. A dialog that is not a file
        // dialog is rejected; a file dialog is logged first and then either cancelled or given a
        // name.
        m_answer.onDialog = [this](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            if (!files) {
                dialog->reject();
                return;
            }
            // Counted before the outcome is decided, so cancelled file dialogs count as well.
            ++fileDialogs;
            // value(0) yields an empty string when nothing is proposed, so the list gains one
            // entry per file dialog and its indexes follow the order of opening.
            proposed << files->selectedFiles().value(0);
            // A queued name is used up by the dialog that takes it. If the page refuses that file
            // and opens a second dialog, the queue is empty and the second one is cancelled, which
            // ends the retry. With a queued name this callback only selects the file and does not
            // close the dialog itself.
            if (queuedFiles.isEmpty())
                dialog->reject();
            else
                files->selectFile(queuedFiles.takeFirst());
        };
    }

    // Puts one Yes ahead of the default No. Call it before the action that asks the question.
    void queueYes() { m_answer.nextButtons << QMessageBox::Yes; }
    // The texts of the message boxes seen.
    QStringList messages() const
    {
        // File dialogs appear in the helper's record under their class name; they are left out
        // here so that the tests can compare pure message texts in order of appearance.
        QStringList texts;
        for (const QString& seen : m_answer.seen) {
            if (seen != QLatin1String("QFileDialog"))
                texts << seen;
        }
        return texts;
    }

    // Taken from the front, one name for each file dialog.
    QStringList queuedFiles;
    // The file each file dialog proposed when it opened.
    QStringList proposed;
    // Number of file dialogs opened so far, whether a name was given or not.
    int fileDialogs = 0;

private:
    // Declared last and therefore destroyed first, so the callback it holds goes away while the
    // lists it writes to are still alive. No is the answer when nothing is queued.
    ModalAnswer m_answer{QMessageBox::No};
};

// Darkness summed over a channel preview: more ink, more darkness.
qint64 darkness(const QPixmap& pixmap)
{
    // Converted once, because a QPixmap gives no access to single pixels. A null pixmap becomes an
    // image of height 0 and sums to 0.
    const QImage image = pixmap.toImage();
    // White adds 0 and black adds 255 per pixel: a fully black 24 x 16 picture gives 384 * 255 =
    // 97920. The wide type leaves room for much larger pictures.
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            sum += 255 - qGray(image.pixel(x, y));
    }
    return sum;
}


}

// Qt Test runs the private slots in the order declared here. A slot ending in _data supplies the
// rows for the slot of the same name, and init() and cleanup() run around each row, so rows do not
// share a page or a record.
class tst_PrinterProfileSettingsView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageWithoutModelStaysEmpty();
    void formStartsOnTheDropHintWithDefaultChoices();
    void colourSpaceShapesTheSeparationSection_data();
    void colourSpaceShapesTheSeparationSection();
    void refreshFillsTheControls_data();
    void refreshFillsTheControls();
    void fullBlackShowsNoEntryPageAndDisablesControls();
    void curveEditsReachTheModel();
    void perceptualSlidersAndPresets();
    void tablePresetsAndHandChanges();
    void versionAndAdvancedDefaults();
    void separationDefaults_data();
    void separationDefaults();
    void fullBlackBoxReturnsToRememberedPage();
    void showingThePageRefreshesAndOpensSeparations();
    void sectionHeadersOpenTheirControls_data();
    void sectionHeadersOpenTheirControls();

    void whitePointRowFollowsTheType_data();
    void whitePointRowFollowsTheType();
    void defaultWhitePointFromThePaper();
    void defaultWhitePointFailures_data();
    void defaultWhitePointFailures();
    void customWhitePointFromTheSliders();
    void whitePointFromAProfile_data();
    void whitePointFromAProfile();
    void whitePointFromAMeasurementFile();
    void whitePointFromAMeasurementFileFailures();
    void settingsWhitePointValidity_data();
    void settingsWhitePointValidity();

    void previewWithoutPicturesStartsOnTheCustomPage();
    void previewOfBundledPictures();

    void inkButtonsShowTheExtraInk();
    void inkButtonsDoNothingForRgb();
    void curveAndPreviewButtonsAgree();
    void pointEditsClampTheEnds();

    void settingsFilesSaveAndLoad();
    void settingsLoadsByKindAndRefusals_data();
    void settingsLoadsByKindAndRefusals();
    void importAndSaveOnlyForTheSettingsStep();

private:
    void setColorSpace(int colorSpace);
    QwtPlotCurve* plotCurve(const QString& title) const;

    // The model gets the addresses of the four records and the page gets the address of the model.
    // The declaration order makes implicit destruction safe to follow: page first, then model,
    // then records.
    std::unique_ptr<ProfileSettingsInfo> m_settings;
    std::unique_ptr<TestChartInfo> m_chart;
    std::unique_ptr<OBCInfo> m_obc;
    std::unique_ptr<PlusNColorInfo> m_inks;
    std::unique_ptr<PrinterProfileSettingsModel> m_model;
    std::unique_ptr<PrinterProfileSettingsView> m_page;
    // One folder for the whole run, removed with the test object. Tests that write into it use
    // different file names so that they do not meet each other's files.
    QTemporaryDir m_folder;
    // Result of the check made once in initTestCase(); the test with bundled pictures skips itself
    // when it is false.
    bool m_profilesStaged = false;
};

// Runs once, ahead of the first init(), and prepares what the whole run shares.
void tst_PrinterProfileSettingsView::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // Registers compiled-in resources by hand, which Qt needs when they are linked from a static
    // library. The section icons are later loaded from ":/" and checked to be non-null.
    Q_INIT_RESOURCE(palimor);
    // The engine's built-in profiles are copied from the staged tree once.
    AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    // The profiles directory is asked for while the override is in force, since the staged tree is
    // where its files come from. Moving this below the next line would look for them elsewhere.
    m_profilesStaged = QFile::exists(ProfilesDirectory::getInstance()->srgbProfilePath());
    AppLayout::setApplicationDirOverride(QString());
}

// Builds a fresh set of records, model and page before each test and each data row.
void tst_PrinterProfileSettingsView::init()
{
    // Replacing the records is possible only because cleanup() has already dropped the model and
    // page that pointed to the previous ones.
    m_settings.reset(new ProfileSettingsInfo);
    m_chart.reset(new TestChartInfo);
    m_obc.reset(new OBCInfo);
    m_inks.reset(new PlusNColorInfo);
    // Only plain pointers are passed; the records stay owned by this test object and have to
    // outlive the model.
    m_model.reset(new PrinterProfileSettingsModel(CxfWrapper::getInstance(), m_settings.get(), m_chart.get(),
                                                  m_obc.get(), m_inks.get()));
    // CMYK is the starting point; tests for other ink sets call setColorSpace() again and then
    // emit the model's signal.
    setColorSpace(1);
    // These values belong to a process-wide object, so a picture chosen in an earlier test would
    // otherwise decide what the new page previews.
    WorkflowSettings* stored = WorkflowSettings::instance();
    stored->setLastPrintPreviewImageTypeCustom(false);
    stored->setLastPrintPreviewStandardImageName(QString());
    stored->setLastPrintPreviewCustomImageName(QString());
    // Built last, after the workflow type and the stored preview choice are in their starting
    // state, because the constructor already picks the preview page from them.
    m_page.reset(new PrinterProfileSettingsView(m_model.get()));
}

// The page goes before the model it points to. The records are left alone; the next init()
// replaces them.
void tst_PrinterProfileSettingsView::cleanup()
{
    m_page.reset();
    m_model.reset();
}

// The colour space is held in two places, the workflow model and the settings record, and both
// have to agree. The tests use 0 for RGB, 1 for CMYK and n >= 2 for CMYK plus n - 1 inks, so 4 is
// CMYK+3. No signal is emitted here: a page that already exists reacts only once the caller emits
// sgColorSpaceChanged() or refreshes it.
void tst_PrinterProfileSettingsView::setColorSpace(int colorSpace)
{
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, colorSpace);
    m_settings->setColorSpace(colorSpace);
}

// Finds a curve on the page's plot by its title and returns null when there is none, so callers
// verify the result before using it. The plot keeps ownership.
QwtPlotCurve* tst_PrinterProfileSettingsView::plotCurve(const QString& title) const
{
    // The list is filtered by item type, which is what makes the static cast below valid.
    for (QwtPlotItem* item : m_page->blackCurvePlot()->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        if (item->title().text() == title)
            return static_cast<QwtPlotCurve*>(item);
    }
    return nullptr;
}

// A null model has to leave the page a bare widget: no form, no child objects, no drops accepted.
// The accessors still have to answer with null instead of reaching into a form that was not built.
void tst_PrinterProfileSettingsView::pageWithoutModelStaysEmpty()
{
    PrinterProfileSettingsView page(nullptr);
    QVERIFY(!page._stackedWidget);
    QVERIFY(!page.blackCurvePlot());
    QVERIFY(page.children().isEmpty());
    QVERIFY(!page.acceptDrops());
}

// Checks what the constructor alone produces; no model signal is sent before the comparisons.
void tst_PrinterProfileSettingsView::formStartsOnTheDropHintWithDefaultChoices()
{
    PrinterProfileSettingsView& page = *m_page;
    QCOMPARE(page.objectName(), QStringLiteral("_profileSettingsView"));
    QCOMPARE(page.styleSheet(), QStringLiteral("setuppage"));
    QVERIFY(page.acceptDrops());
    QCOMPARE(page._stackedWidget->currentWidget(), page._previewWidgetPage);
    QCOMPARE(page._imageStackedWidget->currentWidget(), page._customImagePage);
    QCOMPARE(page._aToBTableSizeComboBox->currentText(), QStringLiteral("Medium"));
    QCOMPARE(page._bToATableSizeComboBox->currentText(), QStringLiteral("Medium"));
    QCOMPARE(page._tableSizeComboBox->currentText(), QStringLiteral("Custom"));
    // The entry's data is 0, the same number the record uses for a table type that follows no
    // preset.
    QCOMPARE(page._tableSizeComboBox->currentData().toInt(), 0);
    QCOMPARE(page._perceptualRenderingComboBox->currentText(), QStringLiteral("Custom"));
    QCOMPARE(page._bitDepthComboBox->currentText(), QStringLiteral("16 Bit"));
    QCOMPARE(page._whitePointComboBox->currentText(), QStringLiteral("Default (recommended)"));
    QCOMPARE(page._versionComboBox->count(), 3);
    QCOMPARE(page._versionComboBox->itemText(2), QStringLiteral("Version 4 (IccMAX Compatible)"));
    QCOMPARE(page._chromeAdaptComboBox->count(), 4);
    QCOMPARE(page._chromeAdaptComboBox->currentText(), QStringLiteral("Bradford (default)"));

    // Texts, help keys and the parts the page adds to the form.
    QCOMPARE(page._perceptualRenderingButton->text(), QStringLiteral("Perceptual   "));
    QCOMPARE(page._tablesButton->text(), QStringLiteral("Tables          "));
    QCOMPARE(page._advancedSettingsButton->text(), QStringLiteral("Advanced     "));
    QCOMPARE(page._whitePointComboBox->count(), 4);
    QCOMPARE(page._whitePointComboBox->itemText(3), QStringLiteral("From saved measurement"));
    QCOMPARE(page._bitDepthComboBox->count(), 2);
    QVERIFY(page._cmyk0Button->text().isEmpty() && page._KLabel->whatsThis().isEmpty());
    QCOMPARE(page._inkLimitTss->whatsThis(), QStringLiteral("totalinkcoverage"));
    QVERIFY(page._bToATableSizeComboBox->whatsThis().isEmpty());
    QCOMPARE(page._cmyk3Button->toolTip(), QStringLiteral("CMYK+3 ink curve view"));
    // The section buttons show the closed picture while checked.
    const auto iconImage = [](QPushButton* button, QIcon::State state) {
        // Both sides are brought to one pixel format, since images in different formats do not
        // compare equal. QIcon scales a picture down to the requested size but not up, so the
        // comparison suits pictures no larger than 64 x 64.
        return button->icon().pixmap(QSize(64, 64), QIcon::Normal, state).toImage().convertToFormat(
            QImage::Format_ARGB32);
    };
    const QImage closed = QImage(QStringLiteral(":/Expert close.png")).convertToFormat(QImage::Format_ARGB32);
    const QImage open = QImage(QStringLiteral(":/Expert open.png")).convertToFormat(QImage::Format_ARGB32);
    // Without this check two missing or identical pictures would let the loop below pass while
    // proving nothing.
    QVERIFY(!closed.isNull() && closed != open);
    // A checked button means an open section, so the On state has to carry the picture that offers
    // closing, and the Off state the one that offers opening.
    for (QPushButton* button : {page._separationSettingsButton, page._perceptualRenderingButton, page._tablesButton,
                                page._advancedSettingsButton}) {
        QCOMPARE(iconImage(button, QIcon::On), closed);
        QCOMPARE(iconImage(button, QIcon::Off), open);
    }
    QCOMPARE(page.imgDropHintLbl->text(),
             QStringLiteral("Drop an image file here\n\nor load an image file by clicking the button below."));
    QVERIFY(page._separationRangeTss->useText());
    QCOMPARE(page._LSlider->numDecimal(), 1);
    // The white point sliders start on L = 100, which is also the first custom white point seen by
    // customWhitePointFromTheSliders().
    QCOMPARE(page._LSlider->data(), 100.0f);
    QCOMPARE(page._ASlider->lowerLimit(), -40.0f);
    QVERIFY(page._reflectionContainerWidgetCurve->isAncestorOf(page.blackCurvePlot()));
    QVERIFY(page._reflectionContainerWidgetImage->isAncestorOf(page.previewImageLabel()));
    QVERIFY(page.hasMouseTracking() && page._inkLimitTss->hasMouseTracking());
    QVERIFY(!page._CLabel->hasMouseTracking() && !page._loadWhitePointButton->hasMouseTracking());
}

// The inkButtons column counts the visible buttons from the first one on. The first stands for
// black, so CMYK+3 needs 1 + 3 = 4, while plain CMYK shows none. The first swatch turns red for
// RGB, as the same label serves both kinds of device.
void tst_PrinterProfileSettingsView::colourSpaceShapesTheSeparationSection_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("inkButtons");
    QTest::addColumn<QString>("cyanSwatch");
    QTest::newRow("RGB") << 0 << "_emptyWidgetPage" << 0 << "background-color: rgb(180,0,0); border-radius: 3px;";
    QTest::newRow("CMYK") << 1 << "_previewWidgetPage" << 0
                          << "background-color: rgb(0, 213, 213); border-radius: 3px;";
    QTest::newRow("CMYK+3") << 4 << "_curveWidgetPage" << 4
                            << "background-color: rgb(0, 213, 213); border-radius: 3px;";
}

void tst_PrinterProfileSettingsView::colourSpaceShapesTheSeparationSection()
{
    QFETCH(int, colorSpace);
    QFETCH(QString, page);
    QFETCH(int, inkButtons);
    QFETCH(QString, cyanSwatch);
    setColorSpace(colorSpace);
    // setColorSpace() changes values silently; this signal makes the existing page lay itself out
    // again.
    emit m_model->sgColorSpaceChanged();
    PrinterProfileSettingsView& view = *m_page;

    QCOMPARE(view._stackedWidget->currentWidget()->objectName(), page);
    QCOMPARE(view._CLabel->styleSheet(), cyanSwatch);
    const bool separations = colorSpace > 0;
    // The tests ask isHidden() where the page is not on screen: it reports the widget's own flag,
    // whereas isVisible() would be false for children of a window that has not been shown.
    QCOMPARE(!view._separationSettingsWidget->isHidden(), separations);
    QCOMPARE(!view._defaultSeparationsCheckBox->isHidden(), separations);
    QCOMPARE(!view.line_15->isHidden(), separations);
    QCOMPARE(!view.blackCurvePlot()->isHidden(), separations);
    QCOMPARE(!view.previewImageLabel()->isHidden(), separations);
    QCOMPARE(!view._KLabel->isHidden(), separations);

    const QList<QPushButton*> buttons{view._cmyk0Button, view._cmyk1Button, view._cmyk2Button, view._cmyk3Button,
                                      view._cmyk4Button};
    // With four buttons expected, indexes 0 to 3 are shown and the fifth stays hidden.
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(!buttons.at(i)->isHidden(), i < inkButtons);
    const QList<QLabel*> extraSwatches{view._5Label, view._6Label, view._7Label, view._8Label};
    for (int i = 0; i < extraSwatches.size(); ++i) {
        // There is one extra swatch fewer than there are buttons, because black has its button but
        // no extra swatch. CMYK+3 shows three of the four; for RGB and CMYK the bound is -1, so
        // none is shown.
        QCOMPARE(!extraSwatches.at(i)->isHidden(), i < inkButtons - 1);
        // Extra inks are numbered from 1, so the swatch at list index 0 takes its colour from ink
        // 1.
        if (i < inkButtons - 1)
            QCOMPARE(extraSwatches.at(i)->styleSheet(),
                     PrinterProfileSettingsView::swatchStyleSheet(m_model->plusNColor(i + 1)));
    }
    QCOMPARE(!view._previewButton->isHidden(), colorSpace == 1);
    // Plain CMYK can be previewed and opens on the preview; with extra inks the page opens on the
    // black curve instead.
    if (colorSpace == 1)
        QVERIFY(view._previewButton->isChecked());
    if (colorSpace >= 2)
        QVERIFY(view._cmyk0Button->isChecked() && view._curveButton->isChecked());
}

// The upper ink limit is 100 per ink: 4 inks give 400 and CMYK+2 gives 600. Curve type 8 in the
// custom row has no slider position, so the slider is expected to stay at the 5 it had before the
// refresh. Version 3 without an embedded version is shown as the default version 4 entry.
void tst_PrinterProfileSettingsView::refreshFillsTheControls_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<double>("inkLimit");
    QTest::addColumn<int>("curveType");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("embeddedVersion");
    QTest::addColumn<float>("shownLimit");
    QTest::addColumn<float>("upperLimit");
    QTest::addColumn<float>("shownCurve");
    QTest::addColumn<QString>("shownVersion");
    QTest::newRow("CMYK 350, med, v4+5") << 1 << 350.0 << 3 << 4 << 5 << 350.0f << 400.0f << 3.0f
                                         << "Version 4 (IccMAX Compatible)";
    QTest::newRow("CMYK+2, custom, v3") << 3 << 600.0 << 8 << 3 << -1 << 600.0f << 600.0f << 5.0f
                                        << "Version 4 (default)";
    QTest::newRow("CMYK v2") << 1 << 250.0 << 0 << 2 << -1 << 250.0f << 400.0f << 0.0f << "Version 2";
}

void tst_PrinterProfileSettingsView::refreshFillsTheControls()
{
    QFETCH(int, colorSpace);
    QFETCH(double, inkLimit);
    QFETCH(int, curveType);
    QFETCH(int, version);
    QFETCH(int, embeddedVersion);
    QFETCH(float, shownLimit);
    QFETCH(float, upperLimit);
    QFETCH(float, shownCurve);
    QFETCH(QString, shownVersion);
    setColorSpace(colorSpace);
    PrinterProfileSettingsView& page = *m_page;
    // Gives the slider a known position beforehand, so that the custom row can tell "left alone"
    // from "set to some value".
    page._separationRangeTss->setData(5);
    m_settings->setInkLimit(inkLimit);
    m_settings->setBlackCurveType(curveType);
    m_settings->setProfileVersion(version);
    m_settings->setEmbeddedProfileVersion(embeddedVersion);
    // The contrast slider is centred on zero and shows the stored value minus 50, so 70 has to
    // appear as 20 below.
    m_settings->setContrast(70);
    m_settings->setTableBitDepth(8);
    // Table sizes are stored as 0, 1 and 2 for Small, Medium and Large.
    m_settings->setAToBTableSize(2);
    m_settings->setPerceptualType(1);
    page.onSetProfileSettingsTitleString(QStringLiteral("Paper A"));
    // One signal has to refill all the controls checked below; nothing before it was announced to
    // the page apart from the title.
    emit m_model->sgProfileSettingsUpdated(m_settings.get());

    QCOMPARE(page._printerProfileSettingsLabel->text(), QStringLiteral("Paper A"));
    QCOMPARE(page._inkLimitTss->lowerLimit(), 120.0f);
    QCOMPARE(page._inkLimitTss->upperLimit(), upperLimit);
    QCOMPARE(page._inkLimitTss->data(), shownLimit);
    QCOMPARE(page._separationRangeTss->data(), shownCurve);
    QCOMPARE(page._versionComboBox->currentText(), shownVersion);
    QCOMPARE(page._contrastTss->data(), 20.0f);
    QCOMPARE(page._bitDepthComboBox->currentText(), QStringLiteral("8 Bit"));
    QCOMPARE(page._aToBTableSizeComboBox->currentText(), QStringLiteral("Large"));
    QCOMPARE(page._perceptualRenderingComboBox->currentText(), QStringLiteral("Colorful"));
    QVERIFY(page._cmyk0Button->isChecked());
    // A null override cursor means the page has taken back any wait cursor it set. One left over
    // would stay on the whole application.
    QVERIFY(!QApplication::overrideCursor());
}

void tst_PrinterProfileSettingsView::fullBlackShowsNoEntryPageAndDisablesControls()
{
    PrinterProfileSettingsView& page = *m_page;
    // Puts the page on the preview first, so that there is an ordinary page to leave when full
    // black is turned on.
    emit m_model->sgColorSpaceChanged();
    QCOMPARE(page._stackedWidget->currentWidget(), page._previewWidgetPage);
    // The controls that full black switches off. Black width is not among them and is checked
    // separately to stay usable.
    const QList<QWidget*> fullBlack{page._separationsLabel,   page._separationRangeTss,
                                    page._intelligentBlackLabel, page._intelligentBlackCheckBox,
                                    page.blackCurvePlot(),    page._blackStartHueLikenessLabel,
                                    page._blackStartHueLikenessTss, page.previewImageLabel()};

    // The record is changed directly and then announced, the path a loaded settings file would
    // take rather than a click on the box.
    m_settings->useMaximumBlack = true;
    emit m_model->sgProfileSettingsUpdated(m_settings.get());
    QCOMPARE(page._stackedWidget->currentWidget(), page._noEntryPage);
    QVERIFY(page._maxBlackCheckBox->isChecked());
    for (QWidget* widget : fullBlack)
        QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
    QVERIFY(page._blackWidthTss->isEnabled());

    // A second refresh keeps the page remembered before the first.
    emit m_model->sgProfileSettingsUpdated(m_settings.get());
    QCOMPARE(page._stackedWidget->currentWidget(), page._noEntryPage);

    m_settings->useMaximumBlack = false;
    emit m_model->sgProfileSettingsUpdated(m_settings.get());
    QVERIFY(!page._maxBlackCheckBox->isChecked());
    for (QWidget* widget : fullBlack)
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    // Called directly, the switch disables the black curve controls but has to leave the ink limit
    // alone, because that applies to the other inks too.
    page.onEnableBlackgenerationControls(false);
    QVERIFY(!page._separationRangeTss->isEnabled() && page._inkLimitTss->isEnabled());
}

// Follows edits made in the plot into the model and back: the page's slots change the model's
// control points, and the plot's two curves, the sampled line and the control points, have to
// follow.
void tst_PrinterProfileSettingsView::curveEditsReachTheModel()
{
    PrinterProfileSettingsView& page = *m_page;
    m_settings->setBlackCurveType(3);
    // Index 0 stands for black. The update publishes the curve, so the plot has data to find
    // below.
    m_model->updateCurve(0);
    QwtPlotCurve* curve = plotCurve(BlackCurvePlot::curveTitle());
    QVERIFY(curve);
    QCOMPARE(int(curve->dataSize()), PrinterProfileSettingsModel::CurveSampleCount);
    QwtPlotCurve* controls = plotCurve(BlackCurvePlot::controlPointsTitle());
    QVERIFY(controls);
    QCOMPARE(int(controls->dataSize()), m_model->points().size());

    // Adding a point from the plot switches to the custom curve.
    const int before = m_model->points().size();
    // Four points leave a third one that is not the last, which the insertion and removal below
    // rely on.
    QVERIFY(before >= 4);
    const BlackCoordinate second = m_model->points().at(1);
    const BlackCoordinate third = m_model->points().at(2);
    // A spot halfway between the second and third points. In a control point y is the lightness
    // and x the ink: y values of 20 and 41 give l = 30, and x values of 0 and 15 give k = 7 + 1 =
    // 8.
    const int l = int((second.y() + third.y()) / 2);
    const int k = int((second.x() + third.x()) / 2) + 1;
    page.onAddPoint(l, k);
    QCOMPARE(m_model->blackCurveType(), PrinterProfileSettingsModel::CustomBlackCurveType);
    QCOMPARE(m_model->points().size(), before + 1);
    QCOMPARE(int(controls->dataSize()), before + 1);

    // The first two points cannot be removed; a later one can.
    page.onRemovePoint(1);
    QCOMPARE(m_model->points().size(), before + 1);
    page.onRemovePoint(2);
    QCOMPARE(m_model->points().size(), before);

    // Moving the second point keeps it on the zero line; index 0 is fixed.
    const QList<BlackCoordinate> points = m_model->points();
    page.onPointChanged(0, 50, 50);
    QCOMPARE(m_model->points().first().x(), points.first().x());
    // Lightness is passed unchanged and ink as 40; the ink is dropped and x stays 0.
    page.onPointChanged(1, int(points.at(1).y()), 40);
    QCOMPARE(m_model->points().at(1).x(), 0.0);
}

void tst_PrinterProfileSettingsView::perceptualSlidersAndPresets()
{
    PrinterProfileSettingsView& page = *m_page;
    // Starts from a preset with saturation and grey values of its own, so that a reapplied preset
    // would show up as a change in them.
    m_settings->setPerceptualType(1);
    m_settings->setSaturation(90);
    m_settings->setNeutralizeGray(75);
    // Setting the index from code does not emit activated(), which stands for a choice by the
    // user, so this moves the combo without applying a preset.
    page._perceptualRenderingComboBox->setCurrentIndex(1);
    // The slider's 10 is stored as 50 + 10 = 60. Touching one slider makes the type custom but has
    // to leave the other two values as they are.
    emit page._contrastTss->dataChanged(10);
    QCOMPARE(m_settings->contrast(), 60.0);
    QCOMPARE(m_settings->perceptualType(), 0);
    QCOMPARE(page._perceptualRenderingComboBox->currentIndex(), 0);
    QCOMPARE(m_settings->saturation(), 90.0);
    QCOMPARE(m_settings->neutralizeGray(), 75.0);

    // Choosing a preset by hand fills all three.
    emit page._perceptualRenderingComboBox->activated(2);
    QCOMPARE(m_settings->perceptualType(), 2);
    QCOMPARE(m_settings->contrast(), 75.0);
    QCOMPARE(m_settings->saturation(), 75.0);
    QCOMPARE(m_settings->neutralizeGray(), 25.0);
    // The stored saturation of 75 appears on the centred slider as 75 - 50 = 25.
    QCOMPARE(page._saturationTss->data(), 25.0f);
    // Choosing "Custom" by hand returns the three values to their middle of 50, unlike a slider
    // edit, which keeps them.
    emit page._perceptualRenderingComboBox->activated(0);
    QCOMPARE(m_settings->contrast(), 50.0);
    QCOMPARE(m_settings->saturation(), 50.0);
    QCOMPARE(m_settings->neutralizeGray(), 50.0);
}

void tst_PrinterProfileSettingsView::tablePresetsAndHandChanges()
{
    PrinterProfileSettingsView& page = *m_page;
    // Emitting activated() by hand does not move the combo, so the index is set first to match
    // what a real choice leaves behind.
    page._tableSizeComboBox->setCurrentIndex(1);
    emit page._tableSizeComboBox->activated(1);
    QCOMPARE(m_settings->tableType(), 1);
    // Preset 1 stands for Large, Large and 16 bit, preset 2 for Small, Small and 8 bit; both the
    // combos and the record have to take all three.
    QCOMPARE(page._aToBTableSizeComboBox->currentText(), QStringLiteral("Large"));
    QCOMPARE(page._bToATableSizeComboBox->currentText(), QStringLiteral("Large"));
    QCOMPARE(page._bitDepthComboBox->currentText(), QStringLiteral("16 Bit"));
    QCOMPARE(m_settings->aToBTableSize(), 2);
    QCOMPARE(m_settings->tableBitDepth(), 16);

    // The stored bit depth chosen again changes nothing.
    emit page._bitDepthComboBox->activated(0);
    QCOMPARE(m_settings->tableType(), 1);
    QCOMPARE(page._tableSizeComboBox->currentIndex(), 1);

    page._tableSizeComboBox->setCurrentIndex(2);
    emit page._tableSizeComboBox->activated(2);
    QCOMPARE(page._aToBTableSizeComboBox->currentText(), QStringLiteral("Small"));
    QCOMPARE(page._bitDepthComboBox->currentText(), QStringLiteral("8 Bit"));
    QCOMPARE(m_settings->bToATableSize(), 0);
    QCOMPARE(m_settings->tableBitDepth(), 8);

    // A hand change of one size goes back to "Custom"; only the first touches the combo.
    emit page._aToBTableSizeComboBox->activated(QStringLiteral("Medium"));
    QCOMPARE(m_settings->aToBTableSize(), 1);
    QCOMPARE(m_settings->tableType(), 0);
    QCOMPARE(page._tableSizeComboBox->currentIndex(), 0);
    // The record's table type is already 0 here, while the combo is moved to 2 on purpose. Since
    // it stays at 2 after the next edit, the page only resets the combo when the type actually
    // leaves a preset. The unknown size text leaves 0 in the record.
    page._tableSizeComboBox->setCurrentIndex(2);
    emit page._bToATableSizeComboBox->activated(QStringLiteral("no such size"));
    QCOMPARE(m_settings->bToATableSize(), 0);
    QCOMPARE(page._tableSizeComboBox->currentIndex(), 2);
}

void tst_PrinterProfileSettingsView::versionAndAdvancedDefaults()
{
    PrinterProfileSettingsView& page = *m_page;
    // This one entry sets two fields: profile version 4 and embedded version 5. The others leave
    // the embedded version at -1, meaning none, so switching back to Version 2 has to clear the 5.
    emit page._versionComboBox->activated(QStringLiteral("Version 4 (IccMAX Compatible)"));
    QCOMPARE(m_settings->profileVersion(), 4);
    QCOMPARE(m_settings->embeddedProfileVersion(), 5);
    emit page._versionComboBox->activated(QStringLiteral("Version 2"));
    QCOMPARE(m_settings->profileVersion(), 2);
    QCOMPARE(m_settings->embeddedProfileVersion(), -1);

    // Here a change of index from code is enough to reach the record, unlike the version combo
    // above, for which activated() is emitted.
    page._chromeAdaptComboBox->setCurrentIndex(2);
    QCOMPARE(m_settings->chromaticAdaptation(), page._chromeAdaptComboBox->itemData(2).toInt());
    // Moved off its default first, otherwise the comparison with 50 could pass without anything
    // being reset.
    m_settings->setSmoothness(80);
    page._defaultAdvancedCheckBox->setChecked(true);
    QCOMPARE(m_settings->smoothness(), 50.0);
    QCOMPARE(m_settings->chromaticAdaptation(), 0);
    QCOMPARE(m_settings->profileVersion(), 4);
    QCOMPARE(m_settings->embeddedProfileVersion(), -1);
    QCOMPARE(page._versionComboBox->currentText(), QStringLiteral("Version 4 (default)"));

    // The next advanced edit clears the box.
    emit page._smoothnessTss->dataChanged(20);
    QCOMPARE(m_settings->smoothness(), 20.0);
    QVERIFY(!page._defaultAdvancedCheckBox->isChecked());
}

// The default limit is the full 100 for each ink: 4 * 100 for CMYK and 7 * 100 for CMYK+3.
void tst_PrinterProfileSettingsView::separationDefaults_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<double>("inkLimit");
    QTest::newRow("CMYK") << 1 << 400.0;
    QTest::newRow("CMYK+3") << 4 << 700.0;
}

void tst_PrinterProfileSettingsView::separationDefaults()
{
    QFETCH(int, colorSpace);
    QFETCH(double, inkLimit);
    setColorSpace(colorSpace);
    PrinterProfileSettingsView& page = *m_page;
    emit m_model->sgColorSpaceChanged();
    // Moves values away from their defaults, so that each comparison below shows a real reset.
    m_settings->setInkLimit(200);
    m_settings->setBlackWidth(10);
    m_settings->setBlackStart(60);
    m_settings->useMaximumBlack = true;
    emit m_model->sgProfileSettingsUpdated(m_settings.get());
    // The record is set directly as well, because setChecked(false) on a box that is already clear
    // emits nothing and would leave the record as it was.
    m_settings->setIntelligentBlack(false);
    page._intelligentBlackCheckBox->setChecked(false);

    // Checking the box applies the defaults to the record, refills the controls and picks the
    // starting view: the preview for CMYK, the black ink for CMYK+3.
    page._defaultSeparationsCheckBox->setChecked(true);
    QCOMPARE(m_settings->inkLimit(), inkLimit);
    QCOMPARE(page._inkLimitTss->data(), float(inkLimit));
    QVERIFY(!m_settings->useMaximumBlack);
    QVERIFY(m_settings->intelligentBlack());
    QCOMPARE(m_settings->blackWidth(), 50);
    QCOMPARE(m_settings->blackCurveType(), 4);
    QCOMPARE(m_settings->blackStart(), 30);
    QCOMPARE(m_settings->maxBlack(), 100.0);
    QVERIFY(colorSpace == 1 ? page._previewButton->isChecked() : page._cmyk0Button->isChecked());
    QVERIFY(!QApplication::overrideCursor());

    // An edit of a separation control means the values may no longer be the defaults, so the box
    // has to clear itself.
    emit page._blackWidthTss->dataChanged(40);
    QVERIFY(!page._defaultSeparationsCheckBox->isChecked());
}

void tst_PrinterProfileSettingsView::fullBlackBoxReturnsToRememberedPage()
{
    // CMYK plus one ink opens on the curve page. Returning there proves that the page was
    // remembered, since a fixed return to the preview would fail.
    setColorSpace(2);
    PrinterProfileSettingsView& page = *m_page;
    emit m_model->sgColorSpaceChanged();
    QCOMPARE(page._stackedWidget->currentWidget(), page._curveWidgetPage);
    // Goes through the check box, so the record has to be updated by the page;
    // fullBlackShowsNoEntryPageAndDisablesControls() takes the opposite direction.
    page._maxBlackCheckBox->setChecked(true);
    QVERIFY(m_settings->useMaximumBlack);
    QCOMPARE(page._stackedWidget->currentWidget(), page._noEntryPage);
    QVERIFY(!page._separationRangeTss->isEnabled());
    page._maxBlackCheckBox->setChecked(false);
    QVERIFY(!m_settings->useMaximumBlack);
    QCOMPARE(page._stackedWidget->currentWidget(), page._curveWidgetPage);
    QVERIFY(page._separationRangeTss->isEnabled());
}

void tst_PrinterProfileSettingsView::showingThePageRefreshesAndOpensSeparations()
{
    PrinterProfileSettingsView& page = *m_page;
    emit m_model->sgColorSpaceChanged();
    // Closes the section first, so that finding it open later can only come from showing the page.
    page._separationSettingsButton->setChecked(false);
    page._separationSettingsWidget->hide();
    // Written to the record without a signal: the controls can learn of these values only from the
    // refresh that showing the page triggers.
    m_settings->setInkLimit(330);
    m_settings->setBlackCurveType(2);
    int curves = 0;
    // The page as context object ends this connection when cleanup() destroys the page.
    connect(m_model.get(), &PrinterProfileSettingsModel::sgUpdateCurve, &page,
            [&curves](QList<BlackCoordinate>) { ++curves; });
    page.show();
    // The window system exposes a window some time after show(), so the test waits before it asks
    // what is visible.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page._inkLimitTss->data(), 330.0f);
    QCOMPARE(page._separationRangeTss->data(), 2.0f);
    // At least one curve is required, not an exact number, as a refresh may publish the curve more
    // than once.
    QVERIFY(curves >= 1);
    QVERIFY(page._separationSettingsButton->isChecked());
    QVERIFY(page._separationSettingsWidget->isVisible());
    QVERIFY(page._previewButton->isChecked() && page._combinedButton->isChecked());
    QCOMPARE(page._KLabel->styleSheet(), PrinterProfileSettingsView::swatchStyleSheet(PlusNColor()));
    QVERIFY(!QApplication::overrideCursor());
}

// The names are object names, looked up with findChild(), which lets one test body serve the three
// sections.
void tst_PrinterProfileSettingsView::sectionHeadersOpenTheirControls_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("controls");
    QTest::newRow("perceptual") << "_perceptualRenderingButton" << "_perceptualRenderingWidget"
                                << QStringList{"_contrastTss", "_saturationTss", "_neutralizeGrayTss"};
    QTest::newRow("tables") << "_tablesButton" << "_tablesWidget"
                            << QStringList{"_aToBTableSizeComboBox", "_bToATableSizeComboBox", "_bitDepthComboBox"};
    QTest::newRow("advanced") << "_advancedSettingsButton" << "_advancedSettingsWidget"
                              << QStringList{"_smoothnessTss", "_chromeAdaptComboBox", "_versionComboBox",
                                             "_whitePointComboBox"};
}

// A closed section opens onto its controls at a click on its header, and a
// page built later starts with the section as the user left it.
void tst_PrinterProfileSettingsView::sectionHeadersOpenTheirControls()
{
    QFETCH(QString, header);
    QFETCH(QString, body);
    QFETCH(QStringList, controls);
    WorkflowSettings* stored = WorkflowSettings::instance();
    // Maps the header under test to its stored flag and reads it afresh at each call. Any header
    // other than the two named falls through to the perceptual one, so a new row needs a branch of
    // its own.
    const auto storedOpen = [&] {
        if (header == QLatin1String("_tablesButton"))
            return stored->tablesNodeExpanded();
        if (header == QLatin1String("_advancedSettingsButton"))
            return stored->advancedNodeExpanded();
        return stored->perceptualNodeExpanded();
    };
    // Written before the page is built, because a page takes over the stored state in its
    // constructor. The page from init() is therefore replaced below.
    stored->setPerceptualNodeExpanded(false);
    stored->setTablesNodeExpanded(false);
    stored->setAdvancedNodeExpanded(false);
    const auto showPage = [this] {
        // The new page is constructed while the old one still exists, and only then is the old one
        // deleted. Pointers into the old page are dead after this line, which is why the button
        // and section are looked up again after the second call.
        m_page.reset(new PrinterProfileSettingsView(m_model.get()));
        emit m_model->sgColorSpaceChanged();
        // Large enough to lay out the form with an opened section, so that the header can be hit
        // by a mouse click.
        m_page->resize(1000, 900);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get());
    };
    QVERIFY(showPage());
    auto* button = m_page->findChild<QPushButton*>(header);
    QWidget* section = m_page->findChild<QWidget*>(body);
    QVERIFY(button && section);
    QVERIFY(!button->isChecked() && section->isHidden());

    QTest::mouseClick(button, Qt::LeftButton);
    // Polls for a while instead of checking once, as opening may need the event loop to run.
    QTRY_VERIFY(section->isVisible());
    QVERIFY(button->isChecked() && storedOpen());
    for (const QString& name : controls) {
        QWidget* control = m_page->findChild<QWidget*>(name);
        // isVisible() requires all parents to be visible too, so a control that sits in the wrong
        // section or inside a collapsed part fails here, with its name in the message.
        QVERIFY2(control && section->isAncestorOf(control) && control->isVisible(), qPrintable(name));
    }

    // A second page built from the stored flag has to come up open without a click.
    QVERIFY(showPage());
    button = m_page->findChild<QPushButton*>(header);
    section = m_page->findChild<QWidget*>(body);
    QVERIFY(button->isChecked() && section->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(section->isHidden());
    QVERIFY(!storedOpen());
}

// Types 2 and 3 take their value from a file and show the load button; the combo is then 17
// narrower, 215 instead of 232. The default type shows no detail row at all.
void tst_PrinterProfileSettingsView::whitePointRowFollowsTheType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("detail");
    QTest::addColumn<bool>("loadButton");
    QTest::addColumn<int>("comboWidth");
    QTest::newRow("default") << 0 << false << false << 232;
    QTest::newRow("custom") << 1 << true << false << 232;
    QTest::newRow("ICC profile") << 2 << true << true << 215;
    QTest::newRow("saved measurement") << 3 << true << true << 215;
}

void tst_PrinterProfileSettingsView::whitePointRowFollowsTheType()
{
    QFETCH(int, type);
    QFETCH(bool, detail);
    QFETCH(bool, loadButton);
    QFETCH(int, comboWidth);
    PrinterProfileSettingsView& page = *m_page;
    m_settings->profileWhitePointType = type;
    m_settings->profileWhitePoint = Quvx::LabColorValue(95.271, -1.5, 3.25);
    // A wait cursor is put up beforehand, because the update is expected to remove the one its
    // caller left.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    page.onUpdateWhitePointValues();
    QVERIFY(!QApplication::overrideCursor());

    QCOMPARE(page._whitePointComboBox->currentIndex(), type);
    QCOMPARE(!page._whitePointWidget->isHidden(), detail);
    // The stored flag for the white point row follows whether the detail is shown, so it changes
    // with the type and not with a click.
    QCOMPARE(WorkflowSettings::instance()->whitePointNodeExpanded(), detail);
    QCOMPARE(!page._loadWhitePointButton->isHidden(), loadButton);
    QCOMPARE(page._whitePointComboBox->width(), comboWidth);
    QCOMPARE(!page._LSlider->isHidden(), type == 1);
    QCOMPARE(!page._Blabel->isHidden(), type != 1);
    if (type == 1) {
        // The sliders keep one decimal: 95.271 becomes 95.3, which is 0.03 away from 95.27, and
        // 3.25 can be off by 0.05. The tolerance of 0.06 covers both.
        QVERIFY(qAbs(page._LSlider->data() - 95.27f) < 0.06f);
        QVERIFY(qAbs(page._BSlider->data() - 3.25f) < 0.06f);
    } else if (type == 2) {
        // Values are printed with two decimals in a field of eight characters, so 95.27 gets three
        // leading blanks.
        QCOMPARE(page._Llabel->text(), QStringLiteral("   95.27"));
        QCOMPARE(page._Alabel->text(), QStringLiteral("   -1.50"));
        QCOMPARE(page._Blabel->text(), QStringLiteral("    3.25"));
    } else {
        // Nothing measured: no value to show.
        QCOMPARE(page._Llabel->text(), QStringLiteral("-"));
        QVERIFY(page._illuminationWidget->isHidden());
    }
    // The rounding to slider steps must not flow back: a mere refresh has to leave the exact value
    // in the record.
    QCOMPARE(m_settings->profileWhitePoint.L(), 95.271);
}

void tst_PrinterProfileSettingsView::defaultWhitePointFromThePaper()
{
    PrinterProfileSettingsView& page = *m_page;
    ObcChartFixture::fill(*m_chart);
    m_settings->profileWhitePointType = 1;
    DialogScript dialogs;

    // The refresh picks the chart's first condition when none is selected.
    m_settings->profileWhitePointType = 0;
    // No condition is selected, so the refresh has to choose one itself; in this chart M0 comes
    // first.
    m_chart->setSelectedMeasurementCondition(ILLUMINATION_NONE);
    page.onUpdateWhitePointValues();
    QCOMPARE(m_chart->selectedMeasurementCondition(), int(ILLUMINATION_M0));
    QCOMPARE(page._illuminationWidget->illuminationModes().size(), 2);

    m_settings->profileWhitePointType = 1;
    // M2 is chosen first as the reference; its result is kept for the comparison with M0 further
    // down.
    m_chart->setSelectedMeasurementCondition(ILLUMINATION_M2);
    page.onHandleWhitePointSelection(0);
    QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join('|')));
    QCOMPARE(m_settings->profileWhitePointType, 0);
    QCOMPARE(page._whitePointComboBox->currentIndex(), 0);
    const Quvx::LabColorValue m2 = m_settings->profileWhitePoint;
    // Paper white has to lie near the top of the L scale; the small margin above 100 allows for
    // the conversion.
    QVERIFY2(m2.L() > 95 && m2.L() < 100.5, qPrintable(QString::number(m2.L())));
    QCOMPARE(page._Llabel->text(), QStringLiteral("%1").arg(m2.L(), 8, 'f', 2));
    QVERIFY(!page._illuminationWidget->isHidden());
    // The label is filled even though the default type keeps the detail row closed; only the
    // condition selector is offered.
    QVERIFY(page._whitePointWidget->isHidden());

    // Under M0 the brighteners' glow makes the same paper bluer.
    m_chart->setSelectedMeasurementCondition(ILLUMINATION_M0);
    // Choosing type 0 again recomputes with the newly selected condition. A lower b is bluer, and
    // the difference has to exceed 1.
    page.onHandleWhitePointSelection(0);
    QVERIFY(m_settings->profileWhitePoint.b() < m2.b() - 1);

    // A newly loaded measurement recomputes only while the type is 0.
    m_chart->setSelectedMeasurementCondition(ILLUMINATION_M2);
    // The record still holds the M0 value here, so matching the M2 value again proves that the
    // load recomputed it.
    page.onMeasurementFileLoaded();
    QCOMPARE(m_settings->profileWhitePoint.b(), m2.b());
    m_settings->profileWhitePointType = 2;
    // Selecting M0 would change b if the load still recomputed. With type 2 the white point comes
    // from a profile, so the M2 value has to stay.
    m_chart->setSelectedMeasurementCondition(ILLUMINATION_M0);
    page.onMeasurementFileLoaded();
    QCOMPARE(m_settings->profileWhitePoint.b(), m2.b());
    QVERIFY(dialogs.messages().isEmpty());
}

// A chart without measurements is an ordinary state and stays silent. A measured chart without a
// white patch gives the cause first and the general failure second.
void tst_PrinterProfileSettingsView::defaultWhitePointFailures_data()
{
    QTest::addColumn<bool>("measured");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("nothing measured") << false << QStringList();
    QTest::newRow("no white patch") << true
                                    << QStringList{"No white patches found.", "Unable to extract the white point"};
}

void tst_PrinterProfileSettingsView::defaultWhitePointFailures()
{
    QFETCH(bool, measured);
    QFETCH(QStringList, messages);
    PrinterProfileSettingsView& page = *m_page;
    if (measured) {
        ObcChartFixture::fill(*m_chart, false);
        m_chart->setSelectedMeasurementCondition(ILLUMINATION_M2);
    } else {
        // Filled and then cleared, so that the chart has its patches but no values for them.
        ObcChartFixture::fill(*m_chart);
        m_chart->clearMeasurements();
    }
    // A recognisable value that has to survive the failure, as there is nothing to replace it
    // with.
    m_settings->profileWhitePoint = Quvx::LabColorValue(93, 1, 2);
    DialogScript dialogs;
    page.onHandleWhitePointSelection(0);
    QCOMPARE(dialogs.messages(), messages);
    // The type switches to 0 even when no value was found; only the label shows "-" for the
    // missing result.
    QCOMPARE(m_settings->profileWhitePointType, 0);
    QCOMPARE(m_settings->profileWhitePoint.L(), 93.0);
    QCOMPARE(page._whitePointComboBox->currentIndex(), 0);
    QCOMPARE(page._Llabel->text(), QStringLiteral("-"));
    QVERIFY(page._whitePointWidget->isHidden());
}

void tst_PrinterProfileSettingsView::customWhitePointFromTheSliders()
{
    PrinterProfileSettingsView& page = *m_page;
    page.onHandleWhitePointSelection(1);
    QCOMPARE(m_settings->profileWhitePointType, 1);
    QCOMPARE(m_settings->profileWhitePoint.L(), 100.0);
    QVERIFY(!page._LSlider->isHidden() && page._Llabel->isHidden());
    QVERIFY(!page._whitePointWidget->isHidden());

    // A marker text: if a slider edit ran the full refresh, the label would be rewritten and the
    // last check would fail.
    page._Llabel->setText(QStringLiteral("x"));
    // Sets the value and then emits the signal by hand, as a drag would leave both. L and b are
    // edited one after the other, and the second edit must not lose the first.
    page._LSlider->setData(90.5f);
    emit page._LSlider->dataChanged(90.5f);
    page._BSlider->setData(-2.5f);
    emit page._BSlider->dataChanged(-2.5f);
    QCOMPARE(m_settings->profileWhitePoint.L(), 90.5);
    QCOMPARE(m_settings->profileWhitePoint.a(), 0.0);
    QCOMPARE(m_settings->profileWhitePoint.b(), -2.5);
    QCOMPARE(page._whitePointComboBox->currentIndex(), 1);
    QVERIFY(page._loadWhitePointButton->isHidden());
    QCOMPARE(page._Llabel->text(), QStringLiteral("x"));
}

void tst_PrinterProfileSettingsView::whitePointFromAProfile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("printer profile") << "printer";
    QTest::newRow("display profile, refused") << "display";
    QTest::newRow("device link, refused") << "link";
    QTest::newRow("cancelled") << "";
}

// A printer profile gives the white point; the other rows have to end with everything as it was
// before the choice.
void tst_PrinterProfileSettingsView::whitePointFromAProfile()
{
    QFETCH(QString, kind);
    PrinterProfileSettingsView& page = *m_page;
    QTemporaryDir folder;
    DialogScript dialogs;
    if (kind == QLatin1String("printer"))
        dialogs.queuedFiles << IccFixtures::rgbPrinterProfile(folder.path());
    else if (kind == QLatin1String("display"))
        dialogs.queuedFiles << IccFixtures::displayProfile(folder.path());
    else if (kind == QLatin1String("link"))
        dialogs.queuedFiles << IccFixtures::deviceLinkProfile(folder.path());
    // The state to come back to: type 1 with L = 91, a value that none of the steps below would
    // produce by itself.
    m_settings->profileWhitePointType = 1;
    m_settings->profileWhitePoint = Quvx::LabColorValue(91, 0, 0);
    // The combo already stands on entry 2 when the slot runs, as after a real choice, so the way
    // back to entry 1 cannot be read from the combo.
    page._whitePointComboBox->setCurrentIndex(2);
    page.onHandleWhitePointSelection(2);

    if (kind == QLatin1String("printer")) {
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join('|')));
        QCOMPARE(m_settings->profileWhitePointType, 2);
        QVERIFY(m_settings->profileWhitePoint.L() > 95);
        QCOMPARE(page._Llabel->text(), QStringLiteral("%1").arg(m_settings->profileWhitePoint.L(), 8, 'f', 2));
        QVERIFY(!page._loadWhitePointButton->isHidden());
        return;
    }
    if (!kind.isEmpty()) {
        // Display and device link profiles are refused by the same message; a plain cancel gives
        // none.
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("Only printer profiles may be used for white point extraction.")});
        // The dialog opens again; cancelled, the previous entry returns.
        QTRY_COMPARE(dialogs.fileDialogs, 2);
    }
    // Reached by the refused and the cancelled rows alike: combo, type and value are all back.
    QCOMPARE(page._whitePointComboBox->currentIndex(), 1);
    QCOMPARE(m_settings->profileWhitePointType, 1);
    QCOMPARE(m_settings->profileWhitePoint.L(), 91.0);
}

void tst_PrinterProfileSettingsView::whitePointFromAMeasurementFile()
{
    PrinterProfileSettingsView& page = *m_page;
    // A chart of its own, used only to write the file. The test's m_chart stays unfilled, so the
    // white point can come from nowhere but the file.
    TestChartInfo measured;
    ObcChartFixture::fill(measured);
    // The upper-case ending also checks that the file kind is recognised whatever the letter case.
    const QString path = m_folder.filePath(QStringLiteral("paper.MXF"));
    {
        // The inner block destroys the file object before the page opens the same path for
        // reading.
        std::unique_ptr<Cxf3MeasurementFile> file(Cxf3MeasurementFile::create(path, true, CxfVersion1_1));
        // The saving method belongs to the class for version 1.1. The cast gives null if create()
        // returned another kind, and the next line catches that.
        auto* writer = dynamic_cast<Cxf3MeasurementFile1_1*>(file.get());
        QVERIFY(writer && writer->saveMeasurementsAndFile(measured, {}));
    }
    DialogScript dialogs;
    dialogs.queuedFiles << path;
    page.onHandleWhitePointSelection(3);
    QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join('|')));

    // The first condition of the first patch decides: M0 before M2.
    QCOMPARE(m_settings->profileWhitePointType, 3);
    QCOMPARE(m_model->whitePointCondition(), ILLUMINATION_M0);
    QCOMPARE(page._illuminationWidget->illuminationModes().size(), 2);
    QVERIFY(!page._illuminationWidget->isHidden() && !page._loadWhitePointButton->isHidden());
    const Quvx::LabColorValue m0 = m_settings->profileWhitePoint;
    QVERIFY(m0.L() > 95);
    QCOMPARE(page._Llabel->text(), QStringLiteral("%1").arg(m0.L(), 8, 'f', 2));

    // Picking M2 in the condition selector converts the same paper again.
    emit page._illuminationWidget->sgActiveIllumination(ILLUMINATION_M2);
    QCOMPARE(m_model->whitePointCondition(), ILLUMINATION_M2);
    QVERIFY(m_settings->profileWhitePoint.b() > m0.b() + 1);
    QCOMPARE(m_settings->profileWhitePointType, 3);
}

void tst_PrinterProfileSettingsView::whitePointFromAMeasurementFileFailures()
{
    PrinterProfileSettingsView& page = *m_page;
    const QString csv = m_folder.filePath(QStringLiteral("paper.csv"));
    const QString cgats = m_folder.filePath(QStringLiteral("paper.TXT"));
    // Both files hold the same useless text; only the ending differs and decides which reader is
    // tried.
    for (const QString& path : {csv, cgats}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a measurement\n");
    }
    m_settings->profileWhitePointType = 0;
    DialogScript dialogs;
    // One name for each of the two attempts below, taken in this order.
    dialogs.queuedFiles << csv << cgats;
    // The log keeps growing over the run, so its length is noted and only the text added after
    // this point is searched.
    const int logSize = PalimorTest::mainLogText().size();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Moves the combo as a user would before each attempt; a failure has to put it back to the
        // stored type, 0.
        page._whitePointComboBox->setCurrentIndex(3);
        page.onHandleWhitePointSelection(3);
        QCOMPARE(page._whitePointComboBox->currentIndex(), 0);
    }
    // The .csv fails without a word of its own; the upper-case .TXT was read as CGATS.
    QCOMPARE(dialogs.messages().first(), QStringLiteral("Unable to extract the white point"));
    QCOMPARE(dialogs.messages().last(), QStringLiteral("Unable to extract the white point"));
    QVERIFY(PalimorTest::mainLogText().mid(logSize).contains(
        QStringLiteral("loadWhitePointFromSavedMeasurement() Error opening CGATS file: ") + cgats));
    QCOMPARE(m_settings->profileWhitePointType, 0);
}

// Pins which values are refused: L = -0.5 and b = -121 bring up the message, while L = 150 and a =
// 300 are accepted. The message prints the numbers in their shortest form, such as -0.5 and 1.25.
void tst_PrinterProfileSettingsView::settingsWhitePointValidity_data()
{
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<QString>("message");
    QTest::newRow("L below 0") << -0.5 << 0.0 << 0.0
                               << "White point loaded from settings is not valid. \n\nL = -0.5, a = 0, b = 0";
    QTest::newRow("b below -120") << 90.0 << 1.25 << -121.0
                                  << "White point loaded from settings is not valid. \n\nL = 90, a = 1.25, b = -121";
    QTest::newRow("L 150 passes") << 150.0 << 0.0 << 0.0 << "";
    QTest::newRow("a 300 passes") << 90.0 << 300.0 << 0.0 << "";
}

void tst_PrinterProfileSettingsView::settingsWhitePointValidity()
{
    QFETCH(double, L);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(QString, message);
    PrinterProfileSettingsView& page = *m_page;
    m_settings->profileWhitePoint = Quvx::LabColorValue(L, a, b);
    DialogScript dialogs;
    // Called directly with a value set in the record, as if it had just been loaded, so no file is
    // needed.
    page.updateWhitePoint(true, ILLUMINATION_M2);
    QVERIFY(page._illuminationWidget->isHidden());
    if (message.isEmpty()) {
        QVERIFY(dialogs.messages().isEmpty());
        // An accepted value is shown in the usual eight-character field, so 300 becomes 300.00
        // with two leading blanks.
        QCOMPARE(page._Llabel->text(), QStringLiteral("%1").arg(L, 8, 'f', 2));
        QCOMPARE(page._Alabel->text(), QStringLiteral("%1").arg(a, 8, 'f', 2));
    } else {
        QCOMPARE(dialogs.messages(), QStringList{message});
        QCOMPARE(page._Llabel->text(), QStringLiteral("-"));
    }
}

void tst_PrinterProfileSettingsView::previewWithoutPicturesStartsOnTheCustomPage()
{
    PrinterProfileSettingsView& page = *m_page;
    // With no bundled pictures found, "Custom..." is the only entry and has no separator before
    // it.
    QCOMPARE(page._cbPreviewImages->count(), 1);
    QCOMPARE(page._cbPreviewImages->itemText(0), QStringLiteral("Custom..."));
    QCOMPARE(page._imageStackedWidget->currentWidget(), page._customImagePage);
    QVERIFY(!page._loadResetBtnWidget->isHidden());
    // init() had stored false, so the page itself switched the stored choice to custom while it
    // was being built.
    QVERIFY(WorkflowSettings::instance()->lastPrintPreviewImageTypeCustom());
    QVERIFY(WorkflowSettings::instance()->lastPrintPreviewCustomImageName().isEmpty());

    // "Custom..." without a stored picture: nothing to preview.
    emit page._cbPreviewImages->activated(0);
    QCOMPARE(page._imageStackedWidget->currentWidget(), page._customImagePage);
    // With nothing to preview, neither the reset button nor the channel buttons may be usable.
    QVERIFY(!page.btnResetImage->isEnabled() && !page._blackButton->isEnabled());

    DialogScript dialogs;
    // Neither picture is ever written, so the outcome depends on the name first: the .png is
    // refused for its kind, while the upper-case .TIF passes that test and fails later, at the
    // embedded profile.
    PalimorTest::dropUrl(&page, QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("photo.png"))).toString());
    PalimorTest::dropUrl(&page, QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("photo.TIF"))).toString());
    QCOMPARE(dialogs.messages(),
             (QStringList{"There was an error loading the specified image. Only tiff images are supported.",
                          "There was an error loading the specified image. Please make sure the image has an "
                          "embedded profile."}));
    // A failed load must not be remembered, or the next page would try the same picture again.
    QVERIFY(WorkflowSettings::instance()->lastPrintPreviewCustomImageName().isEmpty());

    // Drops reach only the custom page.
    page._imageStackedWidget->setCurrentWidget(page._standardImagePage);
    // The same drop that gave a message above is now ignored: the count stays at 2.
    PalimorTest::dropUrl(&page, QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("photo.png"))).toString());
    QCOMPARE(dialogs.messages().size(), 2);
}

void tst_PrinterProfileSettingsView::previewOfBundledPictures()
{
    // The preview has to convert colours, which needs the built-in profiles; without them the test
    // is skipped, not failed.
    if (!m_profilesStaged)
        QSKIP("the built-in profiles are not staged");
    QTemporaryDir root;
    // Imitates an installation: the override names the bin folder, and the pictures are found
    // beside it under Resources/preview-images.
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("bin")));
    const QString pictures = root.filePath(QStringLiteral("Resources/preview-images"));
    QVERIFY(QDir().mkpath(pictures));
    QVERIFY(PalimorTest::writeTaggedPicture(pictures + QStringLiteral("/Grey.png"), 24, 16, qRgb(128, 128, 128)));
    QVERIFY(PalimorTest::writeTaggedPicture(pictures + QStringLiteral("/Orange.png"), 24, 16, qRgb(230, 120, 20)));
    const QString own = m_folder.filePath(QStringLiteral("own.png"));
    QVERIFY(PalimorTest::writeTaggedPicture(own, 24, 16, qRgb(40, 90, 160)));
    // The bundle folder is looked up at each choice.
    struct BundleRoot {
        // Tied to a scope because a failed QVERIFY returns from the function at once; the
        // destructor then still removes the override for the tests that follow. It is declared
        // after the folder, so the override ends before the folder is deleted.
        explicit BundleRoot(const QString& bin) { AppLayout::setApplicationDirOverride(bin); }
        ~BundleRoot() { AppLayout::setApplicationDirOverride(QString()); }
    } bundle(root.filePath(QStringLiteral("bin")));
    DialogScript dialogs;
    // A page of its own, since m_page was built in init(), before these pictures existed. Both
    // pages listen to the same model.
    PrinterProfileSettingsView page(m_model.get());

    // Two pictures, a separator and "Custom..." make four entries. QComboBox marks a separator
    // through the accessible description checked next.
    QCOMPARE(page._cbPreviewImages->count(), 4);
    QCOMPARE(page._cbPreviewImages->itemData(2, Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("separator"));
    QCOMPARE(page._cbPreviewImages->itemText(3), QStringLiteral("Custom..."));
    QCOMPARE(page._imageStackedWidget->currentWidget(), page._standardImagePage);
    QVERIFY(page._loadResetBtnWidget->isHidden());
    // The preview keeps the picture's own size; it is not scaled to the label.
    QCOMPARE(page.previewPixmap().size(), QSize(24, 16));
    WorkflowSettings* stored = WorkflowSettings::instance();
    QVERIFY(!stored->lastPrintPreviewImageTypeCustom());
    // Without a stored choice the first bundled picture is taken and stored, so the next page
    // would open on it.
    QCOMPARE(QFileInfo(stored->lastPrintPreviewStandardImageName()).fileName(), page._cbPreviewImages->itemText(0));

    // The black separation of a grey picture grows with the black curve.
    const int grey = page._cbPreviewImages->findText(QStringLiteral("Grey.png"));
    emit page._cbPreviewImages->activated(grey);
    QVERIFY(stored->lastPrintPreviewStandardImageName().endsWith(QStringLiteral("Grey.png")));
    // Shows the black separation alone, which is channel 4; the combined view is channel 0.
    page._blackButton->setChecked(true);
    QCOMPARE(page.previewChannel(), 4);
    // Starts below any possible sum, so the first curve may give a preview without any black at
    // all.
    qint64 previous = -1;
    // Covers the whole range of the black curve slider, 0 to 7, and each step has to be strictly
    // darker than the one before. The custom type is left out, as it has no place in that order.
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7}) {
        // The model renders again for the new curve.
        m_model->setBlackCurveType(type);
        const qint64 black = darkness(page.previewPixmap());
        QVERIFY2(black > previous, qPrintable(QStringLiteral("type %1: %2").arg(type).arg(black)));
        previous = black;
    }
    page._combinedButton->setChecked(true);
    QCOMPARE(page.previewChannel(), 0);
    QVERIFY(!QApplication::overrideCursor());

    // A picture of one's own, then back to none.
    page.updateImage(own);
    QVERIFY(stored->lastPrintPreviewImageTypeCustom());
    QCOMPARE(stored->lastPrintPreviewCustomImageName(), own);
    QCOMPARE(page._imageStackedWidget->currentWidget(), page._standardImagePage);
    // The reset forgets one's own picture but keeps the bundled choice, Grey.png, in the stored
    // settings. The last pixmap also stays in place, although the page with the drop hint now
    // covers it.
    page.btnResetImage->click();
    QCOMPARE(page._imageStackedWidget->currentWidget(), page._customImagePage);
    QVERIFY(!page._cyanButton->isEnabled());
    QVERIFY(!stored->lastPrintPreviewImageTypeCustom());
    QVERIFY(stored->lastPrintPreviewCustomImageName().isEmpty());
    QVERIFY(stored->lastPrintPreviewStandardImageName().endsWith(QStringLiteral("Grey.png")));
    QVERIFY(!page.previewPixmap().isNull());

    // Only CMYK charts are previewed.
    const qint64 key = page.previewPixmap().cacheKey();
    setColorSpace(3);
    page.onRefreshPreviewImage();
    QCOMPARE(page.previewPixmap().cacheKey(), key);
    QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join('|')));
}

void tst_PrinterProfileSettingsView::inkButtonsShowTheExtraInk()
{
    // CMYK plus two inks, the smallest set in which ink 2 exists.
    setColorSpace(3);
    PrinterProfileSettingsView& page = *m_page;
    emit m_model->sgColorSpaceChanged();
    m_settings->setInkCurve(2, 4);
    m_settings->setNeutralAmount(2, 40);
    m_settings->setHueLikeness(2, 95);
    m_settings->setIntelligentInk(2, true);
    // Black gets values that differ from those of ink 2: off against on, curve 2 and start 20.
    // They have to be untouched at the end, which shows that the shared controls wrote to the
    // right ink.
    m_settings->setIntelligentBlack(false);
    m_settings->setBlackCurveType(2);
    m_settings->setBlackStart(20);
    QList<QList<BlackCoordinate>> curves;
    connect(m_model.get(), &PrinterProfileSettingsModel::sgUpdateCurve, &page,
            [&curves](QList<BlackCoordinate> curve) { curves << curve; });

    // Selecting ink 2 turns the black controls into controls for that ink: same widgets, with
    // other labels, help keys, ranges and values.
    page._cmyk2Button->setChecked(true);
    QCOMPARE(page.currentInk(), 2);
    // An extra ink has curves 0 to 3, black 0 to 7. The limit has to change together with the
    // value, or a position valid for one would be wrong for the other.
    QCOMPARE(page._separationRangeTss->upperLimit(), 3.0f);
    QCOMPARE(page._separationRangeTss->data(), 3.0f);
    QCOMPARE(page._separationsLabel->text(), QStringLiteral("Ink curve:"));
    QCOMPARE(page._separationsLabel->whatsThis(), QStringLiteral("inkcurve"));
    QCOMPARE(page._maxBlackNeutralAmountLabel->text(), QStringLiteral("Saturation range:"));
    QCOMPARE(page._maxBlackNeutralAmountTss->data(), 40.0f);
    QCOMPARE(page._blackStartHueLikenessLabel->text(), QStringLiteral("Hue range:"));
    QCOMPARE(page._blackStartHueLikenessTss->upperLimit(), 100.0f);
    QCOMPARE(page._blackStartHueLikenessTss->data(), 95.0f);
    QCOMPARE(page._intelligentBlackLabel->text(), QStringLiteral("Intelligent ink:"));
    QVERIFY(page._intelligentBlackCheckBox->isChecked());
    QCOMPARE(page._inkCurveLabel->text(), QStringLiteral("Ink-L Curve"));
    QCOMPARE(page.blackCurvePlot()->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Ink%"));
    // Total ink coverage, black width and full black belong to the black separation only, so they
    // disappear while another ink is selected.
    QVERIFY(page._inkCoverageLabel->isHidden() && page._inkLimitTss->isHidden() && page._blackWidthTss->isHidden());
    QVERIFY(page._maxBlackCheckBox->isHidden());
    QCOMPARE(page._inkCurveImageLabel->styleSheet(),
             PrinterProfileSettingsView::swatchStyleSheet(m_model->plusNColor(2)));
    QVERIFY(!curves.isEmpty());
    const QList<BlackCoordinate> inkCurve = curves.last();
    QCOMPARE(inkCurve.size(), PrinterProfileSettingsModel::CurveSampleCount);
    // The record keeps at most "heavy": its curve starts at half the ink.
    QCOMPARE(m_settings->inkCurve(2), 3);
    QCOMPARE(inkCurve.first().x(), 50.0);

    // The separation controls now edit ink 2.
    emit page._separationRangeTss->dataChanged(1);
    emit page._blackStartHueLikenessTss->dataChanged(70);
    emit page._maxBlackNeutralAmountTss->dataChanged(30);
    page._intelligentBlackCheckBox->setChecked(false);
    QCOMPARE(m_settings->inkCurve(2), 1);
    QCOMPARE(m_settings->hueLikeness(2), 70.0);
    QCOMPARE(m_settings->neutralAmount(2), 30.0);
    QVERIFY(!m_settings->intelligentInk(2));
    // Black's own record still holds what was set before ink 2 was selected.
    QCOMPARE(m_settings->blackCurveType(), 2);
    QCOMPARE(m_settings->blackStart(), 20);
    QVERIFY(!m_settings->intelligentBlack());

    // Black undoes the relabelling.
    page._cmyk0Button->setChecked(true);
    QCOMPARE(page.currentInk(), 0);
    QCOMPARE(page._separationsLabel->text(), QStringLiteral("Black curve:"));
    QCOMPARE(page._separationRangeTss->upperLimit(), 7.0f);
    QCOMPARE(page._separationRangeTss->data(), 2.0f);
    QCOMPARE(page._blackStartHueLikenessTss->data(), 20.0f);
    QCOMPARE(page._intelligentBlackLabel->text(), QStringLiteral("Intelligent black:"));
    QCOMPARE(page._intelligentBlackLabel->whatsThis(), QStringLiteral("useintelligentblack"));
    QCOMPARE(page._inkCurveLabel->text(), QStringLiteral("Black curve"));
    QCOMPARE(page.blackCurvePlot()->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("K%"));
    QVERIFY(!page._inkLimitTss->isHidden() && !page._maxBlackCheckBox->isHidden());
}

void tst_PrinterProfileSettingsView::inkButtonsDoNothingForRgb()
{
    setColorSpace(0);
    PrinterProfileSettingsView& page = *m_page;
    emit m_model->sgColorSpaceChanged();
    const QString label = page._separationsLabel->text();
    // The button is hidden for RGB, but setChecked() still emits its signal, so the page itself
    // has to ignore it and stay on ink 0 with unchanged labels.
    page._cmyk3Button->setChecked(true);
    QCOMPARE(page.currentInk(), 0);
    QCOMPARE(page._separationsLabel->text(), label);
    QCOMPARE(page._separationRangeTss->upperLimit(), 7.0f);
}

// The curve page and the preview page each carry a pair of switch buttons. Whichever pair is used,
// the other has to show the same state, or the page would open with the wrong button pressed after
// the switch.
void tst_PrinterProfileSettingsView::curveAndPreviewButtonsAgree()
{
    PrinterProfileSettingsView& page = *m_page;
    emit m_model->sgColorSpaceChanged();
    QCOMPARE(page._stackedWidget->currentWidget(), page._previewWidgetPage);
    page._curveButton->setChecked(true);
    QCOMPARE(page._stackedWidget->currentWidget(), page._curveWidgetPage);
    QVERIFY(page._curveButton2->isChecked() && !page._previewButton2->isChecked());
    page._previewButton2->setChecked(true);
    QCOMPARE(page._stackedWidget->currentWidget(), page._previewWidgetPage);
    QVERIFY(page._previewButton->isChecked() && !page._curveButton->isChecked());
}

void tst_PrinterProfileSettingsView::pointEditsClampTheEnds()
{
    PrinterProfileSettingsView& page = *m_page;
    // Control points are edited on the custom curve, so the type is set directly instead of
    // through an added point.
    m_model->setBlackCurveType(PrinterProfileSettingsModel::CustomBlackCurveType);
    const int last = m_model->points().size() - 1;
    // Makes sure that the last point is neither the first nor the second, whose rules differ.
    QVERIFY(last >= 3);
    // The arguments are index, lightness and ink. For the second point the lightness of 30 is
    // taken and the ink of 37 is dropped, so it stays on the zero line.
    page.onPointChanged(1, 30, 37);
    QCOMPARE(m_model->points().at(1).x(), 0.0);
    QCOMPARE(m_model->points().at(1).y(), 30.0);
    // The last point is held at y = 100, so the lightness of 80 passed here is ignored.
    page.onPointChanged(last, 80, 90);
    QCOMPARE(m_model->points().at(last).y(), 100.0);

    int curves = 0;
    connect(m_model.get(), &PrinterProfileSettingsModel::sgUpdateCurve, &page,
            [&curves](QList<BlackCoordinate>) { ++curves; });
    // Both refused removals have to be silent too: no curve is published and the number of points
    // stays the same.
    page.onRemovePoint(1);
    page.onRemovePoint(0);
    QCOMPARE(curves, 0);
    QCOMPARE(m_model->points().size(), last + 1);
}

void tst_PrinterProfileSettingsView::settingsFilesSaveAndLoad()
{
    PrinterProfileSettingsView& page = *m_page;
    // The title shown after saving is the file name without its ending, so this path has to turn
    // "Default Settings" into "Paper B".
    const QString path = m_folder.filePath(QStringLiteral("Paper B.sxf"));
    emit m_model->sgProfileSettingsUpdated(m_settings.get());
    DialogScript dialogs;
    // The signal has to come once for a completed save and not at all for a cancelled one.
    QSignalSpy rebuilt(&page, &PrinterProfileSettingsView::sgRebuildAssetView);

    // An empty title proposes a name of its own; a cancelled dialog saves nothing.
    page._printerProfileSettingsLabel->clear();
    page.onSaveButtonPressed(eWorkflowStep::ProfileSettings);
    QVERIFY(dialogs.proposed.value(0).endsWith(QStringLiteral("/My profile settings.sxf")));
    QCOMPARE(rebuilt.count(), 0);

    page._printerProfileSettingsLabel->setText(QStringLiteral("Default Settings"));
    m_settings->setInkLimit(310);
    // A custom white point goes into the file, so that loading it later has something to ask
    // about.
    m_settings->profileWhitePointType = 1;
    m_settings->profileWhitePoint = Quvx::LabColorValue(96, 1, -3);
    dialogs.queuedFiles << path;
    page.onSaveButtonPressed(eWorkflowStep::ProfileSettings);
    QVERIFY(dialogs.proposed.value(1).endsWith(QStringLiteral("/Default Settings.sxf")));
    QVERIFY(QFile::exists(path));
    QCOMPARE(page._printerProfileSettingsLabel->text(), QStringLiteral("Paper B"));
    QCOMPARE(rebuilt.count(), 1);

    // Loading it back, the answer No keeps the record's white point.
    page._defaultSeparationsCheckBox->setChecked(true);
    m_settings->setInkLimit(250);
    // L is 92 in the record and 96 in the file, which lets the checks tell whose white point won.
    m_settings->profileWhitePoint = Quvx::LabColorValue(92, 0, 0);
    page.onSetProfileSettingsTitleString(QStringLiteral("Other"));
    page.onProfileSettingsDropped(path);
    QVERIFY2(dialogs.messages().value(0).startsWith(QStringLiteral("Would you like to use the white point")),
             qPrintable(dialogs.messages().join('|')));
    // The answer No concerns only the white point; the other values, such as the ink limit of 310,
    // are still taken from the file.
    QCOMPARE(m_settings->inkLimit(), 310.0);
    QCOMPARE(m_settings->profileWhitePoint.L(), 92.0);
    QCOMPARE(page._printerProfileSettingsLabel->text(), QStringLiteral("Paper B"));
    QVERIFY(!page._defaultSeparationsCheckBox->isChecked());

    // Yes takes the file's, which goes into the white-point row.
    dialogs.queueYes();
    page.onProfileSettingsDropped(path);
    QCOMPARE(m_settings->profileWhitePoint.L(), 96.0);
    QCOMPARE(m_settings->profileWhitePoint.b(), -3.0);
    QCOMPARE(page._Llabel->text(), QStringLiteral("   96.00"));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(dialogs.messages().filter(QStringLiteral("Failed to load")).isEmpty());
}

// The question about the white point comes before the file is opened, so it appears even for files
// that cannot be loaded. Failed paths are reported with a leading slash, and an empty path as the
// slash alone. An ending that is not handled is ignored without a message.
void tst_PrinterProfileSettingsView::settingsLoadsByKindAndRefusals_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("messages");
    const QString question =
        QStringLiteral("Would you like to use the white point settings from the file that you selected to load?");
    QTest::newRow("relative .SXF") << "no/such/Paper.SXF"
                                   << QStringList{question,
                                                  "Failed to load /no/such/Paper.SXF Profile Settings file."};
    QTest::newRow("empty path") << "" << QStringList{question, "Failed to load / Profile Settings file."};
    QTest::newRow("foreign .ICM") << "foreign.ICM"
                                  << QStringList{"This profile was not created by Quorvane\nand cannot be modified "
                                                 "or optimized further."};
    QTest::newRow(".txt ignored") << "settings.txt" << QStringList();
}

void tst_PrinterProfileSettingsView::settingsLoadsByKindAndRefusals()
{
    QFETCH(QString, path);
    QFETCH(QStringList, messages);
    PrinterProfileSettingsView& page = *m_page;
    QTemporaryDir folder;
    // Only this row needs a real file: a display profile copied under an upper-case ending, which
    // the page has to recognise as a profile and then refuse.
    if (path.endsWith(QLatin1String(".ICM"))) {
        const QString display = IccFixtures::displayProfile(folder.path());
        path = folder.filePath(path);
        QVERIFY(QFile::copy(display, path));
    }
    // Values that no default gives, so that the checks at the end prove that a refused file
    // changed neither the record nor the title.
    m_settings->setInkLimit(333);
    page.onSetProfileSettingsTitleString(QStringLiteral("Before"));
    emit m_model->sgProfileSettingsUpdated(m_settings.get());
    DialogScript dialogs;
    // The empty path goes in through the drop slot and the others through the load slot, so both
    // entries are covered.
    if (path.isEmpty())
        page.onProfileSettingsDropped(path);
    else
        page.onLoadInProfileSettingsPage(path);
    // The first and the last message; the copy offer may come between.
    QCOMPARE(dialogs.messages().isEmpty(), messages.isEmpty());
    if (!messages.isEmpty()) {
        QCOMPARE(dialogs.messages().first(), messages.first());
        QCOMPARE(dialogs.messages().last(), messages.last());
    }
    QCOMPARE(m_settings->inkLimit(), 333.0);
    QCOMPARE(page._printerProfileSettingsLabel->text(), QStringLiteral("Before"));
    QVERIFY(!QApplication::overrideCursor());
}

// The import and save signals concern all workflow steps; the page has to open a dialog only when
// the step is its own. The import dialog is then cancelled, which must not produce a message.
void tst_PrinterProfileSettingsView::importAndSaveOnlyForTheSettingsStep()
{
    PrinterProfileSettingsView& page = *m_page;
    DialogScript dialogs;
    page.onImportButtonPressed(eWorkflowStep::IccProfile);
    page.onSaveButtonPressed(eWorkflowStep::Measurement);
    QCOMPARE(dialogs.fileDialogs, 0);
    page.onImportButtonPressed(eWorkflowStep::ProfileSettings);
    QCOMPARE(dialogs.fileDialogs, 1);
    QVERIFY(dialogs.messages().isEmpty());
}

// The .moc file included after this is needed because the Q_OBJECT class is declared in a source
// file and not in a header.
PALIMOR_TEST_MAIN(tst_PrinterProfileSettingsView)
#include "tst_PrinterProfileSettingsView.moc"
