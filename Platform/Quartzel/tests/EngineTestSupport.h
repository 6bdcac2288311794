/*
 * Wraps engine handles in unique_ptrs that call the matching release function, and converts
 * between Qt or standard types and what the engine takes. Colours go in through color and come
 * back through coordinates as plain doubles; strings go through text and toQString.
 */
#pragma once

#include "Quartzel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

// Small owners for engine handles, so that the tests read as what they check.
namespace EngineTest {

// Release is part of the type, so the deleter carries no state, and from C++17 on a function not
// declared noexcept does not fit the parameter.
template <class Handle, void (*Release)(Handle*) noexcept>
struct Releaser {
    void operator()(Handle* handle) const noexcept { Release(handle); }
};
using String = std::unique_ptr<_QuvUniString, Releaser<_QuvUniString, QuvUniStringRelease>>;
using Color = std::unique_ptr<_QuvColor, Releaser<_QuvColor, QuvColorRelease>>;
using Profile = std::unique_ptr<_QuvProfile, Releaser<_QuvProfile, QuvProfileRelease>>;
using Transform = std::unique_ptr<_QuvTransform, Releaser<_QuvTransform, QuvTransformRelease>>;

inline String text(const QString& value)
{
    return String(QuvUniStringCreate(value.toUtf8().constData()));
}

inline QString toQString(QuvUniStringRef string)
{
    const char* utf8 = QuvUniStringToUtf8(string);
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

inline Color color(std::vector<double> values, QuvColorSpace space, KZRStatus* status = nullptr)
{
    return Color(QuvColorCreate(values.data(), int(values.size()), space, nullptr, status));
}

inline std::vector<double> coordinates(QuvColorRef color)
{
    const int count = QuvColorGetNumberOfCoordinates(color, nullptr);
    // A negative count becomes an empty vector; cast to size_t it would ask for a huge one.
    std::vector<double> values(size_t(count > 0 ? count : 0));
    QuvColorGetCoordinates(color, values.data(), nullptr);
    return values;
}

inline Profile openProfile(const QString& path, KZRStatus* status = nullptr)
{
    return Profile(QuvProfileFromPathCreate(text(path).get(), status));
}

// Values for a failure message, five decimals each.
inline QString show(const std::vector<double>& values)
{
    QStringList parts;
    for (double value : values)
        parts << QString::number(value, 'f', 5);
    return parts.join(' ');
}

}
