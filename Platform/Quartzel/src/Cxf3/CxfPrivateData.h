#pragma once

#include <string>
#include <utility>
#include <vector>

// Data of the engine's own inside CustomResources (namespace
// urn:quorvane:quartzel:cxf3), kept as a small element tree: the reader keeps
// what it finds, the writer writes it back as it is.
namespace Quartzel::Cxf3 {

using TextPairs = std::vector<std::pair<std::string, std::string>>;

// The value of the first pair of that name; empty when there is none.
std::string valueOfPair(const TextPairs& pairs, const std::string& name);
// Replaces the value of the first pair of that name, or appends a pair.
void setPair(TextPairs& pairs, const std::string& name, const std::string& value);

struct PrivateNode {
    std::string element; // local name in the engine's namespace
    TextPairs attributes;
    std::string text;
    std::vector<PrivateNode> children;

    std::string attribute(const std::string& name) const { return valueOfPair(attributes, name); }
    void setAttribute(const std::string& name, const std::string& value) { setPair(attributes, name, value); }
    // The first child of that element whose attribute "Name" is name.
    const PrivateNode* child(const std::string& element, const std::string& name) const;
    PrivateNode& addChild(const std::string& element, const std::string& name);
};

}
