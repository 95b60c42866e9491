#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/document.h"

namespace tessaloom::ui {

// An in-memory page for tests: applies edits like the bridge does, can be
// queried and serialised, and sends events the way a browser would:
// bubbling from the target up to the container, honouring the listeners'
// stop-propagation and prevent-default flags, and emulating the default
// actions the views rely on (a click on a check box or radio toggles it and
// then fires input and change; checking a radio, by a click or by the
// checked property, unchecks the others of its group; a click inside a label that is not on its
// control reaches the control; typing sets the value and fires input). A
// disabled control takes neither clicks nor typing. Like WebKit, the page
// clicks by itself, with no click count (`detail` 0), where a pointer's click
// counts 1: a label passes its click on to its control, an arrow key on a
// radio moves the focus to the next radio of the group (none past either
// end) and clicks it, and Space let go on an unchecked radio clicks it. Like the bridge, it
// reports a radio's change that no listener hears when the host writes the
// checked property of a radio of that group.
// Malformed edits (unknown ids, a node inserted into itself, ...) are
// recorded in errors() instead of crashing.
// Modifier keys held during a key press.
struct KeyMods {
    bool ctrl = false, shift = false, alt = false, meta = false;
};

class TestDocument : public Document {
public:
    TestDocument();
    void apply(std::span<const Edit> edits) override;
    void attach(Runtime& rt) override;

    // ---- queries (element ids are the node ids of the edit list) --------
    bool exists(NodeId n) const;
    std::optional<NodeId> by_id(std::string_view html_id) const;  // the "id" attribute
    NodeId get(std::string_view html_id) const;                   // by_id, or 0 when absent
    std::vector<NodeId> by_class(std::string_view cls) const;     // document order
    std::vector<NodeId> by_tag(std::string_view tag) const;
    // Elements whose own text (text-node children) equals `text`.
    std::vector<NodeId> by_text(std::string_view text) const;
    std::string tag(NodeId n) const;
    std::optional<std::string> attr(NodeId n, std::string_view name) const;
    bool has_class(NodeId n, std::string_view cls) const;
    std::string text_content(NodeId n) const;
    std::vector<NodeId> children(NodeId n) const;
    std::optional<NodeId> parent(NodeId n) const;
    // The value property as the page reports it: a number field holding
    // text that is not a number reports "", a range field its value clamped
    // and snapped to min, max and step (see field_value.h).
    std::string value(NodeId n) const;
    bool checked(NodeId n) const;
    std::optional<NodeId> focused() const;
    bool listens(NodeId n, std::string_view type) const;
    // The page as HTML text (children of the container); text escaped.
    std::string html() const;
    std::string html(NodeId n) const;

    // ---- what happened -------------------------------------------------
    const std::vector<std::string>& errors() const { return errors_; }
    // Edits applied since the last clear_log().
    const std::vector<Edit>& log() const { return log_; }
    void clear_log() { log_.clear(); }
    std::size_t count(Edit::Op op) const;

    // ---- events (sent to the attached runtime, one message per listener
    // reached; each returns true unless a listener prevented the default) --
    bool click(NodeId n);
    bool input(NodeId n, std::string text);    // sets the value, fires input
    bool change(NodeId n, std::string value);  // sets the value, fires change
    // A key pressed and let go on `n`: keydown, then unless a listener
    // prevented it, the page's own action (see above for radios).
    bool keydown(NodeId n, std::string key, KeyMods mods = {});
    bool drag_start(NodeId n);
    bool drag_over(NodeId n);
    bool drop(NodeId n);
    bool drag_end(NodeId n);
    bool mouse_enter(NodeId n);  // does not bubble

private:
    struct DNode {
        bool is_text = false;
        std::string tag;
        std::string text;  // text nodes; a style element's sheet
        std::vector<std::pair<std::string, std::string>> attrs;
        std::string value;  // as typed or written, before the page sanitizes it
        bool value_set = false;
        bool checked = false;
        bool checked_written = false;  // by an edit
        struct Listen {
            bool prevent_default = false;
            bool stop_propagation = false;
        };
        std::map<std::string, Listen, std::less<>> listeners;
        std::optional<NodeId> parent;
        std::vector<NodeId> children;
    };
    const DNode* find(NodeId n) const;
    DNode* find(NodeId n);
    void detach(NodeId n);
    void forget(NodeId n);
    void err(std::string s);
    bool fire(NodeId target, const std::string& type, bool bubbles, KeyMods mods = {}, std::string key = {},
              std::uint64_t detail = 0);
    // A click on `n` with the default actions that follow it; `detail` is
    // the click count (0 for a click the page makes itself).
    bool activate(NodeId n, std::uint64_t detail);
    bool is_ancestor(NodeId a, NodeId n) const;
    bool disabled_control(NodeId n) const;
    // The other radios that checking `n` unchecks.
    std::vector<NodeId> radio_group(NodeId n) const;
    // A change of radio `n` that no listener hears still goes to the host:
    // the host writes the checked property of `n` or of one of its group.
    bool reports_radio_change(NodeId n) const;
    void walk(NodeId n, const std::function<void(NodeId)>& f) const;
    void write_html(NodeId n, std::string& out) const;

    std::map<NodeId, DNode> nodes_;
    std::vector<std::string> errors_;
    std::vector<Edit> log_;
    std::optional<NodeId> focused_;
    Runtime* rt_ = nullptr;
};

}  // namespace tessaloom::ui
