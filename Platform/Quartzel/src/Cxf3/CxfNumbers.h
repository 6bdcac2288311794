#pragma once

#include <QStringRef>

#include <optional>
#include <string>
#include <vector>

// Numbers in CxF3 text: doubles are written in their shortest form that reads
// back to the same value, so a document written, read and written again is
// the same text.
namespace Quartzel::Cxf3 {

std::string formatNumber(double value);
// Values separated by single blanks (spectral lists).
std::string formatNumberList(const std::vector<double>& values);

// Empty when the text is no number (leading and trailing blanks are allowed).
std::optional<double> parseNumber(QStringRef text);
// Empty when one item is no number or the list is empty.
std::optional<std::vector<double>> parseNumberList(QStringRef text);

}
