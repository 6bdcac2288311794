#pragma once

#include <lcms2.h>

#include <string>

// The built-in printer profiles, made from the engine's ink-mixing model.

// "CMYK-Profile.icc" and "cmykPreview.icc": the model fitted to a CGATS
// CMYK chart (an ISO 12647-2 characterisation such as FOGRA39L.ti3) when the
// path names one, else the model of the ISO 12647-2 paper type 1 solids.
cmsHPROFILE makeCmykProfile(const std::string& chartPath);

// "CMYK_1-Profile.icc" ... "CMYK_4-Profile.icc": the program's base colours
// and the default extra inks (orange, green, red, blue) of slots 1 to n.
cmsHPROFILE makeCmykPlusNProfile(int extraInks);
