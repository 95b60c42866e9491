#pragma once

// The runtime's insides, shared by the files that each do one of its jobs:
//   runtime.cpp     the public face, the flush loop, holding while a handler runs
//   tree.cpp        building, patching and removing nodes and components
//   children.cpp    the keyed child diff
//   attributes.cpp  attributes, listeners and the value and checked properties
//   events.cpp      page events to their handlers
//   hooks.cpp       the hooks and the component being rendered
//   tasks.cpp       coroutines, sleeps and timers

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ui/node_data.h"
#include "ui/runtime.h"
#include "ui/signal.h"

namespace tessaloom::ui {

namespace detail {

struct Instance;
struct ChildMatching;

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

// Makes `inst` the component being rendered on this thread (null: none)
// and returns the one before. (A function, not an extern thread_local:
// g++ 12's sanitizers misread such a variable from another file.)
Instance* set_rendering(Instance* inst);
// The component being rendered; aborts naming `what` outside a render.
Instance& current_instance(const char* what);
bool is_radio_node(const NodeData& d);
// After a render that completed: aborts, naming the first hook of the last
// render that this one did not call.
void check_all_hooks_called(const Instance& inst);

}  // namespace detail

using detail::current_instance;
using detail::EffectState;
using detail::Instance;
using detail::ListenerSpec;
using detail::MNode;
using detail::NodeData;
using detail::set_rendering;
using Attrs = std::vector<std::pair<std::string, std::string>>;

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

    void emit(Edit e) { out.push_back(std::move(e)); }

    // ---- the flush loop and holding while a handler runs (runtime.cpp)

    void run_or_hold(Job job);
    void drain_held();
    void request_flush();
    void mark_dirty(Instance* inst);
    void queue_effect(const std::shared_ptr<EffectState>& e);
    void flush();
    void run_effect(const std::shared_ptr<EffectState>& e);
    void apply_batch();

    // ---- page events to handlers (events.cpp)

    void dispatch(const PageEvent& e);

    // ---- building, patching and removing nodes and components (tree.cpp)

    std::unique_ptr<MNode> create(const Node& n, MNode* parent, int depth);
    Node render(MNode& m);
    void insert_dom(MNode& m, NodeId parent, NodeId before, Edit::Op op);
    static NodeId first_dom(const MNode& m);
    void remove_dom(MNode& m);
    void unmount(MNode& m);
    void destroy(std::unique_ptr<MNode> m);
    void patch(MNode& m, const Node& n, NodeId parent_dom, NodeId after);
    void rerender_at(MNode& m, NodeId parent_dom, NodeId after);
    void rerender(Instance& inst);

    // ---- the keyed child diff (children.cpp)

    // Matches the new children against the old ones (keys first, then the
    // unkeyed ones by position and type), patches the matches, creates and
    // removes the rest, and moves only the nodes outside the longest run
    // that is already in order (`after`: the node to insert before).
    void reconcile(MNode& owner, const std::vector<Node>& news, NodeId parent_dom, NodeId after);
    // Its last stage: removes the old children left over and puts the new
    // ones in order, patched, created or moved.
    void place_children(MNode& owner, const std::vector<Node>& news, const detail::ChildMatching& m, NodeId parent_dom,
                        NodeId after);

    // ---- attributes, listeners and the value and checked properties (attributes.cpp)

    void write_checked(MNode& m, bool on);
    void forget_other_radios(const MNode& checked);
    // Brings the page's attributes from `olds` to `news` (each name once, in
    // order) and leaves them in the order a fresh mount gives: the page adds
    // a new attribute at the end, so past the first place where the orders
    // part, each attribute that stays is removed and set again.
    void patch_attrs(NodeId dom, const Attrs& olds, const Attrs& news);
    void patch_element(MNode& m, const Node& n);

    // ---- timers (tasks.cpp)

    // A component's timer that fired or was cancelled.
    void forget_timer(TimerId t);
};

}  // namespace tessaloom::ui
