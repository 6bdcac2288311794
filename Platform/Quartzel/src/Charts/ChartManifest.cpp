/*
 * Turns one page of a computed chart layout into JSON and stores it under a name taken from the
 * page file's own bytes. Writing runs in a fixed order: the simulator check, the hash, the folder,
 * the text and the replacement of the file, and the first step that fails ends it with false. The
 * page file must therefore be complete on disk before writeManifest runs. Building the text
 * touches no file, and nothing is kept between calls, so the environment is read anew each time.
 */
#include "ChartManifest.h"

#include "Sha256.h"

#include <WholeFileTemporary.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Quartzel::Charts {

namespace ChartManifestDetail {

std::string jsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += char(c);
        }
    }
    return quoted + "\"";
}

// The classic locale keeps the decimal point a dot whatever the global locale says, since a comma
// would break the JSON. Ten significant digits are kept, and 210.0 comes out as 210.
std::string jsonNumber(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.precision(10);
    stream << value;
    return stream.str();
}

const char* numberingName(Numbering numbering)
{
    switch (numbering) {
    case Numbering::HandHeld:
        return "handheld";
    case Numbering::Table:
        return "table";
    case Numbering::PageColumns:
        return "pageColumns";
    case Numbering::PageRows:
        return "pageRows";
    case Numbering::None:
        break;
    }
    return "none";
}

bool makeFolders(const std::string& path)
{
    // The search starts at 1 to skip the leading slash, so /a/b makes /a, then /a/b. When no slash
    // is left, substr takes the whole path and the loop ends.
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

}

using namespace ChartManifestDetail;

bool simulatorActive()
{
    const char* value = std::getenv("QUORVANE_DEVICE_SIMULATOR");
    return value && std::string(value) == "1";
}

std::string manifestFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string folder;
    // A relative or empty value counts as unset, so the folder does not depend on the working
    // directory.
    if (state && *state == '/') {
        folder = state;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home ? home : "") + "/.local/state";
    }
    return folder + "/quorvane-device/manifests";
}

std::string manifestText(const ChartLayout& layout, const ManifestPage& page)
{
    std::ostringstream json;
    json << "{\n  \"layout\": " << layout.layout << ",\n  \"device\": " << jsonString(numberingName(layout.numbering))
         << ",\n  \"page\": " << page.page << ",\n  \"pageCount\": " << layout.pages
         << ",\n  \"pageWidth\": " << jsonNumber(layout.paperWidth) << ",\n  \"pageHeight\": " << jsonNumber(layout.paperHeight)
         << ",\n  \"pageFile\": " << jsonString(page.pageFile) << ",\n  \"resolution\": " << jsonNumber(page.resolution) << ",\n  \"channels\": " << page.channels
         << ",\n  \"inkNames\": [";
    for (size_t i = 0; i < page.inkNames.size(); ++i)
        json << (i ? ", " : "") << jsonString(page.inkNames[i]);
    json << "],\n  \"barcode\": " << jsonString(page.barcode) << ",\n  \"pages\": [{\"page\": " << page.page
         << ", \"barcode\": " << jsonString(page.barcode) << ", \"patches\": [";
    bool first = true;
    // The index is the position in the whole chart's list, not within the page: if page 1 holds 60
    // patches in list order, page 2 starts at index 60. Skipped places are why the comma hangs on
    // a separate flag rather than on i.
    for (size_t i = 0; i < layout.places.size(); ++i) {
        const PatchPlace& place = layout.places[i];
        if (place.page != page.page)
            continue;
        json << (first ? "\n" : ",\n") << "    {\"index\": " << i << ", \"page\": " << place.page << ", \"row\": " << place.row
             << ", \"column\": " << place.column << ", \"x\": " << jsonNumber(place.x) << ", \"y\": " << jsonNumber(place.y)
             << ", \"width\": " << jsonNumber(place.width) << ", \"height\": " << jsonNumber(place.height) << "}";
        first = false;
    }
    json << "\n  ]}]\n}\n";
    return json.str();
}

bool writeManifest(const ChartLayout& layout, const ManifestPage& page)
{
    if (!simulatorActive())
        return false;
    const std::string hash = sha256OfFile(page.pageFile);
    const std::string folder = manifestFolder();
    // An empty hash stops here before any folder is made.
    if (hash.empty() || !makeFolders(folder))
        return false;
    const std::string path = folder + "/" + hash + ".json";
    // The page file by its absolute path, so that a page edited after saving
    // is still found by its name.
    ManifestPage named = page;
    // realpath allocates the result, which free must release; if it fails, the path stays as the
    // caller gave it.
    if (char* absolute = realpath(page.pageFile.c_str(), nullptr)) {
        named.pageFile = absolute;
        std::free(absolute);
    }
    const std::string text = manifestText(layout, named);
    if (!WholeFile::replace(path, text.data(), text.size()))
        return false;
    return true;
}

}
