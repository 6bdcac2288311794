/*
 * Builds a settings page on top of the Ui form, mirrors the model's settings record into its
 * sliders, combo boxes and check boxes, and sends black-curve edits back to the model. Model
 * signals wired in makeConnections drive the display, mainly through onColorSpaceChanged, which
 * picks the visible controls, and onProfileSettingsUpdated, which fills them. A curve edit runs
 * from the picker or plot to a slot here and on to the model, and sgUpdateCurve is the way new
 * samples reach onUpdateCurve. The code shares _currentInk, where 0 means black, and needs a
 * non-null model before any form widget may be touched.
 */
#include "PrinterProfileSettingsView.h"

#include "ArdleStyleSliderWidget.h"
#include "BlackCurvePicker.h"
#include "BlackCurvePlot.h"
#include "IlluminationConditionWidget.h"
#include "OptionNames.h"
#include "PlusNColor.h"
#include "PrinterProfileSettingsModel.h"
#include "PrintingOptionNames.h"
#include "ProfileSettingsInfo.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"
#include "RgbColorValue.h"
#include "WorkflowModel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <vector>

namespace ProfileSettingsViewParts {

// The combo item whose text is the name becomes current; no match keeps the selection.
void selectByName(QComboBox* combo, const QString& name)
{
    const int index = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

// Each table value becomes the item text and its key the item data, so a row can be traced back to
// its option number even where row and key differ. Clearing first keeps a second call from
// doubling the list.
void fillFromTable(QComboBox* combo, const OptionNameTable& table)
{
    combo->clear();
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        combo->addItem(it.value(), it.key());
}

// Record version pair -> index in the ICC version list.
int versionIndex(int profileVersion, int embeddedVersion)
{
    if (profileVersion == 2)
        return 0;
    if (profileVersion == 5)
        return 2;
    // A version 4 record that embeds version 5 shares row 2 with plain version 5: (4, 5) gives 2,
    // while (4, 4) drops through to row 1, as does any version not tested here.
    if (profileVersion == 4 && embeddedVersion == 5)
        return 2;
    return 1;
}

// Goes from the ink's L*a*b* values to sRGB. A failed conversion yields white instead of an error,
// so the callers need no failure path.
QColor inkColour(const PlusNColor& ink)
{
    Quvx::LabColorValue lab(ink.lab.L(), ink.lab.a(), ink.lab.b());
    Quvx::RgbColorValue srgb;
    if (!lab.convertToSrgb(srgb))
        return QColor(255, 255, 255);
    return QColor(srgb);
}

QIcon inkIcon(const QColor& colour)
{
    // The picture has the same 14 by 14 size that the ink buttons get as their icon size, so
    // change the two together. The fill colour is rebuilt from its three channels because the
    // format carries no alpha.
    QImage image(14, 14, QImage::Format_RGB32);
    image.fill(QColor(colour.red(), colour.green(), colour.blue()));
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::Off);
    return icon;
}

}

using namespace ProfileSettingsViewParts;

// Works in a fixed order: form first, then the plot and preview label, then the picker that needs
// the plot, and the signal connections once all of them exist.
PrinterProfileSettingsView::PrinterProfileSettingsView(PrinterProfileSettingsModel* model, QWidget* parent)
    : QWidget(parent)
    , _model(model)
    , _titleString(tr("Default Settings"))
{
    // Without a model the form is never set up, so its widget pointers must not be used; showEvent
    // and resizeEvent repeat this test for that reason.
    if (!_model)
        return;
    setupUi(this);
    _separationRangeTss->setUseText(true);

    _blackCurvePlot = new BlackCurvePlot(this);
    _reflectionContainerWidgetCurve->setWidget(_blackCurvePlot);
    _blackCurvePlot->setStyleSheet(QString());

    _previewImageLabel = new QLabel(this);
    _previewImageLabel->setAlignment(Qt::AlignCenter);
    _reflectionContainerWidgetImage->setWidget(_previewImageLabel);

    for (ArdleStyleSliderWidget* slider : {_LSlider, _ASlider, _BSlider})
        slider->setNumDecimal(1);
    _LSlider->setLowerLimit(20);
    _LSlider->setUpperLimit(100);
    // The three sliders start at L 100, a 0, b 0, which is the white of the L*a*b* space.
    _LSlider->setData(100);
    for (ArdleStyleSliderWidget* slider : {_ASlider, _BSlider}) {
        slider->setLowerLimit(-40);
        slider->setUpperLimit(40);
        slider->setData(0);
    }
    setObjectName(QStringLiteral("_profileSettingsView"));

    _blackCurvePicker = new BlackCurvePicker(_blackCurvePlot);
    // Follows the picker's construction and precedes makeConnections, which takes the picker and
    // the plot as signal senders.
    _blackCurvePlot->setupPlot();

    fillVersionComboBox();
    makeConnections();
    setupButtonGroups();
    restorePreviewImage();
    setAcceptDrops(true);
}

PrinterProfileSettingsView::~PrinterProfileSettingsView()
{
    // Runs before the QWidget base destroys the child widgets, so the plot handed to the picker is
    // still alive here. With a null model the pointer was never set, and deleting null does
    // nothing.
    delete _blackCurvePicker;
}

QColor PrinterProfileSettingsView::swatchColour(const PlusNColor& ink)
{
    return inkColour(ink);
}

QString PrinterProfileSettingsView::swatchStyleSheet(const PlusNColor& ink)
{
    const QColor colour = inkColour(ink);
    return QStringLiteral("background-color: rgb( %1, %2, %3); border-radius: 3px;")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

// Adds plain names without item data. onProfileSettingsUpdated selects a row here by the number
// versionIndex returns, so the order of the table has to agree with rows 0, 1 and 2.
void PrinterProfileSettingsView::fillVersionComboBox()
{
    _versionComboBox->clear();
    const OptionNameTable versions = iccVersionNames();
    for (const QString& name : versions)
        _versionComboBox->addItem(name);
}

void PrinterProfileSettingsView::makeConnections()
{
    connect(_model, &PrinterProfileSettingsModel::sgColorSpaceChanged, this,
            &PrinterProfileSettingsView::onColorSpaceChanged);
    connect(_model, &PrinterProfileSettingsModel::sgProfileSettingsUpdated, this,
            &PrinterProfileSettingsView::onProfileSettingsUpdated);
    connect(_model, &PrinterProfileSettingsModel::sgUpdateCurve, this, &PrinterProfileSettingsView::onUpdateCurve);
    connect(_model, &PrinterProfileSettingsModel::sgShowBlackgenerationControls, this,
            &PrinterProfileSettingsView::onShowBlackgenerationControls);
    connect(_model, &PrinterProfileSettingsModel::sgRefreshPreviewImage, this,
            &PrinterProfileSettingsView::onRefreshPreviewImage);
    // The slot has two overloads, so qOverload has to name one: the empty form for the page's own
    // signal, the eIlluminationMode form for the illumination widget, which passes its condition
    // along.
    connect(this, &PrinterProfileSettingsView::sgUpdateWhitePointValues, this,
            qOverload<>(&PrinterProfileSettingsView::onUpdateWhitePointValues));
    connect(_illuminationWidget, &IlluminationConditionWidget::sgActiveIllumination, this,
            qOverload<eIlluminationMode>(&PrinterProfileSettingsView::onUpdateWhitePointValues));

    using View = PrinterProfileSettingsView;
    // Pairs each slider with a member function of the same signature, so one loop can connect them
    // all. A new slider of this kind needs a row here as well as a slot.
    const std::pair<ArdleStyleSliderWidget*, void (View::*)(float)> sliders[] = {
        {_inkLimitTss, &View::onInkLimitDataChanged},
        {_smoothnessTss, &View::onSmoothnessDataChanged},
        {_contrastTss, &View::onContrastDataChanged},
        {_saturationTss, &View::onSaturationDataChanged},
        {_neutralizeGrayTss, &View::onNeutralizeGrayDataChanged},
        {_blackStartHueLikenessTss, &View::onBlackStartHueLikenessDataChanged},
        {_separationRangeTss, &View::onSeparationsRangeDataChanged},
        {_maxBlackNeutralAmountTss, &View::onMaxBlackNeutralAmountDataChanged},
        {_blackWidthTss, &View::onBlackWidthDataChanged}};
    for (const auto& slider : sliders)
        connect(slider.first, &ArdleStyleSliderWidget::dataChanged, this, slider.second);

    // The picker and the plot edit the custom black curve through the page.
    connect(_blackCurvePicker, &BlackCurvePicker::sgAddPoint, this, &PrinterProfileSettingsView::onAddPoint);
    connect(_blackCurvePicker, &BlackCurvePicker::sgPointChanged, this, &PrinterProfileSettingsView::onPointChanged);
    connect(_blackCurvePicker, &BlackCurvePicker::sgSwitch2CustomMode, this,
            &PrinterProfileSettingsView::onSwitch2CustomMode);
    connect(_blackCurvePlot, &BlackCurvePlot::sgRemovePoint, this, &PrinterProfileSettingsView::onRemovePoint);
    // This one bypasses the page: the model's point selection goes straight to the picker.
    connect(_model, &PrinterProfileSettingsModel::sgSelectKLPoint, _blackCurvePicker,
            &BlackCurvePicker::onSelectKLPoint);
}

// Sets ranges, button groups and combo contents once, during construction. It reads the settings
// record without a null test, so the model must already hold one.
void PrinterProfileSettingsView::setupButtonGroups()
{
    for (QPushButton* button : {_cmyk0Button, _cmyk1Button, _cmyk2Button, _cmyk3Button, _cmyk4Button})
        button->setIconSize(QSize(14, 14));
    // Although this method is virtual, the call happens while the constructor runs, so the version
    // in this class is used even when a subclass overrides it.
    resetSeparationControls();

    _previewChannelGroup = new QButtonGroup(this);
    for (QPushButton* button : {_combinedButton, _cyanButton, _magentaButton, _yellowButton, _blackButton})
        _previewChannelGroup->addButton(button);
    // The curve and preview buttons exist twice, and each pair has its own group. One shared group
    // would let a click in one pair uncheck the button of the other.
    _curvePreviewGroup = new QButtonGroup(this);
    _curvePreviewGroup->addButton(_curveButton);
    _curvePreviewGroup->addButton(_previewButton);
    _curvePreviewGroup2 = new QButtonGroup(this);
    _curvePreviewGroup2->addButton(_curveButton2);
    _curvePreviewGroup2->addButton(_previewButton2);
    _inkButtonGroup = new QButtonGroup(this);
    for (QPushButton* button : {_cmyk0Button, _cmyk1Button, _cmyk2Button, _cmyk3Button, _cmyk4Button})
        _inkButtonGroup->addButton(button);
    for (QButtonGroup* group : {_previewChannelGroup, _curvePreviewGroup, _curvePreviewGroup2, _inkButtonGroup})
        group->setExclusive(true);

    const ProfileSettingsInfo* settings = _model->profileSettingsInfo();
    const OptionNameTable& adaptations = chromaticAdaptationNames();
    fillFromTable(_chromeAdaptComboBox, adaptations);
    selectByName(_chromeAdaptComboBox, adaptations.value(0));
    const OptionNameTable tableTypes = tableTypeNames();
    fillFromTable(_tableSizeComboBox, tableTypes);
    // The stored number is first turned into its name and then matched by text, so the selection
    // does not depend on the order of the rows.
    selectByName(_tableSizeComboBox, tableTypes.value(settings->tableType()));
    const OptionNameTable styles = renderingStyleNames();
    fillFromTable(_perceptualRenderingComboBox, styles);
    selectByName(_perceptualRenderingComboBox, styles.value(settings->perceptualType()));
}

void PrinterProfileSettingsView::resetSeparationControls()
{
    // Contrast and saturation run from -50 to 50 around a neutral 0, while the record keeps them
    // 50 higher; onProfileSettingsUpdated does the shift.
    const struct {
        ArdleStyleSliderWidget* slider;
        float lower;
        float upper;
    } limits[] = {{_blackWidthTss, 0, 100},    {_blackStartHueLikenessTss, 0, 90}, {_maxBlackNeutralAmountTss, 0, 100},
                  {_separationRangeTss, 0, 7}, {_contrastTss, -50, 50},          {_saturationTss, -50, 50},
                  {_neutralizeGrayTss, 0, 100}, {_smoothnessTss, 0, 100}};
    for (const auto& limit : limits) {
        limit.slider->setLowerLimit(limit.lower);
        limit.slider->setUpperLimit(limit.upper);
    }
    // Eight texts cover the eight whole positions 0 to 7 of this slider, so 0 shows the first text
    // and 7 the last. Changing the range means changing this list too.
    _separationRangeTss->setTextValues({tr("min"), tr("light"), tr("light+"), tr("med"), tr("med+"), tr("heavy"),
                                        tr("heavy+"), tr("max")});
    _separationsLabel->setText(tr("Black curve:"));
    _separationsLabel->setWhatsThis(QStringLiteral("separationrange"));
    _maxBlackNeutralAmountLabel->setText(tr("Maximum black:"));
    _maxBlackNeutralAmountLabel->setWhatsThis(QStringLiteral("klmaximum"));
    _blackStartHueLikenessLabel->setText(tr("Black start:"));
    _blackStartHueLikenessLabel->setWhatsThis(QStringLiteral("klstart"));
}

void PrinterProfileSettingsView::onSetProfileSettingsTitleString(QString titleString)
{
    _titleString = titleString;
}

// Returns the swatches to a common starting state: cyan, magenta and yellow keep their visibility,
// while black, the extra inks, the ink buttons and the curve and preview buttons are hidden.
// onColorSpaceChanged then shows what the colour space needs.
void PrinterProfileSettingsView::resetInkSwatches()
{
    for (QPushButton* button : {_curveButton, _previewButton, _curveButton2, _previewButton2})
        button->hide();
    for (QLabel* swatch : {_CLabel, _MLabel, _YLabel, _KLabel, _5Label, _6Label, _7Label, _8Label}) {
        auto* shadow = new QGraphicsDropShadowEffect(swatch);
        shadow->setOffset(3, 3);
        // The widget takes ownership of the effect and deletes the one it had, so repeated calls
        // do not pile up shadows.
        swatch->setGraphicsEffect(shadow);
    }
    _CLabel->setStyleSheet(QStringLiteral("background-color: rgb(0, 213, 213); border-radius: 3px;"));
    _MLabel->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 128); border-radius: 3px;"));
    _YLabel->setStyleSheet(QStringLiteral("background-color: rgb(234, 234, 0); border-radius: 3px;"));
    _KLabel->setStyleSheet(QStringLiteral("background-color: rgb(0,0,0); border-radius: 3px;"));
    for (QWidget* widget : {static_cast<QWidget*>(_KLabel), static_cast<QWidget*>(_5Label),
                            static_cast<QWidget*>(_6Label), static_cast<QWidget*>(_7Label),
                            static_cast<QWidget*>(_8Label), static_cast<QWidget*>(_cmyk0Button),
                            static_cast<QWidget*>(_cmyk1Button), static_cast<QWidget*>(_cmyk2Button),
                            static_cast<QWidget*>(_cmyk3Button), static_cast<QWidget*>(_cmyk4Button)})
        widget->hide();
}

// Paints the ink buttons and the swatches of the extra inks. List entry 0 belongs to _cmyk1Button
// and _5Label, entry 3 to _cmyk4Button and _8Label.
void PrinterProfileSettingsView::setExtraInkSwatches(const QList<PlusNColor>& inks)
{
    _cmyk0Button->setIcon(inkIcon(QColor(0, 0, 0)));
    _cmyk0Button->setIconSize(QSize(14, 14));
    // The black button has its icon by now, so an empty list still leaves it painted. The upper
    // bound keeps the index inside the two four-element arrays below.
    if (inks.isEmpty() || inks.size() > 4)
        return;
    QPushButton* const buttons[] = {_cmyk1Button, _cmyk2Button, _cmyk3Button, _cmyk4Button};
    QLabel* const swatches[] = {_5Label, _6Label, _7Label, _8Label};
    for (int i = inks.size() - 1; i >= 0; --i) {
        buttons[i]->setIcon(inkIcon(inkColour(inks.at(i))));
        swatches[i]->setStyleSheet(swatchStyleSheet(inks.at(i)));
    }
}

// Rebuilds the visible controls from the colour space read from WorkflowModel, as the signal
// carries no value. It resets first and then only adds, so the leftovers of a previous colour
// space cannot stay on screen.
void PrinterProfileSettingsView::onColorSpaceChanged()
{
    const int colorSpace = WorkflowModel::getColorSpace();
    resetInkSwatches();
    QList<PlusNColor> inks;
    if (colorSpace == 0) {
        _stackedWidget->setCurrentWidget(_emptyWidgetPage);
        // In colour space 0 the three basic swatches are recoloured to red, green and blue; the
        // reset at the top brings back the ink colours on the next change.
        _CLabel->setStyleSheet(QStringLiteral("background-color: rgb(180,0,0); border-radius: 3px;"));
        _MLabel->setStyleSheet(QStringLiteral("background-color: rgb(0,180,0); border-radius: 3px;"));
        _YLabel->setStyleSheet(QStringLiteral("background-color: rgb(0,0,180); border-radius: 3px;"));
    } else if (colorSpace == 1) {
        for (QPushButton* button : {_curveButton, _previewButton, _curveButton2, _previewButton2})
            button->show();
        _stackedWidget->setCurrentWidget(_previewWidgetPage);
        _inkCurveImageLabel->setStyleSheet(QStringLiteral("background-color: rgb(0,0,0); border-radius: 3px;"));
        _KLabel->show();
        _previewButton->setChecked(true);
    } else if (colorSpace >= 2 && colorSpace <= 5) {
        // Colour space 2 has one extra ink and 5 has four. With 3 the result is 2, so _5Label,
        // _6Label, _cmyk1Button and _cmyk2Button appear. Model ink numbers start at 1 for extras,
        // since 0 is black, hence the ink - 1 in the array accesses.
        const int extraInks = colorSpace - 1;
        _stackedWidget->setCurrentWidget(_curveWidgetPage);
        _KLabel->show();
        _cmyk0Button->show();
        QLabel* const swatches[] = {_5Label, _6Label, _7Label, _8Label};
        QPushButton* const buttons[] = {_cmyk1Button, _cmyk2Button, _cmyk3Button, _cmyk4Button};
        for (int ink = 1; ink <= extraInks; ++ink) {
            swatches[ink - 1]->show();
            buttons[ink - 1]->show();
            inks.append(_model->plusNColor(ink));
        }
    }
    setExtraInkSwatches(inks);
    onShowBlackgenerationControls(colorSpace > 0);

    const bool hasSeparations = colorSpace > 0;
    for (QWidget* widget : {static_cast<QWidget*>(_maxBlackCheckBox), static_cast<QWidget*>(_separationSettingsWidget),
                            static_cast<QWidget*>(_separationSettingsButton),
                            static_cast<QWidget*>(_defaultSeparationsCheckBox), static_cast<QWidget*>(line_15)})
        widget->setVisible(hasSeparations);
    if (colorSpace == 1) {
        _previewButton->setChecked(true);
    } else if (colorSpace >= 2) {
        // Checked after the buttons have been shown. The exclusive groups release the previously
        // checked button, and toggled is emitted only where a state really changes.
        _curveButton->setChecked(true);
        _curveButton2->setChecked(true);
        _cmyk0Button->setChecked(true);
    }
}

void PrinterProfileSettingsView::onShowBlackgenerationControls(bool show)
{
    // The element type is spelled out because a braced list mixing labels, sliders and a plot has
    // no common type to deduce. Other loops in this file use casts to the same end.
    for (QWidget* widget : std::vector<QWidget*>{
             _inkLimitTss, _inkCoverageLabel, _separationsLabel, _separationRangeTss, _blackWidthLabel, _blackWidthTss,
             _intelligentBlackLabel, _intelligentBlackCheckBox, _useMaxBlackLabel, _maxBlackNeutralAmountLabel,
             _maxBlackNeutralAmountTss, _inkCurveLabel, _blackCurvePlot, _blackStartHueLikenessLabel,
             _blackStartHueLikenessTss, _previewImageLabel})
        widget->setVisible(show);
}

// The controls that are switched off while maximum black is active. Ink limit, black width and the
// maximum black slider are left out and so stay usable.
QList<QWidget*> PrinterProfileSettingsView::fullBlackControls() const
{
    return {_separationsLabel,           _separationRangeTss,       _intelligentBlackLabel, _intelligentBlackCheckBox,
            _blackCurvePlot,             _blackStartHueLikenessLabel, _blackStartHueLikenessTss, _previewImageLabel};
}

void PrinterProfileSettingsView::setFullBlackControlsEnabled(bool enabled)
{
    for (QWidget* widget : fullBlackControls())
        widget->setEnabled(enabled);
}

void PrinterProfileSettingsView::onEnableBlackgenerationControls(bool enable)
{
    setFullBlackControlsEnabled(enable);
}

void PrinterProfileSettingsView::showNoEntryPage()
{
    // Without this test a second call would remember the no-entry page as the previous one, and
    // showPreviousCurvePage could then no longer leave it.
    if (_stackedWidget->currentWidget() == _noEntryPage)
        return;
    _previousCurvePage = _stackedWidget->currentWidget();
    _stackedWidget->setCurrentWidget(_noEntryPage);
}

void PrinterProfileSettingsView::showPreviousCurvePage()
{
    // Nothing is remembered until showNoEntryPage has run once, so the curve page serves as the
    // default.
    if (!_previousCurvePage)
        _previousCurvePage = _curveWidgetPage;
    _stackedWidget->setCurrentWidget(_previousCurvePage);
}

// Copies the whole record into the widgets. While _blockSettingsUpdate is set the call does
// nothing at all, not even for the title.
void PrinterProfileSettingsView::onProfileSettingsUpdated(const ProfileSettingsInfo* settings)
{
    if (_blockSettingsUpdate || !settings)
        return;
    _printerProfileSettingsLabel->setText(_titleString);

    const int colorSpace = settings->colorSpace();
    const int inkLimit = static_cast<int>(settings->inkLimit());
    // The ceiling grows by 100 for each step of the colour space: 400 for 1, 500 for 2. A stored
    // limit above it makes the ceiling drop to 300, so 450 in colour space 1 is shown as 300.
    // Values -1 and 0 are exempt from that drop and just cap at 200 and 300.
    int upper = 300 + 100 * colorSpace;
    if (inkLimit > upper && colorSpace != -1 && colorSpace != 0)
        upper = 300;
    _inkLimitTss->setUpperLimit(upper);
    _inkLimitTss->setLowerLimit(120);
    _inkLimitTss->setData(qMin(inkLimit, upper));

    _intelligentBlackCheckBox->setChecked(settings->intelligentBlack());
    _blackWidthTss->setData(settings->blackWidth());
    _maxBlackNeutralAmountTss->setData(static_cast<int>(settings->maxBlack()));
    _blackStartHueLikenessTss->setData(settings->blackStart());
    _chromeAdaptComboBox->setCurrentIndex(settings->chromaticAdaptation());

    // The slider belongs to the black curve and has positions 0 to 7. With an extra ink selected,
    // or a curve type outside that range, it stays where it was.
    if (_currentInk == 0 && settings->blackCurveType() >= 0 && settings->blackCurveType() <= 7)
        _separationRangeTss->setData(settings->blackCurveType());

    selectByName(_perceptualRenderingComboBox, renderingStyleNames().value(settings->perceptualType()));
    _smoothnessTss->setData(static_cast<int>(settings->smoothness()));
    // The record is centred on 50 and the slider on 0: a stored 50 shows as 0, and a stored 80 as
    // 30.
    _contrastTss->setData(static_cast<int>(settings->contrast()) - 50);
    _saturationTss->setData(static_cast<int>(settings->saturation()) - 50);
    _neutralizeGrayTss->setData(static_cast<int>(settings->neutralizeGray()));

    selectByName(_aToBTableSizeComboBox, aToBTableSizeNames().value(settings->aToBTableSize()));
    selectByName(_bToATableSizeComboBox, bToATableSizeNames().value(settings->bToATableSize()));
    selectByName(_tableSizeComboBox, tableTypeNames().value(settings->tableType()));

    if (settings->useMaximumBlack) {
        setFullBlackControlsEnabled(false);
        _maxBlackCheckBox->setChecked(true);
        // Remembers the page now in front, so that showPreviousCurvePage can return to it.
        showNoEntryPage();
    } else {
        setFullBlackControlsEnabled(true);
        _maxBlackCheckBox->setChecked(false);
    }

    _versionComboBox->setCurrentIndex(versionIndex(settings->profileVersion(), settings->embeddedProfileVersion()));
    // Row 1 stands for 8 bit; any other depth selects row 0.
    _bitDepthComboBox->setCurrentIndex(settings->tableBitDepth() == 8 ? 1 : 0);

    if (WorkflowModel::getColorSpace() == 1)
        onRefreshPreviewImage();
    _cmyk0Button->setChecked(true);
    onUpdateWhitePointValues();
}

void PrinterProfileSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!_model)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each setting restored below asks for the preview; it is rendered once.
    _previewHeld = true;
    _previewWanted = false;
    // Emits the model's own signal so that other listeners are refreshed too, not just this page.
    // The connection made in makeConnections is direct within one thread, so the widgets are
    // filled before the next line runs.
    emit _model->sgProfileSettingsUpdated(_model->profileSettingsInfo());
    if (WorkflowModel::getColorSpace() > 0)
        _model->updateCurve(0);
    _cmyk0Button->setChecked(true);
    updateInkSwatches();
    _separationSettingsButton->setChecked(true);
    _separationSettingsWidget->setVisible(true);
    if (WorkflowModel::getColorSpace() == 1) {
        _previewButton->setChecked(true);
        _combinedButton->setChecked(true);
    }
    _previewHeld = false;
    // The flag was cleared on entry, so a request left from before this show event does not count.
    // The hold is lifted first because this call is the single rendering.
    if (_previewWanted)
        onRefreshPreviewImage();
    _separationSettingsButton->setFocus(Qt::OtherFocusReason);
}

// Repaints all five inks from the model whatever the colour space, hidden widgets included. Ink 0
// colours the black swatch and the curve label; ink 3, for example, goes to _cmyk3Button and
// _7Label.
void PrinterProfileSettingsView::updateInkSwatches()
{
    QPushButton* const buttons[] = {_cmyk0Button, _cmyk1Button, _cmyk2Button, _cmyk3Button, _cmyk4Button};
    QLabel* const swatches[] = {_5Label, _6Label, _7Label, _8Label};
    for (int ink = 0; ink <= 4; ++ink) {
        const PlusNColor colour = _model->plusNColor(ink);
        buttons[ink]->setIcon(inkIcon(inkColour(colour)));
        const QString style = swatchStyleSheet(colour);
        if (ink == 0) {
            _inkCurveImageLabel->setStyleSheet(style);
            _KLabel->setStyleSheet(style);
        } else {
            swatches[ink - 1]->setStyleSheet(style);
        }
    }
}

void PrinterProfileSettingsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_model)
        updateLayout();
}

void PrinterProfileSettingsView::updateLayout()
{
    const int width = _stackedWidget->width();
    // The label never gets narrower than 254: a container 200 wide counts as 270, less 16, while
    // one of 400 gives 384.
    _inkCurveLabel->setFixedWidth(qMax(270, _reflectionContainerWidgetImage->width()) - 16);
    if (!_previewPixmap.isNull()) {
        // Scales from the stored pixmap and not from the one on the label, so repeated resizing
        // does not wear down the picture.
        _previewImageLabel->setPixmap(_previewPixmap.scaled(_reflectionContainerWidgetImage->contentSize(),
                                                            Qt::KeepAspectRatio, Qt::SmoothTransformation));
        _reflectionContainerWidgetImage->updateReflection();
    }
    // Keeps the plot from becoming wider than its content is high. With a page width of 400 and a
    // content height of 350 it gets 350; at a page width of 300 it gets 270.
    _reflectionContainerWidgetCurve->setFixedWidth(
        qMin(width - 30, _reflectionContainerWidgetCurve->contentSize().height()));
}

// Splits the coordinates into two parallel arrays, with L taken from y and K from x, and then
// refreshes the control points so that they match the new samples.
void PrinterProfileSettingsView::onUpdateCurve(QList<BlackCoordinate> curve)
{
    QVector<double> l;
    QVector<double> k;
    l.reserve(curve.size());
    k.reserve(curve.size());
    for (const BlackCoordinate& point : curve) {
        l.append(point.y());
        k.append(point.x());
    }
    _blackCurvePlot->setCurveSamples(l.constData(), k.constData(), l.size());
    showControlPoints();
}

void PrinterProfileSettingsView::showControlPoints()
{
    // The editable points of the black curve; the extra inks' curves have none.
    QVector<double> l;
    QVector<double> k;
    if (_currentInk == 0) {
        for (const BlackCoordinate& point : _model->points()) {
            l.append(point.y());
            k.append(point.x());
        }
    }
    // For an extra ink both arrays are empty and the count is 0, so no points are handed over.
    _blackCurvePlot->setControlPoints(l.constData(), k.constData(), l.size());
}

// The plot's x is L and its y is K, but the model takes K first: a point at (60, 25) becomes
// addPoint(25, 60). The type turns custom before the point is added, as added points belong to
// that curve type.
void PrinterProfileSettingsView::onAddPoint(int newXvalue, int newYvalue)
{
    if (_model->blackCurveType() != PrinterProfileSettingsModel::CustomBlackCurveType)
        _model->setBlackCurveType(PrinterProfileSettingsModel::CustomBlackCurveType);
    _model->addPoint(newYvalue, newXvalue);
    _model->updateCurve(0);
}

// Keeps the ends of the curve in place while points are dragged. Point 0 cannot be moved, point 1
// moves only in L because its K is held at 0, and the last point moves only in K because its L is
// held at 100. With five points, dragging index 4 to (93, 80) calls movePoint(4, 80, 100).
void PrinterProfileSettingsView::onPointChanged(int index, int newXvalue, int newYvalue)
{
    if (index <= 0)
        return;
    int k = newYvalue;
    int l = newXvalue;
    if (index == 1)
        k = 0;
    if (index == _model->points().size() - 1)
        l = 100;
    _model->movePoint(index, k, l);
    _model->updateCurve(0);
}

void PrinterProfileSettingsView::onRemovePoint(int index)
{
    // Points 0 and 1 anchor the start of the curve, so the lowest index that can be removed is 2.
    if (index <= 1)
        return;
    _model->removePoint(index);
    _model->updateCurve(0);
}

void PrinterProfileSettingsView::onSwitch2CustomMode()
{
    // The comparison avoids setting the type again when the curve is already custom.
    if (_model->blackCurveType() != PrinterProfileSettingsModel::CustomBlackCurveType)
        _model->setBlackCurveType(PrinterProfileSettingsModel::CustomBlackCurveType);
}
