/*
 * Looks up and edits the name/value pairs and child nodes of the private element tree by linear
 * search; the first match counts, and new entries go to the end.
 */
#include "CxfPrivateData.h"

namespace Quartzel::Cxf3 {

std::string valueOfPair(const TextPairs& pairs, const std::string& name)
{
    for (const auto& [key, value] : pairs) {
        if (key == name)
            return value;
    }
    return std::string();
}

void setPair(TextPairs& pairs, const std::string& name, const std::string& value)
{
    for (auto& entry : pairs) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    pairs.emplace_back(name, value);
}

const PrivateNode* PrivateNode::child(const std::string& element, const std::string& name) const
{
    for (const PrivateNode& node : children) {
        if (node.element == element && node.attribute("Name") == name)
            return &node;
    }
    return nullptr;
}

// The reference lasts until the next child is added to this node, since that may move the vector's
// elements.
PrivateNode& PrivateNode::addChild(const std::string& element, const std::string& name)
{
    PrivateNode& node = children.emplace_back();
    node.element = element;
    node.setAttribute("Name", name);
    return node;
}

}
