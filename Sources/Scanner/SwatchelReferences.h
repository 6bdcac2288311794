#pragma once

#include <QString>

// The built-in references of the maker's two reference charts: "Swatchel24.txt"
// and "SwatchelSG.txt" in the workspace's scanner reference folders, written
// from the charts' spectra in the program's resources (synthetic data) when
// they are missing. Each holds, per patch, L*a*b* (D50, 2 degree) and the
// reflectance spectrum, in the dialect the reference readers know.
namespace SwatchelReferences {

// Writes the missing files; false when one could not be written (logged).
bool installMissing();
// The reference text of a chart kind (0 or 1) from its spectra; empty on failure.
QString referenceText(int kind);

}
