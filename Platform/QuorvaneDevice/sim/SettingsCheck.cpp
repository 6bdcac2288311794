/*
 * Filters the simulator's settings against tables of rules, one table for each kind of section.
 * `checkedSettings` checks the top level first and then goes down into the sections that survived,
 * putting each checked copy back in place of the raw one. `checkedObject` does the work at each
 * level and asks `misfit` about single values, while `checkedObjects` repeats it over an array.
 * Refusals from all levels gather in the one `refused` list, in the order they are found.
 */
#include "SettingsCheck.h"

#include <QJsonArray>

#include <cmath>
#include <functional>

namespace quvsim {

namespace {

enum class Kind { Number, Integer, Text, Flag, Object, Array };

// What one key may hold. The limits are inclusive and are read only for Number and Integer, so the
// rules of other kinds leave them at 0. A numeric rule must give both, or it would accept nothing
// but 0.
struct Rule {
    const char* key;
    Kind kind;
    double lowest = 0;
    double highest = 0;
};

// Large enough for any real setting, small enough that no product or sum of them overflows.
constexpr double Big = 1e6;

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Number:
        return "a number";
    case Kind::Integer:
        return "a whole number";
    case Kind::Text:
        return "a text";
    case Kind::Flag:
        return "true or false";
    case Kind::Object:
        return "an object";
    case Kind::Array:
        return "an array";
    }
    // Reached only by a value outside the enum, since each kind returns above.
    return "";
}

// Why the value does not fit the rule, or empty.
QString misfit(const QJsonValue& value, const Rule& rule)
{
    const QString expected = QStringLiteral("must be %1").arg(QLatin1String(kindName(rule.kind)));
    switch (rule.kind) {
    case Kind::Text:
        return value.isString() ? QString() : expected;
    case Kind::Flag:
        return value.isBool() ? QString() : expected;
    case Kind::Object:
        return value.isObject() ? QString() : expected;
    case Kind::Array:
        return value.isArray() ? QString() : expected;
    case Kind::Number:
    case Kind::Integer:
        break;
    }
    // JSON has a single number type, so `isDouble` is true of whole numbers as well. A number
    // written as text, such as "5", is refused and not converted.
    if (!value.isDouble())
        return expected;
    const double number = value.toDouble();
    // The range is tested before wholeness, so the text names the first thing wrong. For `rows` (0
    // to 1000), 1001 gives "must lie between 0 and 1000", 2.5 gives "must be a whole number" and
    // 1000 passes.
    if (!std::isfinite(number) || number < rule.lowest || number > rule.highest)
        return QStringLiteral("must lie between %1 and %2").arg(rule.lowest).arg(rule.highest);
    if (rule.kind == Kind::Integer && std::floor(number) != number)
        return expected;
    return QString();
}

// Removes the misfits from a copy of the object and adds one text for each. Keys without a rule
// stay as they are, and missing keys are neither added nor reported, so no defaults come from
// here. `prefix` is the path to the object with its closing dot: "printer.grid." and `rows` are
// reported as "printer.grid.rows".
QJsonObject checkedObject(const QJsonObject& object, const QString& prefix, const QVector<Rule>& rules,
                          QStringList* refused)
{
    QJsonObject result = object;
    for (const Rule& rule : rules) {
        const QString key = QLatin1String(rule.key);
        if (!object.contains(key))
            continue;
        const QString why = misfit(object.value(key), rule);
        if (!why.isEmpty()) {
            refused->append(QStringLiteral("\"%1%2\" %3; ignored").arg(prefix, key, why));
            result.remove(key);
        }
    }
    return result;
}

// Shared by the single `display` object and the elements of `displays`, so both forms accept the
// same values. The table is built once, on the first call.
const QVector<Rule>& displayRules()
{
    static const QVector<Rule> rules{
        {"technology", Kind::Text},           {"whiteLuminance", Kind::Number, 0, 100000},
        {"blackLuminance", Kind::Number, 0, 100000}, {"whitePoint", Kind::Array},
        {"gamma", Kind::Number, 0, 100},      {"brightness", Kind::Number, -Big, Big},
        {"contrast", Kind::Number, -Big, Big}, {"gains", Kind::Array},
        {"uniformityLoss", Kind::Number, -Big, Big}, {"videoLut", Kind::Text},
        {"noise", Kind::Number, 0, Big},      {"warmUpDrift", Kind::Number, -Big, Big},
        {"crosstalk", Kind::Number, -Big, Big}, {"response", Kind::Text},
        {"toe", Kind::Number, -Big, Big}};
    return rules;
}

// Every element of the array checked as an object with the rules, under "key[i].".
QJsonArray checkedObjects(const QJsonArray& array, const QString& key, const QVector<Rule>& rules, QStringList* refused)
{
    QJsonArray result;
    for (int i = 0; i < array.size(); ++i) {
        // The name uses the index in the original array, which is where the user has to look.
        // Dropped elements close up in the result: if devices[1] is no object, the former
        // devices[2] ends up at index 1 but is still reported as devices[2].
        const QString name = QStringLiteral("%1[%2]").arg(key).arg(i);
        if (!array.at(i).isObject()) {
            refused->append(QStringLiteral("\"%1\" must be an object; ignored").arg(name));
            continue;
        }
        result.append(checkedObject(array.at(i).toObject(), name + QLatin1Char('.'), rules, refused));
    }
    return result;
}

}

QJsonObject checkedSettings(const QJsonObject& settings, QStringList* refused)
{
    // The upper limit of `seed` is the largest unsigned 32-bit number, and that of
    // `commandTimeoutMs` is one day (24 x 3600 x 1000 ms).
    static const QVector<Rule> top{
        {"timeScale", Kind::Number, 0, 1000},       {"seed", Kind::Integer, 0, 4294967295.0},
        {"commandTimeoutMs", Kind::Integer, 0, 86400000}, {"devices", Kind::Array},
        {"display", Kind::Object},                  {"displays", Kind::Array},
        {"ambient", Kind::Object},                  {"printer", Kind::Object},
        {"rules", Kind::Array},                     {"monitors", Kind::Array}};
    static const QVector<Rule> device{
        {"model", Kind::Text}, {"serial", Kind::Text}, {"autopilot", Kind::Flag}, {"options", Kind::Object}};
    static const QVector<Rule> ambient{{"illuminance", Kind::Number, 0, Big}, {"illuminant", Kind::Text}};
    static const QVector<Rule> printer{
        {"opticalBrighteners", Kind::Flag}, {"noise", Kind::Number, 0, Big}, {"dryingDrift", Kind::Number, -Big, Big},
        {"id", Kind::Text}, {"dotGainChange", Kind::Number, -Big, Big}, {"grid", Kind::Object}, {"chart", Kind::Text}};
    // A page holds at most a few thousand patches; a grid far beyond that is a mistake.
    static const QVector<Rule> grid{
        {"originX", Kind::Number, -10000, 10000}, {"originY", Kind::Number, -10000, 10000},
        {"patchWidth", Kind::Number, 0, 10000},    {"patchHeight", Kind::Number, 0, 10000},
        {"rows", Kind::Integer, 0, 1000},          {"columns", Kind::Integer, 0, 1000}};

    // This has to come first: it removes sections of the wrong kind, so the `toArray` and
    // `toObject` calls below convert only values known to fit. The `contains` tests then keep a
    // missing or refused section from being inserted again as an empty one.
    QJsonObject result = checkedObject(settings, QString(), top, refused);
    if (result.contains(QStringLiteral("devices")))
        result.insert(QStringLiteral("devices"),
                      checkedObjects(result.value(QStringLiteral("devices")).toArray(), QStringLiteral("devices"), device, refused));
    if (result.contains(QStringLiteral("display")))
        result.insert(QStringLiteral("display"), checkedObject(result.value(QStringLiteral("display")).toObject(),
                                                               QStringLiteral("display."), displayRules(), refused));
    if (result.contains(QStringLiteral("displays")))
        result.insert(QStringLiteral("displays"), checkedObjects(result.value(QStringLiteral("displays")).toArray(),
                                                                 QStringLiteral("displays"), displayRules(), refused));
    if (result.contains(QStringLiteral("ambient")))
        result.insert(QStringLiteral("ambient"), checkedObject(result.value(QStringLiteral("ambient")).toObject(),
                                                               QStringLiteral("ambient."), ambient, refused));
    if (result.contains(QStringLiteral("printer"))) {
        // The grid lies one level deeper, so it is checked inside this local copy, which replaces
        // the printer section only when both levels are done.
        QJsonObject checked =
            checkedObject(result.value(QStringLiteral("printer")).toObject(), QStringLiteral("printer."), printer, refused);
        if (checked.contains(QStringLiteral("grid")))
            checked.insert(QStringLiteral("grid"), checkedObject(checked.value(QStringLiteral("grid")).toObject(),
                                                                 QStringLiteral("printer.grid."), grid, refused));
        result.insert(QStringLiteral("printer"), checked);
    }
    return result;
}

}
