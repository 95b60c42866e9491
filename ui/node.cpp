/*
 * Builds the immutable NodeData behind each Node and the Prop values that `el` consumes. `el`
 * folds a prop list into one element, merging repeated attribute names and listener types so each
 * appears once, in first-written order. Every default Node points at the same static empty data,
 * so, since Node equality compares pointers, any two empty nodes are equal. Keying reuses the data
 * of an rvalue node only when nothing else shares it, and copies it otherwise.
 */
#include "ui/node.h"

#include "ui/node_data.h"

#include <algorithm>

namespace tessaloom::ui {

using detail::NodeData;

namespace {

// Returned by key() for an unkeyed node, so callers get a reference that outlives any particular
// node.
const std::string& empty_string() {
    static const std::string s;
    return s;
}

// One instance shared by all empty nodes; this sharing is what makes Node() == Node() hold.
std::shared_ptr<const NodeData> empty_node() {
    static const auto n = std::make_shared<const NodeData>();
    return n;
}

Node make_text(std::string s) {
    auto d = std::make_shared<NodeData>();
    d->kind = Node::Kind::Text;
    d->text = std::move(s);
    return Node(std::move(d));
}

}  // namespace

Node::Node() : d_(empty_node()) {}
Node::Node(std::string t) : Node(make_text(std::move(t))) {}
Node::Node(std::string_view t) : Node(make_text(std::string(t))) {}
// A null pointer yields an empty text node instead of constructing a string from null.
Node::Node(const char* t) : Node(make_text(std::string(t ? t : ""))) {}

Node::Kind Node::kind() const { return d_->kind; }
const std::string& Node::key() const { return d_->has_key ? d_->key : empty_string(); }
bool Node::has_key() const { return d_->has_key; }

Node Node::key(std::string k) && {
    std::shared_ptr<NodeData> d;
    // The shared empty node is never mutated, even by an rvalue, because every default Node points
    // at it.
    if (d_.use_count() == 1 && d_ != empty_node()) {
        d = std::const_pointer_cast<NodeData>(d_);
    } else {
        d = std::make_shared<NodeData>(*d_);
    }
    d->has_key = true;
    d->key = std::move(k);
    // Drops this node's reference so the moved-from node no longer shares the data now owned by
    // the result.
    d_.reset();
    return Node(std::move(d));
}

// A const lvalue always copies, since other nodes that compare equal to this one may share the
// data.
Node Node::key(std::string k) const& {
    auto d = std::make_shared<NodeData>(*d_);
    d->has_key = true;
    d->key = std::move(k);
    return Node(std::move(d));
}

Node el(std::string_view tag, std::vector<Prop> props, std::vector<Node> children) {
    auto d = std::make_shared<NodeData>();
    d->kind = Node::Kind::Element;
    d->tag = std::string(tag);
    d->attrs.reserve(props.size());
    // A name given twice ends as the page ends after two setAttribute calls:
    // where it was first given, with the last value (a boolean turned off
    // last is absent). Each name is then present once, which the diff needs.
    auto set_attr = [&](std::string name, std::string value, bool present) {
        // Example: attr("a","1"), attr("b","2"), attr("a","3") leaves [(a,"3"),(b,"2")]; a later
        // bool_attr("a", false) then erases "a".
        auto it = std::find_if(d->attrs.begin(), d->attrs.end(), [&](const auto& a) { return a.first == name; });
        if (it == d->attrs.end()) {
            if (present) d->attrs.emplace_back(std::move(name), std::move(value));
        } else if (present) {
            it->second = std::move(value);
        } else {
            d->attrs.erase(it);
        }
    };
    for (auto& p : props) {
        switch (p.kind) {
        case Prop::Kind::Attr:
            set_attr(std::move(p.name), std::move(p.value), true);
            break;
        case Prop::Kind::BoolAttr:
            // Kept apart from attrs so the runtime can focus on mount; a later autofocus prop
            // overrides an earlier one.
            if (p.name == "autofocus") d->autofocus = p.flag;
            set_attr(std::move(p.name), std::string(), p.flag);
            break;
        case Prop::Kind::Value:
            d->value = std::move(p.value);
            break;
        case Prop::Kind::Checked:
            d->checked = p.flag;
            break;
        case Prop::Kind::Listener: {
            detail::ListenerSpec l{std::move(p.name), p.prevent_default, p.stop_propagation, std::move(p.handler)};
            // One listener per event type: a later one replaces an earlier one.
            bool replaced = false;
            for (auto& old : d->listeners) {
                if (old.type == l.type) {
                    old = std::move(l);
                    replaced = true;
                    break;
                }
            }
            if (!replaced) d->listeners.push_back(std::move(l));
            break;
        }
        case Prop::Kind::Key:
            d->has_key = true;
            d->key = std::move(p.value);
            break;
        case Prop::Kind::InnerHtml:
            // Raw markup is allowed for style sheets only.
            if (d->tag == "style") d->inner_html = std::move(p.value);
            break;
        }
    }
    // A sheet given by raw_html replaces any children, so the element's content comes from one
    // source only.
    if (d->inner_html) children.clear();
    d->children = std::move(children);
    return Node(std::move(d));
}

Node text(std::string s) { return make_text(std::move(s)); }

Node fragment(std::vector<Node> children) {
    auto d = std::make_shared<NodeData>();
    d->kind = Node::Kind::Fragment;
    d->children = std::move(children);
    return Node(std::move(d));
}

Node none() { return Node(); }

namespace {
Prop make(Prop::Kind k, std::string name, std::string value, bool flag = false) {
    Prop p;
    p.kind = k;
    p.name = std::move(name);
    p.value = std::move(value);
    p.flag = flag;
    return p;
}
}  // namespace

Prop attr(std::string name, std::string value) { return make(Prop::Kind::Attr, std::move(name), std::move(value)); }
Prop id(std::string value) { return attr("id", std::move(value)); }
Prop cls(std::string value) { return attr("class", std::move(value)); }
Prop style(std::string value) { return attr("style", std::move(value)); }
Prop bool_attr(std::string name, bool on) { return make(Prop::Kind::BoolAttr, std::move(name), {}, on); }
Prop autofocus(bool on) { return bool_attr("autofocus", on); }
Prop value(std::string v) { return make(Prop::Kind::Value, "value", std::move(v)); }
Prop checked(bool on) { return make(Prop::Kind::Checked, "checked", {}, on); }
// The key travels in `value` with an empty name; `el` reads it from there.
Prop key(std::string k) { return make(Prop::Kind::Key, {}, std::move(k)); }
Prop raw_html(std::string sheet) { return make(Prop::Kind::InnerHtml, {}, std::move(sheet)); }

namespace detail {
Node make_component(ComponentSpec desc) {
    auto d = std::make_shared<NodeData>();
    d->kind = Node::Kind::Component;
    d->comp = std::move(desc);
    return Node(std::move(d));
}
}  // namespace detail

namespace {
struct NoProps {
    bool operator==(const NoProps&) const = default;
};
}  // namespace

// NoProps always compare equal and assign nothing, so a parent re-render never counts as changed
// props for this component.
Node component(Node (*fn)()) {
    detail::ComponentSpec s;
    // The function pointer doubles as the component's type identity; two calls with the same
    // function match each other.
    s.fn = reinterpret_cast<const void*>(fn);
    s.props = std::make_shared<NoProps>();
    s.render = [](const void* f, const void*) { return reinterpret_cast<Node (*)()>(const_cast<void*>(f))(); };
    s.equal = [](const void*, const void*) { return true; };
    s.assign = [](void*, const void*) {};
    s.clone = [](const void*) -> std::shared_ptr<void> { return std::make_shared<NoProps>(); };
    return detail::make_component(std::move(s));
}

}  // namespace tessaloom::ui
