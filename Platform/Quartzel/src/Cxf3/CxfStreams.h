#pragma once

#include "CxfDocument.h"
#include "Objects/ColorArrays.h"
#include "Objects/ProfileParams.h"
#include "Objects/UniString.h"
#include "Quartzel/QuartzelTypes.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The engine's CxF3 streams: documents behind 32-bit ids. A stream is used by
// one thread at a time; the table of streams may be used from any thread.
namespace Quartzel::Cxf3 {

class Stream {
public:
    Document document;
    // The text of the last failed read, for the calls that report one.
    std::string lastError;
    // Streams over an ICC profile: the CxF3 text the profile carries, if any.
    std::optional<std::string> embeddedText;

    // Reads the text into a new document that replaces the stream's; a failed
    // read keeps the old one and throws. The last error then says why, after a
    // read that passed over colours it names them, else it is emptied.
    void read(const char* utf8, size_t length);

    // Arrays handed out by the stream stay valid until the stream is closed.
    QuvColorRef* keepColors(std::vector<ColorPtr> colors);
    QuvUniStringRef* keepStrings(std::vector<UniStringPtr> strings);
    int* keepNumbers(std::vector<int> numbers);
    QuvProfileParamsRef keepParams(RefPtr<ProfileParams> params);

private:
    struct KeptStrings {
        std::vector<UniStringPtr> strings;
        std::vector<QuvUniStringRef> handles;
    };
    std::deque<KeptColorArray> colorArrays_;
    std::deque<KeptStrings> stringArrays_;
    std::deque<std::vector<int>> numberArrays_;
    std::deque<RefPtr<ProfileParams>> params_;
};

using StreamPtr = std::shared_ptr<Stream>;

QuvStreamHandle openStream();
// A stream over the CxF3 text of an ICC profile file. A text that does not
// read is still kept and handed out, its failure in the last error; a failure
// of anything else closes the stream again and is thrown.
QuvStreamHandle openProfileStream(const std::string& profilePathUtf8);
// KZR_INVALID_HANDLE for 0, KZR_HANDLE_LOOKUP_ERROR for an id that is not open.
StreamPtr findStream(QuvStreamHandle handle);
void closeStream(QuvStreamHandle handle);

// The document of a stream as CxF3 text, e.g. to embed it in a profile.
std::string documentTextOfStream(QuvStreamHandle handle);

}
