#include "ui/runtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "ui/hooks.h"
#include "ui/node_data.h"

namespace tessaloom::ui {

using detail::ListenerSpec;
using detail::NodeData;

namespace {

struct Instance;

// The page as last rendered: one MNode per node description, holding the
// document id of elements and text nodes and the instance of components.
struct MNode {
    Node::Kind kind = Node::Kind::Empty;
    Node vnode;
    NodeId dom = 0;
    int depth = 0;  // component nesting, for rendering parents first
    MNode* parent = nullptr;
    std::vector<std::unique_ptr<MNode>> children;
    std::shared_ptr<Instance> inst;
    // What the page holds now, as far as we know: set by our writes and by
    // the values the page reports with its events.
    std::optional<std::string> page_value;
    std::optional<bool> page_checked;
    bool is_radio = false;
};

struct Instance : detail::Subscriber {
    Runtime::Impl* rt = nullptr;
    MNode* host = nullptr;
    int depth = 0;
    bool mounted = true;
    bool dirty = false;
    std::shared_ptr<void> props;
    struct Slot {
        const std::type_info* type;
        const char* hook;  // the name the component called it by
        std::shared_ptr<void> value;
    };
    std::vector<Slot> hooks;
    std::size_t cursor = 0;
    // Timers it started that have not fired: cancelled when it unmounts.
    std::vector<TimerId> timers;
    void notify() override;
};

struct EffectState : detail::Subscriber, std::enable_shared_from_this<EffectState> {
    Runtime::Impl* rt = nullptr;
    std::weak_ptr<Instance> owner;
    std::function<void()> fn;
    bool queued = false;
    void notify() override;
};

thread_local Instance* tl_instance = nullptr;

bool is_radio_node(const NodeData& d) {
    for (const auto& [k, v] : d.attrs)
        if (k == "type") return v == "radio";
    return false;
}

bool same_type(const MNode& m, const Node& n) {
    if (m.kind != n.kind()) return false;
    const NodeData& a = *m.vnode.data();
    const NodeData& b = *n.data();
    if (m.kind == Node::Kind::Element) return a.tag == b.tag;
    if (m.kind == Node::Kind::Component) return a.comp.fn == b.comp.fn;
    return true;
}

// Positions (into `seq`) of one longest strictly increasing subsequence.
std::vector<char> longest_increasing(const std::vector<int>& seq) {
    std::vector<int> tails;  // index into seq of the smallest tail per length
    std::vector<int> prev(seq.size(), -1);
    for (int i = 0; i < static_cast<int>(seq.size()); ++i) {
        auto it = std::lower_bound(tails.begin(), tails.end(), seq[i],
                                   [&](int idx, int v) { return seq[idx] < v; });
        if (it != tails.begin()) prev[i] = *(it - 1);
        if (it == tails.end()) tails.push_back(i);
        else *it = i;
    }
    std::vector<char> keep(seq.size(), 0);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = prev[i]) keep[i] = 1;
    return keep;
}

}  // namespace

struct Runtime::Impl {
    Runtime* self;
    Scheduler& sched;
    Document& doc;
    std::shared_ptr<detail::RuntimeLink> link = std::make_shared<detail::RuntimeLink>();
    MNode root;
    NodeId next_id = 1;
    std::vector<Edit> out;
    std::vector<NodeId> focus;
    std::unordered_map<NodeId, MNode*> elements;
    std::unordered_set<MNode*> radios;
    std::vector<std::shared_ptr<Instance>> dirty;
    std::vector<std::weak_ptr<EffectState>> effects;
    std::unordered_map<TimerId, std::weak_ptr<Instance>> timer_owner;
    int handler_depth = 0;
    std::deque<Job> held;
    bool flush_posted = false;
    bool flush_held = false;
    bool flushing = false;
    Stats stats;

    Impl(Runtime* s, Scheduler& sc, Document& d) : self(s), sched(sc), doc(d) {
        link->scheduler = &sc;
        link->rt = s;
        root.kind = Node::Kind::Element;
        root.dom = kRootId;
    }

    // ---- scheduling ------------------------------------------------------

    void run_or_hold(Job job) {
        if (handler_depth > 0) {
            held.push_back(std::move(job));
            return;
        }
        job();
    }

    void drain_held() {
        while (handler_depth == 0 && !held.empty()) {
            Job j = std::move(held.front());
            held.pop_front();
            j();
        }
    }

    void request_flush() {
        if (flush_posted || flushing) return;
        flush_posted = true;
        link->post([this] {
            flush_posted = false;
            flush();
        });
    }

    void mark_dirty(Instance* inst) {
        if (!inst->mounted || inst->dirty) return;
        inst->dirty = true;
        dirty.push_back(std::static_pointer_cast<Instance>(inst->host->inst));
        request_flush();
    }

    void queue_effect(const std::shared_ptr<EffectState>& e) {
        if (e->queued) return;
        e->queued = true;
        effects.push_back(e);
        request_flush();
    }

    void flush() {
        if (handler_depth > 0) {
            if (!flush_held) {
                flush_held = true;
                held.push_back([this] {
                    flush_held = false;
                    flush();
                });
            }
            return;
        }
        if (flushing) return;
        flushing = true;
        // A render or effect that dirties itself on every pass (a write
        // after a read of the same signal) would loop for ever: after this
        // many passes the rest is dropped, and the next write starts afresh.
        constexpr int kMaxPasses = 100;
        int passes = 0;
        while ((!dirty.empty() || !effects.empty()) && passes < kMaxPasses) {
            while (!dirty.empty() && passes++ < kMaxPasses) {
                auto batch = std::move(dirty);
                dirty.clear();
                std::stable_sort(batch.begin(), batch.end(),
                                 [](const auto& a, const auto& b) { return a->depth < b->depth; });
                for (auto& inst : batch)
                    if (inst->mounted && inst->dirty) rerender(*inst);
            }
            apply_batch();
            if (effects.empty() || passes++ >= kMaxPasses) break;
            auto run = std::move(effects);
            effects.clear();
            for (auto& w : run) {
                auto e = w.lock();
                if (!e || !e->queued) continue;
                run_effect(e);
            }
        }
        apply_batch();
        if (!dirty.empty() || !effects.empty()) {
            std::fprintf(stderr, "ui: renders and effects kept setting the signals they read; stopped after %d passes\n",
                         kMaxPasses);
            for (auto& inst : dirty) inst->dirty = false;
            dirty.clear();
            for (auto& w : effects)
                if (auto e = w.lock()) e->queued = false;
            effects.clear();
        }
        flushing = false;
    }

    void run_effect(const std::shared_ptr<EffectState>& e) {
        e->queued = false;
        ++e->generation;
        detail::SubscriberScope scope(e);
        detail::OwnerScope own(*link, e->owner);
        auto fn = e->fn;  // the effect may replace itself
        try {
            fn();
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "ui: an effect failed: %s\n", ex.what());
        } catch (...) {
            std::fprintf(stderr, "ui: an effect failed\n");
        }
    }

    void apply_batch() {
        for (NodeId f : focus)
            if (elements.count(f)) out.push_back(Edit{Edit::Op::Focus, f});
        focus.clear();
        if (out.empty()) return;
        stats.batches++;
        stats.edits += out.size();
        std::vector<Edit> batch = std::move(out);
        out.clear();
        doc.apply(batch);
    }

    // ---- events --------------------------------------------------------

    void dispatch(const PageEvent& e) {
        if (handler_depth > 0) {
            held.push_back([this, e] { dispatch(e); });
            return;
        }
        if (auto t = elements.find(e.target ? e.target : e.id); t != elements.end()) {
            MNode* target = t->second;
            if (e.value) target->page_value = e.value;
            if (e.checked) {
                target->page_checked = e.checked;
                // The page unchecks the rest of a radio group without telling us.
                if (target->is_radio)
                    for (MNode* r : radios)
                        if (r != target) r->page_checked.reset();
            }
        }
        auto it = elements.find(e.id);
        if (it == elements.end()) return;
        Handler handler;
        for (const auto& l : it->second->vnode.data()->listeners)
            if (l.type == e.type) handler = l.handler;
        if (!handler) return;
        std::shared_ptr<Instance> owner;
        for (MNode* m = it->second; m && !owner; m = m->parent) owner = m->inst;
        ++handler_depth;
        try {
            detail::OwnerScope own(*link, owner);
            handler(e);
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "ui: %s handler failed: %s\n", e.type.c_str(), ex.what());
        } catch (...) {
            std::fprintf(stderr, "ui: %s handler failed\n", e.type.c_str());
        }
        --handler_depth;
        if (handler_depth == 0) {
            flush();
            drain_held();
        }
    }

    // ---- building and diffing -----------------------------------------

    void emit(Edit e) { out.push_back(std::move(e)); }

    std::unique_ptr<MNode> create(const Node& n, MNode* parent, int depth) {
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
            elements[m->dom] = m.get();
            emit(Edit{.op = Edit::Op::Create, .id = m->dom, .name = d.tag});
            for (const auto& [k, v] : d.attrs)
                emit(Edit{.op = Edit::Op::SetAttr, .id = m->dom, .name = k, .value = v});
            for (const auto& l : d.listeners)
                emit(Edit{.op = Edit::Op::Listen, .id = m->dom, .name = l.type,
                          .prevent_default = l.prevent_default, .stop_propagation = l.stop_propagation});
            if (d.inner_html) emit(Edit{.op = Edit::Op::SetHtml, .id = m->dom, .value = *d.inner_html});
            m->children.reserve(d.children.size());
            for (const Node& c : d.children) {
                auto child = create(c, m.get(), depth);
                insert_dom(*child, m->dom, 0, Edit::Op::Insert);
                m->children.push_back(std::move(child));
            }
            // After the children, so a select already has its options.
            if (d.value) {
                emit(Edit{.op = Edit::Op::SetProp, .id = m->dom, .name = "value", .value = *d.value});
                m->page_value = d.value;
            }
            if (d.checked) {
                emit(Edit{.op = Edit::Op::SetProp, .id = m->dom, .name = "checked", .flag = *d.checked});
                m->page_checked = d.checked;
            }
            if (d.autofocus) focus.push_back(m->dom);
            m->is_radio = is_radio_node(d);
            if (m->is_radio) radios.insert(m.get());
            break;
        }
        case Node::Kind::Fragment:
            m->children.reserve(d.children.size());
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

    Node render(MNode& m) {
        Instance& inst = *m.inst;
        const auto& desc = m.vnode.data()->comp;
        inst.dirty = false;
        ++inst.generation;
        inst.cursor = 0;
        Instance* prev = tl_instance;
        tl_instance = &inst;
        Node result;
        // A component that throws shows nothing, rather than leaving the
        // tree half built and the runtime stuck in the middle of a flush.
        try {
            detail::SubscriberScope scope(m.inst);
            detail::OwnerScope own(*link, m.inst);
            result = desc.render(desc.fn, inst.props.get());
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "ui: a component failed to render: %s\n", ex.what());
            result = Node();
        } catch (...) {
            std::fprintf(stderr, "ui: a component failed to render\n");
            result = Node();
        }
        tl_instance = prev;
        stats.renders++;
        return result;
    }

    void insert_dom(MNode& m, NodeId parent, NodeId before, Edit::Op op) {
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

    static NodeId first_dom(const MNode& m) {
        if (m.kind == Node::Kind::Element || m.kind == Node::Kind::Text) return m.dom;
        for (const auto& c : m.children)
            if (NodeId f = first_dom(*c)) return f;
        return 0;
    }

    void remove_dom(MNode& m) {
        if (m.kind == Node::Kind::Element || m.kind == Node::Kind::Text) {
            emit(Edit{.op = Edit::Op::Remove, .id = m.dom});
            return;
        }
        for (auto& c : m.children) remove_dom(*c);
    }

    void unmount(MNode& m) {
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

    // A component's timer that fired or was cancelled.
    void forget_timer(TimerId t) {
        auto it = timer_owner.find(t);
        if (it == timer_owner.end()) return;
        if (auto o = it->second.lock()) std::erase(o->timers, t);
        timer_owner.erase(it);
    }

    void destroy(std::unique_ptr<MNode> m) {
        remove_dom(*m);
        unmount(*m);
    }

    void patch(MNode& m, const Node& n, NodeId parent_dom, NodeId after) {
        const NodeData& nd = *n.data();
        switch (m.kind) {
        case Node::Kind::Empty:
            m.vnode = n;
            return;
        case Node::Kind::Text:
            if (m.vnode.data()->text != nd.text)
                emit(Edit{.op = Edit::Op::SetText, .id = m.dom, .value = nd.text});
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

    void patch_element(MNode& m, const Node& n) {
        const NodeData& od = *m.vnode.data();
        const NodeData& nd = *n.data();
        if (od.attrs != nd.attrs) {
            for (const auto& [k, v] : nd.attrs) {
                auto it = std::find_if(od.attrs.begin(), od.attrs.end(), [&](const auto& a) { return a.first == k; });
                if (it == od.attrs.end() || it->second != v)
                    emit(Edit{.op = Edit::Op::SetAttr, .id = m.dom, .name = k, .value = v});
            }
            for (const auto& [k, v] : od.attrs) {
                auto it = std::find_if(nd.attrs.begin(), nd.attrs.end(), [&](const auto& a) { return a.first == k; });
                if (it == nd.attrs.end()) emit(Edit{.op = Edit::Op::RemoveAttr, .id = m.dom, .name = k});
            }
            bool radio = is_radio_node(nd);
            if (radio != m.is_radio) {
                m.is_radio = radio;
                if (radio) radios.insert(&m);
                else radios.erase(&m);
            }
        }
        for (const auto& l : nd.listeners) {
            auto it = std::find_if(od.listeners.begin(), od.listeners.end(),
                                   [&](const ListenerSpec& o) { return o.type == l.type; });
            if (it == od.listeners.end() || it->prevent_default != l.prevent_default ||
                it->stop_propagation != l.stop_propagation)
                emit(Edit{.op = Edit::Op::Listen, .id = m.dom, .name = l.type,
                          .prevent_default = l.prevent_default, .stop_propagation = l.stop_propagation});
        }
        for (const auto& l : od.listeners) {
            auto it = std::find_if(nd.listeners.begin(), nd.listeners.end(),
                                   [&](const ListenerSpec& o) { return o.type == l.type; });
            if (it == nd.listeners.end()) emit(Edit{.op = Edit::Op::Unlisten, .id = m.dom, .name = l.type});
        }
        // Setting a sheet replaces the element's whole content: old children
        // go first, new ones come after the old sheet is cleared.
        bool sheet_changed = od.inner_html != nd.inner_html;
        if (sheet_changed && !nd.inner_html) emit(Edit{.op = Edit::Op::SetHtml, .id = m.dom, .value = ""});
        m.vnode = n;
        reconcile(m, nd.children, m.dom, 0);
        if (sheet_changed && nd.inner_html) emit(Edit{.op = Edit::Op::SetHtml, .id = m.dom, .value = *nd.inner_html});
        if (nd.value && m.page_value != nd.value) {
            emit(Edit{.op = Edit::Op::SetProp, .id = m.dom, .name = "value", .value = *nd.value});
            m.page_value = nd.value;
        }
        if (nd.checked && m.page_checked != nd.checked) {
            emit(Edit{.op = Edit::Op::SetProp, .id = m.dom, .name = "checked", .flag = *nd.checked});
            m.page_checked = nd.checked;
        }
    }

    // Matches the new children against the old ones (keys first, then the
    // unkeyed ones by position and type), patches the matches, creates and
    // removes the rest, and moves only the nodes outside the longest run
    // that is already in order.
    void reconcile(MNode& owner, const std::vector<Node>& news, NodeId parent_dom, NodeId after) {
        auto& olds = owner.children;
        const std::size_t n_new = news.size(), n_old = olds.size();
        int child_depth = owner.kind == Node::Kind::Component ? owner.depth + 1 : owner.depth;
        std::vector<int> match(n_new, -1);

        auto pairs = [&](const MNode& o, const Node& n) {
            bool okey = o.vnode.data()->has_key;
            return okey == n.has_key() && (!okey || o.vnode.data()->key == n.key()) && same_type(o, n);
        };
        // The common head pairs up in place. Unkeyed children pair by
        // position, which a head keeps; the tail may only hold keyed ones.
        std::size_t head = 0;
        while (head < n_new && head < n_old && pairs(*olds[head], news[head])) ++head;
        if (head == n_new && head == n_old) {
            // Nothing moves: patch in place, right to left for the anchors.
            NodeId anchor = after;
            for (std::size_t k = n_new; k-- > 0;) {
                patch(*olds[k], news[k], parent_dom, anchor);
                if (NodeId f = first_dom(*olds[k])) anchor = f;
            }
            return;
        }
        std::size_t tail = 0;
        while (tail < n_new - head && tail < n_old - head && news[n_new - 1 - tail].has_key() &&
               pairs(*olds[n_old - 1 - tail], news[n_new - 1 - tail]))
            ++tail;
        for (std::size_t i = 0; i < head; ++i) match[i] = static_cast<int>(i);
        for (std::size_t k = 0; k < tail; ++k) match[n_new - 1 - k] = static_cast<int>(n_old - 1 - k);
        const std::size_t new_end = n_new - tail, old_end = n_old - tail;

        // The middle: keys first, then the unkeyed children in order.
        {
            std::unordered_map<std::string_view, std::vector<int>> keyed;
            std::vector<int> unkeyed;
            for (std::size_t j = head; j < old_end; ++j) {
                const NodeData& od = *olds[j]->vnode.data();
                if (od.has_key) keyed[od.key].push_back(static_cast<int>(j));
                else unkeyed.push_back(static_cast<int>(j));
            }
            std::unordered_map<std::string_view, std::size_t> taken;
            std::size_t next_unkeyed = 0;
            for (std::size_t i = head; i < new_end; ++i) {
                const Node& n = news[i];
                int j = -1;
                if (n.has_key()) {
                    auto it = keyed.find(n.key());
                    // Duplicate keys pair up in order of appearance.
                    if (it != keyed.end()) {
                        std::size_t& t = taken[it->first];
                        if (t < it->second.size()) j = it->second[t++];
                    }
                } else if (next_unkeyed < unkeyed.size()) {
                    j = unkeyed[next_unkeyed++];
                }
                if (j >= 0 && same_type(*olds[j], n)) match[i] = j;
            }
        }

        std::vector<char> used(n_old, 0);
        std::vector<int> seq;
        std::vector<int> seq_pos;
        for (std::size_t i = 0; i < n_new; ++i) {
            if (match[i] < 0) continue;
            used[match[i]] = 1;
            if (i >= head && i < new_end) {
                seq.push_back(match[i]);
                seq_pos.push_back(static_cast<int>(i));
            }
        }
        for (std::size_t j = 0; j < n_old; ++j)
            if (!used[j]) destroy(std::move(olds[j]));
        // Head and tail stay; in the middle, the longest run already in order.
        std::vector<char> stays(n_new, 0);
        for (std::size_t i = 0; i < head; ++i) stays[i] = 1;
        for (std::size_t i = new_end; i < n_new; ++i) stays[i] = 1;
        {
            auto keep = longest_increasing(seq);
            for (std::size_t k = 0; k < seq.size(); ++k)
                if (keep[k]) stays[seq_pos[k]] = 1;
        }

        std::vector<std::unique_ptr<MNode>> result(n_new);
        NodeId anchor = after;
        for (std::size_t k = n_new; k-- > 0;) {
            std::unique_ptr<MNode> node;
            if (match[k] >= 0) {
                node = std::move(olds[match[k]]);
                patch(*node, news[k], parent_dom, anchor);
                if (!stays[k]) insert_dom(*node, parent_dom, anchor, Edit::Op::Move);
            } else {
                node = create(news[k], &owner, child_depth);
                insert_dom(*node, parent_dom, anchor, Edit::Op::Insert);
            }
            node->parent = &owner;
            if (NodeId f = first_dom(*node)) anchor = f;
            result[k] = std::move(node);
        }
        olds = std::move(result);
    }

    void rerender_at(MNode& m, NodeId parent_dom, NodeId after) {
        Node rendered = render(m);
        reconcile(m, std::vector<Node>{std::move(rendered)}, parent_dom, after);
    }

    void rerender(Instance& inst) {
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
};

namespace {
void Instance::notify() {
    if (mounted) rt->mark_dirty(this);
}
void EffectState::notify() { rt->queue_effect(shared_from_this()); }

Instance& current_instance(const char* what) {
    if (!tl_instance) {
        std::fprintf(stderr, "ui: %s called outside a component render\n", what);
        std::abort();
    }
    return *tl_instance;
}
}  // namespace

// ---- Runtime ---------------------------------------------------------------

Runtime::Runtime(Scheduler& scheduler, Document& document)
    : impl_(std::make_unique<Impl>(this, scheduler, document)) {
    document.attach(*this);
}

Runtime::~Runtime() {
    unmount();
    impl_->link->rt = nullptr;
}

void Runtime::mount(Node root) {
    auto& I = *impl_;
    // Whatever runs while the tree is half rebuilt (a hook's state being
    // dropped, say) may not start a flush of its own.
    bool was = std::exchange(I.flushing, true);
    I.reconcile(I.root, std::vector<Node>{std::move(root)}, kRootId, 0);
    I.flushing = was;
    I.flush();
    I.apply_batch();
}

void Runtime::unmount() {
    auto& I = *impl_;
    bool was = std::exchange(I.flushing, true);
    for (auto& c : I.root.children) I.destroy(std::move(c));
    I.root.children.clear();
    I.flushing = was;
    I.dirty.clear();
    I.effects.clear();
    I.focus.clear();
    I.apply_batch();
}

void Runtime::dispatch_event(const PageEvent& e) { impl_->dispatch(e); }

std::expected<void, std::string> Runtime::dispatch_event_json(std::string_view json) {
    auto e = parse_page_event(json);
    if (!e) return std::unexpected(e.error());
    impl_->dispatch(*e);
    return {};
}

void Runtime::flush() { impl_->flush(); }
bool Runtime::in_handler() const { return impl_->handler_depth > 0; }
void Runtime::post(Job job) { impl_->link->post(std::move(job)); }

TimerId Runtime::start_timer(std::chrono::milliseconds delay, Job job) {
    auto& I = *impl_;
    auto link = I.link;
    // Started by a component's code: the timer is that component's.
    auto owner = std::static_pointer_cast<Instance>(link->owner.lock());
    if (owner && !owner->mounted) return 0;
    const bool owned = owner != nullptr;
    std::weak_ptr<Instance> weak = owner;
    auto id = std::make_shared<TimerId>(0);
    const TimerId t = I.sched.start_timer(delay, [link, weak, owned, id, job = std::move(job)]() mutable {
        if (link->rt) link->rt->impl_->forget_timer(*id);
        link->run([link, weak, owned, job = std::move(job)] {
            // Held while a handler ran, the job may find its component gone.
            auto o = weak.lock();
            if (owned && (!o || !o->mounted)) return;
            detail::OwnerScope own(*link, weak);
            job();
        });
    });
    *id = t;
    if (owner) {
        owner->timers.push_back(t);
        I.timer_owner[t] = owner;
    }
    return t;
}

void Runtime::cancel_timer(TimerId id) {
    impl_->forget_timer(id);
    impl_->sched.cancel_timer(id);
}

TaskHandle Runtime::spawn(std::function<Task()> make) { return spawn(std::move(make), {}); }

TaskHandle Runtime::spawn(std::function<Task()> make, std::weak_ptr<void> owner) {
    auto keep = std::make_shared<std::function<Task()>>(std::move(make));
    auto h = (*keep)().release();
    auto st = h.promise().state;
    st->keep_alive = keep;
    st->owner = std::move(owner);
    st->link = impl_->link;
    st->handle = h;
    impl_->link->post([st] { detail::resume_task(st); });
    return TaskHandle(st);
}

Scheduler& Runtime::scheduler() { return impl_->sched; }
const std::shared_ptr<detail::RuntimeLink>& Runtime::link() const { return impl_->link; }
const Runtime::Stats& Runtime::stats() const { return impl_->stats; }

// ---- tasks -------------------------------------------------------------------

namespace detail {

void RuntimeLink::post(Job job) {
    scheduler->post([self = shared_from_this(), job = std::move(job)]() mutable { self->run(std::move(job)); });
}

void RuntimeLink::run(Job job) {
    if (!rt) return;
    rt->impl_->run_or_hold(std::move(job));
}

void resume_task(const std::shared_ptr<TaskState>& st) {
    if (!st->alive || st->done || st->destroyed || st->running) return;
    st->running = true;
    {
        OwnerScope own(*st->link, st->owner);
        st->handle.resume();
    }
    st->running = false;
    if (st->handle.done()) st->done = true;
    if (st->done || !st->alive) destroy_task(st);
}

void destroy_task(const std::shared_ptr<TaskState>& st) {
    if (st->destroyed || st->running || !st->handle) return;
    st->destroyed = true;
    // The sleep it waits in ends with it (while the runtime, and so its
    // scheduler, is still there).
    if (st->timer && st->link && st->link->rt) st->link->scheduler->cancel_timer(*st->timer);
    st->timer.reset();
    auto h = std::exchange(st->handle, {});
    h.destroy();
    st->keep_alive.reset();
}

}  // namespace detail

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ui: task failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "ui: task failed\n");
    }
}

void TaskHandle::cancel() {
    if (!st_) return;
    st_->alive = false;
    detail::destroy_task(st_);
    st_.reset();
}

void SleepAwaiter::await_suspend(Task::Handle h) {
    auto st = h.promise().state;
    auto link = st->link;
    st->timer = link->scheduler->start_timer(delay, [st, link] {
        st->timer.reset();
        link->run([st] { detail::resume_task(st); });
    });
}

// ---- hooks -------------------------------------------------------------------

namespace detail {

std::shared_ptr<void> hook_slot(const std::type_info& type, const char* hook,
                                const std::function<std::shared_ptr<void>()>& init) {
    Instance& inst = current_instance(hook);
    if (inst.cursor < inst.hooks.size()) {
        auto& slot = inst.hooks[inst.cursor++];
        if (*slot.type != type) {
            const bool same_name = std::string_view(slot.hook) == hook;
            std::fprintf(stderr,
                         "ui: hooks called in a different order: hook %zu of this render is a %s hook%s where the "
                         "last render had a %s hook. A component must call the same hooks in the same order on "
                         "every render: not inside an if or a loop, not after an early return.\n",
                         inst.cursor, hook, same_name ? " of another type" : "", slot.hook);
            std::abort();
        }
        return slot.value;
    }
    auto v = init();
    inst.hooks.push_back(Instance::Slot{&type, hook, v});
    ++inst.cursor;
    return v;
}

Runtime& current_runtime() { return *current_instance("use_runtime").rt->self; }
std::shared_ptr<RuntimeLink> current_link() { return current_instance("a hook").rt->link; }

}  // namespace detail

void use_effect(std::function<void()> fn) {
    Instance& inst = current_instance("use_effect");
    bool created = false;
    auto p = detail::hook_slot(typeid(EffectState), "use_effect", [&]() -> std::shared_ptr<void> {
        created = true;
        auto e = std::make_shared<EffectState>();
        e->rt = inst.rt;
        return e;
    });
    auto e = std::static_pointer_cast<EffectState>(p);
    e->fn = std::move(fn);
    if (created) e->owner = std::static_pointer_cast<Instance>(inst.host->inst);
    if (created) inst.rt->queue_effect(e);
}

namespace {
struct FutureSlot {
    TaskHandle handle;
};
}  // namespace

void use_future(std::function<Task()> make) {
    Instance& inst = current_instance("use_future");
    bool created = false;
    auto p = detail::hook_slot(typeid(FutureSlot), "use_future", [&]() -> std::shared_ptr<void> {
        created = true;
        return std::make_shared<FutureSlot>();
    });
    if (created) {
        auto& slot = *static_cast<FutureSlot*>(p.get());
        slot.handle = inst.rt->self->spawn(std::move(make), inst.host->inst);
    }
}

Runtime& use_runtime() { return detail::current_runtime(); }

}  // namespace tessaloom::ui
