/*
 * Converts the settings record to and from text maps in two separate parts. The identity part
 * names its keys by hand in toAttributeMap and fromAttributeMap. The settings part is driven by
 * one table, settingsFields, which pairs each key with a field's address and kind; textOf and
 * readInto do the conversion for writing and reading. Sharing the table keeps the two directions
 * on the same keys.
 */
#include "LinkProfileInfo.h"

#include "WorkflowModel.h"

#include <vector>

namespace {

// One settings key and the field behind it.
struct Field
{
    // The kind is the only record of the type behind the void pointer: Number is an int, Flag a
    // bool, Smoothing a double. A row with the wrong kind still compiles, but the field would then
    // be accessed as the wrong type.
    enum Kind { Number, Flag, Smoothing };
    const char* key;
    Kind kind;
    void* value;
};

// The rows point into the given record, so the list must not be used after that record is gone. A
// new setting needs a row here to be both written and read; a field without one, such as
// embeddedProfileVersion, stays out of the map.
std::vector<Field> settingsFields(LinkProfileInfo& info)
{
    return {{"ProfileVersion", Field::Number, &info.profileVersion},
            {"ColorMapping", Field::Number, &info.colorMapping},
            {"LinkBlackGenerationType", Field::Number, &info.linkBlackGenerationType},
            {"SolidInkMappingCyan", Field::Number, &info.solidInkMappingCyan},
            {"SolidInkMappingMagenta", Field::Number, &info.solidInkMappingMagenta},
            {"SolidInkMappingYellow", Field::Number, &info.solidInkMappingYellow},
            {"SolidInkMappingBlack", Field::Number, &info.solidInkMappingBlack},
            {"SolidInkMappingRed", Field::Number, &info.solidInkMappingRed},
            {"SolidInkMappingGreen", Field::Number, &info.solidInkMappingGreen},
            {"SolidInkMappingBlue", Field::Number, &info.solidInkMappingBlue},
            {"PreserveCyan", Field::Flag, &info.preserveCyan},
            {"PreserveMagenta", Field::Flag, &info.preserveMagenta},
            {"PreserveYellow", Field::Flag, &info.preserveYellow},
            {"PreserveBlack", Field::Flag, &info.preserveBlack},
            {"PreserveRed", Field::Flag, &info.preserveRed},
            {"PreserveGreen", Field::Flag, &info.preserveGreen},
            {"PreserveBlue", Field::Flag, &info.preserveBlue},
            {"ToneRangeCyan", Field::Number, &info.toneRangeCyan},
            {"ToneRangeMagenta", Field::Number, &info.toneRangeMagenta},
            {"ToneRangeYellow", Field::Number, &info.toneRangeYellow},
            {"ToneRangeBlack", Field::Number, &info.toneRangeBlack},
            {"ToneRangeRed", Field::Number, &info.toneRangeRed},
            {"ToneRangeGreen", Field::Number, &info.toneRangeGreen},
            {"ToneRangeBlue", Field::Number, &info.toneRangeBlue},
            {"ColorRangeCyan", Field::Number, &info.colorRangeCyan},
            {"ColorRangeMagenta", Field::Number, &info.colorRangeMagenta},
            {"ColorRangeYellow", Field::Number, &info.colorRangeYellow},
            {"ColorRangeBlack", Field::Number, &info.colorRangeBlack},
            {"ColorRangeRed", Field::Number, &info.colorRangeRed},
            {"ColorRangeGreen", Field::Number, &info.colorRangeGreen},
            {"ColorRangeBlue", Field::Number, &info.colorRangeBlue},
            {"BlackStart", Field::Number, &info.blackStart},
            {"BlackWidth", Field::Number, &info.blackWidth},
            {"MaxBlack", Field::Number, &info.maxBlack},
            {"BlackCurve", Field::Number, &info.blackCurve},
            {"TotalInkCoverage", Field::Number, &info.totalInkCoverage},
            {"LinkTableSize", Field::Number, &info.linkTableSize},
            {"SourceSmoothing", Field::Smoothing, &info.sourceSmoothing},
            {"DestinationSmoothing", Field::Smoothing, &info.destinationSmoothing},
            {"MaximumBlack", Field::Flag, &info.maximumBlack},
            {"IntelligentBlack", Field::Flag, &info.intelligentBlack}};
}

QString textOf(const Field& field)
{
    // The casts must mirror the kinds in settingsFields, and readInto must accept whatever is
    // produced here.
    switch (field.kind) {
    case Field::Flag:
        return *static_cast<bool*>(field.value) ? QStringLiteral("1") : QStringLiteral("0");
    case Field::Smoothing:
        // Fixed notation keeps six decimals and no exponent, so 100.0 becomes "100.000000". Finer
        // differences are lost when the text is read back.
        return QString::number(*static_cast<double*>(field.value), 'f', 6);
    default:
        return QString::number(*static_cast<int*>(field.value));
    }
}

void readInto(const Field& field, const QString& text)
{
    // Text that is no number converts to 0 and is still stored, so it overwrites the field instead
    // of leaving it alone. For a flag, any non-zero integer counts as set: "2" gives true, while
    // the word "true" gives false.
    switch (field.kind) {
    case Field::Flag:
        *static_cast<bool*>(field.value) = text.toInt() != 0;
        break;
    case Field::Smoothing:
        *static_cast<double*>(field.value) = text.toDouble();
        break;
    default:
        *static_cast<int*>(field.value) = text.toInt();
    }
}

}

QString LinkProfileInfo::workflowTypeName(eWorkflowType type)
{
    return WorkflowModel::workflowTypeName(type);
}

QString LinkProfileInfo::workflowStepName(eWorkflowStep step)
{
    return WorkflowModel::workflowStepName(step);
}

// Inserts into the caller's map: an entry with the same key is replaced and other entries stay, so
// both parts can be written into one map.
void LinkProfileInfo::toAttributeMap(QMap<QString, QString>& attributes) const
{
    // The type is a constant, not a field of the record, which is why fromAttributeMap has no
    // branch for it.
    attributes.insert(QStringLiteral("WorkflowType"), workflowTypeName(eWorkflowType::DeviceLinkProfile));
    // The step travels as its name, not its number, and workflowStepFromName turns it back when
    // reading.
    attributes.insert(QStringLiteral("WorkflowStep"), workflowStepName(workflowStep));
    attributes.insert(QStringLiteral("LinkProfileName"), linkProfileName);
    attributes.insert(QStringLiteral("SourceProfileName"), sourceProfileName);
    attributes.insert(QStringLiteral("DestinationProfileName"), destinationProfileName);
    attributes.insert(QStringLiteral("SourceColorSpace"), QString::number(sourceColorSpace));
    attributes.insert(QStringLiteral("DestinationColorSpace"), QString::number(destinationColorSpace));
}

// The table needs non-const addresses because readInto writes through the same rows, hence the
// cast on a const record.
void LinkProfileInfo::settingsToAttributeMap(QMap<QString, QString>& attributes) const
{
    // The fields are only read here.
    for (const Field& field : settingsFields(const_cast<LinkProfileInfo&>(*this)))
        attributes.insert(QLatin1String(field.key), textOf(field));
}

// Goes through the entries of the map rather than a list of expected keys, so a partial map
// changes only the fields it mentions. A colour space that is not a decimal number becomes 0, not
// the "none" code the field starts with.
void LinkProfileInfo::fromAttributeMap(QMap<QString, QString> attributes)
{
    for (auto entry = attributes.cbegin(); entry != attributes.cend(); ++entry) {
        const QString& key = entry.key();
        if (key == QLatin1String("WorkflowStep"))
            workflowStep = WorkflowModel::workflowStepFromName(entry.value());
        else if (key == QLatin1String("LinkProfileName"))
            linkProfileName = entry.value();
        else if (key == QLatin1String("SourceProfileName"))
            sourceProfileName = entry.value();
        else if (key == QLatin1String("DestinationProfileName"))
            destinationProfileName = entry.value();
        else if (key == QLatin1String("SourceColorSpace"))
            sourceColorSpace = entry.value().toInt();
        else if (key == QLatin1String("DestinationColorSpace"))
            destinationColorSpace = entry.value().toInt();
    }
}

// Goes through the table and looks each key up, so the settings may share a map with the identity
// part. On a new record, a map holding only "BlackStart" with "40" changes blackStart from 30 to
// 40 and leaves the rest at their defaults.
void LinkProfileInfo::settingsFromAttributeMap(QMap<QString, QString> attributes)
{
    for (const Field& field : settingsFields(*this)) {
        const auto entry = attributes.constFind(QLatin1String(field.key));
        if (entry != attributes.cend())
            readInto(field, entry.value());
    }
}
