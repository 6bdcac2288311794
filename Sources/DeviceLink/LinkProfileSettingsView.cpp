/*
 * Runs the device link settings page as a two-way mirror of the current LinkProfileWorkflow's
 * record. A slot for a setting writes its value to the workflow and then calls onUpdateView, which
 * rebuilds the lists that depend on the two profiles and shows, hides or greys the panels to
 * match. Values travel the other way in loadSettings, which has to run before onUpdateView because
 * it sets m_shownLinkType, the member the refresh decides by. m_currentColor selects the channel
 * that the per-colour controls read and write. Curve points arrive separately, through a signal
 * that showEvent connects.
 */
#include "LinkProfileSettingsView.h"

#include "ArdleStyleSliderWidget.h"
#include "BlackCurvePlot.h"
#include "Cxf3LinkProfileSettingsFile.h"
#include "LinkProfileWorkflow.h"
#include "Logger.h"
#include "OptionNames.h"
#include "ReflectionContainerWidget.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <vector>

namespace LinkSettingsViewDetail {

constexpr int BlackColor = 3;
constexpr int RedColor = 4;
// Serves both as a key in solidInkMappingNames and as a position in the combo box. The two agree
// because those keys run 0, 1, 2 without a gap.
constexpr int PreserveTextChoice = 2;
constexpr int LargestQuietTableSize = 2;
constexpr int BlackStartLimit = 90;
constexpr int InkCoverageFloor = 140;

// The position in this table is the colour number given to chooseColor, from 0 for cyan through 3
// for black to 6 for blue. The order has to match colorButtons and the numbers used by the on_btn
// slots.
const char* const PreserveLabels[] = {"Preserve Cyan:", "Preserve Magenta:", "Preserve Yellow:", "Preserve Black:",
                                      "Preserve Red:",  "Preserve Green:",   "Preserve Blue:"};

bool isInkSpace(const LinkProfileWorkflow& workflow, int index)
{
    // The result of the lookup is ignored. Zero lies outside the range tested below, so a side for
    // which no code gets written counts as not being an ink space.
    int code = 0;
    workflow.profileColorSpace(index, code);
    return code >= 9 && code <= 16;
}

// The item whose text is the name of the key; the first item when none.
int itemOfKey(const QComboBox* box, const QMap<int, QString>& names, int key)
{
    // Goes by text because a key is not a position: with the keys 1, 3 and 4 on offer, key 3 is
    // item 1. A key that is not on offer gives -1 here and so item 0.
    const int item = names.contains(key) ? box->findText(names.value(key), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    return item < 0 ? 0 : item;
}

QString settingsFilter()
{
    // A free function has no translation context of its own, so it borrows the class's tr. The
    // extension is filled in afterwards, which keeps it out of the translators' text.
    return LinkProfileSettingsView::tr("Device Link Profile Settings (*%1)").arg(QStringLiteral(".lsxf"));
}

Logger* linkLog()
{
    return Logger::getInstance(Logger::applicationLogName(QStringLiteral("LinkLogger.txt")));
}

QString location(int line)
{
    return QStringLiteral("Sources/LinkProfileSettingsView:%1").arg(line);
}

}

QMap<int, QString> linkTypeNames(bool rgbOrNoDestination, bool rgbOrNoSource, bool sourceMeasured,
                                 bool destinationMeasured)
{
    // QMap iterates in key order, so the combo box lists the types by rising key whatever the
    // order of insertion. The keys are the values stored as linkBlackGenerationType. An ink
    // destination with measurement data and an RGB source without any gives 1, 3 and 4; an RGB
    // destination gives 0, with 5 added when both sides are measured.
    QMap<int, QString> names;
    if (rgbOrNoDestination) {
        names.insert(0, QObject::tr("Color"));
    } else {
        if (destinationMeasured)
            names.insert(1, QObject::tr("Color, Use Destination Black Generation (default)"));
        if (!rgbOrNoSource)
            names.insert(2, QObject::tr("Color, Use Source Black Generation"));
        names.insert(3, QObject::tr("Color, Save Ink"));
        names.insert(4, QObject::tr("Color, Custom Black Generation"));
    }
    if (sourceMeasured && destinationMeasured)
        names.insert(5, QObject::tr("Spectral"));
    return names;
}

QMap<int, QString> solidInkMappingNames(bool black)
{
    // Keep these keys contiguous from 0: on_cbSolidInkMapping_activated stores the box's index
    // directly as the mapping, with no translation back to a key.
    QMap<int, QString> names{{0, QObject::tr("Use Color Managed Solid")}, {1, QObject::tr("Force 100% Solid")}};
    if (black)
        names.insert(2, QObject::tr("Preserve Text"));
    return names;
}

LinkProfileSettingsView::LinkProfileSettingsView(QWidget* parent)
    : QWidget(parent)
{
    // The form has to be set up first, since every later line uses its widgets. Choosing black
    // comes last because it fills lists, sliders and buttons through chooseColor; onUpdateView is
    // not called until the page is shown or a setting changes.
    m_ui.setupUi(this);
    fillVersionList();
    connect(this, &LinkProfileSettingsView::sgUpdateView, this, &LinkProfileSettingsView::onUpdateView);
    m_ui.label_4->hide();
    m_plot = new BlackCurvePlot(this);
    m_ui._reflectionContainerWidgetCurve->setWidget(m_plot);
    m_plot->setStyleSheet(QString());
    m_plot->setupPlot();
    m_ui.sliderTotalInkCoverage->setLowerLimit(LinkSettingsViewDetail::InkCoverageFloor);
    on_btnBlack_clicked();
}

LinkProfileSettingsView::~LinkProfileSettingsView() = default;

// Copies the whole record, lets the functor alter the copy and hands it back, so the other fields
// keep their values. The refresh runs even without a workflow, where onUpdateView simply returns.
// The template can be defined here because it is private and used only in this source.
template <class Change>
void LinkProfileSettingsView::changeRecord(Change change)
{
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow()) {
        LinkProfileInfo settings = workflow->linkSettings();
        change(settings);
        workflow->setLinkSettings(settings);
    }
    onUpdateView();
}

void LinkProfileSettingsView::fillVersionList()
{
    m_ui.cbVersion->clear();
    for (const QString& name : iccVersionNames())
        m_ui.cbVersion->addItem(name);
    // Made with the main window, usually before any device-link workflow.
    if (auto* workflow = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance()))
        m_ui.cbVersion->setCurrentIndex(workflow->linkSettings().profileVersion);
}

void LinkProfileSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    auto* workflow = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
    // A connection whose model went away with its workflow counts as none.
    if (workflow && (!m_curveConnected || !m_curveConnection)) {
        // The flag alone is not enough: hideEvent leaves it set when another kind of workflow is
        // current, and the model may be destroyed meanwhile. Qt then reports the stored connection
        // as false, and a new one is made to the present model. Testing both also prevents a
        // second connection that would deliver each curve twice.
        m_curveConnection = connect(&workflow->settingsModel(), &LinkProfileSettingsModel::sgUpdateCurve, this,
                                    &LinkProfileSettingsView::onUpdateCurve, Qt::DirectConnection);
        m_curveConnected = true;
        workflow->setCurrentStep(eWorkflowStep::DeviceLinkProfileSettings);
    }
    // Order matters: loadSettings takes the link type from the record into m_shownLinkType, and
    // onUpdateView chooses the panels by it. The list used by the first selectLinkType may still
    // be the previous one; onUpdateView refills it and selects again.
    loadSettings();
    onUpdateView();
}

void LinkProfileSettingsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_curveConnected && qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance())) {
        disconnect(m_curveConnection);
        m_curveConnected = false;
    }
}

void LinkProfileSettingsView::selectLinkType()
{
    // When the type is not on offer, only the box falls back to its first item; m_shownLinkType
    // and the record keep the type, so it is selected again once the list offers it.
    m_ui.cbLinkType->setCurrentIndex(LinkSettingsViewDetail::itemOfKey(m_ui.cbLinkType, m_linkTypeNames, m_shownLinkType));
}

void LinkProfileSettingsView::showTableSizeWarning(int size)
{
    // The size is the index in cbTableSize: 2 is still quiet, 3 brings up the icon and the text.
    const bool warn = size > LinkSettingsViewDetail::LargestQuietTableSize;
    m_ui._tableSizeWarningIcon->setVisible(warn);
    m_ui._tableSizeWarningLabel->setVisible(warn);
}

void LinkProfileSettingsView::loadSettings()
{
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow)
        return;
    // Works from a copy because setChecked emits stateChanged when the state changes, and the
    // slots for that signal write the record and refresh the page in the middle of loading. The
    // combo boxes are quieter: their slots listen to activated, which Qt emits only for a choice
    // by the user.
    const LinkProfileInfo settings = workflow->linkSettings();
    m_ui.cbColorMapping->setCurrentIndex(settings.colorMapping);
    m_shownLinkType = settings.linkBlackGenerationType;
    selectLinkType();
    m_ui.chkPreserveColor->setChecked(workflow->preserveColor(m_currentColor));
    m_ui.sliderToneRange->setData(workflow->toneRange(m_currentColor));
    m_ui.sliderColorRange->setData(workflow->colorRange(m_currentColor));
    m_ui.sliderBlackStart->setUpperLimit(LinkSettingsViewDetail::BlackStartLimit);
    m_ui.sliderBlackStart->setData(settings.blackStart);
    m_ui.sliderMaxiumBlack->setData(settings.maxBlack);
    m_ui.cbBlackCurve->setCurrentIndex(settings.blackCurve);
    m_ui.sliderBlackWidth->setData(settings.blackWidth);
    m_ui.chkIntelligentBlack->setChecked(settings.intelligentBlack);
    m_ui.sliderTotalInkCoverage->setData(settings.totalInkCoverage);
    // Table size, like colour mapping, black curve, black start, black width and maximum black, is
    // set only here and not in onUpdateView. Whoever replaces the whole record therefore has to
    // call loadSettings as well as the refresh.
    m_ui.cbTableSize->setCurrentIndex(settings.linkTableSize);
    showTableSizeWarning(settings.linkTableSize);
}

void LinkProfileSettingsView::onUpdateView()
{
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow)
        return;
    const LinkProfileInfo& settings = workflow->linkSettings();
    const bool inkDestination = LinkSettingsViewDetail::isInkSpace(*workflow, 1);
    const bool inkSource = LinkSettingsViewDetail::isInkSpace(*workflow, 0);
    const int shown = m_shownLinkType;
    // Types 3 and 4 both open the black panel, but only 4 lets the user edit its curve controls.
    // With type 3 the rows stay visible and greyed, and the plot is hidden. Without an ink
    // destination neither applies, whatever type is stored.
    const bool blackPanel = inkDestination && (shown == 3 || shown == 4);
    const bool customBlack = inkDestination && shown == 4;

    // An embeddedProfileVersion of 2 selects entry 2 whatever profileVersion holds; otherwise
    // profileVersion itself is the index.
    m_ui.cbVersion->setCurrentIndex(settings.embeddedProfileVersion == 2 ? 2 : settings.profileVersion);
    // Refilling clears the box and its selection, so selectLinkType has to follow.
    fillLinkTypeList();
    selectLinkType();
    m_ui.btnLinkType->setChecked(blackPanel);
    m_ui.LinkTypeBlackGenWidget->setVisible(blackPanel);
    m_ui.widget_6->setVisible(blackPanel);
    m_ui._inkCurveImageLabel->setEnabled(blackPanel);
    fillSolidInkMappingList();
    m_ui.totalInkCoverageWidget->setVisible(inkDestination);
    setBlackGenerationEnabled(customBlack);
    // Full black separation is offered by no link type.
    m_ui.fullBlackWidget->setVisible(blackPanel && shown != 3 && shown != 4);
    updatePreserveControls();
    // Black makes no sense as a channel when neither side has ink, so the page moves to red before
    // the button is greyed. Testing isEnabled limits this to the first refresh after the change;
    // later ones leave the user's choice of, say, green alone.
    QPushButton* black = m_ui.colorButtons[LinkSettingsViewDetail::BlackColor];
    if (!inkSource && !inkDestination && black->isEnabled())
        on_btnRed_clicked();
    black->setEnabled(inkSource || inkDestination);
    // The limit depends on the workflow's present profiles, so it is renewed before the value is
    // put in.
    m_ui.sliderTotalInkCoverage->setUpperLimit(workflow->maximumTotalInk());
    m_ui.sliderTotalInkCoverage->setData(workflow->linkSettings().totalInkCoverage);
    updateCurvePanel();
}

void LinkProfileSettingsView::setBlackGenerationEnabled(bool on)
{
    // The explicit element type lets labels, boxes and sliders share one list; a bare braced list
    // of different pointer types would not compile.
    for (QWidget* widget : std::vector<QWidget*>{m_ui.labelBlackCurve, m_ui.cbBlackCurve, m_ui.lblIntelligentBlack,
                                                 m_ui.chkIntelligentBlack, m_ui.labelBlackStart, m_ui.sliderBlackStart})
        widget->setEnabled(on);
    m_plot->setVisible(on);
}

void LinkProfileSettingsView::fillLinkTypeList()
{
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow)
        return;
    m_ui.cbLinkType->clear();
    // A missing source colour space sets both flags, so even with an ink destination the list
    // shrinks to "Color", plus "Spectral" when both sides are measured.
    const bool noDestination = workflow->isDestinationRgb() || workflow->hasNoSourceColorSpace()
        || workflow->hasNoDestinationColorSpace();
    const bool noSource = workflow->isSourceRgb() || workflow->hasNoSourceColorSpace();
    m_linkTypeNames = linkTypeNames(noDestination, noSource, workflow->measurementDataLoaded(0),
                                    workflow->measurementDataLoaded(1));
    for (const QString& name : qAsConst(m_linkTypeNames))
        m_ui.cbLinkType->addItem(name);
}

void LinkProfileSettingsView::fillSolidInkMappingList()
{
    // Reads m_currentColor, so the colour has to be set before this runs. "Preserve Text" exists
    // only in the black list, which is why the list is rebuilt on each change of channel. The
    // range sliders come last because they depend on the item selected here.
    m_ui.cbSolidInkMapping->clear();
    m_solidInkNames = solidInkMappingNames(m_currentColor == LinkSettingsViewDetail::BlackColor);
    for (const QString& name : qAsConst(m_solidInkNames))
        m_ui.cbSolidInkMapping->addItem(name);
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        m_ui.cbSolidInkMapping->setCurrentIndex(LinkSettingsViewDetail::itemOfKey(
            m_ui.cbSolidInkMapping, m_solidInkNames, workflow->solidInkMapping(m_currentColor)));
    updateRangeSliders();
}

void LinkProfileSettingsView::updateRangeSliders()
{
    // Item 2 exists only while black is the current colour, so the zeros below can go straight to
    // black's ranges. They overwrite the stored ranges, and no copy of the former values is kept
    // here for when another mapping is chosen. In the other case the sliders are filled from the
    // record.
    const bool preserveText = m_ui.cbSolidInkMapping->currentIndex() == LinkSettingsViewDetail::PreserveTextChoice;
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (preserveText) {
        m_ui.sliderColorRange->setData(0);
        m_ui.sliderToneRange->setData(0);
        if (workflow) {
            workflow->setColorRange(LinkSettingsViewDetail::BlackColor, 0);
            workflow->setToneRange(LinkSettingsViewDetail::BlackColor, 0);
        }
    } else if (workflow) {
        m_ui.sliderColorRange->setData(workflow->colorRange(m_currentColor));
        m_ui.sliderToneRange->setData(workflow->toneRange(m_currentColor));
    }
    for (QWidget* widget : std::vector<QWidget*>{m_ui.sliderColorRange, m_ui.lblToneRange, m_ui.lblTonePercent,
                                                 m_ui.sliderToneRange, m_ui.lblColorRange, m_ui.lblColorPercent})
        widget->setEnabled(!preserveText);
}

void LinkProfileSettingsView::resetChannelButtons(bool checked)
{
    // Opens the colour purity section even if the user had folded it. Called with false it leaves
    // no button checked, so chooseColor checks the chosen one afterwards.
    m_ui.widgetColorPurity->show();
    m_ui.btnColorPurity->setChecked(true);
    for (QPushButton* button : m_ui.colorButtons)
        button->setChecked(checked);
    updatePreserveControls();
}

void LinkProfileSettingsView::updatePreserveControls()
{
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow)
        return;
    const bool bothRgb = workflow->isSourceRgb() && workflow->isDestinationRgb();
    const bool allowed = !(m_currentColor == LinkSettingsViewDetail::BlackColor && bothRgb);
    // A changed state emits stateChanged, whose slot stores the box and refreshes the page, which
    // leads back here. That ends after one round, because the box then already agrees with the
    // record and setChecked emits nothing.
    m_ui.chkPreserveColor->setChecked(allowed && workflow->preserveColor(m_currentColor));
    m_ui.widgetSpreadColor->setEnabled(m_ui.chkPreserveColor->isChecked());
    // Matters when black is current and both sides are RGB: the box was forced off above, and this
    // clears the stored flag too. Otherwise it writes back the value just read.
    workflow->setPreserveColor(m_currentColor, m_ui.chkPreserveColor->isChecked());
    m_ui.sliderToneRange->setData(workflow->toneRange(m_currentColor));
    m_ui.sliderColorRange->setData(workflow->colorRange(m_currentColor));
}

void LinkProfileSettingsView::updateCurvePanel()
{
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow)
        return;
    m_plot->setColors(QColor(0, 0, 0, 255), QColor(255, 255, 255, 255));
    // Only onUpdateCurve hands samples to the plot, and it depends on the connection made in
    // showEvent. Without that connection the plot keeps its former samples.
    workflow->settingsModel().calculateBlackCurve();
    const bool bothRgb = workflow->isSourceRgb() && workflow->isDestinationRgb();
    m_ui._inkCurveLabel->setText(bothRgb ? QString() : tr("Black curve"));
    m_plot->setLeftAxisTitle(tr("K%"));
    m_ui._inkCurveImageLabel->setStyleSheet(QStringLiteral("background-color: rgb(0,0,0); border-radius: 3px;"));
}

void LinkProfileSettingsView::onUpdateCurve(QList<BlackCoordinate> curveVals)
{
    std::vector<double> inputs;
    std::vector<double> outputs;
    for (const BlackCoordinate& point : qAsConst(curveVals)) {
        // The axes are swapped for the plot: a point with x 30 and y 80 becomes input 80 and
        // output 30. An empty list passes a count of 0, and data() may then be null. Both arrays
        // live only until this method returns.
        inputs.push_back(point.y());
        outputs.push_back(point.x());
    }
    m_plot->setCurveSamples(inputs.data(), outputs.data(), int(inputs.size()));
}

void LinkProfileSettingsView::chooseColor(int color)
{
    // The colour has to change before anything else. Filling the list and updating the preserve
    // box both read and write the record for m_currentColor, and with the old number they would
    // store the new channel's state under the previous one. Valid numbers are 0 to 6, since color
    // indexes both the labels and the buttons.
    m_currentColor = color;
    fillSolidInkMappingList();
    m_ui.lblPreserveChannel->setText(tr(LinkSettingsViewDetail::PreserveLabels[color]));
    resetChannelButtons(false);
    m_ui.colorButtons[color]->setChecked(true);
}

void LinkProfileSettingsView::on_btnCyan_clicked()
{
    chooseColor(0);
}

void LinkProfileSettingsView::on_btnMagenta_clicked()
{
    chooseColor(1);
}

void LinkProfileSettingsView::on_btnYellow_clicked()
{
    chooseColor(2);
}

void LinkProfileSettingsView::on_btnBlack_clicked()
{
    chooseColor(LinkSettingsViewDetail::BlackColor);
}

void LinkProfileSettingsView::on_btnRed_clicked()
{
    chooseColor(LinkSettingsViewDetail::RedColor);
}

void LinkProfileSettingsView::on_btnGreen_clicked()
{
    chooseColor(5);
}

void LinkProfileSettingsView::on_btnBlue_clicked()
{
    chooseColor(6);
}

void LinkProfileSettingsView::on_btnLinkType_clicked(bool checked)
{
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    const bool inkDestination = workflow && LinkSettingsViewDetail::isInkSpace(*workflow, 1);
    // Uses the same condition as blackPanel in onUpdateView, plus the button. Folding lasts only
    // until the next refresh, which opens the panel again whenever the type allows it.
    m_ui.LinkTypeBlackGenWidget->setVisible(inkDestination && (m_shownLinkType == 3 || m_shownLinkType == 4) && checked);
}

void LinkProfileSettingsView::on_generalSettingsButton_clicked(bool checked)
{
    m_ui.preferencesWidget->setVisible(checked);
}

void LinkProfileSettingsView::on_btnColorPurity_clicked(bool checked)
{
    m_ui.widgetColorPurity->setVisible(checked);
}

void LinkProfileSettingsView::on_cbLinkType_activated(int index)
{
    // Finds the key by text, since the item index is not the type: with 3 and 4 on offer, item 1
    // is type 4. Text without a match gives type 0.
    const QString text = m_ui.cbLinkType->itemText(index);
    int type = 0;
    for (auto entry = m_linkTypeNames.cbegin(); entry != m_linkTypeNames.cend(); ++entry)
        if (entry.value() == text) {
            type = std::max(0, entry.key());
            break;
        }
    // Set before changeRecord, because the refresh inside it selects the list item and the panels
    // by this member and not by the record.
    m_shownLinkType = type;
    changeRecord([type](LinkProfileInfo& settings) { settings.linkBlackGenerationType = type; });
}

void LinkProfileSettingsView::on_cbBlackCurve_activated(int)
{
    const int choice = m_ui.cbBlackCurve->currentIndex();
    changeRecord([choice](LinkProfileInfo& settings) { settings.blackCurve = choice; });
}

void LinkProfileSettingsView::on_cbTableSize_activated(int)
{
    const int size = m_ui.cbTableSize->currentIndex();
    // onUpdateView does not touch the warning, so it has to be switched here.
    showTableSizeWarning(size);
    changeRecord([size](LinkProfileInfo& settings) { settings.linkTableSize = size; });
}

void LinkProfileSettingsView::on_cbVersion_activated(const QString& versionSelected)
{
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        workflow->setProfileVersion(versionSelected);
    onUpdateView();
}

void LinkProfileSettingsView::on_cbColorMapping_activated(int)
{
    const int mapping = m_ui.cbColorMapping->currentIndex();
    changeRecord([mapping](LinkProfileInfo& settings) { settings.colorMapping = mapping; });
}

void LinkProfileSettingsView::on_cbSolidInkMapping_activated(int)
{
    // The mapping is stored before the refresh, because onUpdateView rebuilds this box and selects
    // its item from the record. Left unwritten, the choice would jump back.
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        workflow->setSolidInkMapping(m_currentColor, m_ui.cbSolidInkMapping->currentIndex());
    updateRangeSliders();
    onUpdateView();
}

void LinkProfileSettingsView::on_chkPreserveColor_stateChanged(int)
{
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        workflow->setPreserveColor(m_currentColor, m_ui.chkPreserveColor->isChecked());
    onUpdateView();
}

void LinkProfileSettingsView::on_chkMaxBlack_stateChanged(int)
{
    const bool on = m_ui.chkMaxBlack->isChecked();
    changeRecord([on](LinkProfileInfo& settings) { settings.maximumBlack = on; });
}

void LinkProfileSettingsView::on_chkIntelligentBlack_stateChanged(int)
{
    const bool on = m_ui.chkIntelligentBlack->isChecked();
    changeRecord([on](LinkProfileInfo& settings) { settings.intelligentBlack = on; });
}

void LinkProfileSettingsView::on_sliderToneRange_dataChanged(float)
{
    // The slider's float is cut to a whole number, so 59.7 is passed on as 59. The refresh then
    // sets the slider from the workflow, so it shows the value that was kept.
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        workflow->setToneRange(m_currentColor, int(m_ui.sliderToneRange->data()));
    onUpdateView();
}

void LinkProfileSettingsView::on_sliderColorRange_dataChanged(float)
{
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        workflow->setColorRange(m_currentColor, int(m_ui.sliderColorRange->data()));
    onUpdateView();
}

void LinkProfileSettingsView::on_sliderTotalInkCoverage_dataChanged(float)
{
    const int value = int(m_ui.sliderTotalInkCoverage->data());
    changeRecord([value](LinkProfileInfo& settings) { settings.totalInkCoverage = value; });
}

void LinkProfileSettingsView::on_sliderMaxiumBlack_dataChanged(float)
{
    // Cut to a whole number as well, but onUpdateView does not set this slider back. The refresh
    // is still needed, since it has the black curve calculated anew.
    const int value = int(m_ui.sliderMaxiumBlack->data());
    changeRecord([value](LinkProfileInfo& settings) { settings.maxBlack = value; });
}

void LinkProfileSettingsView::on_sliderBlackStart_dataChanged(float)
{
    const int value = int(m_ui.sliderBlackStart->data());
    changeRecord([value](LinkProfileInfo& settings) { settings.blackStart = value; });
}

void LinkProfileSettingsView::on_sliderBlackWidth_dataChanged(float)
{
    const int value = int(m_ui.sliderBlackWidth->data());
    changeRecord([value](LinkProfileInfo& settings) { settings.blackWidth = value; });
}

void LinkProfileSettingsView::onSaveButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::DeviceLinkProfileSettings)
        return;
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Device Link Profile Settings"),
                                                      WorkspaceUtilities::deviceLinkProfileSettingsFolder(),
                                                      LinkSettingsViewDetail::settingsFilter());
    // Fetched after the dialog closes, since the current workflow may have changed while it was
    // open. A cancelled dialog returns an empty path and ends here.
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow || path.isEmpty())
        return;
    std::unique_ptr<Cxf3LinkProfileSettingsFile> document(Cxf3LinkProfileSettingsFile::create(path, CxfVersion1_1));
    // The file is written only if the settings went into the document. Failure of either step
    // leads to the same message and log entry.
    if (document->saveProfileSettings(*workflow, false) && document->writeFile(path)) {
        emit sgRebuildAssetView(eWorkflowType::DeviceLinkProfile);
        return;
    }
    const QString message = tr("Error saving device link settings file");
    WorkFlow::showCriticalMessage(message);
    LinkSettingsViewDetail::linkLog()->error(LinkSettingsViewDetail::location(122), QStringLiteral("%1\n\n%2").arg(message, path));
}

void LinkProfileSettingsView::onImportButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::DeviceLinkProfileSettings)
        return;
    // A cancelled dialog gives an empty path, which the called method turns away.
    onProfileSettingsDropped(QFileDialog::getOpenFileName(this, tr("Load Device Link Profile Settings"),
                                                          WorkspaceUtilities::deviceLinkProfileSettingsFolder(),
                                                          LinkSettingsViewDetail::settingsFilter()));
}

void LinkProfileSettingsView::onProfileSettingsDropped(const QString& path)
{
    // Guarded: the workflow may be replaced under the copy question; a
    // replaced one is left alone.
    const QPointer<LinkProfileWorkflow> workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow || path.isEmpty())
        return;
    QString folder = WorkspaceUtilities::deviceLinkProfileSettingsFolder();
    // The copy into the assets folder only decides whether the asset view is rebuilt. Loading goes
    // on either way and reads the path that was given, not the copy.
    if (WorkspaceUtilities::copyFileToAssets(folder, path))
        emit sgRebuildAssetView(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
    if (!workflow)
        return;
    std::unique_ptr<Cxf3LinkProfileSettingsFile> document(Cxf3LinkProfileSettingsFile::create(path, CxfVersion1_1));
    if (!document->loadProfileSettings(*workflow, false)) {
        const QString message = tr("Error loading device link settings file");
        WorkFlow::showCriticalMessage(message);
        LinkSettingsViewDetail::linkLog()->error(LinkSettingsViewDetail::location(173), QStringLiteral("%1\n\n%2").arg(message, path));
        return;
    }
    // Fills the controls and m_shownLinkType from the new record first; the signal then reaches
    // onUpdateView through the connection made in the constructor, along with other listeners.
    loadSettings();
    emit sgUpdateView();
}

void LinkProfileSettingsView::onProfileSettingsDropped(const LinkProfileInfo& settings)
{
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow)
        return;
    workflow->setLinkSettings(settings);
    loadSettings();
    emit sgUpdateView();
}
