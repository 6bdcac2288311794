/*
 * Stores parameters as a tree of PrivateNode elements and reads them back. ParamsWriter and
 * ParamsReader have methods of the same names that agree on element name, parameter name and text
 * form, so a change to one side needs the same change on the other. A parameter that is absent
 * leaves the caller's variable as it was, which lets defaults set beforehand stand. A number that
 * does not parse throws a failure that names the parameter.
 */
#include "CxfParamsArchive.h"

#include "CxfFailure.h"
#include "CxfNumbers.h"

#include <QString>

#include <cmath>

namespace Quartzel::Cxf3 {
namespace {

std::string colorText(const Color& color)
{
    return formatNumberList(color.coordinates());
}

PrivateNode colorNode(const Color& color)
{
    PrivateNode node;
    node.element = "Color";
    // The space is stored as the engine's number for it, so renumbering the colour spaces would
    // change the meaning of stored parameters.
    node.setAttribute("Space", std::to_string(color.colorSpace()));
    // Spectral values mean nothing without their range, and colorOfNode asks for both attributes
    // when the space is spectral.
    if (color.isSpectral()) {
        node.setAttribute("Start", formatNumber(color.spectralRange().start));
        node.setAttribute("Interval", formatNumber(color.spectralRange().interval));
    }
    if (color.isEmissive())
        node.setAttribute("Emissive", "true");
    node.text = colorText(color);
    return node;
}

[[noreturn]] void failToRead(const char* name)
{
    failWithMessage(KZR_CXF_MARSHAL_ERROR, std::string("the stored parameter '") + name + "' does not read");
}

double numberOf(const std::string& text, const char* name)
{
    // QStringRef does not own its text, so the QString has to be a named variable that outlives
    // the parsing.
    const QString value = QString::fromStdString(text);
    const std::optional<double> number = parseNumber(QStringRef(&value));
    if (!number)
        failToRead(name);
    return *number;
}

std::vector<double> numbersOf(const std::string& text, const char* name)
{
    // An empty list is written as empty text, which parseNumberList would refuse, so it is handled
    // first.
    if (text.empty())
        return {};
    const QString value = QString::fromStdString(text);
    std::optional<std::vector<double>> numbers = parseNumberList(QStringRef(&value));
    if (!numbers)
        failToRead(name);
    return std::move(*numbers);
}

ColorPtr colorOfNode(const PrivateNode& node, const char* name)
{
    const double space = numberOf(node.attribute("Space"), name);
    std::vector<double> values = numbersOf(node.text, name);
    ColorPtr color;
    // The space decides which factory is used: a spectral colour needs its range at creation,
    // other spaces take just their coordinates.
    if (int(space) == kQuvColorSpace_Spectral) {
        const SpectralRange range{numberOf(node.attribute("Start"), name), numberOf(node.attribute("Interval"), name)};
        color = Color::createSpectral(std::move(values), range);
    } else {
        color = Color::create(int(space), std::move(values));
    }
    // Anything but "true" gives a non-emissive colour; colorNode writes the attribute for emissive
    // colours only.
    color->setEmissive(node.attribute("Emissive") == "true");
    return color;
}

}

void ParamsWriter::value(const char* element, const char* name, const std::string& text)
{
    node_.addChild(element, name).setAttribute("Value", text);
}

void ParamsWriter::number(const char* name, const double& value)
{
    this->value("Number", name, formatNumber(value));
}

void ParamsWriter::integer(const char* name, const int& value)
{
    this->value("Integer", name, std::to_string(value));
}

void ParamsWriter::flag(const char* name, const bool& value)
{
    this->value("Flag", name, value ? "true" : "false");
}

void ParamsWriter::text(const char* name, const UniStringPtr& value)
{
    // A null text writes no node, so the reader keeps its default; an empty text is written and
    // replaces it.
    if (value)
        this->value("Text", name, value->utf8());
}

void ParamsWriter::numbers(const char* name, const std::vector<double>& values)
{
    node_.addChild("Numbers", name).text = formatNumberList(values);
}

void ParamsWriter::texts(const char* name, const std::vector<UniStringPtr>& texts)
{
    PrivateNode& node = node_.addChild("Texts", name);
    // A null item is written as an empty value instead of being left out, so the items after it
    // keep their positions.
    for (const UniStringPtr& text : texts)
        node.children.emplace_back().setAttribute("Value", text ? text->utf8() : std::string());
    for (PrivateNode& child : node.children)
        child.element = "Text";
}

void ParamsWriter::map(const char* name, const NameValueMapPtr& map)
{
    // Null and empty differ: a null map writes nothing, while an empty one writes a node without
    // entries that reads back as an empty map.
    if (!map)
        return;
    PrivateNode& node = node_.addChild("Map", name);
    for (const auto& [key, value] : map->entries())
        node.addChild("Entry", key->utf8()).setAttribute("Value", value->utf8());
}

void ParamsWriter::colors(const char* name, const std::vector<ColorPtr>& colors)
{
    PrivateNode& node = node_.addChild("Colors", name);
    // The pointers are dereferenced without a test, so the list must hold no null colours. The
    // children carry no name, as their order identifies them.
    for (const ColorPtr& color : colors)
        node.children.push_back(colorNode(*color));
}

void ParamsWriter::color(const char* name, const ColorPtr& color)
{
    if (!color)
        return;
    PrivateNode node = colorNode(*color);
    // The name is what ParamsReader::color searches by, so a single colour needs it, unlike the
    // members of a list.
    node.setAttribute("Name", name);
    node_.children.push_back(std::move(node));
}

ParamsWriter ParamsWriter::group(const char* name)
{
    // The returned writer fills the child inside this writer's tree, so that tree must outlive it.
    return ParamsWriter(node_.addChild("Group", name));
}

void ParamsReader::number(const char* name, double& value) const
{
    if (const PrivateNode* node = node_.child("Number", name))
        value = numberOf(node->attribute("Value"), name);
}

void ParamsReader::integer(const char* name, int& value) const
{
    if (const PrivateNode* node = node_.child("Integer", name)) {
        const double number = numberOf(node->attribute("Value"), name);
        // Refuses fractions such as "2.5" but takes "3.0" as 3. The range is tested before the
        // cast because converting a double that does not fit into an int is undefined.
        if (number != std::floor(number) || std::abs(number) > 2147483647.0)
            failToRead(name);
        value = int(number);
    }
}

void ParamsReader::flag(const char* name, bool& value) const
{
    if (const PrivateNode* node = node_.child("Flag", name))
        value = node->attribute("Value") == "true";
}

void ParamsReader::text(const char* name, UniStringPtr& value) const
{
    if (const PrivateNode* node = node_.child("Text", name))
        value = UniString::fromUtf8(node->attribute("Value"));
}

void ParamsReader::numbers(const char* name, std::vector<double>& values) const
{
    if (const PrivateNode* node = node_.child("Numbers", name))
        values = numbersOf(node->text, name);
}

void ParamsReader::texts(const char* name, std::vector<UniStringPtr>& texts) const
{
    const PrivateNode* node = node_.child("Texts", name);
    if (!node)
        return;
    // The stored list replaces the default and is not appended to it, so a stored empty list
    // empties the variable.
    texts.clear();
    for (const PrivateNode& text : node->children)
        texts.push_back(UniString::fromUtf8(text.attribute("Value")));
}

void ParamsReader::map(const char* name, NameValueMapPtr& map) const
{
    const PrivateNode* node = node_.child("Map", name);
    if (!node)
        return;
    // A new map is made instead of filling the given one, so default entries do not mix with the
    // stored ones and other holders of the old map see no change.
    map = NameValueMap::create();
    for (const PrivateNode& entry : node->children)
        map->set(entry.attribute("Name"), entry.attribute("Value"));
}

void ParamsReader::colors(const char* name, std::vector<ColorPtr>& colors) const
{
    const PrivateNode* node = node_.child("Colors", name);
    if (!node)
        return;
    colors.clear();
    // A colour that does not read throws from here, when the old list is already cleared and the
    // colours before it are added.
    for (const PrivateNode& color : node->children)
        colors.push_back(colorOfNode(color, name));
}

void ParamsReader::color(const char* name, ColorPtr& color) const
{
    if (const PrivateNode* node = node_.child("Color", name))
        color = colorOfNode(*node, name);
}

std::optional<ParamsReader> ParamsReader::group(const char* name) const
{
    const PrivateNode* node = node_.child("Group", name);
    // Empty when the group was not stored, so the caller can skip its parameters and keep their
    // defaults.
    return node ? std::optional<ParamsReader>(ParamsReader(*node)) : std::nullopt;
}

}
