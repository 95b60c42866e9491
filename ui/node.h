#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/event.h"

namespace tessaloom::ui {

using Handler = std::function<void(const Event&)>;

// One item of an element's property list: an attribute, a bound property,
// a listener, the key or the raw sheet of a style element. Built with the
// free functions below, never by hand.
struct Prop {
    enum class Kind { Attr, BoolAttr, Value, Checked, Listener, Key, InnerHtml };
    Kind kind = Kind::Attr;
    std::string name;   // attribute name / event type
    std::string value;  // attribute value / value property / key / sheet text
    bool flag = false;  // boolean attribute present / checked
    bool prevent_default = false;
    bool stop_propagation = false;
    Handler handler;
};

namespace detail {
struct NodeData;
struct ComponentSpec;
}  // namespace detail

// An immutable description of part of the page: an element, a text node,
// a fragment (a list of nodes without an element of its own), a component
// or nothing. Copies are cheap (shared). Strings convert to text nodes.
class Node {
public:
    enum class Kind { Empty, Element, Text, Fragment, Component };

    Node();  // nothing
    Node(std::string text);
    Node(std::string_view text);
    Node(const char* text);

    Kind kind() const;
    const std::string& key() const;
    bool has_key() const;
    // This node with a text key, for matching among its siblings.
    Node key(std::string k) &&;
    Node key(std::string k) const&;

    const std::shared_ptr<const detail::NodeData>& data() const { return d_; }
    explicit Node(std::shared_ptr<const detail::NodeData> d) : d_(std::move(d)) {}

    // Nodes compare by identity: a subtree passed down as a prop (a card's
    // body, a list of children) is equal only to itself, so the child
    // re-renders when the parent built a new subtree and not when the parent
    // handed on the one it already had. Two empty nodes are equal.
    friend bool operator==(const Node& a, const Node& b) { return a.d_ == b.d_; }

private:
    std::shared_ptr<const detail::NodeData> d_;
};

// ---- building trees ---------------------------------------------------

// el("div", {id("x"), cls("a b"), style("color:red;"), on_click([&] { ... })},
//    {text("hi"), el("span", {}, {"there"})})
Node el(std::string_view tag, std::vector<Prop> props = {}, std::vector<Node> children = {});
// A text node: always text, never markup.
Node text(std::string s);
Node fragment(std::vector<Node> children);
Node none();
// `when(cond, node)`: the node when cond holds, nothing otherwise.
inline Node when(bool cond, Node n) { return cond ? std::move(n) : Node(); }

// Maps a range to a list of nodes (key them with `.key(...)` or `key(...)`).
template <class Range, class F>
std::vector<Node> each(const Range& r, F&& f) {
    std::vector<Node> out;
    if constexpr (requires { r.size(); }) out.reserve(r.size());
    for (const auto& x : r) out.push_back(f(x));
    return out;
}

// Attributes keep the order they are written in.
Prop attr(std::string name, std::string value);
Prop id(std::string value);
Prop cls(std::string value);
Prop style(std::string value);
// Present (with an empty value) when on, absent when off:
// bool_attr("disabled", busy), bool_attr("draggable", true).
Prop bool_attr(std::string name, bool on);
// Present and focused once when the element is mounted.
Prop autofocus(bool on = true);
// The `value` and `checked` properties (not attributes): written to the page
// whenever the page's current value differs from the rendered one.
Prop value(std::string v);
Prop checked(bool on);
// The element's key among its siblings.
Prop key(std::string k);
// The whole content of a `style` element as raw CSS; ignored on any other tag.
Prop raw_html(std::string sheet);

struct ListenerFlags {
    bool prevent_default = false;   // applied by the page synchronously
    bool stop_propagation = false;  // applied by the page synchronously
};
inline constexpr ListenerFlags kPreventDefault{true, false};
inline constexpr ListenerFlags kStopPropagation{false, true};

namespace detail {
template <class F>
Handler to_handler(F&& f) {
    if constexpr (std::is_invocable_v<F&, const Event&>) {
        return Handler(std::forward<F>(f));
    } else {
        static_assert(std::is_invocable_v<F&>, "a handler takes (const Event&) or nothing");
        return [g = std::forward<F>(f)](const Event&) mutable { g(); };
    }
}
}  // namespace detail

// on("click", f), on("dragover", f, kPreventDefault). f takes (const Event&) or nothing.
template <class F>
Prop on(std::string type, F&& f, ListenerFlags flags = {}) {
    Prop p;
    p.kind = Prop::Kind::Listener;
    p.name = std::move(type);
    p.handler = detail::to_handler(std::forward<F>(f));
    p.prevent_default = flags.prevent_default;
    p.stop_propagation = flags.stop_propagation;
    return p;
}
template <class F>
Prop on_click(F&& f, ListenerFlags fl = {}) {
    return on("click", std::forward<F>(f), fl);
}
template <class F>
Prop on_change(F&& f, ListenerFlags fl = {}) {
    return on("change", std::forward<F>(f), fl);
}
template <class F>
Prop on_keydown(F&& f, ListenerFlags fl = {}) {
    return on("keydown", std::forward<F>(f), fl);
}
template <class F>
Prop on_drag_start(F&& f, ListenerFlags fl = {}) {
    return on("dragstart", std::forward<F>(f), fl);
}
template <class F>
Prop on_drag_over(F&& f, ListenerFlags fl = {}) {
    return on("dragover", std::forward<F>(f), fl);
}
template <class F>
Prop on_drop(F&& f, ListenerFlags fl = {}) {
    return on("drop", std::forward<F>(f), fl);
}
template <class F>
Prop on_drag_end(F&& f, ListenerFlags fl = {}) {
    return on("dragend", std::forward<F>(f), fl);
}
template <class F>
Prop on_mouse_enter(F&& f, ListenerFlags fl = {}) {
    return on("mouseenter", std::forward<F>(f), fl);
}
// The input handler gets the field's current text (or takes the whole Event).
template <class F>
Prop on_input(F&& f, ListenerFlags fl = {}) {
    if constexpr (std::is_invocable_v<F&, std::string>) {
        return on(
            "input", [g = std::forward<F>(f)](const Event& e) mutable { g(e.value.value_or(std::string())); }, fl);
    } else {
        return on("input", std::forward<F>(f), fl);
    }
}

// ---- components -------------------------------------------------------

namespace detail {
// Type-erased props of one component call. `render` is the component's
// function; two calls are the same component type when `fn` is equal.
struct ComponentSpec {
    const void* fn = nullptr;
    std::shared_ptr<void> props;
    Node (*render)(const void* fn, const void* props) = nullptr;
    bool (*equal)(const void* a, const void* b) = nullptr;
    void (*assign)(void* to, const void* from) = nullptr;
    std::shared_ptr<void> (*clone)(const void* props) = nullptr;
    const char* name = "";
};
Node make_component(ComponentSpec desc);
}  // namespace detail

// A component is a function of its props: `Node Header(const HeaderProps&)`.
// Props are plain structs with `operator==` (Signal and Callback members
// compare by handle / always equal). The child re-renders when its props
// differ from the last ones or a signal it read was written.
template <class P>
Node component(Node (*fn)(const P&), P props) {
    static_assert(std::equality_comparable<P>, "props need operator==");
    detail::ComponentSpec s;
    s.fn = reinterpret_cast<const void*>(fn);
    s.props = std::make_shared<P>(std::move(props));
    s.render = [](const void* f, const void* p) {
        return reinterpret_cast<Node (*)(const P&)>(const_cast<void*>(f))(*static_cast<const P*>(p));
    };
    s.equal = [](const void* a, const void* b) { return *static_cast<const P*>(a) == *static_cast<const P*>(b); };
    s.assign = [](void* to, const void* from) { *static_cast<P*>(to) = *static_cast<const P*>(from); };
    s.clone = [](const void* p) -> std::shared_ptr<void> { return std::make_shared<P>(*static_cast<const P*>(p)); };
    return detail::make_component(std::move(s));
}

// A component without props: `Node Root()`.
Node component(Node (*fn)());

}  // namespace tessaloom::ui
