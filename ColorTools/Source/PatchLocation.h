#pragma once

#include <Quartzel.h>

#include <QString>

namespace Quvx {

// Where a patch sits on its chart. The location travels inside engine
// colours as the user map "Location" with the keys "Row", "Column", "Page",
// "SampleID" and "SampleName".
class PatchLocation
{
public:
    PatchLocation() = default;
    explicit PatchLocation(_QuvColor* color);
    PatchLocation& operator=(_QuvColor* color);

    void init();
    // Takes the location from the colour's "Location" map; a colour without
    // one leaves the location as it was. Always true.
    bool read(_QuvColor* color);
    // Attaches the location to the colour; a location without page, row or
    // column writes nothing.
    bool write(_QuvColor* color) const;

    int page = -1;
    int row = -1;
    int column = -1;
    int sampleId = -1;
    QString sampleName;
};

}
