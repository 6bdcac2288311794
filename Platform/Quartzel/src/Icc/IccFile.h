#pragma once

#include "LcmsContext.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quartzel {

// Reads a whole file: KZR_FILE_OPEN_ERROR when it cannot be opened,
// KZR_FILE_READ_ERROR when reading fails.
std::vector<std::uint8_t> readWholeFile(const std::string& path);

// Writes a whole file through a temporary file in the same folder and a
// rename, so that a failed write never leaves a damaged file behind.
void writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Whether the bytes hold an ICC header and a tag table whose tags all lie
// within the size the header declares, which the bytes must hold.
bool hasSoundTagTable(const std::uint8_t* data, size_t size);

// Opens an ICC profile held in memory: KZR_NOT_VALID_ICC when it is none, or
// when its tag table does not fit the file.
LcmsProfile openProfileFromMemory(cmsContext context, const std::vector<std::uint8_t>& bytes);

// The same for profiles carried by other files (pictures): null when they are none.
LcmsProfile openEmbeddedProfile(cmsContext context, const std::vector<std::uint8_t>& bytes);

// Opens an ICC profile file (read whole, then parsed from memory).
LcmsProfile openProfileFromFile(cmsContext context, const std::string& path);

// The profile serialised as an ICC file.
std::vector<std::uint8_t> saveProfileToMemory(cmsHPROFILE profile);

}
