#pragma once

#include <cstddef>
#include <string>

// XML text looked over before a parser takes it. The program's documents
// (chart files, CxF3) nest a few levels and carry a few attributes on an
// element; text far beyond that makes a DOM parser recurse past its stack,
// and a stream parser compare each attribute's name with all before it for
// minutes. One pass over the text, no parsing: ill-formed text is left to the
// parser. Plain C++.
namespace XmlLimits {

// Far above any chart or CxF3 document (a few levels, a handful of attributes).
constexpr int MostDepth = 256;
constexpr int MostAttributes = 256;

// Empty when the text keeps within the limits; otherwise why not, with the
// line: elements nested deeper than MostDepth, an element with more than
// MostAttributes attributes, or a document type with declarations of its own
// (entities and attribute defaults could nest elements or add attributes
// that the text does not show). UTF-8 and the other ASCII-based encodings;
// UTF-16 and UTF-32 by their byte-order mark or first characters.
std::string check(const char* data, size_t size);

}
