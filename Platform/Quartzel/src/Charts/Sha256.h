#pragma once

#include <string>

namespace Quartzel::Charts {

// SHA-256 (FIPS 180-4) of a file's bytes as 64 lower-case hex digits; empty
// when the file cannot be read.
std::string sha256OfFile(const std::string& path);
std::string sha256OfText(const std::string& bytes);

}
