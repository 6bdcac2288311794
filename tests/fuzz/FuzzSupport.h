#pragma once

#include "Quartzel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

// Helpers of the libFuzzer harnesses: the readers take paths, so each input
// goes into a scratch file of its own process.
namespace PalimorFuzz {

// A file in the temporary folder that belongs to this process.
inline std::string scratchPath(const char* name)
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/palimor-fuzz-" + std::to_string(getpid()) + "-" + name;
}

inline void writeFile(const std::string& path, const std::uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

struct StringRelease {
    void operator()(_QuvUniString* string) const noexcept { QuvUniStringRelease(string); }
};
using String = std::unique_ptr<_QuvUniString, StringRelease>;

inline String text(const std::string& utf8)
{
    return String(QuvUniStringCreate(utf8.c_str()));
}

// The input written to this process's scratch file of that name, as an engine path.
inline String inputFile(const std::uint8_t* data, size_t size, const char* name)
{
    const std::string path = scratchPath(name);
    writeFile(path, data, size);
    return text(path);
}

// Reads every coordinate of a colour, so that a bad one shows under the sanitizers.
inline double touchColor(QuvColorRef color)
{
    const int count = QuvColorGetNumberOfCoordinates(color, nullptr);
    double sum = 0;
    if (count <= 0 || count > 100000)
        return sum;
    std::unique_ptr<double[]> values(new double[size_t(count)]);
    QuvColorGetCoordinates(color, values.get(), nullptr);
    for (int i = 0; i < count; ++i)
        sum += values[size_t(i)];
    return sum;
}

// Reads every entry of a map.
inline size_t touchMap(QuvNameValueMapRef map)
{
    int count = 0;
    QuvUniStringRef* names = QuvNameValueMapGetNames(map, &count, nullptr);
    size_t length = 0;
    for (int i = 0; i < count; ++i) {
        QuvUniStringRef value = QuvNameValueMapGetValue(map, names[i], nullptr);
        const char* utf8 = QuvUniStringToUtf8(value);
        length += utf8 ? std::char_traits<char>::length(utf8) : 0;
        QuvUniStringRelease(value);
        QuvUniStringRelease(names[i]);
    }
    return length;
}

}
