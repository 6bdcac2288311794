#pragma once

#include "CxfDocument.h"

#include <string>

// Reads CxF3 text (ISO 17972-1) into the engine's document model: our own
// documents and those of other applications. Failures throw DocumentFailure:
// KZR_FILE_PARSE_ERROR for text that is not well-formed XML (truncated, not
// XML) or holds a value that is no number, KZR_INVALID_FILE_FORMAT for XML
// that is not a CxF3 document.
namespace Quartzel::Cxf3 {

Document readDocument(const char* utf8, size_t length);

struct VersionStamp {
    std::string creator;
    std::string application;
    std::string version;
};

// The creator and the application stamp of a document, read from its
// FileInformation without reading the rest; empty texts when it has none.
VersionStamp readVersionStamp(const char* utf8, size_t length);

}
