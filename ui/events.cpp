// Page events to their handlers: what the page reports is noted first,
// then the handler runs, then one flush.

#include <cstdio>

#include "ui/runtime_impl.h"

namespace tessaloom::ui {

void Runtime::Impl::dispatch(const PageEvent& e) {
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
            if (target->is_radio && *e.checked) forget_other_radios(*target);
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

void Runtime::dispatch_event(const PageEvent& e) { impl_->dispatch(e); }

std::expected<void, std::string> Runtime::dispatch_event_json(std::string_view json) {
    auto e = parse_page_event(json);
    if (!e) return std::unexpected(e.error());
    impl_->dispatch(*e);
    return {};
}

}  // namespace tessaloom::ui
