/*
 * Wraps the engine's CxF3 calls so that tests can work with Qt strings, byte arrays and vectors. A
 * test opens a Stream, fills it through read or the add functions, and gets it back through write,
 * colorsOf or groupNames; name-value maps travel the same way as lists of pairs. Statuses start at
 * -1 where a helper reports them, so a call that never sets its status does not pass for a
 * success.
 */
#pragma once

#include "EngineTestSupport.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// CxF3 streams, groups and maps for the engine's CxF3 tests.
namespace Cxf3Test {

using EngineTest::Color;
using EngineTest::String;
using EngineTest::text;
using EngineTest::toQString;

// A stream closed at the end of the test.
class Stream {
public:
    Stream() : handle_(QuvCxf3OpenStream(nullptr)) {}
    ~Stream()
    {
        if (handle_)
            QuvCxf3CloseStream(handle_, nullptr);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    QuvStreamHandle handle() const { return handle_; }
    operator QuvStreamHandle() const { return handle_; }

private:
    QuvStreamHandle handle_;
};

using Map = std::unique_ptr<_QuvNameValueMap, EngineTest::Releaser<_QuvNameValueMap, QuvNameValueMapRelease>>;

// The strings made by text() live until the end of each add call, long enough for the engine to
// read them.
inline Map makeMap(const QList<QPair<QString, QString>>& entries)
{
    Map map(QuvNameValueMapCreate(nullptr));
    for (const auto& [name, value] : entries)
        QuvNameValueMapAddValue(map.get(), text(name).get(), text(value).get(), nullptr);
    return map;
}

inline QList<QPair<QString, QString>> entriesOf(QuvNameValueMapRef map)
{
    QList<QPair<QString, QString>> entries;
    int count = 0;
    QuvUniStringRef* names = QuvNameValueMapGetNames(map, &count, nullptr);
    // The names and values are handed over one by one, so each is released once its text has been
    // copied into the list.
    for (int i = 0; i < count; ++i) {
        QuvUniStringRef value = QuvNameValueMapGetValue(map, names[i], nullptr);
        entries.append({toQString(names[i]), toQString(value)});
        QuvUniStringRelease(value);
        QuvUniStringRelease(names[i]);
    }
    return entries;
}

// The document as text; empty when the engine gives none.
inline QByteArray write(QuvStreamHandle stream, KZRStatus* status = nullptr)
{
    char* text = nullptr;
    int length = -1;
    // Stands in when the caller passes no status, so that the check below has a result to look at
    // either way.
    KZRStatus own = -1;
    QuvCxf3WriteStream(stream, &text, &length, status ? status : &own);
    // The bytes are copied with their explicit length before the engine's buffer is released.
    const QByteArray result = (status ? *status : own) == KZR_SUCCESS ? QByteArray(text, length) : QByteArray();
    QuvUniCStringRelease(text);
    return result;
}

inline KZRStatus read(QuvStreamHandle stream, const QByteArray& document)
{
    KZRStatus status = -1;
    const bool read = QuvCxf3ReadStream(stream, document.constData(), &status);
    // Success needs both a true return value and a success status. If the call returns false but
    // reports success, the result is -1, so the disagreement shows up as a failure.
    return read ? status : (status == KZR_SUCCESS ? -1 : status);
}

inline KZRStatus addColors(QuvStreamHandle stream, const QString& group, const std::vector<Color>& colors)
{
    // Borrowed handles: the colours stay owned by the caller's vector, which outlives the call.
    std::vector<QuvColorRef> handles;
    for (const Color& color : colors)
        handles.push_back(color.get());
    KZRStatus status = -1;
    QuvUniStringRef message = nullptr;
    QuvCxf3AddColors(stream, text(group).get(), handles.data(), int(handles.size()), nullptr, &message, &status);
    // The engine's message is released unread; tests judge by the status alone.
    QuvUniStringRelease(message);
    return status;
}

inline KZRStatus addMeasuredColors(QuvStreamHandle stream, const QString& group, const QString& id,
                                   const std::vector<Color>& colors)
{
    std::vector<QuvColorRef> handles;
    for (const Color& color : colors)
        handles.push_back(color.get());
    KZRStatus status = -1;
    QuvUniStringRef message = nullptr;
    QuvCxf3AddMeasuredColors(stream, text(group).get(), text(id).get(), handles.data(), int(handles.size()), &message,
                             &status);
    QuvUniStringRelease(message);
    return status;
}

// The group's colours (the stream's), empty on an engine error.
inline std::vector<QuvColorRef> colorsOf(QuvStreamHandle stream, const QString& group, KZRStatus* status = nullptr)
{
    QuvColorRef* colors = nullptr;
    int count = 0;
    KZRStatus own = -1;
    QuvCxf3GetColors(stream, text(group).get(), &colors, &count, status ? status : &own);
    // The vector copies the handles, not the colours, so they must not be used after the stream is
    // closed.
    return colors ? std::vector<QuvColorRef>(colors, colors + count) : std::vector<QuvColorRef>();
}

inline QStringList groupNames(QuvStreamHandle stream)
{
    QuvUniStringRef* names = nullptr;
    int count = 0;
    QStringList result;
    // A marker entry tells a failed call from a stream that has no groups, which gives an empty
    // list.
    if (!QuvCxf3GetQuartzelColorGroupNames(stream, &names, &count, nullptr))
        return {QStringLiteral("<failed>")};
    for (int i = 0; i < count; ++i)
        result << toQString(names[i]);
    return result;
}

// A string the engine hands out through an out-parameter, released here.
template <class Call>
QString stringOut(Call&& call)
{
    QuvUniStringRef string = nullptr;
    call(&string);
    const QString result = string ? toQString(string) : QStringLiteral("<none>");
    QuvUniStringRelease(string);
    return result;
}

// Takes the colour over and gives it back with the map attached. SampleID is row * 10 + column, so
// row 2, column 3 gives 23; the numbers are distinct only while columns stay in 0 to 9.
inline Color withLocation(Color color, int row, int column, const QString& name)
{
    Map location = makeMap({{"Row", QString::number(row)},
                            {"Column", QString::number(column)},
                            {"Page", "1"},
                            {"SampleID", QString::number(row * 10 + column)},
                            {"SampleName", name}});
    QuvColorAddUserMap(color.get(), text("Location").get(), location.get(), nullptr);
    return color;
}

inline QList<QPair<QString, QString>> userMapOf(QuvColorRef color, const QString& name)
{
    Map map(QuvColorGetUserMap(color, text(name).get(), nullptr));
    // The returned map is owned here and released on return; a colour without that map gives an
    // empty list.
    return map ? entriesOf(map.get()) : QList<QPair<QString, QString>>();
}

// A rising line with many decimals, which shows up any rounding on the way through a document.
// With base 0.1 and 36 values it runs from 0.1 to about 0.5321.
inline std::vector<double> spectrum(double base, int count = 36)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(base + 0.0123456789 * i);
    return values;
}

}
