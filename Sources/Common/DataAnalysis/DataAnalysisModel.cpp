/*
 * Keeps the two patch lists being compared, A and B, with their names, measurement conditions and
 * Lab converters, and fills them from CxF documents, ICC profiles or CGATS files. A loader stores
 * the patches and then sends the update signal of its set, so listeners read the members after the
 * change. Condition changes go through setSelectedMeasurementCondition, which keeps the converter
 * and the current workflow in step with the stored value. Load set A before set B for CGATS files:
 * A sets the colour space that B is checked against. matchDataSetsByTarget can afterwards cut both
 * lists down to pairs of equal length.
 */
#include "DataAnalysisModel.h"

#include "CGATSFile.h"
#include "CGATSHeaderInfo.h"
#include "CGATSOptionsInfo.h"
#include "Cxf3ControlWedgeMeasurementFile.h"
#include "Cxf3MeasurementFile.h"
#include "Cxf3MeasurementOnlyFile1_1.h"
#include "DisplayQAReferenceInfo.h"
#include "EngineString.h"
#include "IDEAllianceOptionsInfo.h"
#include "Logger.h"
#include "PatchMatching.h"
#include "PrinterQAInfo.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "XMLIDEAllianceFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <memory>

// Points to the model constructed last, or is null once that one is destroyed. The condition
// handler reaches the model only through this pointer.
DataAnalysisModel* DataAnalysisModel::s_applicationModel = nullptr;

namespace {

// CGATS readers place patches from row 1 and column 1; the data sets count
// them from 0, as the measurement documents store them.
Quvx::Patch countedFromZero(Quvx::Patch patch)
{
    // The patch is taken by value, so the caller's patch stays as it was. Row 3, column 12 becomes
    // row 2, column 11; a patch with page -1, or with a row or column below 1, is returned
    // unchanged, so no index turns negative here.
    Quvx::PatchLocation& location = patch.location;
    if (location.page != -1 && location.row >= 1 && location.column >= 1) {
        --location.row;
        --location.column;
    }
    return patch;
}

}

// The pointers passed in are kept but not owned: the destructor deletes none of them. The methods
// below test the chart, printer and display infos for null where they use them directly.
DataAnalysisModel::DataAnalysisModel(CxfWrapper* cxfWrapper, TestChartInfo* testChartInfo, PrinterQAInfo* printerQAInfo,
                                     DisplayQAReferenceInfo* displayQAReferenceInfo, QObject* parent)
    : QObject(parent)
    , cxfWrapper(cxfWrapper)
    , m_testChartInfo(testChartInfo)
    , m_printerQAInfo(printerQAInfo)
    , m_displayQAReferenceInfo(displayQAReferenceInfo)
{
    s_applicationModel = this;
    // The handler captures nothing and looks the model up on each call, so it does not hold on to
    // a model that has been destroyed.
    Cxf3ControlWedgeMeasurementFile::setDataSetConditionHandler([](int set, int condition) {
        if (s_applicationModel)
            s_applicationModel->setSelectedMeasurementCondition(set, condition);
    });
}

DataAnalysisModel::~DataAnalysisModel()
{
    // If a newer model has taken over, the pointer and the handler belong to it and must survive
    // the end of this one.
    if (s_applicationModel != this)
        return;
    s_applicationModel = nullptr;
    Cxf3ControlWedgeMeasurementFile::setDataSetConditionHandler(nullptr);
}

void DataAnalysisModel::setDataSetName(int set, const QString& name)
{
    // Other set numbers are ignored. No signal is sent, so a caller that wants the views refreshed
    // must see to it.
    if (set == DataSetA)
        dataSetAName = name;
    else if (set == DataSetB)
        dataSetBName = name;
}

void DataAnalysisModel::setIlluminant(int newIlluminant)
{
    illuminant = newIlluminant;
}

int DataAnalysisModel::getSelectedMeasurementCondition(int set) const
{
    if (set == DataSetA)
        return selectedConditionA;
    if (set == DataSetB)
        return selectedConditionB;
    return 0;
}

// Stores the condition, passes it to the converter and the workflow, takes over what the
// workflow's dialog may have changed, and only then sends signals. Slots therefore see the final
// state of both sets.
void DataAnalysisModel::setSelectedMeasurementCondition(int set, int condition)
{
    if (!isDataSet(set))
        return;
    const auto mode = static_cast<eIlluminationMode>(condition);
    (set == DataSetA ? selectedConditionA : selectedConditionB) = mode;
    getLabConverter(set).setMeasurementCondition(mode);
    // There may be no workflow, in which case only the model and the converter are updated. The
    // workflow counts the sets from 0, hence set - 1.
    if (WorkFlow* workflow = WorkFlow::currentInstance()) {
        // An earlier selection of the set must not stay beside the new one.
        workflow->removeIlluminationModes(set - 1);
        workflow->setMeasurementCondition(set - 1, mode);
    }
    // The mismatch dialog this may have shown can change either set's condition.
    WorkFlow* workflow = WorkFlow::currentInstance();
    const int other = set == DataSetA ? DataSetB : DataSetA;
    // Becomes true only if the dialog gave the other set a condition different from its stored
    // one.
    bool otherChanged = false;
    if (workflow && workflow->conditionChangedByDialog()) {
        // A value of -1 or one equal to the stored condition needs no work. Both sets are looked
        // at, because the dialog may have replaced even the condition just requested.
        for (int each : {set, other}) {
            const int chosen = workflow->measurementCondition(each - 1);
            if (chosen == -1 || chosen == getSelectedMeasurementCondition(each))
                continue;
            (each == DataSetA ? selectedConditionA : selectedConditionB) = static_cast<eIlluminationMode>(chosen);
            getLabConverter(each).setMeasurementCondition(static_cast<eIlluminationMode>(chosen));
            otherChanged = otherChanged || each == other;
        }
    }
    // The requested set is signalled even if its condition did not change, the other one only if
    // the dialog changed it. When A is selected and the dialog changes B, A's signal goes out
    // first, then B's.
    for (int each : {set, other}) {
        if (each != set && !otherChanged)
            continue;
        if (each == DataSetA)
            emit sgUpdateDataSetA();
        else
            emit sgUpdateDataSetB();
    }
}

bool DataAnalysisModel::getIlluminationChoices(int set, Quvx::IlluminationModeList& choices) const
{
    // Without an entry for the set the result is false and choices is left untouched. A stored
    // empty list still gives true.
    const auto stored = conditionChoices.constFind(set);
    if (stored == conditionChoices.constEnd())
        return false;
    choices = stored.value();
    return true;
}

void DataAnalysisModel::setMeasurementConditionChoices(int set, const Quvx::IlluminationModeList& choices)
{
    // Replaces the earlier list of this set. The model files it under the set's own number, while
    // the workflow gets its index, 0 for A and 1 otherwise.
    conditionChoices.insert(set, choices);
    if (WorkFlow* workflow = WorkFlow::currentInstance())
        workflow->setIlluminationModes(set == DataSetA ? 0 : 1, choices);
}

LabDataMapper& DataAnalysisModel::getLabConverter(int set)
{
    if (set == DataSetB)
        return labConverterB;
    // A reference cannot be null, so a bad set number is logged and answered with A's converter.
    if (set != DataSetA)
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("DataAnalysisModel::getLabConverter(): Bad DataSetType %1.").arg(set));
    return labConverterA;
}

// Printer QA swaps the sides: column 0 shows set B there and set A in the other workflows. Any
// column but 0 counts as the second one.
int DataAnalysisModel::columnDataSet(int column) const
{
    const bool printerQA = WorkflowModel::getWorkflowType() == int(eWorkflowType::PrinterQA);
    if (column == 0)
        return printerQA ? DataSetB : DataSetA;
    return printerQA ? DataSetA : DataSetB;
}

void DataAnalysisModel::clearDataSetA()
{
    // Patches, name and condition are reset before the signal, so a slot never sees an empty list
    // beside the old name. The choices stored for the set are kept.
    dataSetA.clear();
    dataSetAName.clear();
    selectedConditionA = ILLUMINATION_NONE;
    emit sgUpdateDataSetA();
}

void DataAnalysisModel::clearDataSetB()
{
    dataSetB.clear();
    dataSetBName.clear();
    selectedConditionB = ILLUMINATION_NONE;
    emit sgUpdateDataSetB();
}

DisplayQAReferenceInfo& DataAnalysisModel::getDisplayQAReferenceInfo()
{
    static DisplayQAReferenceInfo none;
    return m_displayQAReferenceInfo ? *m_displayQAReferenceInfo : none;
}

void DataAnalysisModel::resetPrinterQAInfo()
{
    if (m_printerQAInfo)
        m_printerQAInfo->reset();
}

void DataAnalysisModel::resetDisplayQAReferenceInfo()
{
    if (m_displayQAReferenceInfo)
        m_displayQAReferenceInfo->reset();
}

// Opens a CxF document with open(path, version) and loads it into the set;
// a document that cannot be read is logged and gives false.
template <typename Open>
bool DataAnalysisModel::loadCxfDocument(const QString& path, DataSetType set, const char* operation, Open open)
{
    // The opened document is owned by the unique_ptr and freed on each way out, also when load
    // throws. A null document gives false without a log entry; only a std::exception is logged.
    try {
        int version = 0;
        std::unique_ptr<Cxf3MeasurementFile> file(open(path, version));
        return file && file->load(this, set);
    } catch (const std::exception& e) {
        // The arg() overload with several strings fills all places in one pass, so a path that
        // contains "%3" is not altered by the error text.
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("DataAnalysisModel::%1(%2): %3")
                                                   .arg(QLatin1String(operation), path, QString::fromUtf8(e.what())));
        return false;
    }
}

bool DataAnalysisModel::loadMeasurementFile(const QString& path, DataSetType set)
{
    // Differs from loadMeasurementOnlyFile only in the function that opens the document; loading
    // and error handling are shared.
    return loadCxfDocument(path, set, "loadMeasurementFile", [](const QString& file, int& version) {
        return Cxf3MeasurementFile::open(file, version);
    });
}

bool DataAnalysisModel::loadMeasurementOnlyFile(const QString& path, DataSetType set)
{
    return loadCxfDocument(path, set, "loadMeasurementOnlyFile", [](const QString& file, int& version) {
        return Cxf3MeasurementOnlyFile1_1::open(file, version);
    });
}

bool DataAnalysisModel::loadProfile(const QString& path, DataSetType set)
{
    // The short name is for the log only; the set is named with the full path.
    const QString fileName = QDir::toNativeSeparators(QFileInfo(path).fileName());
    int version = 0;
    std::unique_ptr<Cxf3MeasurementFile> file;
    // An exception and a null result are treated alike: both end in the unsupported-version entry
    // below and give false, with the set's name unchanged.
    try {
        file.reset(Cxf3MeasurementFile::openFromProfile(path, version));
    } catch (const std::exception&) {
        file.reset();
    }
    if (!file) {
        Logger::mainLog()->error(
            LOG_LOCATION,
            QStringLiteral("Unsupported version of profile. Failed to deSerialize and update from profile: %1").arg(fileName));
        return false;
    }
    bool loaded = false;
    try {
        loaded = file->load(this, set);
    } catch (const std::exception&) {
        loaded = false;
    }
    if (!loaded)
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Failed to deSerialize and update from profile: %1").arg(fileName));
    // The document is released before the signal, so slots do not run while it is still held.
    file.reset();
    if (set == DataSetB) {
        dataSetBName = path;
        emit sgUpdateDataSetB();
    } else if (set == DataSetA) {
        dataSetAName = path;
        emit sgUpdateDataSetA();
    }
    return true;
}

// Finds the reason by elimination: unreadable profile first, then missing data, and what remains
// is reported as an unknown version. Nothing here checks the version, so the answer makes sense
// only for a profile that has already failed to load.
QString DataAnalysisModel::profileDataProblem(const QString& path)
{
    EngineString enginePath(path);
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef text = QuvProfileGetCxfDataBuffer(enginePath.uniString(), &status);
    // The text must be examined before it is released. A null text counts as no data, and the
    // release is skipped for it.
    const bool hasData = text && !EngineString(text).text().isEmpty();
    if (text)
        QuvUniStringRelease(text);
    if (status != KZR_SUCCESS)
        return tr("The file cannot be read as an ICC profile.");
    if (!hasData)
        return tr("The profile holds no measurement data. Only profiles made by this application carry the "
                  "measurements they were built from; a profile made by another program cannot be compared.");
    return tr("The profile's measurement data is of a version this application cannot read.");
}

bool DataAnalysisModel::loadCGATSFile(const QString& path, DataSetType set)
{
    CGATSHeaderInfo header;
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> reader(CGATSFile::openForReading(path, options));
    if (!reader) {
        WorkFlow::showCriticalMessage(tr("Error opening CGATS file: \n\n%1.").arg(path));
        return false;
    }
    // Set B fills its own list; any other value is directed to set A's list.
    QList<Quvx::Patch>& target = set == DataSetB ? dataSetB : dataSetA;
    QList<Quvx::Patch*> read;
    const CGATSLoadStatus status = reader->loadPatches(path, header, read);
    // The reader is closed before the file may be rewritten and read again; the patches it
    // returned now belong to this function.
    reader.reset();
    if (status == CGATS_LOAD_SUCCESS) {
        // The old patches go only once the new ones have been read. Each is copied by value, so
        // the originals can be deleted below.
        target.clear();
        for (Quvx::Patch* patch : qAsConst(read))
            target << countedFromZero(*patch);
    }
    // Runs for every status, since a failed read may still have returned some patches.
    qDeleteAll(read);

    // The file is read again through a copy with normalized line endings, which is removed whether
    // or not that worked. The nested call has already done the steps below, so its result is
    // returned directly.
    if (status == CGATS_LOAD_NEEDS_LINE_FEEDS) {
        const QString copy = CGATSFile::normalizeLineEndings(path);
        const bool loaded = !copy.isEmpty() && QFile::exists(copy) && loadCGATSFile(copy, set);
        if (!copy.isEmpty())
            QFile::remove(copy);
        return loaded;
    }
    if (status != CGATS_LOAD_SUCCESS) {
        // A failed read leaves the set empty instead of keeping the patches of an earlier file.
        target.clear();
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error reading CGATS file: %1").arg(path));
        return false;
    }
    Logger::mainLog()->info(QStringLiteral("loaded cgats file: %1").arg(path));

    // A file that declares no condition leaves the present selection alone. Otherwise the declared
    // one becomes the only choice and is then selected.
    auto selectDeclaredCondition = [this, &header](DataSetType which) {
        if (header.measurementCondition == ILLUMINATION_NONE)
            return;
        Quvx::IlluminationModeList choices;
        choices << static_cast<eIlluminationMode>(header.measurementCondition);
        setMeasurementConditionChoices(which, choices);
        setSelectedMeasurementCondition(which, header.measurementCondition);
    };
    if (set == DataSetA) {
        dataSetAName = path;
        // Must come before the calibration call, which passes on the current workflow type. The
        // colour space set here is the one a later set B is compared with.
        WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, header.printerColorSpace);
        selectDeclaredCondition(DataSetA);
        if (m_testChartInfo)
            m_testChartInfo->setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(header.calibrationStandard),
                                                       static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
        // A file with a declared condition has already caused this signal through the selection;
        // this one follows the calibration, so slots can read that too.
        emit sgUpdateDataSetA();
        return true;
    }
    if (set != DataSetB)
        return true;
    // A side whose colour set-up is unknown (-1) is not a mismatch: the pair
    // check compares the two sets' device values afterwards.
    const int current = WorkflowModel::getColorSpace();
    // Refuses the file only if both sides are known and differ: 4 against 3 is refused, while 4
    // against -1 passes.
    if (current != -1 && header.printerColorSpace != -1 && current != header.printerColorSpace) {
        QMessageBox box(QMessageBox::Information,
                        tr("The document %1 cannot be loaded into this workflow. The data uses a different color setup.")
                            .arg(QFileInfo(path).completeBaseName()),
                        tr("Please load a %1 CGATS document instead.").arg(WorkflowModel::getColorSpace()),
                        QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
        // The patches were already copied into set B before this check, so they have to be taken
        // out again.
        dataSetB.clear();
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Tried loading CGATS file with incorrect color space: %1").arg(path));
        return false;
    }
    dataSetBName = path;
    selectDeclaredCondition(DataSetB);
    if (m_testChartInfo)
        m_testChartInfo->setTargetCalibration(static_cast<eDeviceCalibrationStandard>(header.calibrationStandard));
    emit sgUpdateDataSetB();
    return true;
}

void DataAnalysisModel::setMeasurementCalibration(int standard)
{
    // Without chart info the call does nothing. The measurement side also needs the workflow type,
    // which the target side below does without.
    if (m_testChartInfo)
        m_testChartInfo->setMeasurementCalibration(static_cast<eDeviceCalibrationStandard>(standard),
                                                   static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
}

void DataAnalysisModel::setTargetCalibration(int standard)
{
    if (m_testChartInfo)
        m_testChartInfo->setTargetCalibration(static_cast<eDeviceCalibrationStandard>(standard));
}

int DataAnalysisModel::getMeasurementCalibration() const
{
    // -1 means that there is no chart info to ask.
    return m_testChartInfo ? int(m_testChartInfo->measurementCalibration) : -1;
}

int DataAnalysisModel::getTargetCalibration() const
{
    return m_testChartInfo ? int(m_testChartInfo->targetCalibration) : -1;
}

// Tries to find a partner in A for each patch of B, and failing that, one in B for each patch of
// A. With 100 patches in A and 24 in B, all found, both sets end with 24 in B's order. If neither
// side is covered the result is false and both sets stay as they were. Partners are not marked as
// used, so patches with equal targets can share one.
bool DataAnalysisModel::matchDataSetsByTarget(const QList<Quvx::Patch>& sideA, const QList<Quvx::Patch>& sideB)
{
    QList<Quvx::Patch> pairedA;
    QList<Quvx::Patch> pairedB;
    bool covered = true;
    for (const Quvx::Patch& patch : sideB) {
        Quvx::Patch partner;
        if (!findPatchWithSameTarget(sideA, &patch, &partner)) {
            covered = false;
            break;
        }
        pairedA << partner;
        pairedB << patch;
    }
    // An empty sideB counts as covered: both sets become empty and the result is true.
    if (covered) {
        // The partners take over B's locations, so that both patches of a pair stand at the same
        // place.
        for (int i = 0; i < pairedA.size(); ++i)
            pairedA[i].location = pairedB.at(i).location;
        dataSetA = pairedA;
        dataSetB = pairedB;
        return true;
    }
    // The first pass may have stopped halfway; if the 25th patch had no partner, 24 pairs are
    // still in the lists.
    pairedA.clear();
    pairedB.clear();
    for (const Quvx::Patch& patch : sideA) {
        Quvx::Patch partner;
        if (!findPatchWithSameTarget(sideB, &patch, &partner))
            return false;
        pairedA << patch;
        pairedB << partner;
    }
    // The members are assigned only after the inputs have been read to the end, so a caller may
    // pass the two data sets themselves.
    dataSetA = pairedA;
    dataSetB = pairedB;
    return true;
}

bool DataAnalysisModel::exportIDEAllianceReport(const QString& path, const IDEAllianceOptionsInfo& options)
{
    XMLIDEAllianceFile writer(m_printerQAInfo, Logger::mainLog());
    // The writer is given the address of a local copy, not of the caller's options.
    IDEAllianceOptionsInfo job;
    job = options;
    return writer.saveFile(path, m_testChartInfo, &job);
}

QString DataAnalysisModel::getReferenceName() const
{
    const int type = WorkflowModel::getWorkflowType();
    if (type == int(eWorkflowType::DisplayQA) || type == int(eWorkflowType::ProjectorQA)) {
        const QString profile = m_displayQAReferenceInfo ? m_displayQAReferenceInfo->activeProfilePath : QString();
        // completeBaseName cuts only the last suffix, so "Screen.v2.icc" is shown as "Screen.v2".
        // Missing reference info and an empty path both give the placeholder text.
        return profile.isEmpty() ? tr("(No active profile)") : QFileInfo(profile).completeBaseName();
    }
    // The other workflows are named after the test chart, with an empty string if there is none.
    return m_testChartInfo ? m_testChartInfo->title() : QString();
}
