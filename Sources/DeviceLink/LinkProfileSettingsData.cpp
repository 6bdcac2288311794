/*
 * Turns the settings record into a map of text attributes and back. The settings part runs through
 * one table, settingsFields(), which pairs a key with a pointer into the record; writing and
 * reading both walk that table, so the two directions stay in step on keys and types. The profile
 * part is written and read key by key instead, so a key added to toAttributeMap() also needs a
 * branch in fromAttributeMap(). Writing adds to the caller's map and replaces entries that have
 * the same key.
 */
#include "LinkProfileSettingsData.h"

#include "WorkflowModel.h"

#include <vector>

namespace {

// Indexed by ColorIndex, so the order must follow that enum. The names also end the stored keys;
// after a rename, values saved under the old key would no longer be found.
const char* const ColorNames[LinkProfileSettingsData::ColorCount] = {"Cyan", "Magenta", "Yellow", "Black",
                                                                     "Red",  "Green",   "Blue"};

// One settings key and the field behind it.
struct Field
{
    // The kind decides what value is cast to: int for Number, bool for Flag, double for Smoothing.
    // A wrong kind still compiles, because the pointer is void*, but would access the field as the
    // wrong type.
    enum Kind { Number, Flag, Smoothing };
    QString key;
    Kind kind;
    void* value;
};

// The pointers lead into data itself, so the list must not outlive the record.
std::vector<Field> settingsFields(LinkProfileSettingsData& data)
{
    std::vector<Field> fields{{"ProfileVersion", Field::Number, &data.profileVersion},
                              {"ColorMapping", Field::Number, &data.colorMapping},
                              {"LinkBlackGenerationType", Field::Number, &data.linkType}};
    // Adds one key per colour for the given member: group "Preserve" with index 3 gives
    // "PreserveBlack", pointing at colors[3].preserve.
    const auto perColor = [&](const QString& group, Field::Kind kind, auto member) {
        for (int c = 0; c < LinkProfileSettingsData::ColorCount; ++c)
            fields.push_back({group + ColorNames[c], kind, &(data.colors[c].*member)});
    };
    perColor(QStringLiteral("SolidInkMapping"), Field::Number, &LinkProfileSettingsData::ColorSettings::solidInkMapping);
    perColor(QStringLiteral("Preserve"), Field::Flag, &LinkProfileSettingsData::ColorSettings::preserve);
    perColor(QStringLiteral("ToneRange"), Field::Number, &LinkProfileSettingsData::ColorSettings::toneRange);
    perColor(QStringLiteral("ColorRange"), Field::Number, &LinkProfileSettingsData::ColorSettings::colorRange);
    // Two keys look alike here: "MaxBlack" is the number maximumBlack, while "MaximumBlack" is the
    // flag maximumBlackEnabled.
    fields.insert(fields.end(), {{"BlackStart", Field::Number, &data.blackStart},
                                 {"BlackWidth", Field::Number, &data.blackWidth},
                                 {"MaxBlack", Field::Number, &data.maximumBlack},
                                 {"BlackCurve", Field::Number, &data.blackCurve},
                                 {"TotalInkCoverage", Field::Number, &data.totalInkCoverage},
                                 {"LinkTableSize", Field::Number, &data.linkTableSize},
                                 {"SourceSmoothing", Field::Smoothing, &data.sourceSmoothing},
                                 {"DestinationSmoothing", Field::Smoothing, &data.destinationSmoothing},
                                 {"MaximumBlack", Field::Flag, &data.maximumBlackEnabled},
                                 {"IntelligentBlack", Field::Flag, &data.intelligentBlack}});
    return fields;
}

QString textOf(const Field& field)
{
    switch (field.kind) {
    case Field::Flag:
        return *static_cast<bool*>(field.value) ? QStringLiteral("1") : QStringLiteral("0");
    case Field::Smoothing:
        return QString::number(*static_cast<double*>(field.value), 'f', 6);
    default:
        return QString::number(*static_cast<int*>(field.value));
    }
}

// The inverse of textOf(). Qt's conversions give 0 for text that is not a number, so such text
// sets a number to 0 and a flag to false; even "true" reads as false.
void readInto(const Field& field, const QString& text)
{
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

QString LinkProfileSettingsData::workflowTypeName(eWorkflowType type)
{
    return WorkflowModel::workflowTypeName(type);
}

QString LinkProfileSettingsData::workflowStepName(eWorkflowStep step)
{
    return WorkflowModel::workflowStepName(step);
}

void LinkProfileSettingsData::toAttributeMap(QMap<QString, QString>& attributes) const
{
    attributes.insert(QStringLiteral("WorkflowType"), workflowTypeName(eWorkflowType::DeviceLinkProfile));
    attributes.insert(QStringLiteral("WorkflowStep"), workflowStepName(currentStep));
    attributes.insert(QStringLiteral("LinkProfileName"), linkProfileName);
    attributes.insert(QStringLiteral("SourceProfileName"), sourceProfilePath);
    attributes.insert(QStringLiteral("DestinationProfileName"), destinationProfilePath);
    attributes.insert(QStringLiteral("SourceColorSpace"), QString::number(sourceColorSpace));
    attributes.insert(QStringLiteral("DestinationColorSpace"), QString::number(destinationColorSpace));
}

void LinkProfileSettingsData::settingsToAttributeMap(QMap<QString, QString>& attributes) const
{
    // The fields are only read here.
    for (const Field& field : settingsFields(const_cast<LinkProfileSettingsData&>(*this)))
        attributes.insert(field.key, textOf(field));
}

void LinkProfileSettingsData::fromAttributeMap(const QMap<QString, QString>& attributes)
{
    // "WorkflowType" is written by toAttributeMap() but has no branch here, so it is passed over.
    // A colour space that does not parse becomes 0, not the default 29.
    for (auto entry = attributes.cbegin(); entry != attributes.cend(); ++entry) {
        const QString& key = entry.key();
        if (key == QLatin1String("WorkflowStep"))
            currentStep = WorkflowModel::workflowStepFromName(entry.value());
        else if (key == QLatin1String("LinkProfileName"))
            linkProfileName = entry.value();
        else if (key == QLatin1String("SourceProfileName"))
            sourceProfilePath = entry.value();
        else if (key == QLatin1String("DestinationProfileName"))
            destinationProfilePath = entry.value();
        else if (key == QLatin1String("SourceColorSpace"))
            sourceColorSpace = entry.value().toInt();
        else if (key == QLatin1String("DestinationColorSpace"))
            destinationColorSpace = entry.value().toInt();
    }
}

void LinkProfileSettingsData::settingsFromAttributeMap(const QMap<QString, QString>& attributes)
{
    for (const Field& field : settingsFields(*this)) {
        const auto entry = attributes.constFind(field.key);
        if (entry != attributes.cend())
            readInto(field, entry.value());
    }
}
