#pragma once

#include <QString>

// Offers to copy a file into a workspace folder: asks the user (whether to
// copy, or whether to overwrite a file of that name) and copies whole on consent.
namespace AssetCopyOffer {

// True when the file was copied.
bool copyFileToAssets(const QString& folder, const QString& path);

}
