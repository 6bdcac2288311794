#pragma once

#include "CxfDocument.h"
#include "Quartzel/QuartzelTypes.h"

#include <initializer_list>
#include <string>
#include <vector>

// The colour groups of the documents that the marshalling calls write and
// read back: targets in "Target", measurements in groups bound to a
// measurement record "<group>_spec" that names their condition.
namespace Quartzel::Cxf3::Layout {

inline constexpr const char* Target = "Target";
inline constexpr const char* UndefinedTarget = "TargetNotYetDefined";
inline constexpr const char* Measurement = "Measurement";
inline constexpr const char* UVMeasurement = "UVMeasurement";
inline constexpr const char* VISMeasurement = "VISMeasurement";
inline constexpr const char* GrayTarget = "GrayTarget";
inline constexpr const char* GrayUVMeasurement = "M0_Gray";
inline constexpr const char* GrayVISMeasurement = "M2_Gray";
inline constexpr const char* WedgeTarget = "ControlWedgeTarget";
inline constexpr const char* WedgeMeasurement = "ControlWedgeMeasurement";
inline constexpr const char* ReferenceTarget = "ReferenceTarget";
inline constexpr const char* ReferenceMeasurement = "ReferenceMeasurement";
inline constexpr const char* OptTarget = "OptTarget";
inline constexpr const char* OptMeasurement = "OptMeasurement";
inline constexpr const char* AmbientMeasurement = "Ambient_Measurement";

// Measurement conditions of the records (the engine's illumination codes).
inline constexpr int ConditionM0 = 0;
inline constexpr int ConditionM2 = 2;
inline constexpr int ConditionAmbient = 6;
inline constexpr int ConditionEmissive = -1; // displays: no illumination of the instrument

// The colours of a caller's array; null or a count below 1 is no data.
std::vector<Color*> optionalColors(const QuvColorRef* colors, int count);

// Adds the colours as a group of targets; nothing for no colours.
void addTargets(Document& document, const std::string& group, const std::vector<Color*>& colors);
// Adds the colours as a measured group with its record "<group>_spec"
// (illumination and the filter of the condition); nothing for no colours.
void addMeasurements(Document& document, const std::string& group, const std::vector<Color*>& colors, int condition);

// The colours of the first of the groups the document holds; empty when it
// holds none of them.
std::vector<ColorPtr> colorsOfFirstGroup(const Document& document, std::initializer_list<const char*> groups);
// The targets of a document: "Target" (or its placeholder), else the first
// group of device colours.
std::vector<ColorPtr> targetColors(const Document& document);
// The plain (M2) measurements of a document.
std::vector<ColorPtr> measuredColors(const Document& document);

}
