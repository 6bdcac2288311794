// CxF3 documents carried by ICC profiles, the process-file parameters of
// profile builds, and the calls that write or read whole documents of
// measurement data in one go.

#include "Cxf3ApiSupport.h"
#include "../Cxf3/CxfDataLayouts.h"
#include "../Cxf3/CxfProfileParams.h"
#include "../Cxf3/CxfProfileTag.h"
#include "../Cxf3/CxfReader.h"
#include "../Cxf3/CxfWriter.h"
#include "../Cxf3/ProcessFileParams.h"
#include "Quartzel/QuartzelCxf3.h"
#include "Quartzel/QuartzelProfiles.h"

using namespace Quartzel;
using namespace Quartzel::Cxf3;

namespace {

// Turns a missing part into a KZR_CXF_NO_DATA failure whose text names it. The phrase passed in
// has to finish the sentence: "target colours" becomes "the document holds no target colours", and
// cxfCall hands that text to the caller's error string.
void requireData(bool present, const char* what)
{
    if (!present)
        failWithMessage(KZR_CXF_NO_DATA, std::string("the document holds no ") + what);
}

// The callers hand out both lists under a single count, so lists of unequal length must stop the
// call. With 24 targets and 23 measured entries the text reads "24 targets but 23 measured
// colours". Two empty lists pass, which is why presence is checked separately.
void requireSameCount(const std::vector<ColorPtr>& targets, const std::vector<ColorPtr>& measured, const char* what)
{
    if (targets.size() != measured.size())
        failWithMessage(KZR_CXF_MARSHAL_DATA_SIZE_MISMATCH,
                        std::to_string(targets.size()) + " targets but " + std::to_string(measured.size()) + " " + what);
}

// Copies from the document into the caller's map, the opposite direction to addAttributes. A null
// map means that the caller does not want the attributes and is no failure.
void appendAttributes(const Document& document, QuvNameValueMapRef attributes)
{
    if (attributes)
        checkedHandle(attributes)->append(*document.attributes);
}

// Copies from the caller's map into the document before it is written. A null map adds nothing.
void addAttributes(Document& document, QuvNameValueMapRef attributes)
{
    if (attributes)
        document.attributes->append(*checkedHandle(attributes));
}

// Colours handed out when there are any; null and 0 otherwise.
void giveOptionalColors(Stream& stream, std::vector<ColorPtr> colors, QuvColorRef** out, int* count)
{
    // The size has to be taken before the list is moved into the stream below. A null pointer
    // skips that output, which lets callers leave out the count.
    if (count)
        *count = static_cast<int>(colors.size());
    // An empty list is answered with a null array and never reaches the stream, so the caller can
    // test the pointer for presence.
    if (out)
        *out = colors.empty() ? nullptr : stream.keepColors(std::move(colors));
}

Cxf3ProcessFileParams* processFileParams(QuvCxf3ProcessFileParamsRef params)
{
    return checkedHandle(params);
}

}

QuvStreamHandle QuvCxf3ProfileOpenStream(QuvUniStringRef profilePath, KZRStatus* status) noexcept
{
    // The path is converted inside the body, so a null string ends as a status; an exception
    // leaving this noexcept function would end the process.
    return apiCall(status, [&] { return openProfileStream(textOf(profilePath)); });
}

bool QuvCxf3ProfileGetVersionInfo(QuvStreamHandle stream, QuvUniStringRef* creator, QuvUniStringRef* application,
                                  QuvUniStringRef* version, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        StreamPtr source = findStream(stream);
        // Only a stream with embedded text can answer. The check also has to come first because
        // the lines below dereference the optional.
        failUnless(source->embeddedText.has_value(), KZR_CXF_NO_DATA);
        const VersionStamp stamp = readVersionStamp(source->embeddedText->data(), source->embeddedText->size());
        // All three out-pointers are required, as giveString refuses null. Each string handed out
        // is a new one that the caller releases.
        giveString(creator, stamp.creator);
        giveString(application, stamp.application);
        giveString(version, stamp.version);
        return true;
    });
}

bool QuvCxf3ProfileGetCxfData(QuvStreamHandle stream, QuvUniStringRef* text, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        StreamPtr source = findStream(stream);
        // As in the version query, a stream without embedded text gives KZR_CXF_NO_DATA, and the
        // dereference below depends on this check.
        failUnless(source->embeddedText.has_value(), KZR_CXF_NO_DATA);
        // Hands out the embedded text as the stream holds it, not the stream's document written
        // anew.
        giveString(text, *source->embeddedText);
        return true;
    });
}

// Null, with success, for a profile that carries no CxF3 document.
QuvUniStringRef QuvProfileGetCxfDataBuffer(QuvUniStringRef path, KZRStatus* status) noexcept
{
    return apiCall(status, [&]() -> QuvUniStringRef {
        // Works from the file path alone, so no stream is opened or needed.
        const std::optional<std::string> text = readCxfTextOfProfileFile(textOf(path));
        return text ? UniString::fromUtf8(*text).leak() : nullptr;
    });
}

QuvCxf3ProcessFileParamsRef QuvCxf3ProcessFileParamsCreate(KZRStatus* status) noexcept
{
    // Giving up the local reference keeps the object alive after the call. The caller owns it from
    // here and ends it with QuvCxf3ProcessFileParamsRelease.
    return apiCall(status, [] { return makeRef<Cxf3ProcessFileParams>().leak(); });
}

void QuvCxf3ProcessFileParamsRelease(QuvCxf3ProcessFileParamsRef params) noexcept
{
    releaseHandle(params);
}

void QuvCxf3ProcessFileParamsSetColorGroupNames(QuvCxf3ProcessFileParamsRef params, QuvNameValueMapRef names,
                                                KZRStatus* status) noexcept
{
    // Stores a copy, so the parameters do not share the map object with the caller, who keeps
    // ownership of the one passed in.
    apiCall(status, [&] { processFileParams(params)->colorGroupNames = checkedHandle(names)->copy(); });
}

void QuvCxf3ProcessFileParamsSetSelectedColorGroupName(QuvCxf3ProcessFileParamsRef params, QuvUniStringRef name,
                                                       KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        // The handle is resolved before the name is looked at, so when both are bad it is the
        // handle that is reported.
        Cxf3ProcessFileParams* target = processFileParams(params);
        // An empty name fails with KZR_BAD_PARAMETER before the assignment, and the earlier
        // selection stays in place.
        target->selectedColorGroup = nameOf(name);
    });
}

void QuvCxf3ProcessFileParamsSetSelectedColorSpecName(QuvCxf3ProcessFileParamsRef params, QuvUniStringRef name,
                                                      KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        Cxf3ProcessFileParams* target = processFileParams(params);
        // Follows the same rule as the group name: a rejected name leaves the earlier selection
        // untouched.
        target->selectedColorSpecification = nameOf(name);
    });
}

// Reads a whole document into the stream and hands out targets and measurements as two arrays of
// equal length that share one count. Both arrays are kept by the stream, not owned by the caller.
void QuvMeasurementDataWithCustomAttributesUnmarshalFromCxf3(QuvStreamHandle stream, QuvUniStringRef text,
                                                             QuvColorRef** measured, QuvColorRef** targets,
                                                             int* count, int, QuvNameValueMapRef attributes,
                                                             QuvUniStringRef* error, KZRStatus* status) noexcept
{
    cxfCall(status, error, [&] {
        StreamPtr target = findStream(stream);
        readIntoStream(*target, text);
        std::vector<ColorPtr> targetList = Layout::targetColors(target->document);
        std::vector<ColorPtr> measuredList = Layout::measuredColors(target->document);
        // Presence is tested before the sizes are compared, because two empty lists would count as
        // matching. It also lets the error text say which of the two is missing.
        requireData(!targetList.empty(), "target colours");
        requireData(!measuredList.empty(), "measured colours");
        requireSameCount(targetList, measuredList, "measured colours");
        // The three pointers are checked before the caller's map is extended and before an output
        // is written, so a null among them leaves the map and the outputs as they were.
        requiredPointer(measured);
        requiredPointer(targets);
        requiredPointer(count);
        appendAttributes(target->document, attributes);
        *count = static_cast<int>(targetList.size());
        *targets = target->keepColors(std::move(targetList));
        *measured = target->keepColors(std::move(measuredList));
    });
}

// Only the targets are required here. Measured colours are a bonus: the further array may be left
// out by passing null, and it is set to null when the document has none.
void QuvPatchDataWithCustomAttributesUnmarshalFromCxf3(QuvStreamHandle stream, QuvUniStringRef text,
                                                       QuvColorRef** colors, int* count, QuvColorRef** further,
                                                       QuvNameValueMapRef attributes, QuvUniStringRef* error,
                                                       KZRStatus* status) noexcept
{
    cxfCall(status, error, [&] {
        StreamPtr target = findStream(stream);
        readIntoStream(*target, text);
        std::vector<ColorPtr> targetList = Layout::targetColors(target->document);
        requireData(!targetList.empty(), "target colours");
        // The required outputs are given first, so a null colour or count pointer fails before the
        // optional array and the attributes are touched.
        giveColors(*target, std::move(targetList), colors, count);
        giveOptionalColors(*target, Layout::measuredColors(target->document), further, nullptr);
        appendAttributes(target->document, attributes);
    });
}

// Reads two triples, the chart and its grey patches, each made of targets, M0 and M2 with a count
// of its own. All six lists must be present, and within a triple they must be equally long.
void QuvOBCDataUnMarshalFromCxf3(QuvStreamHandle stream, QuvUniStringRef text, int* count, QuvColorRef** targets,
                                 QuvColorRef** m0, QuvColorRef** m2, int* grayCount, QuvColorRef** grayTargets,
                                 QuvColorRef** grayM0, QuvColorRef** grayM2, QuvNameValueMapRef attributes,
                                 QuvUniStringRef* error, KZRStatus* status) noexcept
{
    cxfCall(status, error, [&] {
        StreamPtr target = findStream(stream);
        readIntoStream(*target, text);
        const Document& document = target->document;
        // The positions matter: 0 to 2 are the chart's targets, M0 and M2, and 3 to 5 the same for
        // the greys. The name table and the output table below use the same order, so a change
        // here has to be made in all three.
        std::vector<ColorPtr> lists[6] = {
            Layout::colorsOfFirstGroup(document, {Layout::Target}),
            Layout::colorsOfFirstGroup(document, {Layout::UVMeasurement}),
            Layout::colorsOfFirstGroup(document, {Layout::VISMeasurement}),
            Layout::colorsOfFirstGroup(document, {Layout::GrayTarget}),
            Layout::colorsOfFirstGroup(document, {Layout::GrayUVMeasurement}),
            Layout::colorsOfFirstGroup(document, {Layout::GrayVISMeasurement}),
        };
        const char* const what[6] = {"targets", "M0 measurements", "M2 measurements",
                                     "grey targets", "grey M0 measurements", "grey M2 measurements"};
        for (int i = 0; i < 6; ++i) {
            requireData(!lists[i].empty(), what[i]);
            // Each list is compared with the targets of its own triple: i = 2 is held against list
            // 0, i = 4 against list 3. For i = 0 and i = 3 a list meets itself and passes.
            requireSameCount(lists[i < 3 ? 0 : 3], lists[i], what[i]);
        }
        QuvColorRef** outs[6] = {targets, m0, m2, grayTargets, grayM0, grayM2};
        // All six array pointers are checked before the first output is written.
        for (QuvColorRef** out : outs)
            requiredPointer(out);
        *requiredPointer(count) = static_cast<int>(lists[0].size());
        *requiredPointer(grayCount) = static_cast<int>(lists[3].size());
        for (int i = 0; i < 6; ++i)
            *outs[i] = target->keepColors(std::move(lists[i]));
        appendAttributes(document, attributes);
    });
}

// Builds the document in a local object, so no stream is involved and the result is a string of
// the caller's. The control wedge and the reference chart are two independent sets with their own
// counts.
QuvUniStringRef QuvPrinterQAWorkflowMarshalToCxf3(int wedgeCount, const QuvColorRef* wedgeTargets,
                                                  const QuvColorRef* wedgeM2, int referenceCount,
                                                  const QuvColorRef* referenceTargets, const QuvColorRef* referenceM2,
                                                  QuvNameValueMapRef attributes, QuvUniStringRef* error,
                                                  KZRStatus* status) noexcept
{
    return cxfCall(status, error, QuvUniStringRef(nullptr), [&] {
        Document document;
        Layout::addTargets(document, Layout::WedgeTarget, Layout::optionalColors(wedgeTargets, wedgeCount));
        Layout::addMeasurements(document, Layout::WedgeMeasurement, Layout::optionalColors(wedgeM2, wedgeCount),
                                Layout::ConditionM2);
        Layout::addTargets(document, Layout::ReferenceTarget, Layout::optionalColors(referenceTargets, referenceCount));
        Layout::addMeasurements(document, Layout::ReferenceMeasurement,
                                Layout::optionalColors(referenceM2, referenceCount), Layout::ConditionM2);
        // Looks at the groups the four calls above produced instead of at the counts, so either
        // set alone is enough. It has to follow those calls.
        requireData(!document.groups().empty(), "control-wedge or reference colours to write");
        addAttributes(document, attributes);
        return documentString(document);
    });
}

// Reads the wedge and the reference independently, so a document with just one of them is still
// accepted.
void QuvPrinterQAWorkflowUnMarshalFromCxf3(QuvStreamHandle stream, QuvUniStringRef text, int* wedgeCount,
                                           QuvColorRef** wedgeTargets, QuvColorRef** wedgeM2, int* referenceCount,
                                           QuvColorRef** referenceTargets, QuvColorRef** referenceM2,
                                           QuvNameValueMapRef attributes, QuvUniStringRef* error,
                                           KZRStatus* status) noexcept
{
    cxfCall(status, error, [&] {
        StreamPtr target = findStream(stream);
        readIntoStream(*target, text);
        const Document& document = target->document;
        std::vector<ColorPtr> wedge = Layout::colorsOfFirstGroup(document, {Layout::WedgeTarget});
        std::vector<ColorPtr> reference = Layout::colorsOfFirstGroup(document, {Layout::ReferenceTarget});
        // One set of targets is enough. With 30 wedge colours and no reference targets, wedgeCount
        // becomes 30, referenceCount 0 and referenceTargets null.
        requireData(!wedge.empty() || !reference.empty(), "control-wedge or reference targets");
        giveOptionalColors(*target, std::move(wedge), wedgeTargets, wedgeCount);
        // No separate count is reported for the M2 values; a null array tells the caller that the
        // document has none.
        giveOptionalColors(*target, Layout::colorsOfFirstGroup(document, {Layout::WedgeMeasurement}), wedgeM2, nullptr);
        giveOptionalColors(*target, std::move(reference), referenceTargets, referenceCount);
        giveOptionalColors(*target, Layout::colorsOfFirstGroup(document, {Layout::ReferenceMeasurement}), referenceM2,
                           nullptr);
        appendAttributes(document, attributes);
    });
}

// The first set is the profiling patches, the second the optimisation
// patches, under the group names the display measurement documents use. The
// handle the caller passes through is stored when it is a parameter object.
QuvUniStringRef QuvDisplayDataMarshalToCxf3(int firstCount, const QuvColorRef* firstValues,
                                            const QuvColorRef* firstTargets, int secondCount,
                                            const QuvColorRef* secondValues, const QuvColorRef* secondTargets,
                                            QuvProfileParamsRef params, QuvUniStringRef* error,
                                            KZRStatus* status) noexcept
{
    return cxfCall(status, error, QuvUniStringRef(nullptr), [&] {
        Document document;
        Layout::addTargets(document, Layout::Target, Layout::optionalColors(firstTargets, firstCount));
        Layout::addMeasurements(document, Layout::Measurement, Layout::optionalColors(firstValues, firstCount),
                                Layout::ConditionEmissive);
        Layout::addTargets(document, Layout::OptTarget, Layout::optionalColors(secondTargets, secondCount));
        Layout::addMeasurements(document, Layout::OptMeasurement, Layout::optionalColors(secondValues, secondCount),
                                Layout::ConditionEmissive);
        // As both sets are optional, this stops a document without a single colour group from
        // being written, even when parameters were passed.
        requireData(!document.groups().empty(), "display colours to write");
        // The null test must come first, since the handle is dereferenced to ask its kind. Null
        // and objects of another kind are passed over, and the document is written without
        // parameters.
        if (params && isProfileParams(*params))
            document.profileParams = storeProfileParams(*params);
        return documentString(document);
    });
}
