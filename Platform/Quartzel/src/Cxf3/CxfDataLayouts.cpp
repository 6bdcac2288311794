/*
 * Puts callers' colours into named groups of a document and finds them again by those names.
 * Writing turns a handle array into a list of colours, then adds it as targets or as measurements,
 * with a record that carries the condition. Reading tries group names in order of preference, and
 * for targets falls back on the colour space of a group's first value.
 */
#include "CxfDataLayouts.h"

#include "CxfColorElements.h"
#include "Objects/Handles.h"

namespace Quartzel::Cxf3::Layout {
namespace {

// The UV filter that goes with a measurement condition (ISO 13655): none for
// M0, D65 for M1, UV-cut for M2.
int filterOfCondition(int condition)
{
    switch (condition) {
    case 0:
        return 1;
    case 1:
        return 5;
    case 2:
        return 2;
    default:
        // Other codes, among them ConditionAmbient (6) and ConditionEmissive (-1), end here.
        return 0;
    }
}

}

std::vector<Color*> optionalColors(const QuvColorRef* colors, int count)
{
    std::vector<Color*> result;
    if (!colors || count < 1)
        return result;
    result.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        result.push_back(checkedHandle(colors[i]));
    return result;
}

void addTargets(Document& document, const std::string& group, const std::vector<Color*>& colors)
{
    // Without this test addColors would leave an empty group and an unused record behind.
    if (!colors.empty())
        document.addColors(group, colors, group + "_spec");
}

void addMeasurements(Document& document, const std::string& group, const std::vector<Color*>& colors, int condition)
{
    if (colors.empty())
        return;
    const std::string id = group + "_spec";
    // The record is shared by the whole group. A second call for the same group with another
    // condition also changes what the samples added earlier refer to.
    ColorSpecification& record = document.specificationNamed(id);
    record.deviceIllumination = illuminationText(condition);
    record.deviceFilter = filterText(filterOfCondition(condition));
    // Display readings are emissive whatever the colours were tagged with.
    if (condition == ConditionEmissive)
        record.kind = MeasurementKind::Emissive;
    document.addColors(group, colors, id);
}

std::vector<ColorPtr> colorsOfFirstGroup(const Document& document, std::initializer_list<const char*> groups)
{
    // The first group that exists wins even if it has no colours; later names are then not tried.
    for (const char* name : groups) {
        if (const ColorGroup* group = document.findGroup(name))
            return group->colors();
    }
    return {};
}

std::vector<ColorPtr> targetColors(const Document& document)
{
    std::vector<ColorPtr> targets = colorsOfFirstGroup(document, {Target, UndefinedTarget});
    // Empty means either that neither group exists or that the one found holds no colours; both
    // lead to the search below.
    if (!targets.empty())
        return targets;
    for (const ColorGroup& group : document.groups()) {
        // Only the first value of a group is tested, so a group that starts with Lab is passed
        // over even if CMYK values follow.
        const ColorValue* first = group.firstValue();
        if (first && isDeviceColorSpace(first->color->colorSpace()))
            return group.colors();
    }
    return {};
}

std::vector<ColorPtr> measuredColors(const Document& document)
{
    return colorsOfFirstGroup(document, {Measurement, VISMeasurement, "M2_Measurement"});
}

}
