#pragma once
// What the tests of the answerable blocks share: a recorder of the answer
// callback and readers of the feedback slot.
#include <string>
#include <vector>

#include "block_page.h"
#include "blocks/rule_hint.h"

namespace tessaloom::blocks::testing {

inline constexpr const char* kFallback = "Review the question and consider what the source material established.";
inline constexpr const char* kRuleHeading = "Nhắc nhở khái niệm";
inline constexpr const char* kDismiss = "Đã hiểu — thử lại →";

struct Answers {
    std::vector<bool> seen;
    AnswerCallback callback() {
        return AnswerCallback([this](bool right) { seen.push_back(right); });
    }
};

inline RuleHint sample_rule() { return RuleHint{"Quy tắc: cộng đơn vị với đơn vị.", {"2 + 3 = 5", "4 + 4 = 8"}}; }

// The feedback slot: the container's last child.
inline ui::NodeId feedback(const BlockPage& pg) { return pg.doc.children(pg.root()).back(); }

// The rule box: its statement and example rows; empty when it is not shown.
struct RuleBox {
    bool shown = false;
    std::string statement;
    std::vector<std::string> examples;
};
inline RuleBox rule_box(const BlockPage& pg) {
    RuleBox box;
    auto found = pg.doc.by_class("lx-overlay-ease");
    if (found.empty()) return box;
    box.shown = true;
    box.statement = pg.doc.text_content(pg.doc.children(found.front()).at(1));
    for (auto li : pg.doc.by_tag("li")) box.examples.push_back(pg.doc.text_content(li));
    return box;
}

// The praise line, or "<no praise>".
inline std::string praise(const BlockPage& pg) {
    auto spans = pg.doc.by_tag("span");
    for (auto s : spans) {
        auto t = pg.doc.text_content(s);
        if (t.rfind("Chính xác — ", 0) == 0) return t;
    }
    return "<no praise>";
}

}  // namespace tessaloom::blocks::testing
