// The engine's CxF3 reading and writing: a document read into a stream, every
// group, colour, record and attribute asked for as the program asks, written,
// read again and written again (which must give the same text), and the same
// text through the parameter and data unmarshalling calls.
#include "FuzzSupport.h"

#include <cstring>
#include <string>

using namespace PalimorFuzz;

namespace {

// Feeds one fuzz input through the CxF3 reader, the queries, the writer and the unmarshalling
// calls, looking for memory errors and for text that changes on a second write. Each Stream opens
// an engine handle and closes it at the end of its scope, so whatever belongs to the stream must
// be used before then; copying a Stream would close one handle twice. A document that reads is
// queried, written, read into a second stream, queried and written again. The unmarshalling calls
// run on every input, with a stream of their own.
struct Stream {
    QuvStreamHandle handle = QuvCxf3OpenStream(nullptr);
    ~Stream() { QuvCxf3CloseStream(handle, nullptr); }
};

// Copies the engine's text by its reported length and then releases the engine's buffer, so the
// result outlives the stream. A failed write gives an empty string, which looks like an empty
// document; callers have to look at ok to tell them apart.
std::string written(QuvStreamHandle stream, bool& ok)
{
    char* text = nullptr;
    int length = 0;
    KZRStatus status = -1;
    QuvCxf3WriteStream(stream, &text, &length, &status);
    ok = status == KZR_SUCCESS;
    std::string result = ok && text ? std::string(text, size_t(length)) : std::string();
    QuvUniCStringRelease(text);
    return result;
}

// Results of the two code queries are dropped, since only the calls themselves are being
// exercised. The count starts at 0, so the loop does nothing if the colour query leaves it
// untouched.
void askForRecord(QuvStreamHandle stream, QuvUniStringRef measurement)
{
    int code = 0;
    QuvCxf3GetMeasurementIllumination(stream, measurement, &code, nullptr);
    QuvCxf3GetMeasurementFilterType(stream, measurement, &code, nullptr);
    QuvUniStringRef group = nullptr;
    if (QuvCxf3GetColorGroupForMeasurement(stream, measurement, &group, nullptr))
        QuvUniStringRelease(group);
    QuvColorRef* colors = nullptr;
    int count = 0;
    QuvCxf3GetColorsByMeasurementID(stream, measurement, &colors, &count, nullptr);
    for (int i = 0; i < count; ++i)
        touchColor(colors[i]);
}

// Walks the group's colours twice, first by colour space and then as one list, because these are
// separate engine queries. The group's measurement ID then leads on to askForRecord.
void askForGroup(QuvStreamHandle stream, QuvUniStringRef group)
{
    int* spaces = nullptr;
    int spaceCount = 0;
    QuvCxf3GetColorSpacesForGroupID(stream, group, &spaces, &spaceCount, nullptr);
    for (int i = 0; i < spaceCount; ++i) {
        QuvColorRef* colors = nullptr;
        int count = 0;
        QuvCxf3GetColorsByColorSpace(stream, group, spaces[i], &colors, &count, nullptr);
        for (int j = 0; j < count; ++j)
            touchColor(colors[j]);
    }
    QuvColorRef* colors = nullptr;
    int count = 0;
    QuvCxf3GetColors(stream, group, &colors, &count, nullptr);
    for (int i = 0; i < count; ++i) {
        touchColor(colors[i]);
        double start = 0, end = 0, interval = 0;
        QuvColorGetSpectralParams(colors[i], &start, &end, &interval, nullptr);
        String location = text("Location");
        // A colour may have no such map; one that is returned is released here after its entries
        // are read.
        if (QuvNameValueMapRef map = QuvColorGetUserMap(colors[i], location.get(), nullptr)) {
            touchMap(map);
            QuvNameValueMapRelease(map);
        }
    }
    QuvUniStringRef measurement = nullptr;
    QuvCxf3GetMeasurementID(stream, group, &measurement, nullptr);
    // The call's return value is not looked at, so the null start value is what tells that the
    // group has no measurement.
    if (measurement) {
        askForRecord(stream, measurement);
        QuvUniStringRelease(measurement);
    }
    QuvUniStringRef standard = nullptr;
    QuvCxf3GetCalibrationStandard(stream, group, &standard, nullptr);
    QuvUniStringRelease(standard);
}

// Group names lead to askForGroup; custom attributes and display parameters are filled into
// objects created and released here, and are asked for even when the document has no groups.
void askForEverything(QuvStreamHandle stream)
{
    QuvUniStringRef* names = nullptr;
    int count = 0;
    if (QuvCxf3GetQuartzelColorGroupNames(stream, &names, &count, nullptr)) {
        for (int i = 0; i < count; ++i)
            askForGroup(stream, names[i]);
    }
    QuvNameValueMapRef attributes = QuvNameValueMapCreate(nullptr);
    QuvCxf3GetCustomAttributes(stream, attributes, nullptr);
    touchMap(attributes);
    QuvNameValueMapRelease(attributes);
    QuvProfilePrinterParamsRef params = QuvProfilePrinterParamsCreate(nullptr);
    QuvCxf3GetDisplayProfileParams(stream, params, nullptr);
    QuvProfilePrinterParamsRelease(params);
}

// Takes the raw document text rather than a stream already read, so these calls do their own
// parsing. All three share one stream, and the later ones meet whatever state the earlier ones
// left in it.
void unmarshal(const std::string& document)
{
    String textOfDocument = text(document);
    Stream stream;
    QuvUniStringRef error = nullptr;
    QuvProfileParamsRef params = QuvUnmarshalProfileParamsFromCxf3(stream.handle, textOfDocument.get(), &error, nullptr);
    QuvProfilePrinterParamsRelease(params);
    QuvUniStringRelease(error);
    // Cleared after each release, since a following call that sets no error would otherwise leave
    // the old pointer to be released a second time.
    error = nullptr;
    QuvColorRef* measured = nullptr;
    QuvColorRef* targets = nullptr;
    int count = 0;
    QuvProfilePrinterParamsRef printer = nullptr;
    // Colours and parameters handed out here stay the stream's.
    QuvDataUnmarshalFromCxf3(stream.handle, textOfDocument.get(), &measured, &targets, &count, &printer, &error, nullptr,
                             nullptr);
    QuvUniStringRelease(error);
    error = nullptr;
    QuvColorRef* colors = nullptr;
    QuvProfileParamsRef ambientParams = nullptr;
    QuvAmbientDataUnmarshalFromCxf3(stream.handle, textOfDocument.get(), &colors, &count, &ambientParams, &error,
                                    nullptr);
    QuvUniStringRelease(error);
}

}

// The length is cut at the first zero byte and bounded by size, as the fuzzer's buffer need not
// end in one: five bytes holding "ab", a zero and "cd" give the document "ab". An abort is how a
// broken round trip is reported to libFuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // The engine takes NUL-terminated UTF-8.
    const std::string document(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    QuvUniStringRef creator = nullptr, application = nullptr, version = nullptr;
    if (QuvCxf3GetFileVersionOnly(document.c_str(), &creator, &application, &version, nullptr)) {
        QuvUniStringRelease(creator);
        QuvUniStringRelease(application);
        QuvUniStringRelease(version);
    }
    Stream stream;
    if (QuvCxf3ReadStream(stream.handle, document.c_str(), nullptr)) {
        askForEverything(stream.handle);
        bool ok = false;
        const std::string first = written(stream.handle, ok);
        // A document that reads but cannot be written is accepted; the round trip is demanded only
        // of text the engine itself produced.
        if (ok) {
            // What the engine writes it reads back, and writes again the same.
            Stream again;
            if (!QuvCxf3ReadStream(again.handle, first.c_str(), nullptr))
                std::abort();
            askForEverything(again.handle);
            // written() sets ok before the right side of the || reads it. The extra test matters
            // when first is empty, because a failed second write also gives an empty string and
            // would compare equal.
            if (written(again.handle, ok) != first || !ok)
                std::abort();
        }
    }
    // Runs for documents the reader refused as well, so the unmarshalling calls also meet
    // malformed text.
    unmarshal(document);
    return 0;
}
