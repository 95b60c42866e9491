// Building, patching and removing the mounted tree: elements, text,
// fragments and components, and the re-render of one component in place.

#include <cstdio>

#include "ui/runtime_impl.h"

namespace tessaloom::ui {

// Builds the mounted node for a vnode and emits the edits that create its DOM; only Text and
// Element nodes get an id from next_id. The node is returned unattached: the caller inserts it
// with insert_dom. Components render at once and keep one child at depth + 1.
std::unique_ptr<MNode> Runtime::Impl::create(const Node& n, MNode* parent, int depth) {
    auto m = std::make_unique<MNode>();
    m->kind = n.kind();
    m->vnode = n;
    m->parent = parent;
    m->depth = depth;
    const NodeData& d = *n.data();
    switch (m->kind) {
    case Node::Kind::Empty:
        break;
    case Node::Kind::Text:
        m->dom = next_id++;
        emit(Edit{.op = Edit::Op::Text, .id = m->dom, .value = d.text});
        break;
    case Node::Kind::Element: {
        m->dom = next_id++;
        // elements maps each element's DOM id to its mounted node, and unmount() erases the entry.
        elements[m->dom] = m.get();
        emit(Edit{.op = Edit::Op::Create, .id = m->dom, .name = d.tag});
        for (const auto& [k, v] : d.attrs) emit(Edit{.op = Edit::Op::SetAttr, .id = m->dom, .name = k, .value = v});
        for (const auto& l : d.listeners)
            emit(Edit{.op = Edit::Op::Listen,
                      .id = m->dom,
                      .name = l.type,
                      .prevent_default = l.prevent_default,
                      .stop_propagation = l.stop_propagation});
        if (d.inner_html) emit(Edit{.op = Edit::Op::SetHtml, .id = m->dom, .value = *d.inner_html});
        m->children.reserve(d.children.size());
        for (const Node& c : d.children) {
            auto child = create(c, m.get(), depth);
            // Each child is appended (anchor 0) as soon as it is built, so children arrive in
            // order; a fragment child inserts its own DOM nodes through insert_dom's recursion.
            insert_dom(*child, m->dom, 0, Edit::Op::Insert);
            m->children.push_back(std::move(child));
        }
        // After the children, so a select already has its options.
        if (d.value) {
            emit(Edit{.op = Edit::Op::SetProp, .id = m->dom, .name = "value", .value = *d.value});
            // page_value keeps the value last written to the page.
            m->page_value = d.value;
        }
        m->is_radio = is_radio_node(d);
        if (m->is_radio) radios.insert(m.get());
        if (d.checked) write_checked(*m, *d.checked);
        // Autofocus ids are only queued in focus here; no Focus edit is emitted.
        if (d.autofocus) focus.push_back(m->dom);
        break;
    }
    case Node::Kind::Fragment:
        m->children.reserve(d.children.size());
        // A fragment has no DOM node of its own; its children are inserted later by whoever
        // inserts the fragment.
        for (const Node& c : d.children) m->children.push_back(create(c, m.get(), depth));
        break;
    case Node::Kind::Component: {
        auto inst = std::make_shared<Instance>();
        inst->rt = this;
        inst->host = m.get();
        inst->depth = depth;
        inst->props = d.comp.clone(d.comp.props.get());
        m->inst = inst;
        Node rendered = render(*m);
        m->children.push_back(create(rendered, m.get(), depth + 1));
        break;
    }
    }
    return m;
}

// Clears dirty, bumps generation and resets cursor before running the component's render function,
// then restores the instance that was rendering before, so a render started during another one
// does not lose it. stats.renders counts failed renders too.
Node Runtime::Impl::render(MNode& m) {
    Instance& inst = *m.inst;
    const auto& desc = m.vnode.data()->comp;
    inst.dirty = false;
    ++inst.generation;
    inst.cursor = 0;
    Instance* prev = set_rendering(&inst);
    Node result;
    // A component that throws shows nothing, rather than leaving the
    // tree half built and the runtime stuck in the middle of a flush.
    try {
        detail::SubscriberScope scope(m.inst);
        detail::OwnerScope own(*link, m.inst);
        result = desc.render(desc.fn, inst.props.get());
        detail::check_all_hooks_called(inst);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "ui: a component failed to render: %s\n", ex.what());
        result = Node();
    } catch (...) {
        std::fprintf(stderr, "ui: a component failed to render\n");
        result = Node();
    }
    set_rendering(prev);
    stats.renders++;
    return result;
}

// Fragments and components forward to their children, so all of their top-level DOM nodes land
// under the same parent before the same anchor, in order; Empty emits nothing.
void Runtime::Impl::insert_dom(MNode& m, NodeId parent, NodeId before, Edit::Op op) {
    switch (m.kind) {
    case Node::Kind::Element:
    case Node::Kind::Text:
        emit(Edit{.op = op, .id = m.dom, .parent = parent, .before = before});
        break;
    case Node::Kind::Fragment:
    case Node::Kind::Component:
        for (auto& c : m.children) insert_dom(*c, parent, before, op);
        break;
    case Node::Kind::Empty:
        break;
    }
}

// Returns 0 when a subtree has no DOM node, for example a component that rendered Empty.
NodeId Runtime::Impl::first_dom(const MNode& m) {
    if (m.kind == Node::Kind::Element || m.kind == Node::Kind::Text) return m.dom;
    for (const auto& c : m.children)
        if (NodeId f = first_dom(*c)) return f;
    return 0;
}

// Removes only the topmost DOM nodes; everything below an element goes with it.
void Runtime::Impl::remove_dom(MNode& m) {
    if (m.kind == Node::Kind::Element || m.kind == Node::Kind::Text) {
        emit(Edit{.op = Edit::Op::Remove, .id = m.dom});
        return;
    }
    for (auto& c : m.children) remove_dom(*c);
}

// Children are unmounted before their parent. Timers are cancelled and dropped from timer_owner,
// and the hooks are moved out so that inst->hooks is already empty while each hook is destroyed
// from the back.
void Runtime::Impl::unmount(MNode& m) {
    for (auto& c : m.children) unmount(*c);
    if (m.kind == Node::Kind::Element) {
        elements.erase(m.dom);
        if (m.is_radio) radios.erase(&m);
    }
    if (m.inst) {
        m.inst->mounted = false;
        m.inst->dirty = false;
        for (TimerId t : m.inst->timers) {
            sched.cancel_timer(t);
            timer_owner.erase(t);
        }
        m.inst->timers.clear();
        // Drop the state newest first, as it was built.
        auto hooks = std::move(m.inst->hooks);
        m.inst->hooks.clear();
        while (!hooks.empty()) hooks.pop_back();
    }
}

// The DOM edits come first, then the bookkeeping; the node is freed when m goes out of scope.
void Runtime::Impl::destroy(std::unique_ptr<MNode> m) {
    remove_dom(*m);
    unmount(*m);
}

// Elements and fragments whose data pointer is unchanged are skipped entirely; a text node emits
// SetText only when its text differs. A component re-renders only when its props differ or it is
// marked dirty.
void Runtime::Impl::patch(MNode& m, const Node& n, NodeId parent_dom, NodeId after) {
    const NodeData& nd = *n.data();
    switch (m.kind) {
    case Node::Kind::Empty:
        m.vnode = n;
        return;
    case Node::Kind::Text:
        if (m.vnode.data()->text != nd.text) emit(Edit{.op = Edit::Op::SetText, .id = m.dom, .value = nd.text});
        m.vnode = n;
        return;
    case Node::Kind::Element:
        if (m.vnode.data() != n.data()) patch_element(m, n);
        return;
    case Node::Kind::Fragment:
        if (m.vnode.data() == n.data()) return;
        m.vnode = n;
        reconcile(m, nd.children, parent_dom, after);
        return;
    case Node::Kind::Component: {
        Instance& inst = *m.inst;
        bool changed = !nd.comp.equal(inst.props.get(), nd.comp.props.get());
        // Equal props still carry the newest callbacks.
        nd.comp.assign(inst.props.get(), nd.comp.props.get());
        m.vnode = n;
        if (changed || inst.dirty) rerender_at(m, parent_dom, after);
        return;
    }
    }
}

void Runtime::Impl::rerender_at(MNode& m, NodeId parent_dom, NodeId after) {
    Node rendered = render(m);
    reconcile(m, std::vector<Node>{std::move(rendered)}, parent_dom, after);
}

// parent_dom is the nearest element ancestor, or 0 if there is none. after is the first DOM node
// of a following sibling, found by climbing through fragment and component ancestors; the climb
// stops at an element ancestor, because siblings beyond it live under another DOM parent.
void Runtime::Impl::rerender(Instance& inst) {
    MNode* m = inst.host;
    NodeId parent_dom = 0;
    for (MNode* p = m->parent; p; p = p->parent) {
        if (p->kind == Node::Kind::Element) {
            parent_dom = p->dom;
            break;
        }
    }
    NodeId after = 0;
    for (MNode* c = m; c->parent; c = c->parent) {
        MNode* p = c->parent;
        bool found = false, hit = false;
        for (auto& s : p->children) {
            if (found) {
                if (NodeId f = first_dom(*s)) {
                    after = f;
                    hit = true;
                    break;
                }
            } else if (s.get() == c) {
                found = true;
            }
        }
        if (hit || p->kind == Node::Kind::Element) break;
    }
    rerender_at(*m, parent_dom, after);
}

}  // namespace tessaloom::ui
