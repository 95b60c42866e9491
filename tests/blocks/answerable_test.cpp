/*
 * Tests the answer mechanics shared by the answerable blocks through a minimal Probe component.
 * ProbePage mounts Probe under a Host that reads a props signal. A test can then press the grading
 * buttons, change props in place, and read the container class and feedback slot after each
 * settle. The tests cover the class built from the answer state, the order of state change and
 * callback, the slot's praise and rule overlay, dismissal, and state surviving new props.
 */
#include "blocks/answerable.h"

#include <gtest/gtest.h>

#include "tests/views/page.h"

namespace tessaloom::blocks {
namespace {

using views::testing::Page;

// The smallest answerable component: two buttons grade, the feedback slot
// follows them; an input shows that controls stay usable beside feedback.
struct ProbeProps {
    std::optional<RuleHint> rule;
    std::string explanation;
    std::vector<std::string> lead_lines;
    AnswerCallback on_answer;
    bool operator==(const ProbeProps&) const = default;
};

Node Probe(const ProbeProps& p) {
    // The handle's state picks the container class below, and its grade is what the two buttons
    // call.
    auto answer = use_answer(p.on_answer);
    return el("div",
              {id("probe"), cls(answer_container_class("block probe", answer.state()))},
              {
                  el("button", {id("right"), on_click([answer] { answer.grade(true); })}, {"right"}),
                  el("button", {id("wrong"), on_click([answer] { answer.grade(false); })}, {"wrong"}),
                  feedback_slot(answer, p.rule, p.explanation, p.lead_lines),
              });
}

struct ProbePage : Page {
    std::vector<bool> answers;
    ui::Signal<ProbeProps> props;

    // The props are moved into the signal and on_answer is then overwritten, so any callback the
    // caller passed is replaced by one that records into answers; it captures this, so the page
    // must stay where it was built.
    explicit ProbePage(ProbeProps p) : props(std::move(p)) {
        props.with_mut([this](ProbeProps& q) { q.on_answer = [this](bool right) { answers.push_back(right); }; });
        rt.mount(ui::component(Host, HostProps{props}));
        settle();
    }
    struct HostProps {
        ui::Signal<ProbeProps> props;
        bool operator==(const HostProps&) const = default;
    };
    // Host reads the signal on each render, which is how a with_mut on props reaches the mounted
    // Probe as new props.
    static Node Host(const HostProps& h) { return ui::component(Probe, h.props()); }

    std::string container_class() const { return doc.attr(doc.get("probe"), "class").value_or("?"); }
    ui::NodeId slot() const { return doc.children(doc.get("probe")).back(); }
    void press(const char* button) {
        doc.click(doc.get(button));
        settle();
    }
};

TEST(AnswerClass, BaseBlankAndStateClass) {
    // The state class follows the base after a blank, so the unanswered state leaves a trailing
    // blank: "block mc" becomes "block mc ".
    EXPECT_EQ(answer_container_class("block mc", AnswerState::None), "block mc ");
    EXPECT_EQ(answer_container_class("block mc", AnswerState::Right), "block mc lx-pulse-correct");
    EXPECT_EQ(answer_container_class("block mc", AnswerState::Wrong), "block mc lx-shake");
}

TEST(Answerable, StartsUnansweredWithAnEmptySlot) {
    ProbePage pg(ProbeProps{});
    EXPECT_EQ(pg.container_class(), "block probe ");
    EXPECT_EQ(pg.doc.tag(pg.slot()), "div");
    EXPECT_TRUE(pg.doc.children(pg.slot()).empty());
    EXPECT_TRUE(pg.answers.empty());
}

TEST(Answerable, GradingSetsTheStateBeforeCallingBack) {
    ui::Signal<AnswerState> state(AnswerState::None);
    std::vector<AnswerState> seen;
    // The callback peeks the state, so the recorded sequence shows grade has already stored Wrong
    // or Right when it calls back.
    Answer answer(state, [&](bool) { seen.push_back(state.peek()); });
    answer.grade(false);
    answer.grade(true);
    EXPECT_EQ(seen, (std::vector<AnswerState>{AnswerState::Wrong, AnswerState::Right}));
    // Dismissing resets the state to None without another callback, so seen stays at two.
    answer.dismiss();
    EXPECT_EQ(state.peek(), AnswerState::None);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Answerable, EveryGradedAnswerReportsAndTheSlotFollowsTheNewest) {
    ProbePage pg(ProbeProps{std::nullopt, "why", {}, {}});
    pg.press("right");
    EXPECT_EQ(pg.container_class(), "block probe lx-pulse-correct");
    EXPECT_EQ(pg.doc.text_content(pg.slot()), "✓Chính xác — why");
    pg.press("right");
    pg.press("wrong");
    EXPECT_EQ(pg.container_class(), "block probe lx-shake");
    pg.press("wrong");
    pg.press("right");
    // Repeated grades of either kind each report, five presses giving five entries, and the class
    // follows the latest.
    EXPECT_EQ(pg.answers, (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(pg.container_class(), "block probe lx-pulse-correct");
}

TEST(Answerable, WrongShowsTheRuleWithLeadLinesFirst) {
    ProbePage pg(ProbeProps{RuleHint{"Rule R", {"e1", "e2"}}, "", {"own line"}, {}});
    pg.press("wrong");
    EXPECT_EQ(pg.doc.attr(pg.slot(), "class"), "lx-overlay-ease");
    EXPECT_EQ(pg.doc.by_text("Rule R").size(), 1u);
    // The lead lines come before the rule's own examples in the one list.
    EXPECT_EQ(pg.child_texts(pg.doc.by_tag("ul").front()), (std::vector<std::string>{"own line", "e1", "e2"}));
}

TEST(Answerable, WrongWithoutRuleShowsTheFallbackAndNoExamples) {
    ProbePage pg(ProbeProps{});
    pg.press("wrong");
    EXPECT_EQ(pg.doc.by_text(std::string(kFallbackRuleStatement)).size(), 1u);
    EXPECT_TRUE(pg.doc.by_tag("ul").empty());
    // Without a rule, the overlay shows the fallback statement and drops both the example list and
    // its heading.
    EXPECT_TRUE(pg.doc.by_text("Ví dụ:").empty());
}

TEST(Answerable, DismissingTheOverlayClearsTheStateWithoutReporting) {
    ProbePage pg(ProbeProps{RuleHint{"Rule R", {}}, "", {}, {}});
    pg.press("wrong");
    pg.doc.click(pg.only("Đã hiểu — thử lại →"));
    pg.settle();
    EXPECT_EQ(pg.container_class(), "block probe ");
    EXPECT_TRUE(pg.doc.children(pg.slot()).empty());
    // Only the wrong answer is reported; dismissing clears the state class and empties the slot.
    EXPECT_EQ(pg.answers, (std::vector<bool>{false}));
}

TEST(Answerable, NewPropsKeepTheAnswerState) {
    ProbePage pg(ProbeProps{std::nullopt, "first", {}, {}});
    pg.press("right");
    pg.props.with_mut([](ProbeProps& p) { p.explanation = "second"; });
    pg.settle();
    EXPECT_EQ(pg.container_class(), "block probe lx-pulse-correct");
    // New props keep the right-answer state, while the praise picks up the new explanation.
    EXPECT_EQ(pg.doc.text_content(pg.slot()), "✓Chính xác — second");
}

}  // namespace
}  // namespace tessaloom::blocks
