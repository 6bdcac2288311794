#pragma once

#include "DisplayCalibrationTypes.h"

#include <vector>

// Every patch measured so far, merged by the colour shown: repeated readings of
// one colour (the same patch in two iterations, or twice in one list) are
// averaged, and a reading whose luminance differs from the earlier ones by more
// than 1 % is noted.
namespace Quartzel::DisplayCalibration {

class PatchStore {
public:
    void add(const std::vector<Patch>& patches, Notes& notes);
    bool empty() const { return m_entries.empty(); }
    // The averaged patches, in the order their colours first came.
    std::vector<Patch> averaged() const;
    // The averaged reading of a colour; false when it was not measured.
    bool find(const Triple& rgb, Triple& xyz) const;

private:
    struct Entry {
        Triple rgb{};
        Triple sum{};
        int count = 0;
    };
    Entry* entryFor(const Triple& rgb);

    std::vector<Entry> m_entries;
};

// Whether two 8-bit colours are the same.
bool sameColor(const Triple& a, const Triple& b);

}
