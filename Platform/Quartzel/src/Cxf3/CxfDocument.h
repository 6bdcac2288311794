#pragma once

#include "CxfColorConditions.h"
#include "CxfPrivateData.h"
#include "Objects/Color.h"
#include "Objects/NameValueMap.h"

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

// The engine's model of one CxF3 document. A colour group (an "object type")
// is the set of CxF3 Objects with the same ObjectType; each Object is a sample
// with one or more colour values, each value naming the ColorSpecification
// (measurement record) it was measured under. Names are UTF-8.
namespace Quartzel::Cxf3 {

inline constexpr const char* CoreNamespace = "http://colorexchangeformat.com/CxF3-core";
inline constexpr const char* PrivateNamespace = "urn:quorvane:quartzel:cxf3";
inline constexpr const char* EngineCreator = "Quorvane - Quartzel";
inline constexpr const char* ApplicationTag = "Application";
inline constexpr const char* ApplicationVersionTag = "ApplicationVersion";
inline constexpr const char* LocationMapName = "Location";

struct ColorValue {
    ColorPtr color;
    std::string specificationId;
};

struct Sample {
    std::string id;
    std::string name;
    std::string creationDate; // empty: the document's
    std::vector<ColorValue> values;
};

struct ColorGroup {
    std::string name;
    std::vector<Sample> samples;
    // Names of the extra inks of CMYK+N colours, in channel order.
    std::vector<std::string> inkNames;

    const ColorValue* firstValue() const;
    // The ColorSpecification of the group's colours: its first value's.
    std::string specificationId() const;
    // Colour spaces in the order they first occur.
    std::vector<QuvColorSpace> colorSpaces() const;
    // The first colour of every sample; with a colour space, the first
    // colour of that space of every sample that has one.
    std::vector<ColorPtr> colors() const;
    std::vector<ColorPtr> colorsInSpace(QuvColorSpace colorSpace) const;
};

struct FileInformation {
    std::string creationDate;
    std::string description;
    std::string comment;
    TextPairs tags;

    std::string tag(const std::string& name) const { return valueOfPair(tags, name); }
    void setTag(const std::string& name, const std::string& value) { setPair(tags, name, value); }
};

class Document {
public:
    Document();

    FileInformation info;
    NameValueMapPtr attributes;
    // The parameter object stored by QuvCxf3AddProfileParams ("ProfileParams").
    std::optional<PrivateNode> profileParams;
    // Colours a read passed over because they hold values the engine cannot
    // take, one text each naming the object and the reason; never written.
    std::vector<std::string> skippedColors;

    const std::vector<ColorGroup>& groups() const noexcept { return groups_; }
    const std::vector<ColorSpecification>& colorSpecs() const noexcept { return specifications_; }

    ColorGroup* findGroup(const std::string& name);
    const ColorGroup* findGroup(const std::string& name) const;
    ColorGroup& groupNamed(const std::string& name);
    ColorSpecification* findSpecification(const std::string& id);
    const ColorSpecification* findSpecification(const std::string& id) const;
    ColorSpecification& specificationNamed(const std::string& id);

    // Appends one sample per colour to the group; the colours are copied.
    void addColors(const std::string& group, const std::vector<Color*>& colors, const std::string& specificationId);
    // Appends a sample read from a document; its id must be unique.
    void addSample(const std::string& group, Sample sample);
    // An object id not used yet, made from the wanted one when it is free.
    std::string uniqueObjectId(const std::string& wanted = std::string());

    // The first value of every sample that names the colorSpec, and the
    // group of the first such value.
    std::vector<ColorPtr> colorsOfSpecification(const std::string& id) const;
    const ColorGroup* groupOfSpecification(const std::string& id) const;

private:
    std::vector<ColorGroup> groups_;
    std::vector<ColorSpecification> specifications_;
    std::unordered_set<std::string> objectIds_;
    unsigned nextObjectNumber_ = 1;
};

// The current time as a CxF3 dateTime in UTC.
std::string currentDateTime();
// Name of a sample added from a colour: its location's "SampleName", else its
// one-based position in the group.
std::string sampleNameOf(const Color& color, size_t position);

}
