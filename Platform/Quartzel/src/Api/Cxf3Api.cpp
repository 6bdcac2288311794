// CxF3 streams: reading and writing documents, their version stamp, colour
// groups, measurement records, calibration standards and custom attributes.

#include "Cxf3ApiSupport.h"
#include "../Cxf3/CxfReader.h"
#include "../Cxf3/CxfWriter.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/NameValueMap.h"
#include "../Objects/TextEncoding.h"
#include "Quartzel/QuartzelCxf3.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace Quartzel;
using namespace Quartzel::Cxf3;

namespace {

// The ColorSpecification new colours of a group name: the group's own when
// it has colours, else "<group>_spec".
std::string specificationForGroup(const Document& document, const std::string& group)
{
    // A new group "Patches" gets "Patches_spec". The same name results for a group that exists but
    // has no specification yet, because its id is empty.
    const ColorGroup* existing = document.findGroup(group);
    const std::string current = existing ? existing->specificationId() : std::string();
    return current.empty() ? group + "_spec" : current;
}

// The group a calibration-standard tag names. Readers of older documents ask
// for "Measurements" where the writers tagged "Measurement", so a name that
// differs only by a plural "s" names the same group.
ColorGroup& taggedGroupOf(Document& document, const std::string& name)
{
    // The exact name wins, so a document with both spellings keeps them apart. Otherwise
    // "Measurements" is tried as "Measurement" next.
    if (ColorGroup* group = document.findGroup(name))
        return *group;
    // The length test keeps a name that is just "s" from being cut down to an empty one.
    if (name.size() > 1 && name.back() == 's') {
        if (ColorGroup* group = document.findGroup(name.substr(0, name.size() - 1)))
            return *group;
    }
    // The other direction: "Measurement" is looked up as "Measurements". groupOf returns a
    // reference, so this last try has to find a group or end the call.
    return groupOf(document, name + "s");
}

// Collects each specification once, in the order the samples first use it. Ids without a
// specification in the document are skipped, so the result can be empty even if the group has
// colours. The pointers refer into the document and are for use before it changes.
std::vector<ColorSpecification*> specificationsOfGroup(Document& document, const ColorGroup& group)
{
    std::vector<ColorSpecification*> result;
    for (const Sample& sample : group.samples) {
        for (const ColorValue& value : sample.values) {
            ColorSpecification* colorSpec = document.findSpecification(value.specificationId);
            if (colorSpec && std::find(result.begin(), result.end(), colorSpec) == result.end())
                result.push_back(colorSpec);
        }
    }
    return result;
}

// One enumeration of a measurement record as its engine code: KZR_NOT_PRESENT
// when the record has none the engine knows.
void readRecordCode(QuvStreamHandle stream, QuvUniStringRef measurementId, int* code,
                    std::string ColorSpecification::*field, std::optional<int> (*codeOf)(const std::string&))
{
    // Held to the end of the function because record refers into this stream's document.
    StreamPtr source = findStream(stream);
    const ColorSpecification& record = recordOf(source->document, textOf(measurementId));
    requiredPointer(code);
    // The member pointer chooses which text of the record is read and codeOf translates it, so one
    // function serves illumination and filter. The output is written only after a code was found.
    const std::optional<int> value = codeOf(record.*field);
    failUnless(value.has_value(), KZR_NOT_PRESENT);
    *code = *value;
}

// Kind 0 clears the standard, 1 gives a fixed name and 2 takes the caller's text. The name handle
// is looked at only for kind 2, so it may be null for the others.
std::string calibrationStandardText(int kind, QuvUniStringRef name)
{
    switch (kind) {
    case 0:
        return std::string();
    case 1:
        return "KOVA";
    case 2:
        return nameOf(name);
    default:
        fail(KZR_BAD_PARAMETER);
    }
}

}

// The handle returned is what the other stream calls look up with findStream; it is ended with
// QuvCxf3CloseStream.
QuvStreamHandle QuvCxf3OpenStream(KZRStatus* status) noexcept
{
    return apiCall(status, [] { return openStream(); });
}

void QuvCxf3CloseStream(QuvStreamHandle stream, KZRStatus* status) noexcept
{
    apiCall(status, [&] { closeStream(stream); });
}

// The text must end in a zero byte, since its length is measured with strlen.
bool QuvCxf3ReadStream(QuvStreamHandle stream, const char* utf8, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        StreamPtr target = findStream(stream);
        requiredPointer(utf8);
        target->read(utf8, std::strlen(utf8));
        return true;
    });
}

// Gives the document as text or, if writing fails, the message for the failure in the same output.
// A caller therefore has to check the status before treating the text as CxF.
void QuvCxf3WriteStream(QuvStreamHandle stream, char** text, int* length, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        requiredPointer(text);
        std::string document;
        // The stream lookup is inside the try, so an unknown handle gets a message too. Rethrowing
        // leaves the status to apiCall; length is not written on this path.
        try {
            document = writeDocument(findStream(stream)->document);
        } catch (const Failure& failure) {
            *text = copyToCString(messageOfStatus(failure.status));
            throw;
        }
        *text = copyToCString(document);
        // The length is optional and counts bytes without the closing zero, so a three-byte text
        // gives 3.
        if (length)
            *length = static_cast<int>(document.size());
    });
}

// Works on the text directly and needs no open stream, so a caller can look at the version before
// deciding to read the document.
bool QuvCxf3GetFileVersionOnly(const char* utf8, QuvUniStringRef* creator, QuvUniStringRef* application,
                               QuvUniStringRef* version, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        requiredPointer(utf8);
        const VersionStamp stamp = readVersionStamp(utf8, std::strlen(utf8));
        giveString(creator, stamp.creator);
        giveString(application, stamp.application);
        giveString(version, stamp.version);
        return true;
    });
}

void QuvCxf3SetAppVersion(QuvStreamHandle stream, QuvUniStringRef application, QuvUniStringRef version,
                          KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr target = findStream(stream);
        // Both strings are converted before either tag is set, so a refused one cannot leave a new
        // application beside an old version.
        const std::string applicationText = textOf(application);
        const std::string versionText = textOf(version);
        target->document.info.setTag(ApplicationTag, applicationText);
        target->document.info.setTag(ApplicationVersionTag, versionText);
    });
}

bool QuvCxf3GetQuartzelColorGroupNames(QuvStreamHandle stream, QuvUniStringRef** names, int* count,
                                       KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        StreamPtr source = findStream(stream);
        requiredPointer(names);
        requiredPointer(count);
        // The strings are moved into the stream, which keeps them for the caller. Their number has
        // to be taken before the move, as a moved-from vector no longer has a dependable size.
        std::vector<UniStringPtr> strings;
        for (const ColorGroup& group : source->document.groups())
            strings.push_back(UniString::fromUtf8(group.name));
        *count = static_cast<int>(strings.size());
        *names = source->keepStrings(std::move(strings));
        return true;
    });
}

void QuvCxf3GetColorSpacesForGroupID(QuvStreamHandle stream, QuvUniStringRef group, int** colorSpaces, int* count,
                                     KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr source = findStream(stream);
        const ColorGroup& colors = groupOf(source->document, textOf(group));
        requiredPointer(colorSpaces);
        requiredPointer(count);
        // As with the group names, the count is read before the numbers move into the stream's
        // keeping.
        std::vector<int> spaces = colors.colorSpaces();
        *count = static_cast<int>(spaces.size());
        *colorSpaces = source->keepNumbers(std::move(spaces));
    });
}

// Gives the colours of the group in all their spaces; the next function narrows them to one.
void QuvCxf3GetColors(QuvStreamHandle stream, QuvUniStringRef group, QuvColorRef** colors, int* count,
                      KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr source = findStream(stream);
        giveColors(*source, groupOf(source->document, textOf(group)).colors(), colors, count);
    });
}

void QuvCxf3GetColorsByColorSpace(QuvStreamHandle stream, QuvUniStringRef group, QuvColorSpace colorSpace,
                                  QuvColorRef** colors, int* count, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr source = findStream(stream);
        const ColorGroup& found = groupOf(source->document, textOf(group));
        giveColors(*source, found.colorsInSpace(colorSpace), colors, count);
    });
}

// Selects by measurement record and not by group. The record is looked up first, so an unknown id
// is an error, while a known record without colours is passed on as an empty list.
bool QuvCxf3GetColorsByMeasurementID(QuvStreamHandle stream, QuvUniStringRef measurementId, QuvColorRef** colors,
                                     int* count, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        StreamPtr source = findStream(stream);
        const ColorSpecification& record = recordOf(source->document, textOf(measurementId));
        giveColors(*source, source->document.colorsOfSpecification(record.id), colors, count);
        return true;
    });
}

bool QuvCxf3GetColorGroupForMeasurement(QuvStreamHandle stream, QuvUniStringRef measurementId, QuvUniStringRef* group,
                                        KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        StreamPtr source = findStream(stream);
        const ColorSpecification& record = recordOf(source->document, textOf(measurementId));
        const ColorGroup* found = source->document.groupOfSpecification(record.id);
        // A record can exist before any colour uses it, for example right after
        // QuvCxf3AddMeasurementCondition, and then belongs to no group.
        failUnless(found != nullptr, KZR_NO_COLORGROUP_FOR_COLORSPEC);
        giveString(group, found->name);
        return true;
    });
}

// The way back from QuvCxf3GetColorGroupForMeasurement: from a group to the id of its
// specification, which the measurement calls accept.
void QuvCxf3GetMeasurementID(QuvStreamHandle stream, QuvUniStringRef group, QuvUniStringRef* measurementId,
                             KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr source = findStream(stream);
        const std::string id = groupOf(source->document, textOf(group)).specificationId();
        // Without this check a group that has no specification would hand out an empty id as if it
        // were a real one.
        failUnless(!id.empty(), KZR_NO_COLORSPEC_IN_COLORGROUP);
        giveString(measurementId, id);
    });
}

bool QuvCxf3GetMeasurementIllumination(QuvStreamHandle stream, QuvUniStringRef measurementId, int* condition,
                                       KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        // Chooses the field and its matching translator; the two must be changed together, or one
        // kind of text is read with the table of the other.
        readRecordCode(stream, measurementId, condition, &ColorSpecification::deviceIllumination, illuminationCode);
        return true;
    });
}

bool QuvCxf3GetMeasurementFilterType(QuvStreamHandle stream, QuvUniStringRef measurementId, int* filter,
                                     KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        readRecordCode(stream, measurementId, filter, &ColorSpecification::deviceFilter, filterCode);
        return true;
    });
}

// Comes before the measurement setters for a new id, since they look the record up with recordOf.
// The record returned here is not used.
void QuvCxf3AddMeasurementCondition(QuvStreamHandle stream, QuvUniStringRef measurementId, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr target = findStream(stream);
        target->document.specificationNamed(nameOf(measurementId));
    });
}

void QuvCxf3SetMeasurementIllumination(QuvStreamHandle stream, QuvUniStringRef measurementId, int condition,
                                       KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr target = findStream(stream);
        ColorSpecification& record = recordOf(target->document, textOf(measurementId));
        const std::string text = illuminationText(condition);
        // An empty text marks a code without a name. It is refused before the assignment, so the
        // record keeps its earlier illumination.
        failUnless(!text.empty(), KZR_BAD_PARAMETER);
        record.deviceIllumination = text;
    });
}

void QuvCxf3SetMeasurementType(QuvStreamHandle stream, QuvUniStringRef measurementId, int type, int deviceClass,
                               KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr target = findStream(stream);
        ColorSpecification& record = recordOf(target->document, textOf(measurementId));
        const std::optional<MeasurementKind> kind = measurementKindOfCode(type);
        const std::string classText = deviceClassText(deviceClass);
        // Kind and class are judged together before either is stored, so a bad device class cannot
        // leave a new kind beside the old class.
        failUnless(kind.has_value() && !classText.empty(), KZR_BAD_PARAMETER);
        record.kind = *kind;
        record.deviceClass = classText;
    });
}

void QuvCxf3SetMeasurementFilterType(QuvStreamHandle stream, QuvUniStringRef measurementId, int filter,
                                     KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr target = findStream(stream);
        ColorSpecification& record = recordOf(target->document, textOf(measurementId));
        const std::string text = filterText(filter);
        // Same rule as for the illumination: an unknown filter code leaves the record as it was.
        failUnless(!text.empty(), KZR_BAD_PARAMETER);
        record.deviceFilter = text;
    });
}

// Reads the standard from the single specification the group names as its own. If that record is
// not found, the answer is an empty text and not a failure, the same as for a standard cleared
// with kind 0.
void QuvCxf3GetCalibrationStandard(QuvStreamHandle stream, QuvUniStringRef object, QuvUniStringRef* text,
                                   KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr source = findStream(stream);
        Document& document = source->document;
        const ColorGroup& group = taggedGroupOf(document, textOf(object));
        const ColorSpecification* record = document.findSpecification(group.specificationId());
        giveString(text, record ? record->calibrationStandard : std::string());
    });
}

// Stamps the standard on every specification the group's colours use, not just the one the getter
// reads, so that colours measured under different records agree.
void QuvCxf3SetCalibrationStandard(QuvStreamHandle stream, QuvUniStringRef object, int kind, QuvUniStringRef name,
                                   KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr target = findStream(stream);
        Document& document = target->document;
        const ColorGroup& group = taggedGroupOf(document, textOf(object));
        // Worked out before any record is touched: an unknown kind ends the call with the document
        // unchanged.
        const std::string standard = calibrationStandardText(kind, name);
        const std::vector<ColorSpecification*> records = specificationsOfGroup(document, group);
        failUnless(!records.empty(), KZR_NO_COLORSPEC_IN_COLORGROUP);
        for (ColorSpecification* record : records)
            record->calibrationStandard = standard;
    });
}

void QuvCxf3GetCustomAttributes(QuvStreamHandle stream, QuvNameValueMapRef map, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr source = findStream(stream);
        // Adds the document's attributes to the caller's map, so entries from before the call need
        // clearing first if only the document's are wanted.
        checkedHandle(map)->append(*source->document.attributes);
    });
}

void QuvCxf3AddCustomAttributes(QuvStreamHandle stream, QuvNameValueMapRef map, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        StreamPtr target = findStream(stream);
        // The opposite direction of the getter: the caller's entries are appended to the
        // document's own attributes.
        target->document.attributes->append(*checkedHandle(map));
    });
}

// The parameters of a colour group are the document's business
// (QuvCxf3AddProfileParams); adding colours does not need them.
void QuvCxf3AddColors(QuvStreamHandle stream, QuvUniStringRef group, const QuvColorRef* colors, int count,
                      QuvProfileParamsRef, QuvUniStringRef* message, KZRStatus* status) noexcept
{
    // Uses cxfCall and not apiCall because this function has a message output beside the status.
    cxfCall(status, message, [&] {
        StreamPtr target = findStream(stream);
        const std::string name = nameOf(group);
        // The colours are collected before the document is touched, so a refused array adds
        // nothing to the group.
        const std::vector<Color*> added = colorsFromArray(colors, count);
        // The specification is chosen before the colours go in. The first call for "Patches" uses
        // "Patches_spec", and later calls reuse the id the group then has.
        target->document.addColors(name, added, specificationForGroup(target->document, name));
    });
}

// Differs from QuvCxf3AddColors in that the caller names the specification, so one group can hold
// colours from several measurement records. The false passed to cxfCall is the answer for a
// failure.
bool QuvCxf3AddMeasuredColors(QuvStreamHandle stream, QuvUniStringRef group, QuvUniStringRef measurementId,
                              const QuvColorRef* colors, int count, QuvUniStringRef* message,
                              KZRStatus* status) noexcept
{
    return cxfCall(status, message, false, [&] {
        StreamPtr target = findStream(stream);
        const std::string name = nameOf(group);
        // Group name, id and colours are all checked before addColors, so a refused argument
        // leaves the document unchanged.
        const std::string id = nameOf(measurementId);
        const std::vector<Color*> added = colorsFromArray(colors, count);
        target->document.addColors(name, added, id);
        return true;
    });
}
