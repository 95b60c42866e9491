/*
 * An in-memory DOM keyed by node id: apply() replays an edit list into the nodes_ map, recording
 * every edit in log_ and every malformed one in errors_ rather than failing. The queries walk the
 * tree from the root in document order and read the stored tag, attributes, text, value and
 * checked state. fire() builds one PageEvent per listener on the path from the target upward and
 * hands them to the attached runtime only after the walk is done. activate() and keydown() add the
 * page's default actions (check box toggling, radio groups, label forwarding, arrow keys) on top
 * of fire(), sharing the checked and checked_written fields with the SetProp edit.
 */
#include "ui/test_document.h"

#include <algorithm>

#include "ui/field_value.h"
#include "ui/runtime.h"

namespace tessaloom::ui {

// The root is never created by an edit, so a Create or Text edit that reuses kRootId is reported
// as "id already in use".
TestDocument::TestDocument() {
    DNode root;
    root.tag = "#root";
    nodes_.emplace(kRootId, std::move(root));
}

// Until this is called rt_ stays null, and fire() collects messages but dispatches none.
void TestDocument::attach(Runtime& rt) { rt_ = &rt; }

const TestDocument::DNode* TestDocument::find(NodeId n) const {
    auto it = nodes_.find(n);
    return it == nodes_.end() ? nullptr : &it->second;
}
TestDocument::DNode* TestDocument::find(NodeId n) {
    auto it = nodes_.find(n);
    return it == nodes_.end() ? nullptr : &it->second;
}

void TestDocument::err(std::string s) { errors_.push_back(std::move(s)); }

// The walk starts at n itself, so is_ancestor(a, a) is true; it stops at a node without a parent
// or at a parent id missing from nodes_.
bool TestDocument::is_ancestor(NodeId a, NodeId n) const {
    for (std::optional<NodeId> p = n; p; p = find(*p) ? find(*p)->parent : std::nullopt)
        if (*p == a) return true;
    return false;
}

// Only unlinks n from its parent's child list; n and its subtree stay in nodes_ and can be
// inserted again.
void TestDocument::detach(NodeId n) {
    DNode* d = find(n);
    if (!d || !d->parent) return;
    if (DNode* p = find(*d->parent)) std::erase(p->children, n);
    d->parent.reset();
}

// Erases n and its whole subtree from nodes_ and clears focus if it lay there; it does not unlink
// n from its parent, so callers detach first (Remove) or clear the child list afterwards
// (SetHtml).
void TestDocument::forget(NodeId n) {
    DNode* d = find(n);
    if (!d) return;
    auto kids = d->children;
    for (NodeId c : kids) forget(c);
    if (focused_ == n) focused_.reset();
    nodes_.erase(n);
}

// Each edit is logged before it is checked, so rejected edits still show in log() and count(); a
// rejected edit is skipped and the rest still apply.
void TestDocument::apply(std::span<const Edit> edits) {
    for (const Edit& e : edits) {
        log_.push_back(e);
        const std::string what = std::string(op_name(e.op)) + " " + std::to_string(e.id) + ": ";
        if (e.op == Edit::Op::Create || e.op == Edit::Op::Text) {
            // A new node starts detached, with no parent, until an Insert places it.
            if (nodes_.count(e.id)) {
                err(what + "id already in use");
                continue;
            }
            DNode d;
            d.is_text = e.op == Edit::Op::Text;
            if (d.is_text) d.text = e.value;
            else d.tag = e.name;
            nodes_.emplace(e.id, std::move(d));
            continue;
        }
        DNode* d = find(e.id);
        if (!d) {
            err(what + "unknown node");
            continue;
        }
        switch (e.op) {
        case Edit::Op::SetAttr:
        case Edit::Op::RemoveAttr: {
            if (d->is_text) {
                err(what + "attribute on a text node");
                break;
            }
            // Attributes live in a vector so html() writes them in the order first set; setting an
            // existing name replaces its value in place and keeps its position.
            auto it = std::find_if(d->attrs.begin(), d->attrs.end(), [&](auto& a) { return a.first == e.name; });
            if (e.op == Edit::Op::RemoveAttr) {
                if (it == d->attrs.end()) err(what + "no attribute " + e.name);
                else d->attrs.erase(it);
            } else if (it == d->attrs.end()) {
                d->attrs.emplace_back(e.name, e.value);
            } else {
                it->second = e.value;
            }
            break;
        }
        case Edit::Op::SetProp:
            // The value property is kept apart from the value attribute; value_set makes value()
            // prefer it from now on.
            if (e.name == "value") {
                d->value = e.value;
                d->value_set = true;
            } else if (e.name == "checked") {
                // checked_written marks the radio so reports_radio_change() applies to its group;
                // writing true unchecks the rest of the group, writing false leaves them as they
                // are.
                d->checked = e.flag;
                d->checked_written = true;
                if (e.flag)
                    for (NodeId m : radio_group(e.id)) find(m)->checked = false;
            } else {
                err(what + "unknown property " + e.name);
            }
            break;
        case Edit::Op::SetText:
            if (!d->is_text) err(what + "not a text node");
            else d->text = e.value;
            break;
        // Child nodes are erased from nodes_ and the child list emptied; the sheet text is later
        // written verbatim, unescaped, by write_html.
        case Edit::Op::SetHtml:
            if (d->tag != "style") {
                err(what + "raw markup outside a style element");
            } else {
                // Like textContent: the sheet replaces whatever the element held.
                for (NodeId c : std::vector<NodeId>(d->children)) forget(c);
                d->children.clear();
                d->text = e.value;
            }
            break;
        case Edit::Op::Insert:
        case Edit::Op::Move: {
            DNode* p = find(e.parent);
            if (!p || p->is_text) {
                err(what + "bad parent " + std::to_string(e.parent));
                break;
            }
            // These two mismatches are only recorded; the node is still placed.
            if (e.op == Edit::Op::Insert && d->parent) err(what + "inserted while attached");
            if (e.op == Edit::Op::Move && !d->parent) err(what + "moved while detached");
            // True when the new parent is the node itself or one of its descendants, which would
            // make a cycle.
            if (is_ancestor(e.id, e.parent)) {
                err(what + "inserted into itself");
                break;
            }
            // Inserting a node before itself leaves it where it is.
            if (e.before == e.id) break;  // already in place
            detach(e.id);
            auto pos = p->children.end();
            // An anchor of 0 appends. The anchor is searched after detaching, so a move within the
            // same parent works; a missing anchor is recorded and the node is appended instead.
            if (e.before != 0) {
                pos = std::find(p->children.begin(), p->children.end(), e.before);
                if (pos == p->children.end()) err(what + "anchor " + std::to_string(e.before) + " not a child");
            }
            p->children.insert(pos, e.id);
            d->parent = e.parent;
            break;
        }
        case Edit::Op::Remove:
            // A Remove of a detached node is recorded but still erases it and its subtree.
            if (!d->parent) err(what + "removed while detached");
            detach(e.id);
            forget(e.id);
            break;
        case Edit::Op::Listen:
            // Listening again to the same type replaces its flags without an error.
            d->listeners[e.name] = DNode::Listen{e.prevent_default, e.stop_propagation};
            break;
        case Edit::Op::Unlisten:
            if (!d->listeners.erase(e.name)) err(what + "not listening to " + e.name);
            break;
        // No check that the node is focusable or attached.
        case Edit::Op::Focus:
            focused_ = e.id;
            break;
        // Already handled before the switch; listed so every op has a case.
        case Edit::Op::Create:
        case Edit::Op::Text:
            break;
        }
    }
}

// ---- queries -----------------------------------------------------------------

bool TestDocument::exists(NodeId n) const { return find(n) != nullptr; }

// Pre-order depth-first walk, parent before children, which is document order; an unknown id
// visits nothing.
void TestDocument::walk(NodeId n, const std::function<void(NodeId)>& f) const {
    const DNode* d = find(n);
    if (!d) return;
    f(n);
    for (NodeId c : d->children) walk(c, f);
}

// The first match in document order wins; nodes not reachable from the root are never found, and a
// node without an id attribute never matches.
std::optional<NodeId> TestDocument::by_id(std::string_view html_id) const {
    std::optional<NodeId> hit;
    walk(kRootId, [&](NodeId n) {
        if (!hit && attr(n, "id") == std::optional<std::string>(std::string(html_id))) hit = n;
    });
    return hit;
}

NodeId TestDocument::get(std::string_view html_id) const { return by_id(html_id).value_or(0); }

// Splits the class attribute on single spaces only, so "a  b" yields the tokens "a", "" and "b".
bool TestDocument::has_class(NodeId n, std::string_view cls) const {
    auto c = attr(n, "class");
    if (!c) return false;
    std::string_view s = *c;
    while (!s.empty()) {
        auto sp = s.find(' ');
        if (s.substr(0, sp) == cls) return true;
        if (sp == std::string_view::npos) break;
        s.remove_prefix(sp + 1);
    }
    return false;
}

std::vector<NodeId> TestDocument::by_class(std::string_view cls) const {
    std::vector<NodeId> out;
    walk(kRootId, [&](NodeId n) {
        if (has_class(n, cls)) out.push_back(n);
    });
    return out;
}

std::vector<NodeId> TestDocument::by_tag(std::string_view tag) const {
    std::vector<NodeId> out;
    walk(kRootId, [&](NodeId n) {
        const DNode* d = find(n);
        // The root is skipped by id, so by_tag("#root") finds nothing.
        if (!d->is_text && n != kRootId && d->tag == tag) out.push_back(n);
    });
    return out;
}

// Only direct text children count: children "Save" and " all" give "Save all", while text inside a
// nested element is ignored. The any flag keeps elements with no text children from matching an
// empty string.
std::vector<NodeId> TestDocument::by_text(std::string_view text) const {
    std::vector<NodeId> out;
    walk(kRootId, [&](NodeId n) {
        const DNode* d = find(n);
        if (d->is_text || n == kRootId) return;
        std::string own;
        bool any = false;
        for (NodeId c : d->children) {
            const DNode* cd = find(c);
            if (cd && cd->is_text) {
                own += cd->text;
                any = true;
            }
        }
        if (any && own == text) out.push_back(n);
    });
    return out;
}

// A text node or an unknown id gives an empty string.
std::string TestDocument::tag(NodeId n) const {
    const DNode* d = find(n);
    return d && !d->is_text ? d->tag : std::string();
}

std::optional<std::string> TestDocument::attr(NodeId n, std::string_view name) const {
    const DNode* d = find(n);
    if (!d) return std::nullopt;
    for (const auto& [k, v] : d->attrs)
        if (k == name) return v;
    return std::nullopt;
}

// Concatenates every text node at or below n in document order; a style element's sheet is not a
// text node and is left out.
std::string TestDocument::text_content(NodeId n) const {
    std::string out;
    walk(n, [&](NodeId m) {
        const DNode* d = find(m);
        if (d->is_text) out += d->text;
    });
    return out;
}

std::vector<NodeId> TestDocument::children(NodeId n) const {
    const DNode* d = find(n);
    return d ? d->children : std::vector<NodeId>{};
}

std::optional<NodeId> TestDocument::parent(NodeId n) const {
    const DNode* d = find(n);
    return d ? d->parent : std::nullopt;
}

// Elements other than input report the stored value as written, or "" if nothing wrote it.
std::string TestDocument::value(NodeId n) const {
    const DNode* d = find(n);
    if (!d) return std::string();
    if (d->tag != "input") return d->value;
    // Until something writes the value, an input shows its value attribute;
    // number and range fields report their text as the page sanitizes it.
    FieldAttrs f{attr(n, "type"), attr(n, "min"), attr(n, "max"), attr(n, "step")};
    return reported_field_value(f, d->value_set ? d->value : attr(n, "value").value_or(""));
}

// The result never includes n; a node that is not a radio input, or has no or an empty name, has
// no group.
std::vector<NodeId> TestDocument::radio_group(NodeId n) const {
    std::vector<NodeId> out;
    auto is_radio = [&](NodeId m) {
        return tag(m) == "input" && attr(m, "type") == std::optional<std::string>("radio");
    };
    auto name = attr(n, "name");
    if (!is_radio(n) || !name || name->empty()) return out;
    // A group is the radios of one name with the same form, or with no
    // form in the same tree.
    auto form_and_top = [&](NodeId m) {
        std::optional<NodeId> form;
        NodeId top = m;
        for (std::optional<NodeId> p = parent(m); p; p = parent(*p)) {
            if (!form && tag(*p) == "form") form = *p;
            top = *p;
        }
        return std::pair(form, top);
    };
    const auto where = form_and_top(n);
    // The search starts at the form when there is one, otherwise at the top of the tree.
    walk(where.first.value_or(where.second), [&](NodeId m) {
        if (m != n && is_radio(m) && attr(m, "name") == name && form_and_top(m) == where) out.push_back(m);
    });
    return out;
}

// True when an edit has written the checked property of n or of any radio in its group.
bool TestDocument::reports_radio_change(NodeId n) const {
    if (tag(n) != "input" || attr(n, "type") != std::optional<std::string>("radio")) return false;
    if (find(n)->checked_written) return true;
    const auto group = radio_group(n);
    return std::any_of(group.begin(), group.end(), [&](NodeId m) { return find(m)->checked_written; });
}

bool TestDocument::checked(NodeId n) const {
    const DNode* d = find(n);
    return d && d->checked;
}

std::optional<NodeId> TestDocument::focused() const { return focused_; }

bool TestDocument::listens(NodeId n, std::string_view type) const {
    const DNode* d = find(n);
    return d && d->listeners.find(type) != d->listeners.end();
}

// Counts only what log_ holds, so edits since the last clear_log(), rejected ones included.
std::size_t TestDocument::count(Edit::Op op) const {
    return static_cast<std::size_t>(std::count_if(log_.begin(), log_.end(), [&](const Edit& e) { return e.op == op; }));
}

namespace {
// Attribute values escape the quote and keep '>', text escapes '>' and keeps the quote: a"b>c
// becomes a&quot;b>c in an attribute and a"b&gt;c in text.
void escape(std::string& out, std::string_view s, bool attr) {
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += attr ? ">" : "&gt;";
            break;
        case '"':
            out += attr ? "&quot;" : "\"";
            break;
        default:
            out.push_back(c);
        }
    }
}
// These tags are written as an opening tag only, with no children and no closing tag.
bool is_void(std::string_view tag) {
    return tag == "input" || tag == "br" || tag == "hr" || tag == "img" || tag == "meta" || tag == "link";
}
}  // namespace

// An attribute with an empty value is written as its bare name, so disabled="" appears as "
// disabled".
void TestDocument::write_html(NodeId n, std::string& out) const {
    const DNode* d = find(n);
    if (!d) return;
    if (d->is_text) {
        escape(out, d->text, false);
        return;
    }
    out += "<" + d->tag;
    for (const auto& [k, v] : d->attrs) {
        out += " " + k;
        if (!v.empty()) {
            out += "=\"";
            escape(out, v, true);
            out += "\"";
        }
    }
    out += ">";
    if (is_void(d->tag)) return;
    if (d->tag == "style") out += d->text;
    for (NodeId c : d->children) write_html(c, out);
    out += "</" + d->tag + ">";
}

std::string TestDocument::html(NodeId n) const {
    std::string out;
    write_html(n, out);
    return out;
}

// Serialises the root's children, not the root element itself.
std::string TestDocument::html() const {
    std::string out;
    for (NodeId c : children(kRootId)) write_html(c, out);
    return out;
}

// ---- events ------------------------------------------------------------------

bool TestDocument::fire(NodeId target, const std::string& type, bool bubbles, KeyMods mods, std::string key,
                        std::uint64_t detail) {
    // An unknown target is recorded and treated as not prevented, with no messages sent.
    const DNode* t = find(target);
    if (!t) {
        err("event " + type + " on unknown node " + std::to_string(target));
        return true;
    }
    PageEvent base;
    base.target = target;
    base.type = type;
    base.key = std::move(key);
    base.detail = detail;
    base.ctrl = mods.ctrl;
    base.shift = mods.shift;
    base.alt = mods.alt;
    base.meta = mods.meta;
    // The value and checked state are read once, before any listener runs, and every message
    // carries the same copy.
    if (t->tag == "input" || t->tag == "textarea" || t->tag == "select") base.value = value(target);
    if (t->tag == "input") base.checked = t->checked;
    // The page runs every listener on the path before the host sees any.
    std::vector<PageEvent> messages;
    bool prevented = false;
    // Starts at the target and climbs to its parents only when bubbles is set; each listening node
    // adds a message whose id is that node while the target stays the same. prevent_default
    // accumulates across the path, and stop_propagation ends the walk after that node's message.
    for (std::optional<NodeId> n = target; n; n = bubbles && find(*n) ? find(*n)->parent : std::nullopt) {
        const DNode* d = find(*n);
        if (!d) break;
        auto it = d->listeners.find(type);
        if (it == d->listeners.end()) continue;
        PageEvent m = base;
        m.id = *n;
        messages.push_back(std::move(m));
        prevented = prevented || it->second.prevent_default;
        if (it->second.stop_propagation) break;
    }
    // The page checks and unchecks the radios of a group by itself; a change
    // in a group whose checked property the host writes goes to the host even
    // when no listener hears it, so the host's idea of the group follows.
    if (messages.empty() && type == "change" && reports_radio_change(target)) {
        PageEvent m = base;
        m.id = target;
        messages.push_back(std::move(m));
    }
    // Messages are dispatched only after the walk is done, so what the runtime does with one
    // cannot alter the path already taken.
    for (const auto& m : messages)
        if (rt_) rt_->dispatch_event(m);
    return !prevented;
}

// The first control tag met on the way up from n decides: its disabled attribute alone counts, and
// controls further up are not looked at.
bool TestDocument::disabled_control(NodeId n) const {
    for (std::optional<NodeId> p = n; p; p = find(*p) ? find(*p)->parent : std::nullopt) {
        const DNode* d = find(*p);
        if (!d) break;
        if (d->tag == "button" || d->tag == "input" || d->tag == "select" || d->tag == "textarea")
            return attr(*p, "disabled").has_value();
    }
    return false;
}

bool TestDocument::click(NodeId n) {
    if (!find(n)) {
        err("click on unknown node " + std::to_string(n));
        return false;
    }
    // A pointer click counts 1 in detail.
    return activate(n, 1);
}

bool TestDocument::activate(NodeId n, std::uint64_t detail) {
    DNode* d = find(n);
    // A disabled control (or anything inside one) takes no clicks at all.
    if (!d || disabled_control(n)) return true;
    auto type = attr(n, "type").value_or("");
    if (d->tag == "input" && (type == "checkbox" || type == "radio")) {
        // The box changes before the click listeners run, and back if one cancels.
        std::vector<std::pair<NodeId, bool>> before;
        if (type == "radio") {
            for (NodeId m : radio_group(n)) {
                before.emplace_back(m, find(m)->checked);
                find(m)->checked = false;
            }
            before.emplace_back(n, d->checked);
            d->checked = true;
        } else {
            before.emplace_back(n, d->checked);
            d->checked = !d->checked;
        }
        bool was = before.back().second;
        // A cancelled click restores every recorded state and fires neither input nor change.
        bool ok = fire(n, "click", true, {}, {}, detail);
        if (!ok) {
            for (auto [m, c] : before)
                if (DNode* x = find(m)) x->checked = c;
            return false;
        }
        DNode* now = find(n);
        // input and change fire only when n's state ended up different: clicking an already
        // checked radio fires neither. The node is looked up again so that one no longer present
        // is skipped.
        if (now && now->checked != was) {
            fire(n, "input", true);
            fire(n, "change", true);
        }
        return true;
    }
    // Other elements: the click fires first, and a cancelled click stops the label forwarding
    // below.
    bool ok = fire(n, "click", true, {}, {}, detail);
    if (!ok) return false;
    // A click inside a label, but not on a form control, reaches the label's
    // control as a click the page makes (no click count).
    for (std::optional<NodeId> p = n; p; p = find(*p) ? find(*p)->parent : std::nullopt) {
        const DNode* pd = find(*p);
        if (!pd) break;
        if (pd->tag == "input" || pd->tag == "select" || pd->tag == "textarea" || pd->tag == "button") break;
        if (pd->tag != "label") continue;
        std::optional<NodeId> control;
        if (auto f = attr(*p, "for")) control = by_id(*f);
        if (!control)
            walk(*p, [&](NodeId m) {
                auto tg = tag(m);
                if (!control && (tg == "input" || tg == "select" || tg == "textarea" || tg == "button")) control = m;
            });
        // The control is clicked with detail 0; its result does not change what this click
        // returns.
        if (control && *control != n) activate(*control, 0);
        break;
    }
    return true;
}

bool TestDocument::input(NodeId n, std::string text) {
    DNode* d = find(n);
    if (!d) {
        err("input on unknown node " + std::to_string(n));
        return false;
    }
    // A disabled field keeps its value and fires nothing, yet the result is true.
    if (disabled_control(n)) return true;  // nobody can type into it
    // Only the type attribute is passed; min, max and step affect what value() reports, not the
    // stored text.
    d->value = typed_field_text(FieldAttrs{.type = attr(n, "type")}, text);
    d->value_set = true;
    return fire(n, "input", true);
}

bool TestDocument::change(NodeId n, std::string value) {
    DNode* d = find(n);
    if (!d) {
        err("change on unknown node " + std::to_string(n));
        return false;
    }
    if (disabled_control(n)) return true;  // nobody can type into it
    // Same as input() except that change is fired instead.
    d->value = typed_field_text(FieldAttrs{.type = attr(n, "type")}, value);
    d->value_set = true;
    return fire(n, "change", true);
}

bool TestDocument::keydown(NodeId n, std::string key, KeyMods mods) {
    // The key is classified before it is moved into fire().
    const bool is_space = key == " ";
    const bool forward = key == "ArrowDown" || key == "ArrowRight";
    const bool backward = key == "ArrowUp" || key == "ArrowLeft";
    if (!fire(n, "keydown", true, mods, std::move(key))) return false;
    // If a listener prevented keydown, nothing else happens; keys on anything but a radio input
    // have no default action here.
    if (!find(n) || attr(n, "type") != std::optional<std::string>("radio") || tag(n) != "input") return true;
    if (forward || backward) {
        // The next radio of the group, in page order, that can take focus;
        // at either end of the group nothing happens.
        std::vector<NodeId> group = radio_group(n);
        // Disabled radios are skipped. order lists n and its group in document order: with [r1, n,
        // r3], ArrowDown moves to r3 and ArrowUp to r1, while ArrowUp on the first radio does
        // nothing.
        std::erase_if(group, [&](NodeId m) { return disabled_control(m); });
        std::vector<NodeId> order;
        walk(kRootId, [&](NodeId m) {
            if (m == n || std::ranges::find(group, m) != group.end()) order.push_back(m);
        });
        const auto at = std::ranges::find(order, n);
        if (forward ? at + 1 == order.end() : at == order.begin()) return true;
        const NodeId to = forward ? *(at + 1) : *(at - 1);
        // Focus moves first, then the page's own click (detail 0) checks the radio and fires
        // click, input and change.
        focused_ = to;
        activate(to, 0);
    } else if (is_space && !find(n)->checked) {
        // Let go, Space clicks an unchecked radio; a checked one stays as it is.
        activate(n, 0);
    }
    return true;
}
// The drag and mouse helpers only fire the event; mouse_enter does not bubble, so only the
// target's own listener hears it.
bool TestDocument::drag_start(NodeId n) { return fire(n, "dragstart", true); }
bool TestDocument::drag_over(NodeId n) { return fire(n, "dragover", true); }
bool TestDocument::drop(NodeId n) { return fire(n, "drop", true); }
bool TestDocument::drag_end(NodeId n) { return fire(n, "dragend", true); }
bool TestDocument::mouse_enter(NodeId n) { return fire(n, "mouseenter", false); }

}  // namespace tessaloom::ui
