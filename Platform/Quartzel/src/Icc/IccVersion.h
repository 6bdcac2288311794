#pragma once

// Header only: the profile writers of every module share it.
namespace Quartzel {

// The ICC version written for a profile version code (2, 4 or 5): 2.4 for 2,
// else 4.3. The IccMAX-compatible code 5 writes version 4 too; no version 5
// profile is embedded.
inline double iccVersionNumber(int versionCode)
{
    return versionCode <= 2 ? 2.4 : 4.3;
}

}
