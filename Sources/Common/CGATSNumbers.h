#pragma once

#include <QStringRef>

#include <optional>

// Numbers of CGATS data fields. Plain decimal fields are converted without
// Qt's locale machinery; any other field goes through QStringRef's own
// conversion, so every field reads as QStringRef::toDouble / toInt read it.
namespace CGATSNumbers {

// The field as a double; 0.0 for a field that is no number.
double toDouble(const QStringRef& field);
// The field as a decimal int; 0 for a field that is no number.
int toInt(const QStringRef& field);
// A number computed from fields, as an int; none when it does not fit one.
std::optional<int> narrowed(qint64 value);

}
