#pragma once

#include "CxfDocument.h"

#include <string>

// Writes the engine's document model as CxF3 text (ISO 17972-1, UTF-8):
// FileInformation with the engine as creator and the application stamp as
// tags; one Object per sample, its ObjectType the colour group; one
// ColorSpecification per measurement record; the engine's own data (custom
// attributes, parameters) inside CustomResources in a namespace of ours.
namespace Quartzel::Cxf3 {

std::string writeDocument(const Document& document);

}
