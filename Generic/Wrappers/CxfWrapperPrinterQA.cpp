/*
 * Writes the control wedge and reference chart of a printer check, with M2 values and attributes,
 * to CxF text and reads them back. Writing tolerates gaps: a list that cannot be collected
 * completely is logged and passed on as an empty set, and the document is still made. Reading
 * opens a stream, lets the engine fill raw arrays and a name-value map, builds patches from the
 * arrays and then updates the info object. Errors are handled by status checks and not by
 * exceptions, so each exit has to do its own releasing.
 */
#include "CxfWrapper.h"

#include "EngineAttributeMap.h"
#include "EngineString.h"
#include "Logger.h"
#include "PatchVec.h"
#include "PrinterQAInfo.h"
#include "QuartzelUtilities.h"

namespace {

const QString PrinterQASerializeSignature = QStringLiteral(
    "CxfWrapper::serializePrinterQAWorkflowToCxf( const PrinterQAInfo& printerQAInfo, const QMap<QString, QString>& "
    "attributes )");
const QString DeserializeSignature = QStringLiteral(
    "CxfWrapper::deSerializePrinterQAWorkflowFromCxf(QString cxfStr, PrinterQAInfo& printerQAInfo, QMap<QString, "
    "QString>& customAttributes)");

// The M2 values and targets of one list (handles of the caller's patches);
// failures are logged and leave the arrays as far as they got.
void collectQAList(Quvx::PatchList_t& patches, const QString& empty, const QString& measurements,
                   const QString& targetsFailure, QVector<QuvColorRef>& m2, QVector<QuvColorRef>& targets)
{
    Logger* log = Logger::mainLog();
    // With an empty list both arrays stay empty, which arrayCount turns into a count of 0.
    if (patches.isEmpty()) {
        log->error(LOG_LOCATION, empty);
        return;
    }
    // A failure here does not end the function: the targets are still collected, so one run can
    // log both problems. The caller learns of them only through the array lengths.
    if (!measuredValuesOfCondition(patches, ILLUMINATION_M2, m2))
        log->error(LOG_LOCATION, measurements);
    QVector<_QuvColor*> handles;
    if (!Quvx::PatchVec(patches).quvTargets(handles))
        log->error(LOG_LOCATION, targetsFailure);
    // Assigned even after a failure, possibly with too few entries; arrayCount has to be asked
    // before the array is used.
    targets = handles;
}

// A list of the same length as the patches or none.
int arrayCount(const Quvx::PatchList_t& patches, const QVector<QuvColorRef>& m2, const QVector<QuvColorRef>& targets)
{
    // Guards the engine call against reading past a short array. With 10 patches, 10 targets and 9
    // M2 values the result is 0, and with 10 of each it is 10.
    return m2.size() == patches.size() && targets.size() == patches.size() ? patches.size() : 0;
}

// One patch per target with its M2 value; false leaves patches empty.
bool qaPatches(int count, QuvColorRef* targets, QuvColorRef* m2, Quvx::PatchList_t& patches)
{
    Quvx::PatchVec vec(patches);
    const auto size = static_cast<unsigned long>(count);
    // Targets come first because they create the patches that receive the M2 values; if they fail,
    // the short circuit leaves out the measurements.
    return vec.quvAddTargets(targets, size) && vec.quvSetMeasurements(ILLUMINATION_M2, m2, size);
}

}

QString CxfWrapper::serializePrinterQAWorkflowToCxf(const PrinterQAInfo& info, const QMap<QString, QString>& attributes)
{
    Logger* log = Logger::mainLog();
    log->info(QStringLiteral("Starting ") + PrinterQASerializeSignature);
    // Local copies, as collectQAList takes modifiable lists and the info is const. The arrays hold
    // handles of these copies, so the copies must outlive the marshal call.
    Quvx::PatchList_t wedge = info.controlWedgePatches;
    Quvx::PatchList_t reference = info.referencePatches;
    QVector<QuvColorRef> wedgeM2, wedgeTargets, referenceM2, referenceTargets;
    collectQAList(wedge, QStringLiteral("No control wedge patches available"),
                  QStringLiteral("Error getting control wedge measurements."),
                  QStringLiteral("Error getting control wedge targets."), wedgeM2, wedgeTargets);
    collectQAList(reference, QStringLiteral("No reference chart patches."),
                  QStringLiteral("Error getting reference measurements."),
                  QStringLiteral("Error getting reference targets."), referenceM2, referenceTargets);
    QString result;
    EngineAttributeMap map;
    KZRStatus status = KZR_SUCCESS;
    // Without a usable map the attributes could not be carried along, so no document is made and
    // the result stays empty.
    if (!map.isValid(status)) {
        log->error(LOG_LOCATION, QStringLiteral("Error creating custom attributes for cxf. Error code: %1").arg(status));
    } else {
        for (auto pair = attributes.constBegin(); pair != attributes.constEnd(); ++pair)
            QuartzelUtilities::addNameValue(map.handle(), pair.key(), pair.value());
        // A list whose arrays are incomplete goes in as an empty set.
        const int wedgeCount = arrayCount(wedge, wedgeM2, wedgeTargets);
        // The two lists are judged separately: an incomplete reference chart does not keep the
        // wedge out of the document, nor the other way round.
        const int referenceCount = arrayCount(reference, referenceM2, referenceTargets);
        QuvUniStringRef error = nullptr;
        // A count of 0 goes together with null pointers, so a partly filled array is never handed
        // over.
        QuvUniStringRef text = QuvPrinterQAWorkflowMarshalToCxf3(
            wedgeCount, wedgeCount ? wedgeTargets.constData() : nullptr, wedgeCount ? wedgeM2.constData() : nullptr,
            referenceCount, referenceCount ? referenceTargets.constData() : nullptr,
            referenceCount ? referenceM2.constData() : nullptr, map.handle(), &error, &status);
        // Both conditions are needed: a success status without text gives nothing to return, and
        // text with an error status is not used.
        if (!text || status != KZR_SUCCESS) {
            log->error(LOG_LOCATION, QStringLiteral("Error marshaling patch data to cxf.\n  Error code: %1\n  CxF error: %2")
                                         .arg(static_cast<int>(status))
                                         .arg(EngineString(error).text()));
        } else {
            result = EngineString(text).text();
        }
        // Text and error are released independently of the outcome, since the engine may have set
        // either one. The result is a QString taken from the text before this.
        if (text)
            QuvUniStringRelease(text);
        if (error)
            QuvUniStringRelease(error);
    }
    log->info(QStringLiteral("Finished ") + PrinterQASerializeSignature);
    return result;
}

bool CxfWrapper::deSerializePrinterQAWorkflowFromCxf(const QString& text, PrinterQAInfo& info,
                                                     QMap<QString, QString>& attributes)
{
    Logger* log = Logger::mainLog();
    log->info(QStringLiteral("Starting ") + DeserializeSignature);
    EngineString engineText(text);
    EngineAttributeMap map;
    log->info(QStringLiteral("Calling QuvPrinterQAWorkflowUnMarshalFromCxf3()"));
    KZRStatus status = KZR_SUCCESS;
    const QuvStreamHandle stream = QuvCxf3OpenStream(&status);
    // This exit comes before any error string or usable stream exists, so it has only the closing
    // log line to write.
    if (status != KZR_SUCCESS) {
        log->error(LOG_LOCATION,
                   QStringLiteral("Error unmarshaling patch data: QuvCxf3OpenStream() Error code: %1").arg(status));
        log->info(QStringLiteral("Finished ") + DeserializeSignature);
        return false;
    }
    // Null to begin with, so that an array the engine did not set can be told apart below.
    int wedgeCount = 0, referenceCount = 0;
    QuvColorRef *wedgeTargets = nullptr, *wedgeM2 = nullptr, *referenceTargets = nullptr, *referenceM2 = nullptr;
    QuvUniStringRef error = nullptr;
    QuvPrinterQAWorkflowUnMarshalFromCxf3(stream, engineText.uniString(), &wedgeCount, &wedgeTargets, &wedgeM2,
                                          &referenceCount, &referenceTargets, &referenceM2, map.handle(), &error,
                                          &status);
    log->info(QStringLiteral("Done Calling QuvPrinterQAWorkflowUnMarshalFromCxf3()"));
    bool result = false;
    // Only the wedge targets are mandatory; a document without reference targets is still
    // accepted.
    if (!wedgeTargets || status != KZR_SUCCESS) {
        log->error(LOG_LOCATION, QStringLiteral("Error unmarshaling patch data from cxf.\n  Error code: %1\n  CxF error: %2")
                                     .arg(static_cast<int>(status))
                                     .arg(EngineString(error).text()));
    } else {
        Quvx::PatchList_t wedge;
        // The wedge is built in a local list and replaces the one in info only on success.
        // Otherwise info keeps its previous wedge, and the result can still be true.
        if (qaPatches(wedgeCount, wedgeTargets, wedgeM2, wedge))
            info.controlWedgePatches = wedge;
        Quvx::PatchList_t reference;
        // A null target array is caught before qaPatches uses it, and info then keeps the
        // reference patches it had.
        if (referenceTargets && qaPatches(referenceCount, referenceTargets, referenceM2, reference))
            info.referencePatches = reference;
        // The caller's map is replaced as a whole, and info then takes its own values from that
        // same map.
        attributes = map.toQMap();
        info.fromAttributeMap(attributes);
        result = true;
    }
    if (error)
        QuvUniStringRelease(error);
    // Reached on success and on a failed unmarshal alike, once the arrays have been turned into
    // patches.
    closeStream(stream);
    log->info(QStringLiteral("Finished ") + DeserializeSignature);
    return result;
}
