// The file operations of the measurement model: CxF3 measurement files,
// measurement data embedded in profiles and CGATS files in, CxF3 and CGATS
// out, and the averaging of several measurement files.
#include "MeasurementModel.h"

#include "CGATSFile.h"
#include "CGATSHeaderInfo.h"
#include "CGATSOptionsInfo.h"
#include "CGATSWriting.h"
#include "CmykColorValue.h"
#include "Cxf3MeasurementFile.h"
#include "DataAnalysisModel.h"
#include "EditionFacts.h"
#include "Exception.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "PatchCollection.h"
#include "PatchSetModel.h"
#include "PatchVec.h"
#include "PrintingOptionNames.h"
#include "JapanColorTables.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"
#include "WholeFile.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <memory>

namespace MeasurementModelFiles {

// A CGATS keyword on a line of its own, or a file of one line (carriage-return
// line ends) that holds the CGATS blocks.
bool hasCgatsMarks(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened counts as marked, so the import goes on to
    // CGATSFile::openForReading() instead of rejecting it here for lack of marks.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    if (CGATSFile::detectVersion(file) != -1)
        return true;
    // The version check has read from the file, and the one-line test needs the first line again.
    file.seek(0);
    return CGATSFile::isSingleLine(QString::fromLatin1(file.readLine()));
}

eWorkflowType currentType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

QString baseName(const QString& path)
{
    // Only the last suffix is dropped: "wedge.v2.txt" gives "wedge.v2".
    return QFileInfo(path).completeBaseName();
}

bool hasM2Measurement(const Quvx::Patch& patch)
{
    // Needed only as the output argument; the answer is whether the patch has such a reading.
    Quvx::MeasuredColorValue* measured = nullptr;
    return patch.measuredColor(ILLUMINATION_M2, measured);
}

// Device control mode of a chart whose first patch tells: 3 with an M2
// measurement, else 2.
int deviceControlMode(const Quvx::PatchList_t& patches)
{
    // The empty list is tested first because first() must not be called on it; it gives mode 2.
    return !patches.isEmpty() && hasM2Measurement(patches.first()) ? 3 : 2;
}

// A paper-white placeholder of the Japan Color proof wedge at the location
// of the patch below it.
Quvx::Patch paperWhitePlaceholder(const Quvx::PatchLocation& below)
{
    Quvx::Patch patch;
    patch.location = below;
    patch.location.row = below.row + 1;
    patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{0.0, 0.0, 0.0, 0.0}));
    for (eIlluminationMode condition : {ILLUMINATION_M0, ILLUMINATION_M2})
        patch.addMeasuredColor(condition, new Quvx::LabColorValue(100.0, 0.0, 0.0, kQuvIlluminant_D50,
                                                                 kQuvObserver_CIE1931_2deg));
    return patch;
}

// A measurement file opened for averaging; null when it cannot be read as CxF3.
std::unique_ptr<Cxf3MeasurementFile> openMeasurementFile(const QString& path)
{
    // open() wants a place for the version, but the callers here have no use for it. An exception
    // is logged and turned into null, so averaging can report the path in its own message.
    int version = 0;
    try {
        return std::unique_ptr<Cxf3MeasurementFile>(Cxf3MeasurementFile::open(path, version));
    } catch (const Exception& error) {
        Logger::mainLog()->error(LOG_LOCATION, error.text());
    }
    return nullptr;
}

}

void MeasurementModel::animateLoadSteps()
{
    for (eWorkflowStep step : {eWorkflowStep::PatchSet, eWorkflowStep::TestChart, eWorkflowStep::Measurement})
        emit sgAnimateUpdate(step);
}

// Loads the file into m_chart, then checks the colour space, applies the measurements and, in the
// quality check, identifies the wedge. errorText is filled only by that last step; the other
// failures return false and leave it as it was. The chart may already have been changed when false
// is returned, so a caller who wants the old one back needs a chartState() taken beforehand.
bool MeasurementModel::deSerializeAndUpdate(Cxf3MeasurementFile* file, QString& errorText)
{
    animateLoadSteps();
    if (!file)
        return false;
    const bool read = file->load(*m_chart, int(MeasurementModelFiles::currentType()));
    // The document's chart geometry is taken also when its measurements are not.
    QMap<QString, QString> attributes;
    const bool attributesRead = file->getCustomAttributes(attributes);
    setChartReaderChartInfo(attributes);
    // Both results are tested only here, so that the attributes have been handed to the chart
    // reader even if the load failed.
    if (!read || !attributesRead)
        return false;
    WorkFlow* workflow = WorkFlow::getInstance();
    // A chart whose colour space the workflow turns down stops here, before conditions, generator
    // or views are touched.
    if (!workflow->checkChartColorSpace(*m_chart))
        return false;
    workflow->removeIlluminationModes(0);
    if (!applyLoadedMeasurements(file)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("deSerializeAndUpdate() failed. File: %1").arg(file->name()));
        return false;
    }
    emit sgSetMeasurementCalibration(m_chart->measurementCalibration);
    // Only the quality check has to match the chart with a control wedge; for the other workflows
    // the load is complete at this point.
    if (MeasurementModelFiles::currentType() != eWorkflowType::PrinterQA)
        return true;
    return checkLoadedControlWedge(errorText);
}

bool MeasurementModel::checkLoadedControlWedge(QString& errorText)
{
    ReferenceQASettingsModel* reference = ReferenceQASettingsModel::applicationModel();
    // Without a settings model the type is -1, the same value as for an unrecognised wedge, so
    // both cases end in the same message.
    const int wedge = reference ? readWedgeType(*reference, m_chart->patchesRef()) : -1;
    if (wedge == -1) {
        errorText = tr("The patch count and target color values do not match those of a supported control wedge.");
        return false;
    }
    // Types 11 to 15, both ends included, are the Japan Color wedges. Type 12 is compared under M0
    // whatever the chart has selected, while type 10 takes the chart's selected condition.
    const bool japanColor = wedge >= 11 && wedge <= 15;
    // The loaded wedge is data set 1 of the check, as a measured one is: its
    // readings are compared under the condition the chart holds.
    if (DataAnalysisModel* analysis = DataAnalysisModel::applicationModel())
        analysis->setSelectedMeasurementCondition(1, japanColor ? int(ILLUMINATION_M0)
                                                                : m_chart->selectedMeasurementCondition());
    if (japanColor) {
        // A saved proof wedge lacks its paper-white places; a text file may hold them.
        if (wedge == ReferenceQASettingsModel::JapanColorProofWedgeType
            && m_chart->patchesRef().size() != ReferenceQASettingsModel::WedgeChartPatchCount)
            restoreProofWedgePlaceholders();
        // Runs after the placeholders are back, so the names are given over the complete patch
        // list and not over the shorter saved one.
        setJapanColorSampleNames(wedge, m_chart->patchesRef());
    }
    // Sent last, because the receivers get the chart's patch list itself, which must already hold
    // the placeholders and sample names.
    emit sgControlWedgeMeasurementDropped(wedge, m_chart->patchesRef());
    return true;
}

// The saved file leaves out the five paper-white patches of the proof wedge.
void MeasurementModel::restoreProofWedgePlaceholders()
{
    const QString core = Quvx::kPatchCategoryCore;
    for (int position : ReferenceQASettingsModel::wedgeIndexList()) {
        // The list is fetched anew in each pass, since the insertion of the pass before has
        // changed it and moved the later patches along.
        Quvx::PatchList_t& patches = m_chart->patchesOfCategory(core);
        // A position past the end has no patch to take the location from, and at() must not be
        // called with it.
        if (position >= patches.size())
            continue;
        m_chart->insertPatch(position - 1, MeasurementModelFiles::paperWhitePlaceholder(patches.at(position).location), core);
    }
    // One rebuild after all insertions is enough, and it has to come before
    // checkLoadedControlWedge() goes on to use patchesRef().
    m_chart->rebuildPatchList();
}

// The workflow decides how much is rebuilt. Measuring a reference chart goes straight to the
// signals; the quality check gets a generator and its conditions but no new layout; the others get
// generator and layout, and profile optimisation also loads its profile. False comes back only
// when that profile cannot be loaded, and then the signals at the end are not sent.
bool MeasurementModel::applyLoadedMeasurements(Cxf3MeasurementFile* file)
{
    animateLoadSteps();
    const eWorkflowType type = MeasurementModelFiles::currentType();
    if (type != eWorkflowType::MeasureReferenceChart) {
        recreateChartGenerator();
        if (type == eWorkflowType::PrinterQA) {
            selectConditionsInWorkflow();
            WorkFlow* workflow = WorkFlow::currentInstance();
            // Data set 2 takes the workflow's condition at index 1, or -1 when there is no
            // workflow. Data set 1 is set later, in checkLoadedControlWedge().
            if (DataAnalysisModel* analysis = DataAnalysisModel::applicationModel())
                analysis->setSelectedMeasurementCondition(2, workflow ? workflow->measurementCondition(1) : -1);
        } else {
            updatePatchLayout();
            if (type == eWorkflowType::PrinterProfileOptimization) {
                emit sgUpdateColorGroupsView(m_chart->spotPatchCount() > 0, m_chart->imagePatchCount() > 0);
                // The profile named by the chart must be loaded before the targets are converted
                // with it. A missing patch set model counts as a failed load.
                if (!m_patchSetModel || !m_patchSetModel->loadOptimizationProfile(m_chart->optimizeProfile(), false))
                    return false;
                selectConditionsInWorkflow();
                convertTargetsWithOptimizationProfile();
            }
        }
    }
    // The mode comes from the file's own patches: 3 if the first has an M2 reading, else 2. With
    // no file, or one without patches, device control is left alone.
    if (file && !file->patches().isEmpty())
        emit sgUpdateDeviceControl(m_chart->measurementDevice(), MeasurementModelFiles::deviceControlMode(file->patches()),
                                   m_chart->title());
    emit sgMeasurementFileLoaded();
    emit sgUpdateView();
    emit sgTestChartInfoUpdated();
    return true;
}

// The L*a*b* targets through the profile to optimise, into its colour space.
bool MeasurementModel::convertTargetsWithOptimizationProfile()
{
    const QString profile = m_chart->optimizeProfile();
    for (Quvx::Patch& patch : m_chart->patchesRef()) {
        Quvx::ColorValue* value = nullptr;
        Quvx::LabColorValue* lab = nullptr;
        if (!patch.targetColor(kQuvColorSpace_Lab, value) || !value->toLab(lab))
            return false;
        Quvx::ColorValue* converted = nullptr;
        if (!lab->convertWithProfile(profile, converted) || !converted) {
            Logger::mainLog()->error(LOG_LOCATION,
                                     QStringLiteral("Could not convert Labs to the colorspace using profile %1").arg(profile));
            return false;
        }
        patch.setTargetColor(converted);
        // The converted value belongs to this loop, so it is released in each pass once the patch
        // has been given its new target.
        delete converted;
    }
    return true;
}

// Takes the measurement data embedded in a profile and sends it down the same path as a
// measurement file. Failures are only logged, with the profile's file name; the caller just gets
// false.
bool MeasurementModel::loadFromProfile(const QString& profilePath)
{
    animateLoadSteps();
    int version = 0;
    std::unique_ptr<Cxf3MeasurementFile> file(Cxf3MeasurementFile::openFromProfile(profilePath, version));
    const QString name = QFileInfo(profilePath).fileName();
    if (!file) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unsupported version of CxF data in profile %1.").arg(name));
        return false;
    }
    // Stays local: a wedge message from the quality check does not reach the caller from here.
    QString errorText;
    if (!deSerializeAndUpdate(file.get(), errorText)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Failed to deSerialize and update from profile %1.").arg(name));
        return false;
    }
    int standard = -1;
    file->calibrationStandard(standard);
    // deSerializeAndUpdate() has already sent the chart's calibration. This second signal carries
    // the standard read from the file, so that is the one receivers keep; -1 goes out if the file
    // sets none.
    emit sgSetMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(standard));
    return true;
}

int MeasurementModel::importCGATSFile(const QString& path)
{
    // Starts with line ends not yet upgraded, which allows one conversion.
    return importCGATSFile(path, false);
}

// Returns a CGATS load status, or CgatsNotOpened. The flag says that the path is already a
// converted copy, which limits the recursion below to one level.
int MeasurementModel::importCGATSFile(const QString& path, bool lineEndsUpgraded)
{
    CGATSOptionsInfo options;
    // A text without any CGATS mark is not a CGATS file (it may be tab-delimited).
    std::unique_ptr<CGATSFile> file(MeasurementModelFiles::hasCgatsMarks(path)
                                        ? CGATSFile::openForReading(path, options)
                                        : nullptr);
    // Null means either that no CGATS mark was found or that the file could not be opened for
    // reading; the user gets the same message for both.
    if (!file) {
        WorkFlow::showCriticalMessage(tr("Error opening CGATS file: \n\n%1.").arg(path));
        return CgatsNotOpened;
    }
    CGATSHeaderInfo header;
    const int status = file->load(path, *m_chart, &header);
    // Chart and header are filled by now, so the reader is let go before the message boxes and the
    // recursive import.
    file.reset();
    switch (status) {
    case CGATS_LOAD_SUCCESS:
        Logger::mainLog()->info(QStringLiteral("loaded cgats file: %1").arg(path));
        break;
    case CGATS_LOAD_CANCELLED:
        Logger::mainLog()->info(QStringLiteral("user canceled declaring measurements in CGATS file: %1").arg(path));
        // The user's own cancel is passed on without a message box.
        return status;
    case CGATS_LOAD_NEEDS_LINE_FEEDS: {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Upgrading CGATS file with <CR> line endings: \n\n%1.").arg(path));
        // On the second round the copy's name stays empty, so a converted file that still asks for
        // line feeds ends in the warning instead of being converted again and again.
        const QString copy = lineEndsUpgraded ? QString() : CGATSFile::normalizeLineEndings(path);
        if (copy.isEmpty() || !QFile::exists(copy)) {
            QMessageBox::warning(QApplication::activeWindow(), EditionFacts::instance()->applicationName(),
                                 tr("Cannot load CGATS file %1").arg(MeasurementModelFiles::baseName(path) +
                                                                      QStringLiteral(".txt")),
                                 QMessageBox::Ok);
            return CGATS_LOAD_ERROR;
        }
        const int imported = importCGATSFile(copy, true);
        // The temporary copy may go only after the nested import has returned, and it goes whether
        // that import worked or not.
        QFile::remove(copy);
        return imported;
    }
    default:
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error reading CGATS file: %1").arg(path));
        return status;
    }
    const QString name = MeasurementModelFiles::baseName(path);
    // The question comes up only when the file's colour space differs from the workflow's. As
    // load() has already filled the chart, a refusal must empty it and put the workflow's colour
    // space back.
    if (header.printerColorSpace != WorkflowModel::getColorSpace() && !confirmWorkflowChange(name)) {
        m_chart->clearPatches();
        m_chart->colorSpace = WorkflowModel::getColorSpace();
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Cancelled reading CGATS file: %1").arg(path));
        return CGATS_LOAD_CANCELLED;
    }
    const eWorkflowType type = MeasurementModelFiles::currentType();
    // A quality check's wedge was read with the instrument its file names.
    if (type == eWorkflowType::PrinterQA && header.instrumentNamed)
        m_chart->setMeasurementDevice(header.instrument);
    // The workflow type stays and only the colour space may change. This has to precede the
    // generator and layout, so that they are made for the new setup.
    WorkflowModel::setWorkflowType(type, header.printerColorSpace);
    recreateChartGenerator();
    if (type != eWorkflowType::PrinterQA)
        updatePatchLayout();
    m_chart->setTitle(name);
    // Compared with the workflow's colour space after the switch above. If they agree a view
    // update is enough, otherwise the patches are initialised through the signal.
    if (m_chart->colorSpace == WorkflowModel::getColorSpace())
        emit sgUpdateView();
    else
        emit sgInitializePatches(false);
    emit sgSetMeasurementCalibration(m_chart->measurementCalibration);
    emit sgMeasurementFileLoaded();
    emit sgTestChartInfoUpdated();
    return CGATS_LOAD_SUCCESS;
}

bool MeasurementModel::confirmWorkflowChange(const QString& documentName)
{
    // Qt keeps override cursors on a stack: the arrow covers a wait cursor while the box is open,
    // and the restore below must match this call one for one.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Warning, tr("Warning"),
                    tr("The document %1 could not be loaded into this workflow. The data uses a different color setup.")
                        .arg(documentName),
                    QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow());
    box.setInformativeText(QStringLiteral(" Press 'OK' to change to the appropriate workflow for loading the document."));
    const bool confirmed = box.exec() == QMessageBox::Ok;
    QApplication::restoreOverrideCursor();
    return confirmed;
}

// Takes the snapshot that restoreChartState() puts back: a copy of the chart, the reader geometry,
// the colour space and the conditions of data set 0. Without a workflow the condition fields keep
// their defaults.
MeasurementChartState MeasurementModel::chartState() const
{
    MeasurementChartState state;
    state.chart = *m_chart;
    state.geometry = m_chartReaderGeometry;
    state.colorSpace = WorkflowModel::getColorSpace();
    if (const WorkFlow* workflow = WorkFlow::currentInstance()) {
        state.conditions = workflow->illuminationModes(0);
        state.condition = workflow->measurementCondition(0);
    }
    return state;
}

void MeasurementModel::restoreChartState(const MeasurementChartState& state)
{
    *m_chart = state.chart;
    m_chartReaderGeometry = state.geometry;
    // The workflow is set only if the colour space really differs, and before the conditions,
    // which are then restored in the right workflow.
    if (WorkflowModel::getColorSpace() != state.colorSpace)
        WorkflowModel::setWorkflowType(MeasurementModelFiles::currentType(), state.colorSpace);
    WorkFlow* workflow = WorkFlow::currentInstance();
    // Unchanged conditions are not set again. The test covers both the list of modes and the
    // selected one, as either can differ alone.
    if (workflow && (workflow->illuminationModes(0) != state.conditions
                     || workflow->measurementCondition(0) != state.condition)) {
        workflow->setIlluminationModes(0, state.conditions);
        workflow->removeIlluminationModes(0);
        // The choice was made before: it is not asked for again.
        const bool asks = workflow->isMismatchDialogEnabled();
        workflow->setMismatchDialogEnabled(0, false);
        // -1 stands for no selected condition and must not be cast to an illumination mode.
        if (state.condition != -1)
            workflow->setMeasurementCondition(0, static_cast<eIlluminationMode>(state.condition));
        workflow->setMismatchDialogEnabled(0, asks);
    }
    // The generator is rebuilt from the restored chart before the signals let the views read it.
    recreateChartGenerator();
    emit sgSetMeasurementCalibration(m_chart->measurementCalibration);
    emit sgUpdateView();
    emit sgTestChartInfoUpdated();
}

bool MeasurementModel::saveMeasurementFile(const QString& fileName)
{
    std::unique_ptr<Cxf3MeasurementFile> file;
    QMap<QString, QString> attributes;
    // Creating and saving can both throw. An exception is logged and becomes false, like a missing
    // file object or chart reader attributes that cannot be mapped.
    try {
        file.reset(Cxf3MeasurementFile::create(fileName, hasDeviceTargets(), CxfVersion1_1));
        if (!file || !chartReaderChartInfoToMap(attributes))
            return false;
        return file->saveMeasurementFile(this, attributes);
    } catch (const Exception& error) {
        Logger::mainLog()->error(LOG_LOCATION, error.text());
    }
    return false;
}

// Lists the conditions to export, as found on the first patch and in its order. A condition of 0
// or more in the options picks just that one; a negative one takes all, or only M0 if m0Only is
// set. For a first patch with M0, M1 and M2 that gives three conditions, or one with m0Only.
QList<eIlluminationMode> MeasurementModel::exportConditions(const CGATSOptionsInfo& options) const
{
    QList<eIlluminationMode> conditions;
    const Quvx::PatchList_t& patches = m_chart->patchesRef();
    if (patches.isEmpty())
        return conditions;
    const Quvx::Patch& first = patches.first();
    for (int i = 0; i < first.measuredColors().size(); ++i) {
        Quvx::MeasuredColorValue* measured = nullptr;
        if (!first.measuredColorByIndex(static_cast<unsigned long>(i), measured))
            continue;
        const eIlluminationMode condition = measured->measurementCondition();
        if (options.measurementCondition >= 0 ? int(condition) != options.measurementCondition
                                              : condition != ILLUMINATION_M0 && options.m0Only)
            continue;
        conditions.append(condition);
    }
    return conditions;
}

QStringList MeasurementModel::exportFileNames(const QString& fileName, const CGATSOptionsInfo& options) const
{
    QStringList names;
    // Uses the same selection and naming as writeConditionFiles(), so the list agrees with the
    // files an export with these options would write.
    for (eIlluminationMode condition : exportConditions(options))
        names.append(CGATSWriting::measurementFileName(fileName, condition));
    return names;
}

bool MeasurementModel::writeConditionFiles(const QString& fileName, const CGATSOptionsInfo& options)
{
    // An old message must not outlive its export. Only a failed write fills it again; the earlier
    // failures are logged and leave it empty.
    m_exportError.clear();
    const QList<eIlluminationMode> conditions = exportConditions(options);
    if (conditions.isEmpty()) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("No measurements of the chosen condition: %1").arg(fileName));
        return false;
    }
    // A patch without a reading would give a row shorter than the field list.
    for (eIlluminationMode condition : conditions) {
        // exportConditions() looked at the first patch alone, so each condition is checked here
        // for the whole chart.
        if (!m_chart->hasMeasurementsForCondition(condition)) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Incomplete measurements not exported: %1").arg(fileName));
            return false;
        }
    }
    // Every file's content first; then all are written, or none.
    QList<QPair<QString, QByteArray>> files;
    for (eIlluminationMode condition : conditions) {
        // Each file gets its own copy of the options with its own condition, and the caller's
        // options stay as they were.
        CGATSOptionsInfo written(options);
        written.measurementCondition = condition;
        std::unique_ptr<CGATSFile> writer(CGATSFile::create(written));
        if (!writer) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Factory error on: %1").arg(fileName));
            return false;
        }
        QByteArray bytes;
        if (!writer->measurementBytes(fileName, *m_chart, condition, bytes)) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error creating CGATS file: %1").arg(fileName));
            return false;
        }
        files.append({CGATSWriting::measurementFileName(fileName, condition), bytes});
    }
    QString error;
    // By now the contents of all files are in memory, so an error while composing one of them has
    // left nothing on disk.
    if (!WholeFile::writeAll(files, &error)) {
        Logger::mainLog()->error(LOG_LOCATION, error);
        m_exportError = error;
        return false;
    }
    return true;
}

bool MeasurementModel::exportPatches(const QString& fileName, CGATSOptionsInfo& options)
{
    if (m_chart->patchesRef().isEmpty()) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("No patches available"));
        return false;
    }
    if (!writeConditionFiles(fileName, options))
        return false;
    // Remembered only after a successful export, separately for each workflow type.
    WorkflowSettings::instance()->setLastTestChart(int(MeasurementModelFiles::currentType()), fileName);
    return true;
}

bool MeasurementModel::averageMeasurementFiles(const QStringList& files, QString& errorText)
{
    errorText.clear();
    const QString header = tr("Cannot average measurement files.\n");
    const QString separator = QStringLiteral("\n\n");
    const eWorkflowType type = MeasurementModelFiles::currentType();
    Quvx::PatchList_t sum;
    QString firstPath;
    int expectedCount = 0;
    int colorSpace = -1;
    int standard = 0;
    bool attributesTaken = false;
    QMap<QString, QString> attributes;
    int read = 0;
    for (const QString& path : files) {
        std::unique_ptr<Cxf3MeasurementFile> file = MeasurementModelFiles::openMeasurementFile(path);
        if (!file) {
            errorText = tr("Error opening CxF file: \n\n%1").arg(path);
            return false;
        }
        // A null first path marks the first pass; it must be read before the path is filled in on
        // the next line.
        const bool first = firstPath.isNull();
        if (first)
            firstPath = path;
        // Every file is loaded into a chart of its own, so the model's chart stays out of it.
        TestChartInfo chart;
        bool loaded = false;
        try {
            loaded = file->load(chart, int(type));
        } catch (const Exception& error) {
            Logger::mainLog()->error(LOG_LOCATION, error.text());
        }
        // A file that fails returns at once, so after the loop this equals the number of files in
        // the sum, which is the divisor.
        ++read;
        if (!loaded) {
            errorText = tr("Error reading CxF file: \n\n%1").arg(path);
            return false;
        }
        const QString names = tr("File1: %1\nFile2: %2")
                                  .arg(MeasurementModelFiles::baseName(firstPath), MeasurementModelFiles::baseName(path));
        // The first file is the reference and also the starting value of the sum. The count is
        // compared before the targets, so a differing count gets its own message with both
        // numbers.
        if (first) {
            sum = chart.patchesRef();
            expectedCount = sum.size();
            colorSpace = chart.colorSpace;
        } else if (chart.patchCount() != expectedCount) {
            errorText = header + tr("All files must have the same number of patches.") + separator +
                        tr("Expected: %1\nFound: %2").arg(expectedCount).arg(chart.patchCount()) + separator + names;
            return false;
        } else if (!Quvx::PatchVec(sum).hasEqualTargets(
                       chart.patchesRef(), static_cast<QuvColorSpace>(engineColorSpaceFromPrinterType(colorSpace)), 0.1)) {
            errorText = header + tr("All files must have the same target values in the same order.\n\n") + names;
            return false;
        }
        int fileStandard = 0;
        file->calibrationStandard(fileStandard);
        // 0 means that no standard is known yet. The first other value is kept, and each later
        // file must have exactly that one.
        if (standard == 0) {
            standard = fileStandard;
        } else if (fileStandard != standard) {
            errorText = header + tr("All files must use the same calibration.") + separator + names;
            return false;
        }
        // Chart attributes are taken from the first file only; those of the later files are not
        // compared.
        if (!attributesTaken) {
            attributes = file->attributeMap();
            attributesTaken = true;
        }
        QString reason;
        // The first file is already in the sum and must not be added twice. The temporary PatchVec
        // works on the sum itself, which carries the running total into the next pass.
        if (!first && !Quvx::PatchVec(sum).sumMeasurements(chart.patchesRef(), reason)) {
            errorText = header + reason + separator + names;
            return false;
        }
    }
    if (!Quvx::PatchVec(sum).divideMeasurements(read)) {
        errorText = header;
        return false;
    }
    m_chart->setPatches(sum, Quvx::kPatchCategoryCore);
    // The attributes come before the calibration and the title, so that the values set for the
    // average are the last word over those of the first file.
    m_chart->fromAttributeMap(attributes, type, eWorkflowStep::Measurement);
    const auto common = static_cast<eDeviceCalibrationStandard>(standard);
    m_chart->setMeasurementCalibration(common, type);
    emit sgSetMeasurementCalibration(common);
    recreateChartGenerator();
    updatePatchLayout();
    m_chart->setTitle(tr("MultipleFilesAveraged"));
    // Sent after the title is set, because the signal carries it. The mode again follows from the
    // first patch, now the averaged one.
    emit sgUpdateDeviceControl(m_chart->measurementDevice(), MeasurementModelFiles::deviceControlMode(m_chart->patchesRef()),
                               m_chart->title());
    emit sgUpdateView();
    emit sgTestChartInfoUpdated();
    return true;
}
