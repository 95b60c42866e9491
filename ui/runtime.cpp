// The runtime's public face and its flush loop: dirty components re-render
// parents first, the edits go to the document in one batch, effects run
// after; while a handler runs, whatever arrives is held.

#include "ui/runtime.h"

#include <algorithm>
#include <cstdio>

#include "ui/runtime_impl.h"

namespace tessaloom::ui {

void Runtime::Impl::run_or_hold(Job job) {
    if (handler_depth > 0) {
        held.push_back(std::move(job));
        return;
    }
    job();
}

void Runtime::Impl::drain_held() {
    while (handler_depth == 0 && !held.empty()) {
        Job j = std::move(held.front());
        held.pop_front();
        j();
    }
}

void Runtime::Impl::request_flush() {
    if (flush_posted || flushing) return;
    flush_posted = true;
    link->post([this] {
        flush_posted = false;
        flush();
    });
}

void Runtime::Impl::mark_dirty(Instance* inst) {
    if (!inst->mounted || inst->dirty) return;
    inst->dirty = true;
    dirty.push_back(std::static_pointer_cast<Instance>(inst->host->inst));
    request_flush();
}

void Runtime::Impl::queue_effect(const std::shared_ptr<EffectState>& e) {
    if (e->queued) return;
    e->queued = true;
    effects.push_back(e);
    request_flush();
}

void Runtime::Impl::flush() {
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
            std::stable_sort(
                batch.begin(), batch.end(), [](const auto& a, const auto& b) { return a->depth < b->depth; });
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
        std::fprintf(stderr,
                     "ui: renders and effects kept setting the signals they read; stopped after %d passes\n",
                     kMaxPasses);
        for (auto& inst : dirty) inst->dirty = false;
        dirty.clear();
        for (auto& w : effects)
            if (auto e = w.lock()) e->queued = false;
        effects.clear();
    }
    flushing = false;
}

void Runtime::Impl::run_effect(const std::shared_ptr<EffectState>& e) {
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

void Runtime::Impl::apply_batch() {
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

// ---- Runtime ---------------------------------------------------------------

Runtime::Runtime(Scheduler& scheduler, Document& document) : impl_(std::make_unique<Impl>(this, scheduler, document)) {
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

void Runtime::flush() { impl_->flush(); }
bool Runtime::in_handler() const { return impl_->handler_depth > 0; }
void Runtime::post(Job job) { impl_->link->post(std::move(job)); }

Scheduler& Runtime::scheduler() { return impl_->sched; }
const std::shared_ptr<detail::RuntimeLink>& Runtime::link() const { return impl_->link; }
const Runtime::Stats& Runtime::stats() const { return impl_->stats; }

}  // namespace tessaloom::ui
