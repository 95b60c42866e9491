#pragma once
// A runtime on the in-memory document for the block components, and a host
// that hands a mounted component new props (the player instead mounts every
// question it presents afresh).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "blocks/block_view.h"
#include "ui/test_document.h"

namespace tessaloom::blocks::testing {

template <class P>
struct HostProps {
    ui::Signal<P> props;
    ui::Node (*render)(const P&);
    bool operator==(const HostProps&) const = default;
};

template <class P>
ui::Node Host(const HostProps<P>& h) {
    return ui::component(h.render, h.props());
}

struct BlockPage {
    ui::ManualScheduler sched;
    ui::TestDocument doc;
    ui::Runtime rt{sched, doc};
    ~BlockPage() { EXPECT_TRUE(doc.errors().empty()) << doc.errors().front(); }

    // Mounts `render` with `props`; returns the signal that changes them.
    template <class P>
    ui::Signal<P> mount(ui::Node (*render)(const P&), const P& props) {
        ui::Signal<P> sig;
        sig.set(props);
        rt.mount(ui::component(&Host<P>, HostProps<P>{sig, render}));
        settle();
        return sig;
    }

    void settle() { sched.settle(); }
    // The container: the first element of the page.
    ui::NodeId root() const {
        auto c = doc.children(ui::kRootId);
        return c.empty() ? 0 : c.front();
    }
    std::string cls_of(ui::NodeId n) const { return doc.attr(n, "class").value_or("<none>"); }
    std::string style_of(ui::NodeId n) const { return doc.attr(n, "style").value_or("<none>"); }
    // The one element whose own text is `text`.
    ui::NodeId only(std::string_view text) const {
        auto found = doc.by_text(text);
        EXPECT_EQ(found.size(), 1u) << text;
        return found.empty() ? 0 : found.front();
    }
    bool shows(std::string_view text) const { return !doc.by_text(text).empty(); }
    ui::NodeId first(std::string_view tag) const {
        auto found = doc.by_tag(tag);
        EXPECT_FALSE(found.empty()) << tag;
        return found.empty() ? 0 : found.front();
    }
    void click(ui::NodeId n) {
        doc.click(n);
        settle();
    }
    void type(ui::NodeId n, std::string text) {
        doc.input(n, std::move(text));
        settle();
    }
};

}  // namespace tessaloom::blocks::testing
