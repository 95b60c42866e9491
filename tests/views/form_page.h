#pragma once
// A page of form controls on the in-memory document: finding controls below
// an element, and acting on them as the author would.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "page.h"

namespace tessaloom::views::testing {

struct FormPage : Page {
    // Descendants of `root` with the tag, in document order.
    std::vector<ui::NodeId> find(ui::NodeId root, std::string_view tag) const {
        std::vector<ui::NodeId> out;
        for (ui::NodeId c : doc.children(root)) {
            if (doc.tag(c) == tag) out.push_back(c);
            auto below = find(c, tag);
            out.insert(out.end(), below.begin(), below.end());
        }
        return out;
    }
    std::string style(ui::NodeId n) const { return doc.attr(n, "style").value_or(""); }
    bool disabled(ui::NodeId n) const { return doc.attr(n, "disabled").has_value(); }

    void click(ui::NodeId n) {
        doc.click(n);
        settle();
    }
    void type(ui::NodeId n, std::string text) {
        doc.input(n, std::move(text));
        settle();
    }
    void choose(ui::NodeId n, std::string option) {
        doc.change(n, std::move(option));
        settle();
    }
    // A click the page had already sent when the control became disabled.
    void late_click(ui::NodeId n) {
        ui::PageEvent e;
        e.id = n;
        e.target = n;
        e.type = "click";
        rt.dispatch_event(e);
        settle();
    }
};

}  // namespace tessaloom::views::testing
