#pragma once
// A runtime on the in-memory document, for component tests of the views.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/test_document.h"
#include "ui/ui.h"

namespace tessaloom::views::testing {

struct Page {
    ui::ManualScheduler sched;
    ui::TestDocument doc;
    ui::Runtime rt{sched, doc};
    ~Page() { EXPECT_TRUE(doc.errors().empty()) << doc.errors().front(); }

    void settle() { sched.settle(); }
    bool has(std::string_view html_id) const { return doc.by_id(html_id).has_value(); }
    std::string style_of(std::string_view html_id) const { return doc.attr(doc.get(html_id), "style").value_or(""); }
    // The one element whose own text is `text`.
    ui::NodeId only(std::string_view text) const {
        auto found = doc.by_text(text);
        EXPECT_EQ(found.size(), 1u) << text;
        return found.empty() ? 0 : found.front();
    }
    // Texts of the children of an element, in order.
    std::vector<std::string> child_texts(ui::NodeId n) const {
        std::vector<std::string> out;
        for (auto c : doc.children(n)) out.push_back(doc.text_content(c));
        return out;
    }
};

}  // namespace tessaloom::views::testing
