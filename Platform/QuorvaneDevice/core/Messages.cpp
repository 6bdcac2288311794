/*
 * Implements lookups in messages and measurements, the copying of commands, and the source of
 * receipt ids. Searches run from the front and return the first match as a borrowed pointer, or
 * null.
 */
#include "Messages_p.h"

#include <atomic>

namespace quvdev {

quint64 nextReceiptId()
{
    // The counter is raised before it is read, so the first id is 1, and the atomic step gives
    // concurrent callers different ids.
    static std::atomic<quint64> counter{0};
    return ++counter;
}

static StringObject* findPair(const StringPairs& pairs, const QString& key)
{
    for (const auto& pair : pairs) {
        if (pair.first->toQString() == key)
            return pair.second.get();
    }
    return nullptr;
}

// The key must not be null. A known key keeps its old key object and position; only the value is
// replaced.
void CommandObject::setArgument(Ref<StringObject> key, Ref<StringObject> value)
{
    const QString keyText = key->toQString();
    for (auto& pair : arguments) {
        if (pair.first->toQString() == keyText) {
            pair.second = std::move(value);
            return;
        }
    }
    arguments.emplace_back(std::move(key), std::move(value));
}

StringObject* CommandObject::argument(const QString& key) const
{
    return findPair(arguments, key);
}

Ref<CommandObject> CommandObject::copy() const
{
    auto command = Ref<CommandObject>::adopt(new CommandObject(name));
    command->path = path;
    command->receipt = receipt;
    // Copies the list but shares its strings. A later setArgument on the copy swaps a reference in
    // the copy's own list, so the original keeps its value.
    command->arguments = arguments;
    return command;
}

StringObject* MeasurementColorObject::attribute(const QString& key) const
{
    return findPair(attributes, key);
}

MeasurementColorObject* MeasurementObject::colorForSpace(const QString& colorSpace) const
{
    for (const auto& color : colors) {
        if (color->colorSpace && color->colorSpace->toQString() == colorSpace)
            return color.get();
    }
    return nullptr;
}

}
