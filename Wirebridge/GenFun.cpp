/*
 * Formats log and output text, appends lines to diagnostic files and offers small helpers for hex
 * digits, bit masks and paths. consoleLog() and printOut() both build their text with formatted()
 * and pass it to a sink if one is set, otherwise to stderr or stdout. The file loggers go through
 * appendToFile(), which asks diagnosticFolder() for the place on every call. Sinks and folder are
 * process-wide and carry no lock, so set them before other threads start to log.
 */
#include "GenFun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace wirebridge {

namespace genfun {

// The static inside the function is created on first use, so logging works even while other
// globals are still being initialised. An empty function means no sink.
std::function<void(const std::string&)>& consoleSink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}

std::function<void(const std::string&)>& outputSink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}

std::string& folderOverride()
{
    static std::string folder;
    return folder;
}

std::string formatted(const char* format, va_list arguments)
{
    va_list copy;
    // The first vsnprintf() only measures, and it uses up the list it is given, so it gets a copy
    // and the original is kept for the second pass.
    va_copy(copy, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0)
        return std::string();
    // One byte more than the measured size, for the closing zero: 42 printed with %d measures 2
    // and needs 3.
    std::vector<char> buffer(size_t(size) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    return std::string(buffer.data(), size_t(size));
}

std::string timeStamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same reading of the clock as the seconds, so the two parts cannot disagree
    // around a change of second.
    const int millis = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    char full[48];
    std::snprintf(full, sizeof full, "%s.%03d", text, millis);
    return full;
}

// Opens and closes the file on each call, so a changed folder takes effect at once. A missing
// folder, a failed open and a short write all give false.
bool appendToFile(const std::string& name, const std::string& text)
{
    const std::string path = diagnosticFolder() + "/" + name;
    // No symbolic link is followed in the shared temporary folder.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return written;
}

}

void consoleLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = genfun::formatted(format, arguments);
    va_end(arguments);
    // A sink receives the bare text; the time, program name, process id and line break are added
    // for stderr only.
    if (genfun::consoleSink()) {
        genfun::consoleSink()(text);
        return;
    }
    const std::string line = genfun::timeStamp() + " " + program_invocation_short_name + "["
                             + std::to_string(getpid()) + "] " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// Adds nothing to the text, so callers supply their own line breaks.
void printOut(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = genfun::formatted(format, arguments);
    va_end(arguments);
    if (genfun::outputSink()) {
        genfun::outputSink()(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void setConsoleSink(std::function<void(const std::string&)> sink)
{
    genfun::consoleSink() = std::move(sink);
}

void setOutputSink(std::function<void(const std::string&)> sink)
{
    genfun::outputSink() = std::move(sink);
}

void setDiagnosticFolder(const std::string& folder)
{
    // An empty string drops the override and brings back the folder from the environment.
    genfun::folderOverride() = folder;
}

std::string diagnosticFolder()
{
    if (!genfun::folderOverride().empty())
        return genfun::folderOverride();
    const char* temporary = std::getenv("TMPDIR");
    return temporary && *temporary ? temporary : "/tmp";
}

}

long GF_CalcFileSize(const char* path)
{
    if (!path)
        return -1;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return -1;
    // Stays -1 if the seek fails, so all failures look alike to the caller, and an empty file
    // gives 0.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    std::fclose(file);
    return size;
}

bool GF_IsHex(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || std::isalpha(static_cast<unsigned char>(c));
}

uint8_t GF_Char2Hex(char c)
{
    if (std::isdigit(static_cast<unsigned char>(c)))
        return uint8_t(c - '0');
    if (std::isalpha(static_cast<unsigned char>(c)))
        return uint8_t(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    return 0;
}

char GF_Hex2Char(uint8_t value)
{
    if (value < 10)
        return char('0' + value);
    if (value < 16)
        return char('a' + value - 10);
    return 0;
}

// Position of the lowest set bit, 3 for 0x38. A zero mask gives 0 as well, the same as a mask with
// bit 0 set.
uint8_t GF_GetMaskOffsetRight(uint8_t mask)
{
    for (uint8_t bit = 0; bit < 8; ++bit) {
        if (mask & (1u << bit))
            return bit;
    }
    return 0;
}

// With byte 0x6A and mask 0x38 the masked part is 0x28, and shifting it right by 3 gives 5.
uint8_t GF_GetMaskValue(uint8_t byte, uint8_t mask)
{
    return uint8_t((byte & mask) >> GF_GetMaskOffsetRight(mask));
}

// Writing 2 into 0x6A under mask 0x38 gives 0x52, with the bits outside the mask kept. A value too
// large for the field loses its upper bits: 9 is stored as 1.
uint8_t GF_SetMaskValue(uint8_t byte, uint8_t mask, uint8_t value)
{
    return uint8_t((byte & ~mask) | ((value << GF_GetMaskOffsetRight(mask)) & mask));
}

// Reports 3 and 5 for 0x38, and 0xFF for both when the mask is zero. Gaps are not shown, so 0x81
// gives 0 and 7. Either pointer may be null.
void GF_Mask2Bits(uint8_t mask, uint8_t* lowest, uint8_t* highest)
{
    uint8_t low = 0xFF;
    uint8_t high = 0xFF;
    for (uint8_t bit = 0; bit < 8; ++bit) {
        if (mask & (1u << bit)) {
            if (low == 0xFF)
                low = bit;
            high = bit;
        }
    }
    if (lowest)
        *lowest = low;
    if (highest)
        *highest = high;
}

void GF_PrintLog(const uint8_t* bytes, int count)
{
    if (!bytes)
        return;
    std::string text;
    char hex[4];
    for (int i = 0; i < count; ++i) {
        std::snprintf(hex, sizeof hex, "%02X ", bytes[i]);
        text += hex;
        // Breaks after every eighth byte and after the last; one condition covers both, so a count
        // of 8 does not end in an empty line.
        if (i % 8 == 7 || i + 1 == count)
            text += "\n";
    }
    wirebridge::printOut("%s", text.c_str());
}

std::string GF_PathConvert(const std::string& text)
{
    std::string safe;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool plain = std::isalnum(u) || u < 0x20 || u >= 127 || c == '#' || c == '%' || c == '+' || c == '-'
                           || c == '.' || c == '/' || c == '_' || c == '~';
        if (!plain)
            safe += '\\';
        safe += c;
    }
    return safe;
}

// A null command gives false before any file is opened. GF_PrintFileLog() appends to the same
// file, so commands and text stay in call order.
bool GF_CmdFileLog(const char* command)
{
    return command && wirebridge::genfun::appendToFile("NorrixDump.log", std::string(command) + "\n");
}

bool GF_PrintFileLog(const char* text)
{
    return text && wirebridge::genfun::appendToFile("NorrixDump.log", std::string(text) + "\n");
}

bool CmdNvram()
{
    return wirebridge::genfun::appendToFile("nvram_setting.dat", "nvram unsupported\n");
}
