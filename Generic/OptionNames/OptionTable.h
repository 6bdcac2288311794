#pragma once

#include <QMap>
#include <QString>

#include <initializer_list>
#include <utility>

// An option-name table: code to the name that a list shows or a file stores,
// in ascending code order.
using OptionNameTable = QMap<int, QString>;

namespace OptionTable {

// A first-use table: built into its cache on the first request, then kept.
template <typename Map, typename Builder>
Map& firstUse(Map& cache, Builder build)
{
    if (cache.isEmpty())
        build(cache);
    return cache;
}

// The name of a code, or the fallback when the table has no such code.
inline QString name(const OptionNameTable& table, int code, const QString& fallback = QString())
{
    return table.value(code, fallback);
}

// The first code, in ascending order, whose name equals the text exactly.
inline int code(const OptionNameTable& table, const QString& name, int fallback = -1)
{
    return table.key(name, fallback);
}

// A mapper between two numberings of one choice: the value paired with the
// code, or other when the code has no pair.
inline int mapCode(std::initializer_list<std::pair<int, int>> pairs, int code, int other)
{
    for (const auto& pair : pairs) {
        if (pair.first == code)
            return pair.second;
    }
    return other;
}

}
