#pragma once

#include <string>
#include <utility>
#include <vector>

// Data of the engine's own inside CustomResources (namespace
// urn:quorvane:quartzel:cxf3), kept as a small element tree: the reader keeps
// what it finds, the writer writes it back as it is.
namespace Quartzel::Cxf3 {

struct PrivateNode {
    std::string element; // local name in the engine's namespace
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<PrivateNode> children;

    std::string attribute(const std::string& name) const;
    void setAttribute(const std::string& name, const std::string& value);
    // The first child of that element whose attribute "Name" is name.
    const PrivateNode* child(const std::string& element, const std::string& name) const;
    PrivateNode& addChild(const std::string& element, const std::string& name);
};

}
