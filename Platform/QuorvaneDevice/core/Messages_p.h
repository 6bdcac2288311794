/*
 * Defines the objects of one exchange with a device. A command carries a receipt and ordered
 * arguments; a response refers to a command and can hold data or a measurement set. A set owns its
 * measurements and they own their colours, so one reference to the set keeps the whole tree alive.
 * Each type states its kind twice, as objectKind for objectCast and in the constructor for
 * destroyObject, and the two must agree.
 */
#pragma once

#include "Values_p.h"

#include <QPair>
#include <QVector>

#include <vector>

// Commands, their receipts and responses, and the measurements responses carry.
namespace quvdev {

struct ReceiptObject : Object {
    static constexpr Kind objectKind = Kind::Receipt;

    ReceiptObject(quint64 receiptId, Ref<StringObject> receiptName)
        : Object(Kind::Receipt, false), id(receiptId), name(std::move(receiptName))
    {
    }

    // Both fields are const, so a receipt shared by a command and its copies cannot change under
    // either.
    const quint64 id;
    const Ref<StringObject> name;
};

// A fresh receipt id, unique in the process (never 0).
quint64 nextReceiptId();

using StringPairs = std::vector<std::pair<Ref<StringObject>, Ref<StringObject>>>;

struct CommandObject : Object {
    static constexpr Kind objectKind = Kind::Command;

    explicit CommandObject(Ref<StringObject> commandName) : Object(Kind::Command, false), name(std::move(commandName)) {}

    void setArgument(Ref<StringObject> key, Ref<StringObject> value);
    StringObject* argument(const QString& key) const;
    // A new command with the same name, path, receipt and arguments.
    Ref<CommandObject> copy() const;

    Ref<StringObject> name;
    // Path and receipt are null until set, since the constructor fills only the name.
    Ref<StringObject> path;
    Ref<ReceiptObject> receipt;
    StringPairs arguments;
};

struct MeasurementColorObject : Object {
    static constexpr Kind objectKind = Kind::MeasurementColor;

    MeasurementColorObject() : Object(Kind::MeasurementColor, false) {}
    StringObject* attribute(const QString& key) const;

    Ref<StringObject> colorSpace;
    std::vector<double> values;
    // Tells an unset range from a real one, because start and end are 0 by default.
    bool hasSpectralRange = false;
    double spectralStart = 0;
    double spectralEnd = 0;
    // Entries handed out as the spectral range when given (else start and end).
    std::vector<Ref<StringObject>> spectralRangeEntries;
    // Filled directly, without a check for repeated keys; attribute() returns the first match.
    StringPairs attributes;
};

struct MeasurementObject : Object {
    static constexpr Kind objectKind = Kind::Measurement;

    MeasurementObject() : Object(Kind::Measurement, false) {}
    MeasurementColorObject* colorForSpace(const QString& colorSpace) const;

    Ref<StringObject> mode;
    std::vector<Ref<MeasurementColorObject>> colors;
};

struct MeasurementSetObject : Object {
    static constexpr Kind objectKind = Kind::MeasurementSet;

    MeasurementSetObject() : Object(Kind::MeasurementSet, false) {}

    std::vector<Ref<MeasurementObject>> measurements;
};

struct ResponseObject : Object {
    static constexpr Kind objectKind = Kind::Response;

    ResponseObject() : Object(Kind::Response, false) {}

    int code = 0;
    // These references start out null, so a reader must check each one before using it.
    Ref<CommandObject> command;
    Ref<DataObject> data;
    Ref<MeasurementSetObject> measurementSet;
    Ref<StringObject> sourceDeviceName;
};

}
