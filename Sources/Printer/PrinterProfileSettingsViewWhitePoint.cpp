// The profile white-point row of the profile settings page: its four
// sources, the custom sliders and the refresh of the row.
#include "PrinterProfileSettingsView.h"

#include "ArdleStyleSliderWidget.h"
#include "CGATSWrapper.h"
#include "ColorChoiceTypes.h"
#include "Cxf3MeasurementFile.h"
#include "IlluminationConditionWidget.h"
#include "LabColorValue.h"
#include "LightingInfo.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "MeasurementConditionNames.h"
#include "OverrideCursor.h"
#include "PatchVec.h"
#include "PrinterProfileSettingsModel.h"
#include "PrintingOptionNames.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "QuvShrinkWidget.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace ProfileSettingsWhitePointParts {

// Outcome shared by the four loaders. NoFile means the file dialog was cancelled. Retrying means a
// file of the wrong kind was picked and a timer will open the dialog again, so the caller must
// leave the combo box where it is.
enum LoadResult { Failed = -1, NoFile = 0, Loaded = 1, Retrying = 2 };

bool isObcWorkflow()
{
    return WorkflowModel::getWorkflowType() == int(eWorkflowType::PrinterProfileOBC);
}

// Compares for equality, not by bits: 4 or 8 is accepted, while 12, which has both bits set, is
// refused.
bool isPrinterProfileKind(int kind)
{
    switch (kind) {
    case 4:
    case 8:
    case 16:
    case 32:
    case 64:
    case 128:
        return true;
    default:
        return false;
    }
}

// Pads to eight characters with two decimals, so 95.5 becomes three spaces followed by 95.50.
QString labText(double value)
{
    return QStringLiteral("%1").arg(value, 8, 'f', 2);
}

bool endsWithIgnoringCase(const QString& path, const char* suffix)
{
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// The patches and attributes of a measurement file read into a scratch chart.
bool readMeasurementFile(const QString& path, TestChartInfo& scratch)
{
    // The extension alone picks the reader, in either letter case; the content is not probed
    // first.
    if (endsWithIgnoringCase(path, ".txt")) {
        OverrideCursor wait(Qt::WaitCursor);
        CGATSWrapper cgats;
        if (cgats.loadFile(path, scratch) != CGATS_LOAD_SUCCESS) {
            Logger::mainLog()->error(
                LOG_LOCATION,
                QStringLiteral("PrinterProfileSettingsView::loadWhitePointFromSavedMeasurement() Error opening CGATS file: %1")
                    .arg(path));
            return false;
        }
        return true;
    }
    if (endsWithIgnoringCase(path, ".mxf")) {
        OverrideCursor wait(Qt::WaitCursor);
        int version = 0;
        // The pointer owns the opened file, so it is released on both return paths. A failed open
        // leaves it null and shares the error branch with a failed read.
        std::unique_ptr<Cxf3MeasurementFile> file(Cxf3MeasurementFile::open(path, version));
        Quvx::PatchList_t patches;
        QMap<QString, QString> attributes;
        if (!file || !file->readPatches(patches, attributes)) {
            Logger::mainLog()->error(
                LOG_LOCATION,
                QStringLiteral("PrinterProfileSettingsView::loadWhitePointFromSavedMeasurement(): CxF load() failed."));
            return false;
        }
        scratch.setCorePatches(patches);
        scratch.fromAttributeMap(attributes, static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()),
                                 eWorkflowStep::Measurement);
        return true;
    }
    // Any other extension is refused without a log entry; the caller reports the failure to the
    // user.
    return false;
}

}

namespace WhitePointParts = ProfileSettingsWhitePointParts;

// Converts the patch held in _whitePointPatch, so that member must be filled first, as
// computePaperWhite does. Returns false when the patch has no colour for the condition. The
// lighting and the chromatic adaptation setting are read afresh on each call, so the same patch
// can give another Lab value after either has changed.
bool PrinterProfileSettingsView::convertWhitePointPatch(eIlluminationMode condition, Quvx::LabColorValue& white)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    if (!_whitePointPatch.measuredColor(condition, measured) || !measured)
        return false;
    // Without the lighting step's record the paper is seen under D50.
    LightingInfo defaultLighting;
    defaultLighting.setIlluminant(ViewingIlluminant(kQuvIlluminant_D50));
    // May point at the local default above, so the pointer must not be kept beyond this call.
    LightingInfo* lighting = _model->lightingInfo() ? _model->lightingInfo() : &defaultLighting;
    return measured->convertToCustomLab(white, *lighting,
                                        static_cast<ChromaticAdaptationType>(settings()->chromaticAdaptation()));
}

// Averages the paper white of a patch list into _whitePointPatch and converts it to Lab. The
// member outlives the call: updateWhitePoint converts it again when the condition changes, without
// reading the patches anew. The list is taken by value because the OBC branch replaces it. The
// condition is both input and output, since that branch sets it to M2 whatever the caller passed.
bool PrinterProfileSettingsView::computePaperWhite(QList<Quvx::Patch> patches, eIlluminationMode& condition,
                                                   Quvx::LabColorValue& white)
{
    if (WhitePointParts::isObcWorkflow()) {
        QList<Quvx::Patch> corrected;
        if (!_model->obcCorrectedMeasurements(patches, corrected))
            return false;
        patches = corrected;
        condition = ILLUMINATION_M2;
    } else {
        Quvx::MeasuredColorValue* measured = nullptr;
        // Only the first patch is probed for the condition. The empty test has to come first,
        // because first() must not be called on an empty list.
        if (patches.isEmpty() || !patches.first().measuredColor(condition, measured) || !measured)
            return false;
    }
    Quvx::PatchVec list(patches);
    const auto colorSpace = static_cast<QuvColorSpace>(engineColorSpaceFromPrinterType(WorkflowModel::getColorSpace()));
    if (!list.averageWhitePoint(_whitePointPatch, colorSpace))
        return false;
    return convertWhitePointPatch(condition, white);
}

// Source 0: takes the white from the chart of the running workflow, under the condition selected
// in that chart. It fails when there is no chart or when its first patch has no colour for that
// condition.
int PrinterProfileSettingsView::loadWhitePointFromCurrentMeasurement()
{
    ProfileSettingsInfo* record = settings();
    // Stored ahead of the checks, so source 0 stays chosen even when nothing can be read yet. The
    // other loaders write the type only once they have a value.
    record->profileWhitePointType = 0;
    TestChartInfo* chart = _model->testChartInfo();
    if (!chart)
        return WhitePointParts::Failed;
    auto condition = static_cast<eIlluminationMode>(chart->selectedMeasurementCondition());
    Quvx::LabColorValue white;
    if (!computePaperWhite(chart->patches(), condition, white))
        return WhitePointParts::Failed;
    // Lets a later refresh convert the patch just averaged instead of showing the value from the
    // settings.
    _useFileWhitePoint = false;
    record->profileWhitePoint = white;
    return WhitePointParts::Loaded;
}

// Source 1: takes the three sliders as they stand. It has no failure path, which is why its
// callers do not test the result for this source.
int PrinterProfileSettingsView::setCustomWhitePoint()
{
    ProfileSettingsInfo* record = settings();
    record->profileWhitePoint = Quvx::LabColorValue(_LSlider->data(), _ASlider->data(), _BSlider->data());
    record->profileWhitePointType = 1;
    return WhitePointParts::Loaded;
}

// Source 2: asks for an ICC profile and has the engine read its white point. The settings are
// written after the last check, so cancelling, a wrong profile kind or a failed read leaves the
// earlier white point and type in place.
int PrinterProfileSettingsView::loadWhitePointFromProfile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Select printer profile"), WorkspaceUtilities::iccProfileFolder(true),
        tr("ICC Profiles (*%1 *%2)").arg(QStringLiteral(".icm"), QStringLiteral(".icc")));
    if (path.isEmpty())
        return WhitePointParts::NoFile;
    if (!QFileInfo::exists(path)) {
        for (QLabel* label : {_Llabel, _Alabel, _Blabel})
            label->setText(QStringLiteral("-"));
        return WhitePointParts::Failed;
    }
    QuartzelSDKWrapper* engine = QuartzelSDKWrapper::instance();
    if (!WhitePointParts::isPrinterProfileKind(engine->getProfileType(path))) {
        WorkFlow::showInformationMessage(tr("Only printer profiles may be used for white point extraction."));
        // Opens the dialog again after half a second by way of the selection handler, which reads
        // the combo box at that time. With this as context object, the call is dropped if the view
        // is destroyed first. qOverload is needed to name the overload without arguments.
        QTimer::singleShot(500, this, qOverload<>(&PrinterProfileSettingsView::onHandleWhitePointSelection));
        return WhitePointParts::Retrying;
    }
    Quvx::LabColorValue white;
    if (!engine->getProfileWhitePoint(path, white))
        return WhitePointParts::Failed;
    settings()->profileWhitePoint = white;
    settings()->profileWhitePointType = 2;
    return WhitePointParts::Loaded;
}

// Source 3: averages the white from a measurement file the user picks. The file is read into a
// scratch chart, so the patches of the current chart are not replaced. The illumination widget,
// the model's condition and the settings are changed only after the white has been computed.
int PrinterProfileSettingsView::loadWhitePointFromSavedMeasurement()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Select measurement"), WorkspaceUtilities::measurementsFolder(WorkflowModel::getColorSpace()),
        tr("Measurement files (*%1);; CGATS files (*%2)").arg(QStringLiteral(".mxf"), QStringLiteral(".txt")));
    if (path.isEmpty())
        return WhitePointParts::NoFile;
    if (!QFileInfo::exists(path))
        return WhitePointParts::Failed;
    TestChartInfo scratch;
    if (!WhitePointParts::readMeasurementFile(path, scratch))
        return WhitePointParts::Failed;
    QList<eIlluminationMode> conditions;
    scratch.measurementConditions(conditions);
    if (conditions.isEmpty()) {
        WorkFlow::showCriticalMessage(tr("No measurements found. \n\n%1").arg(path));
        return WhitePointParts::Failed;
    }
    // For OBC the list is cut to the custom condition, so that is the one entry the widget offers,
    // while computePaperWhite works with M2.
    if (WhitePointParts::isObcWorkflow())
        conditions = {ILLUMINATION_CUSTOM};
    eIlluminationMode condition = conditions.first();
    Quvx::LabColorValue white;
    if (!computePaperWhite(scratch.patches(), condition, white))
        return WhitePointParts::Failed;
    Quvx::IlluminationModeList modes;
    modes.append(conditions);
    _illuminationWidget->show();
    _illuminationWidget->setIlluminationModes(modes);
    // Uses the list's first entry rather than the local condition, which computePaperWhite may
    // have changed to M2, a mode that the OBC list does not contain.
    _illuminationWidget->setMeasurementConditionSelection(conditions.first());
    _useFileWhitePoint = false;
    _model->setWhitePointCondition(conditions.first());
    settings()->profileWhitePoint = white;
    settings()->profileWhitePointType = 3;
    return WhitePointParts::Loaded;
}

// The index of the combo box and the stored profileWhitePointType use the same numbers 0 to 3, so
// both callers can pass their value straight in.
int PrinterProfileSettingsView::loadWhitePoint(int type)
{
    switch (type) {
    case 0: return loadWhitePointFromCurrentMeasurement();
    case 1: return setCustomWhitePoint();
    case 2: return loadWhitePointFromProfile();
    case 3: return loadWhitePointFromSavedMeasurement();
    default: return WhitePointParts::Failed;
    }
}

void PrinterProfileSettingsView::on__whitePointComboBox_activated(int index)
{
    if (index < 0 || index > 3)
        return;
    // The load runs from the event loop half a second later. The index is used here only for the
    // range check, as the delayed slot asks the combo box again.
    QTimer::singleShot(500, this, qOverload<>(&PrinterProfileSettingsView::onHandleWhitePointSelection));
}

void PrinterProfileSettingsView::onHandleWhitePointSelection()
{
    onHandleWhitePointSelection(_whitePointComboBox->currentIndex());
}

// Loads the chosen source and settles the row afterwards. On a cancelled dialog or a failure of
// sources 1 to 3 the combo box goes back to the previous source. setCurrentIndex does not emit
// activated, so going back starts no new load.
void PrinterProfileSettingsView::onHandleWhitePointSelection(int index)
{
    if (index < 0 || index > 3)
        return;
    // Must be read before loading, because the loaders overwrite the stored type.
    const int previous = settings()->profileWhitePointType;
    const int result = loadWhitePoint(index);
    // Retrying leaves without a refresh: the combo box has to stay on the profile entry for the
    // timer to reopen the right dialog.
    if (index == 1 || result == WhitePointParts::Retrying) {
        if (index == 1)
            emit sgUpdateWhitePointValues();
        return;
    }
    if (result == WhitePointParts::NoFile) {
        _whitePointComboBox->setCurrentIndex(previous);
    } else if (result == WhitePointParts::Failed) {
        const TestChartInfo* chart = _model->testChartInfo();
        // Source 0 stays selected after a failure. The message appears only if the chart has
        // readings, since a chart not yet measured is expected to yield no white.
        if (index != 0) {
            _whitePointComboBox->setCurrentIndex(previous);
            WorkFlow::showInformationMessage(tr("Unable to extract the white point"));
        } else if (chart && chart->hasAnyMeasurement()) {
            WorkFlow::showInformationMessage(tr("Unable to extract the white point"));
        }
    }
    emit sgUpdateWhitePointValues();
}

// Repeats the load for the stored type, not for the entry shown in the combo box. The refresh
// shows this button for types 2 and 3, where it picks another file.
void PrinterProfileSettingsView::on__loadWhitePointButton_clicked()
{
    const int type = settings()->profileWhitePointType;
    const int result = loadWhitePoint(type);
    if (type == 1) {
        emit sgUpdateWhitePointValues();
        return;
    }
    if (result == WhitePointParts::NoFile)
        _whitePointComboBox->setCurrentIndex(type);
    else if (result == WhitePointParts::Failed)
        WorkFlow::showInformationMessage(tr("Unable to extract the white point"));
    else
        emit sgUpdateWhitePointValues();
}

// Setting the combo box from code does not emit activated, so moving a slider switches the row to
// the custom entry without scheduling a load.
void PrinterProfileSettingsView::storeSliderWhitePoint(double L, double a, double b)
{
    settings()->profileWhitePoint = Quvx::LabColorValue(L, a, b);
    _whitePointComboBox->setCurrentIndex(1);
    _loadWhitePointButton->hide();
}

// The moved slider's value comes from the signal and the other two are read from their widgets;
// the handlers for a and b work the same way.
void PrinterProfileSettingsView::on__LSlider_dataChanged(float data)
{
    storeSliderWhitePoint(data, _ASlider->data(), _BSlider->data());
}

void PrinterProfileSettingsView::on__ASlider_dataChanged(float data)
{
    storeSliderWhitePoint(_LSlider->data(), data, _BSlider->data());
}

void PrinterProfileSettingsView::on__BSlider_dataChanged(float data)
{
    storeSliderWhitePoint(_LSlider->data(), _ASlider->data(), data);
}

// New readings affect the row only while source 0 is chosen; a custom, profile or file white point
// is left alone. After a failed load the row is not refreshed.
void PrinterProfileSettingsView::onMeasurementFileLoaded()
{
    if (!_model || settings()->profileWhitePointType != 0)
        return;
    if (loadWhitePointFromCurrentMeasurement() == WhitePointParts::Loaded)
        onUpdateWhitePointValues();
}

// Records the condition before refreshing, because the refresh reads it back from the model for
// source 3.
void PrinterProfileSettingsView::onUpdateWhitePointValues(eIlluminationMode condition)
{
    _model->setWhitePointCondition(condition);
    onUpdateWhitePointValues();
}

// Brings the whole row in line with the stored type: combo box, sliders or labels, load button and
// illumination widget. For sources 0 and 3 it may also recompute the stored white point through
// updateWhitePoint.
void PrinterProfileSettingsView::onUpdateWhitePointValues()
{
    if (!_model)
        return;
    ProfileSettingsInfo* record = settings();
    const int type = record->profileWhitePointType;
    _whitePointComboBox->setCurrentIndex(type);
    _whitePointWidget->setVisible(type != 0);
    WorkflowSettings::instance()->setWhitePointNodeExpanded(type != 0);

    switch (type) {
    case 0: {
        QList<eIlluminationMode> conditions;
        _model->measurementConditions(conditions);
        Quvx::IlluminationModeList modes;
        modes.append(conditions);
        _illuminationWidget->setIlluminationModes(modes);
        TestChartInfo* chart = _model->testChartInfo();
        // A chart without a selected condition gets the first available one. This has to precede
        // the widget selection and updateDefaultWhitePoint, which both read it from the chart.
        if (chart && chart->selectedMeasurementCondition() == ILLUMINATION_NONE && !conditions.isEmpty())
            chart->setSelectedMeasurementCondition(conditions.first());
        // Without readings there is no patch to convert, so the stored value is requested instead.
        // updateDefaultWhitePoint still shows dashes if the first patch has no colour.
        _useFileWhitePoint = !chart || !chart->hasAnyMeasurement();
        if (chart)
            _illuminationWidget->setMeasurementConditionSelection(
                static_cast<eIlluminationMode>(chart->selectedMeasurementCondition()));
        updateDefaultWhitePoint(_useFileWhitePoint);
        break;
    }
    case 1:
        _LSlider->setData(float(record->profileWhitePoint.L()));
        _ASlider->setData(float(record->profileWhitePoint.a()));
        _BSlider->setData(float(record->profileWhitePoint.b()));
        _illuminationWidget->hide();
        break;
    case 2:
        showWhitePointLabels(record->profileWhitePoint);
        _illuminationWidget->hide();
        break;
    case 3:
        // The file itself is not read again; the patch averaged when it was loaded is converted
        // for the current condition.
        if (!_whitePointPatch.measuredColors().isEmpty())
            updateWhitePoint(_useFileWhitePoint, WhitePointParts::isObcWorkflow() ? ILLUMINATION_M2 : _model->whitePointCondition());
        else
            clearWhitePointLabels();
        break;
    default:
        _illuminationWidget->hide();
        break;
    }

    const bool loadButton = type == 2 || type == 3;
    _loadWhitePointButton->setVisible(loadButton);
    // The combo box gives up 17 pixels of width, 232 to 215, while the load button is visible.
    _whitePointComboBox->setFixedSize(loadButton ? 215 : 232, 22);
    for (ArdleStyleSliderWidget* slider : {_LSlider, _ASlider, _BSlider})
        slider->setVisible(type == 1);
    for (QLabel* label : {_Llabel, _Alabel, _Blabel})
        label->setVisible(type != 1);
    updateLayout();
    // Ends the wait cursor that showing the page set.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Decides whether source 0 has anything to show before handing over to updateWhitePoint; otherwise
// the labels become dashes.
void PrinterProfileSettingsView::updateDefaultWhitePoint(bool fromSettings)
{
    TestChartInfo* chart = _model->testChartInfo();
    if (!chart) {
        clearWhitePointLabels();
        return;
    }
    if (WhitePointParts::isObcWorkflow()) {
        QList<Quvx::Patch> measurements = chart->patches();
        QList<Quvx::Patch> corrected;
        // Only the success of the correction matters here; the corrected list is not used further.
        if (_model->obcCorrectedMeasurements(measurements, corrected))
            updateWhitePoint(fromSettings, ILLUMINATION_M2);
        else
            clearWhitePointLabels();
        return;
    }
    const auto condition = static_cast<eIlluminationMode>(chart->selectedMeasurementCondition());
    Quvx::MeasuredColorValue* measured = nullptr;
    if (chart->patchCount() > 0 && chart->patchesRef().first().measuredColor(condition, measured) && measured)
        updateWhitePoint(fromSettings, condition);
    else
        clearWhitePointLabels();
}

// Has two paths. From the settings, the stored value is only checked and shown. Otherwise
// _whitePointPatch is converted for the condition and the result is written back to the settings,
// so choosing another condition changes the stored white point too.
void PrinterProfileSettingsView::updateWhitePoint(bool fromSettings, eIlluminationMode condition)
{
    ProfileSettingsInfo* record = settings();
    if (fromSettings) {
        const Quvx::LabColorValue& white = record->profileWhitePoint;
        _illuminationWidget->hide();
        // Only lower limits are tested: L 95, a 0, b -2 is shown, while an a of -121 brings up the
        // message and dashes.
        if (white.L() >= 0 && white.a() >= -120 && white.b() >= -120) {
            showWhitePointLabels(white);
        } else {
            WorkFlow::showCriticalMessage(tr("White point loaded from settings is not valid. \n\nL = %1, a = %2, b = %3")
                                              .arg(white.L())
                                              .arg(white.a())
                                              .arg(white.b()));
            clearWhitePointLabels();
        }
        return;
    }
    if (_whitePointPatch.measuredColors().isEmpty()) {
        clearWhitePointLabels();
        return;
    }
    if (WhitePointParts::isObcWorkflow())
        condition = ILLUMINATION_M2;
    Quvx::LabColorValue white;
    if (convertWhitePointPatch(condition, white)) {
        record->profileWhitePoint = white;
        _illuminationWidget->show();
        showWhitePointLabels(white);
        return;
    }
    WorkFlow::showCriticalMessage(tr("Could not compute white point for measurement condition %1.")
                                      .arg(MeasurementConditionNames::instance()->names(1).value(condition)));
    clearWhitePointLabels();
}

void PrinterProfileSettingsView::showWhitePointLabels(const Quvx::LabColorValue& white)
{
    _Llabel->setText(WhitePointParts::labText(white.L()));
    _Alabel->setText(WhitePointParts::labText(white.a()));
    _Blabel->setText(WhitePointParts::labText(white.b()));
}

// Resets the display only; the white point in the settings keeps its value.
void PrinterProfileSettingsView::clearWhitePointLabels()
{
    _illuminationWidget->hide();
    for (QLabel* label : {_Llabel, _Alabel, _Blabel})
        label->setText(QStringLiteral("-"));
}
