/*
 * Works on a QA record and display options that it holds as plain pointers and does not delete,
 * and reports changes by signal. Choosing a display looks up its active profile and identity,
 * tests the profile and tells the page whether QA is possible. Patches handed in replace the
 * record's reference and drop the measurements made against the old one. Saving turns the
 * reference into a chart of M0 or M2 values and refuses when a patch has nothing to store or the
 * place cannot be written.
 */
#include "DisplayQAReferenceModel.h"

#include "Cxf3MeasurementFile.h"
#include "DisplayInfo.h"
#include "DisplayQAReferenceInfo.h"
#include "EditionFacts.h"
#include "ColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "ProfilesDirectory.h"
#include "QuartzelSDKWrapper.h"
#include "TestChartInfo.h"
#include "WholeFile.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QMap>
#include <QMessageBox>

#include <memory>

namespace {

// A measurement file holds M0 and M2 values only: a reference measured on the
// display (emissive) is stored as M2, its spectral and L*a*b* values as the
// page's own sources store theirs. False when a patch has nothing to store.
bool storableReference(const Quvx::PatchList_t& reference, Quvx::PatchList_t& stored)
{
    stored = reference;
    for (Quvx::Patch& patch : stored) {
        Quvx::MeasuredColorValue* measured = nullptr;
        // Either condition is enough to leave the patch as it is. The pointer is tested along with
        // the result, so a success that yields null counts as missing.
        if ((patch.measuredColor(ILLUMINATION_M2, measured) && measured)
            || (patch.measuredColor(ILLUMINATION_M0, measured) && measured))
            continue;
        Quvx::MeasuredColorValue* first = nullptr;
        // One patch without any measured value fails the whole list, and saveReference then stops
        // before it touches the file.
        if (!patch.measuredColorByIndex(0, first) || !first)
            return false;
        Quvx::MeasuredColorValue* m2 = DisplayQAReferenceModel::newM2Value(
            patch, Quvx::ColorValue::printMeasurementColorSpaces(), [first](QuvColorSpace space) {
                Quvx::ColorValue* value = nullptr;
                return first->color().colorValue(space, value) ? value : nullptr;
            });
        // A refused value still belongs to this function. When newM2Value returned null, the
        // delete does nothing.
        if (!m2 || !patch.setMeasuredColor(m2)) {
            delete m2;
            return false;
        }
    }
    return true;
}

}

// The result belongs to the caller until setMeasuredColor accepts it. Source values are
// duplicated, so the target or measurement they come from keeps its own objects.
Quvx::MeasuredColorValue* DisplayQAReferenceModel::newM2Value(
    Quvx::Patch& patch, const QVector<QuvColorSpace>& spaces, const std::function<Quvx::ColorValue*(QuvColorSpace)>& valueOf)
{
    auto* m2 = new Quvx::MeasuredColorValue(ILLUMINATION_M2, &patch);
    bool filled = false;
    for (QuvColorSpace space : spaces) {
        Quvx::ColorValue* value = valueOf(space);
        Quvx::ColorValue* copy = value ? Quvx::ColorValue::duplicate(value) : nullptr;
        // An accepted copy passes to m2, a refused one is deleted here. If L*a*b* is found and the
        // spectrum is not, m2 holds L*a*b* alone and is still returned.
        if (copy && m2->addColorValue(copy))
            filled = true;
        else
            delete copy;
    }
    if (filled)
        return m2;
    delete m2;
    return nullptr;
}

DisplayQAReferenceModel::DisplayQAReferenceModel(DisplayQAReferenceInfo* record, DisplayProfileOptionsInfo* options,
                                                 QObject* parent)
    : QObject(parent)
    , m_record(record)
    , m_options(options)
{
}

DisplayQAReferenceModel::~DisplayQAReferenceModel() = default;

void DisplayQAReferenceModel::notifyWorkflowChanged()
{
    // Set before the signal, so slots that run during the emit already find the flag.
    WorkflowSettings::instance()->setNeedToClearCalibration(true);
    emit sgWorkflowChanged(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
}

Quvx::PatchList_t& DisplayQAReferenceModel::referencePatches()
{
    return m_record->referencePatches;
}

void DisplayQAReferenceModel::setReferencePatches(const QString& name, Quvx::PatchList_t& patches)
{
    m_patchSetName = name;
    // The assignment is skipped when both lists already share their data, as when a caller passes
    // back the list that referencePatches() returned.
    if (!m_record->referencePatches.isSharedWith(patches))
        m_record->referencePatches = patches;
    m_record->referenceName = name;
    m_record->displayMeasurements.clear();
    emit sgReferencePatchesUpdated();
}

QString DisplayQAReferenceModel::activeProfilePath() const
{
    return m_record->activeProfilePath;
}

QString DisplayQAReferenceModel::activeProfileFileName() const
{
    return m_record->activeProfilePath.isEmpty() ? QString() : QFileInfo(m_record->activeProfilePath).fileName();
}

bool DisplayQAReferenceModel::setDisplay(const QString& displayName, int displayIndex)
{
    // The old record is copied first because the fields are overwritten below before they are
    // compared.
    const DisplayQAReferenceInfo before = *m_record;
    m_record->displayName = displayName;
    m_record->displayIndex = displayIndex;
    m_record->activeProfilePath = ProfilesDirectory::getInstance()->defaultDisplayProfilePath(displayIndex);

    QMap<int, DisplayInfo> displays;
    for (const DisplayInfo& display : QuartzelSDKWrapper::instance()->getDisplayList())
        displays.insert(display.displayId, display);
    // An id that is not in the list gives a default DisplayInfo, so the identity fields do not
    // keep the previous display's values.
    const DisplayInfo display = displays.value(displayIndex);
    m_record->hardwareId = display.hardwareId;
    m_record->manufacturerId = display.manufacturerId;
    m_record->serialNumber = display.serialNumber;

    // Choosing the same display again ends here: the measurements survive and no signal goes out.
    // A new default profile on the same display does count as a change.
    if (m_record->displayName == before.displayName && m_record->displayIndex == before.displayIndex
        && m_record->activeProfilePath == before.activeProfilePath && m_record->hardwareId == before.hardwareId)
        return false;

    m_record->displayMeasurements.clear();
    QString message;
    const bool canQA = checkCanQA(message);
    if (!canQA) {
        EditionFacts* facts = EditionFacts::instance();
        QMessageBox::critical(QApplication::activeWindow(),
                              facts ? facts->applicationName() : QApplication::applicationName(), message,
                              QMessageBox::Ok);
        QApplication::restoreOverrideCursor();
    }
    // Sent for both results, and after the message has been closed, so the page can disable its
    // choices as well as enable them.
    emit sgUpdateView(canQA);
    return true;
}

bool DisplayQAReferenceModel::checkCanQA(QString& errorMessage)
{
    bool canQA = false;
    const QString path = m_record->activeProfilePath;
    if (path.isEmpty()) {
        errorMessage = tr("No active profile was found for the display selected. Please profile your display and "
                          "try again.");
    } else {
        QuartzelSDKWrapper* engine = QuartzelSDKWrapper::instance();
        // All three tests must pass; the message gives the profile's path but not which test
        // failed.
        canQA = engine->hasLumiTag(path) && engine->hasChadTag(path) && engine->isOwnProfile(path);
        if (canQA)
            errorMessage.clear();
        else
            errorMessage = tr("The active profile (%1) does not meet the criteria for Display QA. Please create a new "
                              "profile in order to QA your display.")
                               .arg(path);
    }
    m_record->canQA = canQA;
    return canQA;
}

bool DisplayQAReferenceModel::saveReference(const QString& filePath)
{
    TestChartInfo chart;
    chart.colorSpace = 0;
    Quvx::PatchList_t stored;
    const bool storable = storableReference(m_record->referencePatches, stored);
    chart.setPatches(stored, QStringLiteral("Core"));
    if (!storable || !chart.hasMeasurements()) {
        Logger::mainLog()->error(QStringLiteral("DisplayQAReferenceModel:170"),
                                 tr("No measurement patches available: %1").arg(filePath));
        return false;
    }
    // Only a check that the place is writable: an existing file is
    // replaced when the document is written, not before.
    if (!WholeFile::canReplace(filePath)) {
        Logger::mainLog()->error(QStringLiteral("DisplayQAReferenceModel:165"),
                                 QStringLiteral("Could not save file, error opening file: %1").arg(filePath));
        return false;
    }
    // create may give null, which the return below reports as a failed save.
    std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::create(filePath, true, CxfVersion1_1));
    return document && document->writeTestChart(chart);
}
