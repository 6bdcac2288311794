// CxF3 documents with the engine's parameter objects: parameters added to and
// read from a stream, whole documents of parameters, and the printer-workflow,
// OBC and ambient documents that carry parameters with their colours.

#include "Cxf3ApiSupport.h"
#include "../Cxf3/CxfDataLayouts.h"
#include "../Cxf3/CxfProfileParams.h"
#include "../Cxf3/CxfReader.h"
#include "../Cxf3/CxfWriter.h"
#include "../Cxf3/ProcessFileParams.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/PrinterProfileParams.h"
#include "Quartzel/QuartzelCxf3.h"

using namespace Quartzel;
using namespace Quartzel::Cxf3;

namespace {

// Tells two mistakes apart: null gives KZR_INVALID_HANDLE, an object of another kind
// KZR_HANDLE_NOT_VALID. Null must be ruled out first because the kind test dereferences the
// handle. The object stays the caller's.
ProfileParams* checkedProfileParams(QuvProfileParamsRef params)
{
    failUnless(params != nullptr, KZR_INVALID_HANDLE);
    failUnless(isProfileParams(*params), KZR_HANDLE_NOT_VALID);
    return params;
}

// The first colours of the named group's samples; empty without the group.
std::vector<ColorPtr> groupColors(const Document& document, const Cxf3ProcessFileParams& names, const char* key)
{
    // The key is not the group's name. The process-file parameters translate it into the name used
    // in the document, so the lookup follows whatever naming that job has.
    const ColorGroup* group = document.findGroup(names.colorGroupName(key));
    return group ? group->colors() : std::vector<ColorPtr>();
}

// OBC parameters from an OBC job's grey groups (targets, M0, M2 of equal
// length), the chart's M0 and M2 groups when both match and the document's
// attributes; the attributes also go among the printer parameters' own,
// where readers of OBC profiles look for them. Nothing without the greys.
void attachGroupOBCParams(const Document& document, const Cxf3ProcessFileParams& names, PrinterProfileParams& params)
{
    // Parameters that already have OBC data keep it unchanged; nothing from the groups is merged
    // in.
    if (params.obcParams)
        return;
    std::vector<ColorPtr> grayTargets = groupColors(document, names, "OBCGrayValuesObjectType");
    std::vector<ColorPtr> grayM0 = groupColors(document, names, "GrayUVIncludeObjectType");
    std::vector<ColorPtr> grayM2 = groupColors(document, names, "OBCGrayUVExcludeObjectType");
    // The greys count only as a full set: 20 targets with 20 M0 but 19 M2 values end here. The
    // parameters have not been touched up to this point.
    if (grayTargets.empty() || grayM0.size() != grayTargets.size() || grayM2.size() != grayTargets.size())
        return;
    // The object is filled on its own and attached in the last step, so a failure on the way never
    // leaves half-filled OBC parameters behind.
    ProfileOBCParamsPtr obc = ProfileOBCParams::create();
    obc->grayTargets.assign(std::move(grayTargets));
    obc->grayM0.assign(std::move(grayM0));
    obc->grayM2.assign(std::move(grayM2));
    std::vector<ColorPtr> chartM0 = groupColors(document, names, "UVMeasurementsObjectType");
    std::vector<ColorPtr> chartM2 = groupColors(document, names, "VisMeasurementsObjectType");
    // The chart values are an optional addition and are taken as a pair. If one list is missing or
    // shorter, both stay out and the grey data is used alone.
    if (!chartM0.empty() && chartM0.size() == chartM2.size()) {
        obc->measuredM0.assign(std::move(chartM0));
        obc->measuredM2.assign(std::move(chartM2));
    }
    // A copy, so the OBC parameters and the document do not share one map.
    obc->customAttributes = document.attributes->copy();
    // The printer parameters may have no map yet. An existing one is extended, not replaced.
    if (!params.customAttributes)
        params.customAttributes = NameValueMap::create();
    params.customAttributes->append(*document.attributes);
    params.obcParams = obc;
}

// What the data documents carry besides their colours: the parameters, and
// as the document's attributes the parameters' own attributes followed by
// the caller's map (whose values win).
struct Extras {
    // Both pointers are borrowed from the caller and may be null, so this object must not outlive
    // the call that made it.
    ProfileParams* params = nullptr;
    NameValueMap* attributes = nullptr;

    // The handles are checked here, not in addTo. Building the object before the first Layout call
    // therefore makes a bad handle fail while the document is still unchanged.
    Extras(QuvProfileParamsRef profileParams, QuvNameValueMapRef map)
        : params(profileParams ? checkedProfileParams(profileParams) : nullptr),
          attributes(map ? checkedHandle(map) : nullptr)
    {
    }

    void addTo(Document& document) const
    {
        // Without parameters, those the document already holds stay as they are; with them, the
        // stored ones are replaced.
        if (params) {
            document.profileParams = storeProfileParams(*params);
            if (NameValueMapPtr own = customAttributesOf(*params))
                document.attributes->append(*own);
        }
        // Must stay after the parameters' own attributes, because the order of the two appends is
        // what gives the caller's values precedence.
        if (attributes)
            document.attributes->append(*attributes);
    }
};

// Targets with their M2 values under "Measurement": the printer-workflow
// documents.
void addMeasuredChart(QuvStreamHandle stream, const std::vector<Color*>& targets, const std::vector<Color*>& m2,
                      const Extras& extras)
{
    Document& document = findStream(stream)->document;
    Layout::addTargets(document, Layout::Target, targets);
    Layout::addMeasurements(document, Layout::Measurement, m2, Layout::ConditionM2);
    // Parameters and attributes go in last. The colours and the handles were already checked while
    // the caller built this function's arguments.
    extras.addTo(document);
}

// Has to be called before the stored parameters are dereferenced, as both functions that restore
// them without a fallback do.
void requireStoredParams(const Document& document)
{
    if (!document.profileParams)
        failWithMessage(KZR_CXF_NO_DATA, "the document holds no profile parameters");
}

}

void QuvCxf3AddProfileParams(QuvStreamHandle stream, QuvProfileParamsRef params, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr target = findStream(stream);
        // Replaces parameters stored earlier. A null or wrong handle fails before the assignment,
        // so the old ones then remain.
        target->document.profileParams = storeProfileParams(*checkedProfileParams(params));
    });
}

void QuvCxf3GetDisplayProfileParams(QuvStreamHandle stream, QuvProfileParamsRef params, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr source = findStream(stream);
        ProfileParams* filled = checkedProfileParams(params);
        // Runs after both handles are resolved, so a bad handle is reported ahead of a document
        // without parameters.
        requireStoredParams(source->document);
        // Fills the object the caller already has; no new one is created, unlike in
        // QuvUnmarshalProfileParamsFromCxf3.
        restoreProfileParamsInto(*source->document.profileParams, *filled);
    });
}

void QuvCxf3AddSpotColorNames(QuvStreamHandle stream, QuvUniStringRef group, QuvProfilePrinterParamsRef params,
                              KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr target = findStream(stream);
        // The group must already exist in the document. This call does not create one and fails
        // with KZR_COLORGROUP_ID_NOT_FOUND.
        ColorGroup& colors = groupOf(target->document, textOf(group));
        const PrinterProfileParams* printer = checkedParams<PrinterProfileParams>(params);
        std::vector<std::string> names;
        // A null entry becomes an empty name instead of being skipped, so the positions hold:
        // three entries with a null in the middle give three names, the second one empty.
        for (const UniStringPtr& name : printer->extraColorNames)
            names.push_back(name ? name->utf8() : std::string());
        // The finished list replaces the group's ink names as a whole, so repeating the call does
        // not add them twice.
        colors.inkNames = std::move(names);
    });
}

bool QuvCxf3AddData(QuvStreamHandle stream, int count, const QuvColorRef* m2, const QuvColorRef* targets,
                    QuvProfilePrinterParamsRef params, QuvUniStringRef* error, void*, KZRStatus* status) noexcept
{
    return cxfCall(status, error, false, [&] {
        const std::vector<Color*> targetColors = colorsFromArray(targets, count);
        // There is no attribute map in this call, so the only attributes added are those of the
        // parameters themselves.
        addMeasuredChart(stream, targetColors, Layout::optionalColors(m2, count), Extras(params, nullptr));
        return true;
    });
}

bool QuvCxf3AddUvInclUvExclData(QuvStreamHandle stream, int count, const QuvColorRef* targets, const QuvColorRef* m0,
                                const QuvColorRef* m2, QuvProfilePrinterParamsRef params,
                                QuvNameValueMapRef attributes, QuvUniStringRef* error, KZRStatus* status) noexcept
{
    return cxfCall(status, error, false, [&] {
        StreamPtr target = findStream(stream);
        // All three arrays and the extras are converted before the first group is added, so bad
        // input does not leave part of a chart in the document.
        const std::vector<Color*> targetColors = colorsFromArray(targets, count);
        const std::vector<Color*> uvIncluded = colorsFromArray(m0, count);
        const std::vector<Color*> uvExcluded = colorsFromArray(m2, count);
        const Extras extras(params, attributes);
        Document& document = target->document;
        Layout::addTargets(document, Layout::Target, targetColors);
        // The UV-included values are marked M0 and the UV-excluded ones M2. Each goes into its own
        // group, unlike the single "Measurement" group of the printer-workflow calls.
        Layout::addMeasurements(document, Layout::UVMeasurement, uvIncluded, Layout::ConditionM0);
        Layout::addMeasurements(document, Layout::VISMeasurement, uvExcluded, Layout::ConditionM2);
        extras.addTo(document);
        return true;
    });
}

void QuvCxf3AddMeasurementDataWithCustomAttributes(QuvStreamHandle stream, int count, const QuvColorRef* m2,
                                                   const QuvColorRef* targets, QuvProfilePrinterParamsRef params,
                                                   QuvNameValueMapRef attributes, QuvUniStringRef* error,
                                                   KZRStatus* status) noexcept
{
    cxfCall(status, error, [&] {
        const std::vector<Color*> targetColors = colorsFromArray(targets, count);
        // Differs from QuvCxf3AddData in that the M2 array goes through the same conversion as the
        // targets, and that the caller's attributes are added.
        addMeasuredChart(stream, targetColors, colorsFromArray(m2, count), Extras(params, attributes));
    });
}

// Adds the six groups that QuvOBCDataUnMarshalFromCxf3 looks for, so the group names of the two
// functions have to stay in step.
bool QuvCxf3AddOBCData(QuvStreamHandle stream, int count, const QuvColorRef* targets, const QuvColorRef* m0,
                       const QuvColorRef* m2, int grayCount, const QuvColorRef* grayTargets, const QuvColorRef* grayM0,
                       const QuvColorRef* grayM2, QuvProfilePrinterParamsRef params, QuvNameValueMapRef attributes,
                       QuvUniStringRef* error, KZRStatus* status) noexcept
{
    return cxfCall(status, error, false, [&] {
        StreamPtr target = findStream(stream);
        // Lists 0 to 2 have the chart's length and lists 3 to 5 that of the greys. Converting all
        // of them up front keeps the document unchanged if one is refused.
        const std::vector<Color*> lists[6] = {
            colorsFromArray(targets, count),         colorsFromArray(m0, count),
            colorsFromArray(m2, count),              colorsFromArray(grayTargets, grayCount),
            colorsFromArray(grayM0, grayCount),      colorsFromArray(grayM2, grayCount),
        };
        const Extras extras(params, attributes);
        Document& document = target->document;
        // The indices follow the order of the array above: targets, M0, M2 for the chart, then the
        // same for the greys.
        Layout::addTargets(document, Layout::Target, lists[0]);
        Layout::addMeasurements(document, Layout::UVMeasurement, lists[1], Layout::ConditionM0);
        Layout::addMeasurements(document, Layout::VISMeasurement, lists[2], Layout::ConditionM2);
        Layout::addTargets(document, Layout::GrayTarget, lists[3]);
        Layout::addMeasurements(document, Layout::GrayUVMeasurement, lists[4], Layout::ConditionM0);
        Layout::addMeasurements(document, Layout::GrayVISMeasurement, lists[5], Layout::ConditionM2);
        extras.addTo(document);
        return true;
    });
}

QuvUniStringRef QuvMarshalProfileParamsToCxf3(QuvProfileParamsRef params, QuvUniStringRef* error,
                                              KZRStatus* status) noexcept
{
    return cxfCall(status, error, QuvUniStringRef(nullptr), [&] {
        Document document;
        // The document consists of the parameters alone; no colour group is needed for it to be
        // written.
        document.profileParams = storeProfileParams(*checkedProfileParams(params));
        return documentString(document);
    });
}

// The parameters are the caller's, who releases them.
QuvProfileParamsRef QuvUnmarshalProfileParamsFromCxf3(QuvStreamHandle stream, QuvUniStringRef text,
                                                      QuvUniStringRef* error, KZRStatus* status) noexcept
{
    return cxfCall(status, error, QuvProfileParamsRef(nullptr), [&] {
        StreamPtr target = findStream(stream);
        // The stream takes on the new document before the parameters are looked for, so it holds
        // that document even when the next check fails.
        readIntoStream(*target, text);
        requireStoredParams(target->document);
        // The reference is given away instead of being left with the stream, so these parameters
        // do not depend on the stream's lifetime.
        return restoreProfileParams(*target->document.profileParams).leak();
    });
}

// A document without parameters gives the engine's default printer
// parameters, so that a workflow always has some to read. With process-file
// parameters (a profile's embedded job), parameters without OBC parameters
// take them from the grey groups the process-file parameters name.
void QuvDataUnmarshalFromCxf3(QuvStreamHandle stream, QuvUniStringRef text, QuvColorRef** measured,
                              QuvColorRef** targets, int* count, QuvProfilePrinterParamsRef* params,
                              QuvUniStringRef* error, void* processFileParams, KZRStatus* status) noexcept
{
    cxfCall(status, error, [&] {
        StreamPtr target = findStream(stream);
        readIntoStream(*target, text);
        const Document& document = target->document;
        std::vector<ColorPtr> targetList = Layout::targetColors(document);
        std::vector<ColorPtr> measuredList = Layout::measuredColors(document);
        if (targetList.empty())
            failWithMessage(KZR_CXF_NO_DATA, "the document holds no target colours");
        // Measurements may be missing altogether, but if present they must match, since one count
        // serves both arrays. For 100 targets, 0 measured colours give a null array and 99 an
        // error.
        if (!measuredList.empty() && measuredList.size() != targetList.size())
            failWithMessage(KZR_CXF_MARSHAL_DATA_SIZE_MISMATCH, "the measured colours do not match the targets");
        // The second branch is converted explicitly so that both sides of the conditional have the
        // same pointer type.
        RefPtr<ProfileParams> stored = document.profileParams ? restoreProfileParams(*document.profileParams)
                                                              : RefPtr<ProfileParams>(PrinterProfileParams::create());
        // The cast to printer parameters further down relies on this check, and so does the
        // caller, whose out-parameter is of that type.
        if (stored->objectKind() != ObjectKind::PrinterParams)
            failWithMessage(KZR_TYPE_MISMATCH, "the document's parameters are no printer parameters");
        // These two are written last, so they are checked here; giveColors checks the targets and
        // the count itself.
        requiredPointer(measured);
        requiredPointer(params);
        if (processFileParams) {
            // The untyped pointer has to be a process-file parameter handle. Null, ruled out
            // above, simply skips this step.
            const Cxf3ProcessFileParams* names = checkedHandle(static_cast<QuvCxf3ProcessFileParamsRef>(processFileParams));
            // Changes the restored or default object only. The document is passed as const and
            // keeps its stored parameters.
            attachGroupOBCParams(document, *names, static_cast<PrinterProfileParams&>(*stored));
        }
        // The first output is written here, after the sizes, the parameter kind and the OBC step
        // have all passed.
        giveColors(*target, std::move(targetList), targets, count);
        *measured = measuredList.empty() ? nullptr : target->keepColors(std::move(measuredList));
        *params = target->keepParams(std::move(stored));
    });
}

QuvUniStringRef QuvAmbientDataMarshalToCxf3(int count, const QuvColorRef* colors, QuvProfileParamsRef params,
                                            QuvUniStringRef* error, KZRStatus* status) noexcept
{
    return cxfCall(status, error, QuvUniStringRef(nullptr), [&] {
        const std::vector<Color*> measured = colorsFromArray(colors, count);
        Document document;
        // An ambient document has measurements but no target group, so there is no second list to
        // match.
        Layout::addMeasurements(document, Layout::AmbientMeasurement, measured, Layout::ConditionAmbient);
        // Parameters are optional, but an object of another kind is an error here, whereas
        // QuvDisplayDataMarshalToCxf3 passes over it.
        if (params)
            document.profileParams = storeProfileParams(*checkedProfileParams(params));
        return documentString(document);
    });
}

// The parameters stay the stream's; null when the document carries none.
void QuvAmbientDataUnmarshalFromCxf3(QuvStreamHandle stream, QuvUniStringRef text, QuvColorRef** colors, int* count,
                                     QuvProfileParamsRef* params, QuvUniStringRef* error, KZRStatus* status) noexcept
{
    cxfCall(status, error, [&] {
        StreamPtr target = findStream(stream);
        readIntoStream(*target, text);
        const Document& document = target->document;
        std::vector<ColorPtr> measured = Layout::colorsOfFirstGroup(document, {Layout::AmbientMeasurement});
        // Without colours under the ambient name, the first group that has any is used: groups
        // with 0, 0 and 5 colours give the third one's 5. The loop ends as soon as the list is
        // filled.
        for (size_t i = 0; measured.empty() && i < document.groups().size(); ++i)
            measured = document.groups()[i].colors();
        if (measured.empty())
            failWithMessage(KZR_CXF_NO_DATA, "the document holds no ambient measurement");
        // Restored before an output is written, so parameters that cannot be restored fail the
        // call with the outputs untouched.
        RefPtr<ProfileParams> stored =
            document.profileParams ? restoreProfileParams(*document.profileParams) : RefPtr<ProfileParams>();
        // Checked ahead of giveColors, because the parameters are written after the colours and a
        // null found then would come too late.
        requiredPointer(params);
        giveColors(*target, std::move(measured), colors, count);
        *params = stored ? target->keepParams(std::move(stored)) : nullptr;
    });
}
