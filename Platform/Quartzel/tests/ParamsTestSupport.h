#pragma once

#include "Quartzel.h"

#include <QString>
#include <QtTest>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Small helpers shared by the tests of the engine's parameter objects.
namespace ParamsTest {

// A handle released with its family's release call when the test is done.
template <class Handle, void (*Release)(Handle) noexcept>
class Owned {
public:
    explicit Owned(Handle handle = nullptr) : handle_(handle) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { Release(handle_); }
    Handle get() const { return handle_; }
    operator Handle() const { return handle_; }
    Handle take() { return std::exchange(handle_, nullptr); }

private:
    Handle handle_;
};

using Color = Owned<QuvColorRef, QuvColorRelease>;
using Map = Owned<QuvNameValueMapRef, QuvNameValueMapRelease>;
using Text = Owned<QuvUniStringRef, QuvUniStringRelease>;

inline QuvColorRef makeColor(std::vector<double> values, QuvColorSpace space)
{
    return QuvColorCreate(values.data(), int(values.size()), space, nullptr, nullptr);
}

inline std::vector<double> coordinatesOf(QuvColorRef color)
{
    const int count = QuvColorGetNumberOfCoordinates(color, nullptr);
    std::vector<double> values(size_t(count > 0 ? count : 0));
    QuvColorGetCoordinates(color, values.data(), nullptr);
    return values;
}

inline std::string utf8Of(QuvUniStringRef text)
{
    return text ? std::string(QuvUniStringToUtf8(text)) : std::string("<null>");
}

inline void addValue(QuvNameValueMapRef map, const char* name, const char* value)
{
    Text key(QuvUniStringCreate(name));
    Text text(QuvUniStringCreate(value));
    QuvNameValueMapAddValue(map, key, text, nullptr);
}

inline QuvNameValueMapRef mapWith(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    QuvNameValueMapRef map = QuvNameValueMapCreate(nullptr);
    for (const auto& entry : entries)
        addValue(map, entry.first, entry.second);
    return map;
}

// The value of a key, or "<absent>".
inline std::string valueOf(QuvNameValueMapRef map, const char* name)
{
    Text key(QuvUniStringCreate(name));
    Text value(QuvNameValueMapGetValue(map, key, nullptr));
    return value ? utf8Of(value) : std::string("<absent>");
}

// A numeric setting of a parameter object as a setter and a getter of
// doubles, so that one table of cases covers settings of every type.
template <class Params>
struct NumberSetting {
    const char* name;
    void (*set)(Params, double, KZRStatus*);
    double (*get)(Params, KZRStatus*);
};

template <class Params, size_t Count>
const NumberSetting<Params>& findSetting(const NumberSetting<Params> (&settings)[Count], const QString& name)
{
    for (const NumberSetting<Params>& candidate : settings) {
        if (name == QLatin1String(candidate.name))
            return candidate;
    }
    qFatal("no setting %s", qPrintable(name));
}

// Sets a value and reads it back: an accepted value is what the getter
// gives; a refused one answers its status and leaves the value before it.
template <class Params>
void checkSetAndGet(const NumberSetting<Params>& setting, Params params, double value, KZRStatus expected)
{
    const double before = setting.get(params, nullptr);
    KZRStatus status = -1;
    setting.set(params, value, &status);
    QCOMPARE(status, expected);
    QCOMPARE(setting.get(params, &status), expected == KZR_SUCCESS ? value : before);
    QCOMPARE(status, KZR_SUCCESS);
}

}
