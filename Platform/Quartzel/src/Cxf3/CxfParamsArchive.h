#pragma once

#include "CxfPrivateData.h"
#include "Objects/Color.h"
#include "Objects/NameValueMap.h"
#include "Objects/UniString.h"

#include <optional>
#include <vector>

// The fields of the engine's parameter objects as a private element tree:
// <qz:Number Name=".." Value=".."/>, <qz:Map Name="..">, <qz:Colors Name="..">,
// <qz:Group Name="..">. The writer and the reader take the same calls, so one
// description of an object's fields serves both directions; a field the
// reader does not find keeps its value.
namespace Quartzel::Cxf3 {

class ParamsWriter {
public:
    explicit ParamsWriter(PrivateNode& node) : node_(node) {}

    void number(const char* name, const double& value);
    void integer(const char* name, const int& value);
    void flag(const char* name, const bool& value);
    void text(const char* name, const UniStringPtr& value); // nothing for null
    void numbers(const char* name, const std::vector<double>& values);
    void texts(const char* name, const std::vector<UniStringPtr>& texts);
    void map(const char* name, const NameValueMapPtr& map); // nothing for null
    void colors(const char* name, const std::vector<ColorPtr>& colors);
    void color(const char* name, const ColorPtr& color); // nothing for null
    ParamsWriter group(const char* name);

private:
    void value(const char* element, const char* name, const std::string& text);

    PrivateNode& node_;
};

class ParamsReader {
public:
    explicit ParamsReader(const PrivateNode& node) : node_(node) {}

    // Each throws KZR_CXF_MARSHAL_ERROR for a value that does not read.
    void number(const char* name, double& value) const;
    void integer(const char* name, int& value) const;
    void flag(const char* name, bool& value) const;
    void text(const char* name, UniStringPtr& value) const;
    void numbers(const char* name, std::vector<double>& values) const;
    void texts(const char* name, std::vector<UniStringPtr>& texts) const;
    void map(const char* name, NameValueMapPtr& map) const;
    void colors(const char* name, std::vector<ColorPtr>& colors) const;
    void color(const char* name, ColorPtr& color) const;
    std::optional<ParamsReader> group(const char* name) const;
    bool has(const char* element, const char* name) const { return node_.child(element, name) != nullptr; }

private:
    const PrivateNode& node_;
};

}
