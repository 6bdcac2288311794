#include "DisplayOptionNames.h"

#include "EditionFacts.h"

#include <QObject>

const OptionNameTable luminanceSourceNames{
    {0, "Standard"}, {1, "Custom"}, {2, "Measured"}, {3, "LuminanceSourceType_Native"}};

const OptionNameTable cieWhitePointNames{
    {CieIlluminantD50, QT_TRANSLATE_NOOP("QObject", "CIE Illuminant D50")},
    {CieIlluminantD55, QT_TRANSLATE_NOOP("QObject", "CIE Illuminant D55")},
    {CieIlluminantD65, QT_TRANSLATE_NOOP("QObject", "CIE Illuminant D65")},
    {CieIlluminantD75, QT_TRANSLATE_NOOP("QObject", "CIE Illuminant D75")},
};

namespace {

const QPair<int, QString> separator{-1, QStringLiteral("-")};

}

void appendSourceChoices(ChoiceList& choices, int firstCode, bool offerSaved, bool hasMeasurement)
{
    if (offerSaved)
        choices.append({firstCode, QObject::tr("Saved...")});
    choices.append({firstCode + 1, QObject::tr("Measure...")});
    if (hasMeasurement) {
        choices.append(separator);
        choices.append({firstCode + 2, QObject::tr("From Measurement")});
    }
}

OptionNameTable blackPointOptionNames()
{
    static OptionNameTable cache;
    return OptionTable::firstUse(cache, [](OptionNameTable& table) {
        table.insert(0, QObject::tr("Native"));
        table.insert(1, QObject::tr("Custom..."));
        table.insert(2, QObject::tr("ICC PCS Black point (287:1)"));
        if (EditionFacts::instance()->allowsBlackPointFromPrinterProfile())
            table.insert(3, QObject::tr("From Printer Profile"));
        table.insert(4, QObject::tr("Custom Black Point"));
        table.insert(5, QObject::tr("Measured Black Point"));
    });
}

ChoiceList whitePointChoices()
{
    return {{0, QObject::tr("CIE Illuminant D50")},
            {1, QObject::tr("CIE Illuminant D55")},
            {2, QObject::tr("CIE Illuminant D65")},
            {3, QObject::tr("CIE Illuminant D75")},
            separator,
            {4, QObject::tr("Native")},
            separator,
            {5, QObject::tr("Daylight Temperature...")},
            {6, QObject::tr("xy...")},
            {7, QObject::tr("u'v'...")}};
}

ChoiceList whitePointChoicesWithSources(bool hasSavedMeasurements, bool hasMeasurement)
{
    ChoiceList choices = whitePointChoices();
    appendSourceChoices(choices, 8, hasSavedMeasurements, hasMeasurement);
    return choices;
}

ChoiceList whitePointChoicesForWorkflow(eWorkflowType type, bool hasSavedMeasurements, bool hasMeasurement)
{
    switch (type) {
    case eWorkflowType::DisplayProfile:
        return whitePointChoicesWithSources(hasSavedMeasurements, hasMeasurement);
    case eWorkflowType::DisplayProfileEasy:
        return whitePointChoicesWithSources(false, hasMeasurement);
    case eWorkflowType::ProjectorProfile:
    case eWorkflowType::ProjectorProfileEasy:
        return whitePointChoices();
    default:
        return {};
    }
}

int luminanceFromIndex(int code)
{
    return OptionTable::mapCode({{0, 80}, {1, 100}, {2, 120}, {3, 160}, {4, 250}}, code, -1);
}

int indexFromLuminance(int candelas)
{
    return OptionTable::mapCode({{80, 0}, {100, 1}, {120, 2}, {160, 3}, {250, 4}}, candelas, -1);
}

static int sameCieIlluminant(int value)
{
    return value >= CieIlluminantD50 && value <= CieIlluminantD75 ? value : -1;
}

int cieIlluminantFromIndex(int illuminant)
{
    return sameCieIlluminant(illuminant);
}

int indexFromCieIlluminant(int engineIlluminant)
{
    return sameCieIlluminant(engineIlluminant);
}

int rowFromCieIlluminant(int illuminant)
{
    return sameCieIlluminant(illuminant);
}

int cieIlluminantFromRow(int row)
{
    return sameCieIlluminant(row);
}

int whitePointTypeFromIndex(int type)
{
    return OptionTable::mapCode({{0, 5}, {1, 3}, {2, 4}, {3, 0}, {4, 1}, {5, 6}, {6, 7}}, type, -1);
}

int indexFromWhitePointType(int engineType)
{
    return OptionTable::mapCode({{0, 3}, {1, 4}, {2, -1}, {3, 1}, {4, 2}, {5, 0}, {6, 5}, {7, 6}}, engineType, -1);
}

const QMap<int, int>& illuminantTypeFromCieIlluminant()
{
    static QMap<int, int> cache;
    return OptionTable::firstUse(cache, [](QMap<int, int>& table) {
        table = {{CieIlluminantD50, 1}, {CieIlluminantD55, 2}, {CieIlluminantD65, 3}, {CieIlluminantD75, 4}};
    });
}
