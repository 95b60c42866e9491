// Patching one element: its attributes (in fresh-mount order), listeners
// and their flags, and the value and checked properties the page owns.

#include <algorithm>

#include "ui/runtime_impl.h"

namespace tessaloom::ui {

namespace detail {

// Only the first "type" attribute decides; an element without one is not a radio.
bool is_radio_node(const NodeData& d) {
    for (const auto& [k, v] : d.attrs)
        if (k == "type") return v == "radio";
    return false;
}

}  // namespace detail

// Recording the written state in page_checked lets later patches skip rewriting it until an event
// or another radio changes it.
void Runtime::Impl::write_checked(MNode& m, bool on) {
    emit(Edit{.op = Edit::Op::SetProp, .id = m.dom, .name = "checked", .flag = on});
    m.page_checked = on;
    // Checking a radio unchecks the rest of its group on the page.
    if (on && m.is_radio) forget_other_radios(m);
}

// This clears the record of every other tracked radio, not just those in one group, so the next
// patch that names checked for any of them writes it again.
void Runtime::Impl::forget_other_radios(const MNode& checked) {
    for (MNode* r : radios)
        if (r != &checked) r->page_checked.reset();
}

// Attributes the new list lacks are removed first. Surviving old names that still line up with the
// new list in order get only changed values set. From the first misfit, each remaining new
// attribute is removed if it existed and set again, so the page ends in the new order. Example:
// old a=1 b=2 c=3 and new a=1 c=4 b=2 keep a, then remove and set c=4, then remove and set b=2.
void Runtime::Impl::patch_attrs(NodeId dom, const Attrs& olds, const Attrs& news) {
    auto has = [](const Attrs& list, const std::string& name) {
        return std::any_of(list.begin(), list.end(), [&](const auto& a) { return a.first == name; });
    };
    for (const auto& [k, v] : olds)
        if (!has(news, k)) emit(Edit{.op = Edit::Op::RemoveAttr, .id = dom, .name = k});
    std::size_t i = 0, j = 0;
    for (; i < news.size(); ++i, ++j) {
        while (j < olds.size() && !has(news, olds[j].first)) ++j;
        // j has skipped removed names, so a mismatch here means the order diverges.
        if (j == olds.size() || olds[j].first != news[i].first) break;
        if (olds[j].second != news[i].second)
            emit(Edit{.op = Edit::Op::SetAttr, .id = dom, .name = news[i].first, .value = news[i].second});
    }
    for (; i < news.size(); ++i) {
        if (has(olds, news[i].first)) emit(Edit{.op = Edit::Op::RemoveAttr, .id = dom, .name = news[i].first});
        emit(Edit{.op = Edit::Op::SetAttr, .id = dom, .name = news[i].first, .value = news[i].second});
    }
}

// Radio membership is updated only when attributes change, since the type attribute decides it.
void Runtime::Impl::patch_element(MNode& m, const Node& n) {
    const NodeData& od = *m.vnode.data();
    const NodeData& nd = *n.data();
    if (od.attrs != nd.attrs) {
        patch_attrs(m.dom, od.attrs, nd.attrs);
        bool radio = is_radio_node(nd);
        if (radio != m.is_radio) {
            m.is_radio = radio;
            if (radio) radios.insert(&m);
            else radios.erase(&m);
        }
    }
    for (const auto& l : nd.listeners) {
        auto it = std::find_if(
            od.listeners.begin(), od.listeners.end(), [&](const ListenerSpec& o) { return o.type == l.type; });
        // Only a new type or changed flags need a listen; a new handler alone does not, because
        // dispatch reads the handler from the stored vnode.
        if (it == od.listeners.end() || it->prevent_default != l.prevent_default ||
            it->stop_propagation != l.stop_propagation)
            emit(Edit{.op = Edit::Op::Listen,
                      .id = m.dom,
                      .name = l.type,
                      .prevent_default = l.prevent_default,
                      .stop_propagation = l.stop_propagation});
    }
    for (const auto& l : od.listeners) {
        auto it = std::find_if(
            nd.listeners.begin(), nd.listeners.end(), [&](const ListenerSpec& o) { return o.type == l.type; });
        if (it == nd.listeners.end()) emit(Edit{.op = Edit::Op::Unlisten, .id = m.dom, .name = l.type});
    }
    // Setting a sheet replaces the element's whole content: old children
    // go first, new ones come after the old sheet is cleared.
    bool sheet_changed = od.inner_html != nd.inner_html;
    if (sheet_changed && !nd.inner_html) emit(Edit{.op = Edit::Op::SetHtml, .id = m.dom, .value = ""});
    // The old data is not read after this point, since this assignment may release it.
    m.vnode = n;
    reconcile(m, nd.children, m.dom, 0);
    if (sheet_changed && nd.inner_html) emit(Edit{.op = Edit::Op::SetHtml, .id = m.dom, .value = *nd.inner_html});
    // A value is written only when the vnode names one that differs from what the page last held,
    // including text the user typed; an absent value leaves the page's property alone.
    if (nd.value && m.page_value != nd.value) {
        emit(Edit{.op = Edit::Op::SetProp, .id = m.dom, .name = "value", .value = *nd.value});
        m.page_value = nd.value;
    }
    if (nd.checked && m.page_checked != nd.checked) write_checked(m, *nd.checked);
}

}  // namespace tessaloom::ui
