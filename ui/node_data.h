#pragma once

// The inside of a Node, shared by the builders and the runtime's diff.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/node.h"

namespace tessaloom::ui::detail {

struct ListenerSpec {
    std::string type;
    bool prevent_default = false;
    bool stop_propagation = false;
    Handler handler;
};

struct NodeData {
    Node::Kind kind = Node::Kind::Empty;
    bool has_key = false;
    std::string key;
    std::string tag;   // element
    std::string text;  // text node
    // Present attributes in order (a boolean attribute that is on has "").
    std::vector<std::pair<std::string, std::string>> attrs;
    std::optional<std::string> value;
    std::optional<bool> checked;
    std::optional<std::string> inner_html;  // style elements only
    bool autofocus = false;
    std::vector<ListenerSpec> listeners;
    std::vector<Node> children;  // element, fragment
    ComponentSpec comp;          // component
};

}  // namespace tessaloom::ui::detail
