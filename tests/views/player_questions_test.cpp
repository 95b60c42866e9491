// The player with the real block dispatch, for every answerable kind: each
// question it presents starts unanswered; on a concept step the question
// answered stays on the page, locked and showing the learner's answer, with
// one feedback box, the player's, until the learner moves on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "player_page.h"

namespace tessaloom::views {
namespace {

using testing::concept_of;
using testing::concept_step;
using testing::kDismiss;
using testing::kNextVariant;
using testing::lesson_with;
using testing::plain_step;
using testing::PlayerPage;
using testing::stderr_of;
using testing::text_block;

std::string why(const std::string& id) { return "Vì " + id + "."; }

// ---- the page around the shown block ----------------------------------------

ui::NodeId block_node(const PlayerPage& pg) { return pg.doc.children(pg.part(4)).at(1); }

std::vector<ui::NodeId> inside(const PlayerPage& pg, ui::NodeId n) {
    std::vector<ui::NodeId> out;
    for (auto c : pg.doc.children(n)) {
        out.push_back(c);
        for (auto d : inside(pg, c)) out.push_back(d);
    }
    return out;
}

std::vector<ui::NodeId> controls(const PlayerPage& pg) {
    std::vector<ui::NodeId> out;
    for (auto n : inside(pg, block_node(pg)))
        if (pg.doc.tag(n) == "input" || pg.doc.tag(n) == "button") out.push_back(n);
    return out;
}

std::size_t reminders(const PlayerPage& pg) { return pg.doc.by_class("lx-overlay-ease").size(); }

// Every praise line on the page.
std::vector<std::string> praises(const PlayerPage& pg) {
    std::vector<std::string> out;
    for (auto s : pg.doc.by_tag("span"))
        if (auto t = pg.doc.text_content(s); t.starts_with("Chính xác — ")) out.push_back(t);
    return out;
}

std::string panel_text(const PlayerPage& pg) { return pg.doc.text_content(pg.phase_panel()); }

// The block as a first presentation on a fresh player shows it.
std::string fresh_html(const Block& b) {
    PlayerPage fresh(/*probe=*/false);
    fresh.load(lesson_with({plain_step("fresh", {b})}));
    return fresh.doc.html(block_node(fresh));
}

// Nothing of an earlier answer: the page's elements as on a first
// presentation, no radio ticked and no text typed.
void expect_unanswered(const PlayerPage& pg, const Block& b) {
    EXPECT_EQ(pg.doc.html(block_node(pg)), fresh_html(b));
    for (auto n : controls(pg)) {
        if (pg.doc.tag(n) != "input") continue;
        EXPECT_FALSE(pg.doc.checked(n)) << "a ticked radio";
        if (pg.doc.attr(n, "type") != std::optional<std::string>("radio")) {
            EXPECT_EQ(pg.doc.value(n), "");
        }
    }
}

// Every control is disabled, and clicking and typing into them change
// nothing and print nothing.
void expect_inert(PlayerPage& pg) {
    const auto ctrls = controls(pg);
    ASSERT_FALSE(ctrls.empty());
    for (auto n : ctrls) EXPECT_TRUE(pg.doc.attr(n, "disabled").has_value()) << pg.doc.html(n);
    const std::string before = pg.doc.html();
    EXPECT_EQ(stderr_of([&] {
                  for (auto n : controls(pg)) {
                      pg.doc.click(n);
                      if (pg.doc.tag(n) == "input") pg.doc.input(n, "4");
                      pg.settle();
                  }
              }),
              "");
    EXPECT_EQ(pg.doc.html(), before);
}

// The question with the id `id` answered and kept: its own text, marked
// right or wrong, the learner's choice or typed text still there, no
// feedback box of its own, and it takes no further answer.
void expect_kept(PlayerPage& pg, const std::string& id, bool right) {
    const ui::NodeId block = block_node(pg);
    EXPECT_NE(pg.doc.text_content(block).find(id), std::string::npos) << pg.doc.html(block);
    const std::string cls = pg.doc.attr(block, "class").value_or("");
    EXPECT_TRUE(cls.ends_with(right ? " lx-pulse-correct" : " lx-shake")) << cls;
    int radios = 0, ticked = 0;
    for (auto n : controls(pg)) {
        if (pg.doc.tag(n) != "input") continue;
        if (pg.doc.attr(n, "type") == std::optional<std::string>("radio")) {
            ++radios;
            ticked += pg.doc.checked(n) ? 1 : 0;
        } else {
            EXPECT_NE(pg.doc.value(n), "") << "the typed answer";
        }
    }
    if (radios > 0) {
        EXPECT_EQ(ticked, 1) << "the chosen radio";
    }
    for (auto n : inside(pg, block)) {
        EXPECT_NE(pg.doc.attr(n, "class").value_or(""), "lx-overlay-ease") << "a reminder of the block's own";
        EXPECT_FALSE(pg.doc.text_content(n).starts_with("Chính xác — ")) << "a praise of the block's own";
    }
    expect_inert(pg);
}

// ---- the six answerable kinds --------------------------------------------------

void type_and_press(PlayerPage& pg, const std::string& typed, const char* button) {
    pg.doc.input(pg.doc.by_tag("input").at(0), typed);
    pg.settle();
    pg.press_text(button);
}

struct Kind {
    const char* name;
    std::function<Block(const std::string& id)> question;  // explained by why(id)
    std::function<void(PlayerPage&)> answer_right;
    std::function<void(PlayerPage&)> answer_wrong;  // match pairs: a wrong pick, which it does not report
    bool reports_wrong = true;
};

const Version kV{1, 0};

std::vector<Kind> answerable_kinds() {
    return {
        {"multiple_choice",
         [](const std::string& id) {
             return Block{
                 MultipleChoiceBlock{id, kV, "Chọn " + id, {{"a", "Đúng " + id}, {"b", "Sai " + id}}, "a", why(id)}};
         },
         [](PlayerPage& pg) { pg.press(pg.doc.by_tag("input").at(0)); },
         [](PlayerPage& pg) { pg.press(pg.doc.by_tag("input").at(1)); }},
        {"numeric_input",
         [](const std::string& id) {
             return Block{NumericInputBlock{id, kV, "Số " + id, 4.0, std::nullopt, "m", "x", why(id)}};
         },
         [](PlayerPage& pg) { type_and_press(pg, "4", "Kiểm tra"); },
         [](PlayerPage& pg) { type_and_press(pg, "5", "Kiểm tra"); }},
        {"math_input",
         [](const std::string& id) {
             return Block{MathInputBlock{id, kV, "Biểu thức " + id, "x + 1", {}, "e", why(id)}};
         },
         [](PlayerPage& pg) { type_and_press(pg, "x+1", "Nộp bài"); },
         [](PlayerPage& pg) { type_and_press(pg, "x+2", "Nộp bài"); }},
        {"fill_in_blank",
         [](const std::string& id) { return Block{FillInBlankBlock{id, kV, "Thủ đô ___ " + id, {"Paris"}, why(id)}}; },
         [](PlayerPage& pg) { type_and_press(pg, "paris", "Kiểm tra"); },
         [](PlayerPage& pg) { type_and_press(pg, "lyon", "Kiểm tra"); }},
        // The rows open reversed (b, a): right only after a swap.
        {"drag_order",
         [](const std::string& id) {
             return Block{DragOrderBlock{
                 id, kV, "Sắp xếp " + id, {{"a", "Một " + id}, {"b", "Hai " + id}}, {"a", "b"}, why(id)}};
         },
         [](PlayerPage& pg) {
             pg.press(pg.doc.by_class("lx-draggable").at(0));
             pg.press(pg.doc.by_class("lx-draggable").at(1));
             pg.press_text("Kiểm tra thứ tự");
         },
         [](PlayerPage& pg) { pg.press_text("Kiểm tra thứ tự"); }},
        {"match_pairs",
         [](const std::string& id) {
             return Block{
                 MatchPairsBlock{id, kV, "Ghép " + id, {{"L0 " + id, "R0 " + id}, {"L1 " + id, "R1 " + id}}, why(id)}};
         },
         [](PlayerPage& pg) {
             for (auto b : {"L0 ", "R0 ", "L1 ", "R1 "}) {
                 for (auto n : pg.doc.by_tag("button"))
                     if (pg.doc.text_content(n).starts_with(b)) {
                         pg.press(n);
                         break;
                     }
             }
         },
         [](PlayerPage& pg) {
             for (auto b : {"L0 ", "R1 "}) {
                 for (auto n : pg.doc.by_tag("button"))
                     if (pg.doc.text_content(n).starts_with(b)) {
                         pg.press(n);
                         break;
                     }
             }
         },
         /*reports_wrong=*/false},
    };
}

Block wrong_answerable(const Kind& k, const std::string& id) {
    // A question whose wrong answer the engine hears: match pairs reports
    // only its completed matching, so a multiple-choice question stands in.
    return k.reports_wrong ? k.question(id) : answerable_kinds().front().question(id);
}

void answer_wrong(const Kind& k, PlayerPage& pg) {
    (k.reports_wrong ? k : answerable_kinds().front()).answer_wrong(pg);
}

Rotation asked(const Block& b, std::string id) {
    Rotation r = testing::variant(id);
    r.question_block = b;
    return r;
}

Concept concept_asking(std::vector<Block> questions) {
    std::vector<Rotation> pool;
    for (std::size_t i = 0; i < questions.size(); ++i) pool.push_back(asked(questions[i], "r" + std::to_string(i)));
    return concept_of("A", std::move(pool));
}

// The next step, and the same block asked again on the step after it.
TEST(PlayerQuestions, EveryStepPresentedStartsUnanswered) {
    for (const auto& k : answerable_kinds()) {
        SCOPED_TRACE(k.name);
        const Block p1 = k.question("p1"), p2 = k.question("p2");
        PlayerPage pg(/*probe=*/false);
        pg.load(lesson_with({plain_step("s1", {p1}), plain_step("s2", {p2}), plain_step("s3", {p1})}));
        expect_unanswered(pg, p1);
        // A step without a concept keeps its block's own praise.
        k.answer_right(pg);
        EXPECT_EQ(praises(pg), std::vector<std::string>{"Chính xác — " + why("p1")});
        EXPECT_TRUE(pg.doc.children(pg.phase_panel()).empty());

        pg.press(pg.continue_button());
        expect_unanswered(pg, p2);
        EXPECT_TRUE(praises(pg).empty());
        // ... and its own reminder.
        k.answer_wrong(pg);
        EXPECT_EQ(reminders(pg), 1u);
        k.answer_right(pg);

        pg.press(pg.continue_button());
        expect_unanswered(pg, p1);
        EXPECT_TRUE(praises(pg).empty());
        k.answer_right(pg);
        EXPECT_EQ(praises(pg), std::vector<std::string>{"Chính xác — " + why("p1")}) << "reported and praised anew";
    }
}

// A wrong answer: the question answered stays with the learner's answer,
// under the player's one reminder (the rule of the concept, nothing of the
// question's answer); dismissing it brings the next variant, unanswered.
// Wrong again, the rule already seen: the next-variant bar, then the next.
TEST(PlayerQuestions, AWrongConceptAnswerStaysUnderOneReminderUntilTheLearnerMovesOn) {
    for (const auto& k : answerable_kinds()) {
        SCOPED_TRACE(k.name);
        const std::vector<Block> qs = {
            wrong_answerable(k, "q0"), k.question("q1"), wrong_answerable(k, "q2"), k.question("q3")};
        PlayerPage pg(/*probe=*/false);
        pg.load(lesson_with({concept_step("s", concept_asking(qs))}));
        expect_unanswered(pg, qs[0]);

        answer_wrong(k, pg);
        ASSERT_EQ(reminders(pg), 1u);
        EXPECT_EQ(pg.doc.attr(pg.phase_panel(), "class"), "lx-overlay-ease") << "the player's";
        EXPECT_EQ(pg.child_texts(pg.doc.by_tag("ul").at(0)), (std::vector<std::string>{"ví dụ 1", "ví dụ 2"}));
        EXPECT_TRUE(pg.doc.by_text("Quy tắc A").size() == 1u);
        EXPECT_EQ(pg.doc.html().find("Kết quả kỳ vọng"), std::string::npos);
        EXPECT_EQ(pg.doc.html().find(why("q0")), std::string::npos);
        expect_kept(pg, "q0", /*right=*/false);
        EXPECT_EQ(reminders(pg), 1u);

        pg.press_text(kDismiss);
        EXPECT_EQ(reminders(pg), 0u);
        expect_unanswered(pg, qs[1]);

        if (k.reports_wrong) {
            k.answer_wrong(pg);
            EXPECT_EQ(pg.child_texts(pg.phase_panel()),
                      (std::vector<std::string>{"Thử một ví dụ khác.", kNextVariant}));
            EXPECT_EQ(reminders(pg), 0u);
            EXPECT_TRUE(praises(pg).empty());
            expect_kept(pg, "q1", /*right=*/false);
            pg.press_text(kNextVariant);
            expect_unanswered(pg, qs[2]);
        }
    }
}

// A right answer: the praise, with the explanation of the question
// answered, under that question; no further variant is asked on the step.
TEST(PlayerQuestions, ARightConceptAnswerIsPraisedUnderTheQuestionAnswered) {
    for (const auto& k : answerable_kinds()) {
        SCOPED_TRACE(k.name);
        const std::vector<Block> qs = {k.question("q0"), k.question("q1")};
        PlayerPage pg(/*probe=*/false);
        pg.load(lesson_with({concept_step("s", concept_asking(qs)), plain_step("after", {text_block("t")})}));

        k.answer_right(pg);
        EXPECT_EQ(praises(pg), std::vector<std::string>{"Chính xác — " + why("q0")});
        EXPECT_EQ(panel_text(pg), "✓Chính xác — " + why("q0"));
        EXPECT_EQ(pg.dots(), (std::vector<std::string>{"mastery-dot mastered", "mastery-dot "}));
        expect_kept(pg, "q0", /*right=*/true);
        EXPECT_EQ(pg.doc.html().find("q1"), std::string::npos) << "a further variant";
        EXPECT_EQ(praises(pg).size(), 1u);
    }
}

// The last variant answered wrong: the question answered and the line that
// the concept's questions are used up, never the empty-step text.
TEST(PlayerQuestions, TheLastVariantAnsweredWrongStaysWithTheUsedUpLine) {
    for (const auto& k : answerable_kinds()) {
        SCOPED_TRACE(k.name);
        const std::vector<Block> qs = {wrong_answerable(k, "q0"), wrong_answerable(k, "q1")};
        PlayerPage pg(/*probe=*/false);
        pg.load(lesson_with({concept_step("s", concept_asking(qs)), plain_step("after", {k.question("p")})}));
        answer_wrong(k, pg);
        pg.press_text(kDismiss);
        answer_wrong(k, pg);
        expect_kept(pg, "q1", /*right=*/false);
        EXPECT_EQ(panel_text(pg), "Đã hết câu hỏi của khái niệm này — nhấn “Tiếp tục →” để sang bước tiếp theo.");
        EXPECT_TRUE(pg.doc.by_text("Không có nội dung cho bước này.").empty());
        EXPECT_EQ(reminders(pg), 0u);
        pg.press(pg.continue_button());
        expect_unanswered(pg, k.question("p"));
    }
}

TEST(PlayerQuestions, ThePraiseGoesWithTheStep) {
    const Kind k = answerable_kinds().front();
    PlayerPage pg(/*probe=*/false);
    pg.load(lesson_with({concept_step("s", concept_asking({k.question("q0"), k.question("q1")})),
                         plain_step("after", {k.question("p")})}));
    k.answer_right(pg);
    ASSERT_EQ(praises(pg).size(), 1u);
    pg.press(pg.continue_button());
    EXPECT_TRUE(praises(pg).empty());
    EXPECT_TRUE(pg.doc.children(pg.phase_panel()).empty());
    expect_unanswered(pg, k.question("p"));
}

TEST(PlayerQuestions, AWrongMatchOnAConceptStepShowsOneReminderAndTellsTheEngineNothing) {
    const Kind k = answerable_kinds().back();
    ASSERT_STREQ(k.name, "match_pairs");
    PlayerPage pg(/*probe=*/false);
    pg.load(lesson_with({concept_step("s", concept_asking({k.question("q0"), k.question("q1")}))}));
    EXPECT_EQ(stderr_of([&] { k.answer_wrong(pg); }), "");
    EXPECT_EQ(reminders(pg), 1u);
    EXPECT_EQ(pg.dots(), std::vector<std::string>{"mastery-dot "});
    pg.press_text(kDismiss);
    EXPECT_EQ(reminders(pg), 0u);
    k.answer_right(pg);
    EXPECT_EQ(praises(pg), std::vector<std::string>{"Chính xác — " + why("q0")});
    EXPECT_EQ(pg.dots(), std::vector<std::string>{"mastery-dot mastered"});
}

// The blocks that take no answer start afresh as well.
TEST(PlayerQuestions, DisplayBlocksOfTheNextStepStartAfresh) {
    struct Case {
        std::function<Block(const std::string&)> block;
        const char* action;  // what the learner presses first
    };
    const std::vector<Case> cases = {
        {[](const std::string& id) { return Block{FlashcardBlock{id, kV, "Trước " + id, "Sau " + id}}; }, "Lật thẻ →"},
        {[](const std::string& id) { return Block{RevealLadderBlock{id, kV, "Gợi ý " + id, {{1, "Mức " + id}}}}; },
         "Mở gợi ý tiếp (1/1)"},
    };
    for (const auto& c : cases) {
        const Block d1 = c.block("d1"), d2 = c.block("d2");
        PlayerPage pg(/*probe=*/false);
        pg.load(lesson_with({plain_step("s1", {d1}), plain_step("s2", {d2}), plain_step("s3", {d1})}));
        pg.press_text(c.action);
        pg.press(pg.continue_button());
        EXPECT_EQ(pg.doc.html(block_node(pg)), fresh_html(d2));
        pg.press_text(c.action);
        pg.press(pg.continue_button());
        EXPECT_EQ(pg.doc.html(block_node(pg)), fresh_html(d1));
    }
    const Block slider = SliderExploreBlock{"sl", kV, "Kéo", 0, 10, 1, {4, 6}};
    PlayerPage pg(/*probe=*/false);
    pg.load(lesson_with({plain_step("s1", {slider}), plain_step("s2", {slider})}));
    pg.doc.input(pg.doc.by_tag("input").at(0), "9");
    pg.settle();
    EXPECT_FALSE(pg.doc.by_text("Giá trị: 9.00").empty());
    pg.press(pg.continue_button());
    EXPECT_EQ(pg.doc.html(block_node(pg)), fresh_html(slider));
}

}  // namespace
}  // namespace tessaloom::views
