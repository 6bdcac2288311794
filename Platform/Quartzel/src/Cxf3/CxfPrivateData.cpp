#include "CxfPrivateData.h"

namespace Quartzel::Cxf3 {

std::string PrivateNode::attribute(const std::string& name) const
{
    for (const auto& [key, value] : attributes) {
        if (key == name)
            return value;
    }
    return std::string();
}

void PrivateNode::setAttribute(const std::string& name, const std::string& value)
{
    for (auto& entry : attributes) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    attributes.emplace_back(name, value);
}

const PrivateNode* PrivateNode::child(const std::string& element, const std::string& name) const
{
    for (const PrivateNode& node : children) {
        if (node.element == element && node.attribute("Name") == name)
            return &node;
    }
    return nullptr;
}

PrivateNode& PrivateNode::addChild(const std::string& element, const std::string& name)
{
    PrivateNode& node = children.emplace_back();
    node.element = element;
    node.setAttribute("Name", name);
    return node;
}

}
