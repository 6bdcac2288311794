/*
 * Hands out numeric handles for CxF streams and keeps each open stream in one process-wide table.
 * A handle comes from openStream or openProfileStream, is resolved through findStream, and is
 * invalid once closeStream has taken it out. A stream holds the parsed document, the text of the
 * last error and the arrays whose raw pointers its keep methods return.
 */
#include "CxfStreams.h"

#include "CxfFailure.h"
#include "CxfProfileTag.h"
#include "CxfReader.h"
#include "CxfWriter.h"
#include "Objects/Failure.h"

#include <mutex>
#include <new>
#include <unordered_map>

namespace Quartzel::Cxf3 {
namespace {

// The mutex guards only the table, not the contents of the streams in it.
class StreamTable {
public:
    QuvStreamHandle add(StreamPtr stream)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The first handle is 1. Should the counter come round, 0 is skipped because find and
        // remove reject it, and so are ids still open.
        do {
            ++lastId_;
        } while (lastId_ == 0 || streams_.count(lastId_));
        streams_.emplace(lastId_, std::move(stream));
        return lastId_;
    }

    StreamPtr find(QuvStreamHandle handle)
    {
        failUnless(handle != 0, KZR_INVALID_HANDLE);
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = streams_.find(handle);
        failUnless(found != streams_.end(), KZR_HANDLE_LOOKUP_ERROR);
        // Returns a copy of the shared pointer, so a stream closed meanwhile on another thread
        // lives until this caller is done.
        return found->second;
    }

    // The stream is destroyed outside the lock, by whoever drops it last.
    StreamPtr remove(QuvStreamHandle handle)
    {
        failUnless(handle != 0, KZR_INVALID_HANDLE);
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = streams_.find(handle);
        failUnless(found != streams_.end(), KZR_HANDLE_LOOKUP_ERROR);
        StreamPtr stream = std::move(found->second);
        streams_.erase(found);
        return stream;
    }

private:
    std::mutex mutex_;
    std::unordered_map<QuvStreamHandle, StreamPtr> streams_;
    QuvStreamHandle lastId_ = 0;
};

// Never destroyed: a caller's object with static storage may close its
// stream while the program exits, after the engine's statics are gone.
StreamTable& streamTable()
{
    static StreamTable* table = new StreamTable;
    return *table;
}

}

QuvColorRef* Stream::keepColors(std::vector<ColorPtr> colors)
{
    colorArrays_.emplace_back();
    return colorArrays_.back().keep(std::move(colors));
}

QuvUniStringRef* Stream::keepStrings(std::vector<UniStringPtr> strings)
{
    KeptStrings& kept = stringArrays_.emplace_back();
    kept.strings = std::move(strings);
    // The handles are bare pointers; kept.strings beside them is what keeps the strings alive.
    for (const UniStringPtr& string : kept.strings)
        kept.handles.push_back(string.get());
    return kept.handles.empty() ? nullptr : kept.handles.data();
}

int* Stream::keepNumbers(std::vector<int> numbers)
{
    std::vector<int>& kept = numberArrays_.emplace_back(std::move(numbers));
    return kept.empty() ? nullptr : kept.data();
}

QuvProfileParamsRef Stream::keepParams(RefPtr<ProfileParams> params)
{
    return params_.emplace_back(std::move(params)).get();
}

// Each caught failure leaves its message in lastError and is rethrown. The document is assigned
// only after a full parse, so a failed one leaves the former document in place.
void Stream::read(const char* utf8, size_t length)
{
    try {
        document = readDocument(utf8, length);
    } catch (const DocumentFailure& failure) {
        lastError = failure.message;
        throw;
    } catch (const Failure& failure) {
        lastError = messageOfStatus(failure.status);
        throw;
    } catch (const std::bad_alloc&) {
        lastError = messageOfStatus(KZR_MEM_ALLOC_ERROR);
        throw;
    }
    // Success can still leave a message: skipped colours A and B give "colours passed over: A; B".
    lastError.clear();
    for (const std::string& skipped : document.skippedColors)
        lastError += (lastError.empty() ? "colours passed over: " : "; ") + skipped;
}

QuvStreamHandle openStream()
{
    return streamTable().add(std::make_shared<Stream>());
}

QuvStreamHandle openProfileStream(const std::string& profilePathUtf8)
{
    // Read before the stream is opened, so a failure here leaves no handle behind.
    const std::optional<std::string> text = readCxfTextOfProfileFile(profilePathUtf8);
    const QuvStreamHandle handle = openStream();
    try {
        StreamPtr stream = findStream(handle);
        stream->embeddedText = text;
        if (text) {
            try {
                stream->read(text->data(), text->size());
            } catch (const Failure&) {
                // kept in the last error; the text itself is still handed out
            }
        }
    } catch (...) {
        // The caller never receives this handle, so nobody else could close it.
        closeStream(handle);
        throw;
    }
    return handle;
}

StreamPtr findStream(QuvStreamHandle handle)
{
    return streamTable().find(handle);
}

void closeStream(QuvStreamHandle handle)
{
    streamTable().remove(handle);
}

std::string documentTextOfStream(QuvStreamHandle handle)
{
    return writeDocument(findStream(handle)->document);
}

}
