/*
 * Keeps the host's copy of the page's node tree. apply follows each edit list the way the page
 * applies it, note_event records the field values and check states the page reports, and replay
 * turns the whole tree back into one edit list. Nodes live in one map keyed by id; each holds its
 * parent id and its ordered child ids. The root is always present, and edits naming unknown ids
 * are dropped.
 */
#include "shell/page_mirror.h"

#include <algorithm>

namespace tessaloom::shell {

using ui::Edit;
using ui::NodeId;

// The root entry exists from construction, and neither Insert/Move nor Remove of the root is
// followed, so replay's lookup of the root always succeeds.
PageMirror::PageMirror() { nodes_.emplace(ui::kRootId, Node{}); }

void PageMirror::apply(std::span<const Edit> edits) {
    for (const Edit& e : edits) apply_one(e);
}

PageMirror::Node* PageMirror::find(NodeId id) {
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : &it->second;
}

const std::string* PageMirror::attr(const Node& n, std::string_view name) const {
    for (const auto& [k, v] : n.attrs)
        if (k == name) return &v;
    return nullptr;
}

// Unlinks the node from its parent's child list only; the node and its subtree stay in the map. A
// parent id with no entry is tolerated. The id itself must exist, since at() is used.
void PageMirror::detach(NodeId id) {
    Node& n = nodes_.at(id);
    if (!n.parent) return;
    if (Node* parent = find(*n.parent)) std::erase(parent->children, id);
    n.parent.reset();
}

// The children are moved out before the node is erased, because erasing destroys the entry that n
// points at; the rest of the subtree then goes depth-first.
void PageMirror::erase_subtree(NodeId id) {
    Node* n = find(id);
    if (n == nullptr) return;
    const std::vector<NodeId> children = std::move(n->children);
    nodes_.erase(id);
    for (NodeId child : children) erase_subtree(child);
}

void PageMirror::apply_one(const Edit& e) {
    using Op = Edit::Op;
    // Create and Text only add an unattached node. A repeated id is ignored, so the first creation
    // wins.
    if (e.op == Op::Create || e.op == Op::Text) {
        if (nodes_.contains(e.id)) return;
        Node n;
        n.is_text = e.op == Op::Text;
        (n.is_text ? n.text : n.tag) = e.op == Op::Text ? e.value : e.name;
        nodes_.emplace(e.id, std::move(n));
        return;
    }
    Node* n = find(e.id);
    if (n == nullptr) return;
    switch (e.op) {
    case Op::SetAttr: {
        // The page keeps an attribute where it first appeared.
        auto it = std::ranges::find(n->attrs, e.name, &std::pair<std::string, std::string>::first);
        if (it != n->attrs.end()) it->second = e.value;
        else n->attrs.emplace_back(e.name, e.value);
        break;
    }
    case Op::RemoveAttr:
        std::erase_if(n->attrs, [&](const auto& a) { return a.first == e.name; });
        break;
    case Op::SetProp:
        if (e.name == "checked") set_checked(e.id, e.flag);
        else if (e.name == "value") n->value = e.value;
        break;
    case Op::SetText:
        n->text = e.value;
        break;
    case Op::SetHtml:
        n->html = e.value;
        break;
    case Op::Insert:
    case Op::Move: {
        Node* parent = find(e.parent);
        // A missing parent, or an attempt to move the root, changes nothing.
        if (parent == nullptr || e.id == ui::kRootId) return;
        detach(e.id);
        parent = find(e.parent);
        // A before of 0 appends, and so does an id that is not among the children. For example,
        // with children [3, 5] and before 5, the list becomes [3, id, 5].
        auto at = e.before == 0 ? parent->children.end() : std::ranges::find(parent->children, e.before);
        parent->children.insert(at, e.id);
        n->parent = e.parent;
        break;
    }
    case Op::Remove:
        // Detaching first keeps the parent from listing an id that erase_subtree is about to drop.
        if (e.id == ui::kRootId) return;
        detach(e.id);
        erase_subtree(e.id);
        break;
    case Op::Listen: {
        // Keeps one listener per event name; a repeated Listen updates its flags in place.
        auto it = std::ranges::find(n->listeners, e.name, &Listener::event);
        if (it != n->listeners.end()) {
            it->prevent_default = e.prevent_default;
            it->stop_propagation = e.stop_propagation;
        } else {
            n->listeners.push_back({e.name, e.prevent_default, e.stop_propagation});
        }
        break;
    }
    case Op::Unlisten:
        std::erase_if(n->listeners, [&](const Listener& l) { return l.event == e.name; });
        break;
    // Create and Text were handled above, and Focus leaves nothing to replay.
    case Op::Create:
    case Op::Text:
    case Op::Focus:
        break;
    }
}

// Text nodes and unknown targets are ignored. A value or check state absent from the event leaves
// the stored one as it was.
void PageMirror::note_event(const ui::PageEvent& e) {
    Node* target = find(e.target);
    if (target == nullptr || target->is_text) return;
    if (e.value) target->value = e.value;
    if (e.checked) set_checked(e.target, *e.checked);
}

// Checking a radio button unchecks the others of its group in the page.
void PageMirror::set_checked(NodeId id, bool checked) {
    // Scans the whole map, not just siblings. For example, checking radio 7 named "q" unchecks
    // every other checked radio named "q", wherever it sits. Unchecking, or a node that is not a
    // named radio, touches only this node.
    Node& n = nodes_.at(id);
    n.checked = checked;
    const std::string* type = attr(n, "type");
    const std::string* name = attr(n, "name");
    if (!checked || type == nullptr || *type != "radio" || name == nullptr) return;
    for (auto& [other_id, other] : nodes_) {
        if (other_id == id || other.is_text || !other.checked) continue;
        const std::string* other_type = attr(other, "type");
        const std::string* other_name = attr(other, "name");
        if (other_type && *other_type == "radio" && other_name && *other_name == *name) other.checked = false;
    }
}

// A node is built whole before it is attached, children before the
// properties: a select's value names one of its options.
void PageMirror::emit(NodeId id, std::vector<Edit>& out) const {
    // Attributes come before listeners and content, so an element is fully described before any
    // child is attached to it.
    const Node& n = nodes_.at(id);
    if (n.is_text) {
        out.push_back(Edit{.op = Edit::Op::Text, .id = id, .value = n.text});
        return;
    }
    out.push_back(Edit{.op = Edit::Op::Create, .id = id, .name = n.tag});
    for (const auto& [name, value] : n.attrs)
        out.push_back(Edit{.op = Edit::Op::SetAttr, .id = id, .name = name, .value = value});
    if (n.html) out.push_back(Edit{.op = Edit::Op::SetHtml, .id = id, .value = *n.html});
    for (const Listener& l : n.listeners)
        out.push_back(Edit{.op = Edit::Op::Listen,
                           .id = id,
                           .name = l.event,
                           .prevent_default = l.prevent_default,
                           .stop_propagation = l.stop_propagation});
    // Each child is emitted whole and then inserted, so every Insert names a node that already
    // exists.
    for (NodeId child : n.children) {
        emit(child, out);
        out.push_back(Edit{.op = Edit::Op::Insert, .id = child, .parent = id});
    }
    if (n.value) out.push_back(Edit{.op = Edit::Op::SetProp, .id = id, .name = "value", .value = *n.value});
    // Emitted whenever a check state was ever recorded, even when that state is false.
    if (n.checked) out.push_back(Edit{.op = Edit::Op::SetProp, .id = id, .name = "checked", .flag = *n.checked});
}

std::vector<Edit> PageMirror::replay() const {
    std::vector<Edit> out;
    out.reserve(nodes_.size() * 4);
    // The root itself is not emitted; the page's empty container stands in for it. The reserve is
    // a rough guess of four edits per node.
    for (NodeId child : nodes_.at(ui::kRootId).children) {
        emit(child, out);
        out.push_back(Edit{.op = Edit::Op::Insert, .id = child, .parent = ui::kRootId});
    }
    return out;
}

}  // namespace tessaloom::shell
