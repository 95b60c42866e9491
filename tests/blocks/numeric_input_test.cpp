/*
 * Tests the numeric input block by mounting NumericInputRender with a gravity question and
 * answering through Field, which types into the input and presses the check button. The tests
 * cover the rendered markup, grading against the expected value within a tolerance and the rule
 * box shown for a wrong answer, led by the expected value. They also cover the praise for a right
 * answer, literal display of markup and the state carried over when the props change. answers.seen
 * records each grade in order.
 */
#include <gtest/gtest.h>

#include "answer_helpers.h"
#include "blocks/numeric_input.h"

namespace tessaloom::blocks {
namespace {

using namespace testing;

// The expected value is 9.81 with an optional tolerance; units default to m/s², and nullopt leaves
// the unit span out.
NumericInputBlock gravity(std::optional<double> tolerance = std::nullopt,
                          std::optional<std::string> units = std::string("m/s²")) {
    NumericInputBlock b;
    b.id = "g";
    b.version = {1, 0};
    b.prompt = "Gia tốc trọng trường?";
    b.expected = 9.81;
    b.tolerance = tolerance;
    b.units = std::move(units);
    b.bind = "g";
    b.explanation = "g ≈ 9.81 m/s².";
    return b;
}

// Holds a reference to the page, so it must not outlive it.
struct Field {
    BlockPage& pg;
    ui::NodeId input() const { return pg.first("input"); }
    // Each call replaces the input text and clicks the check button, so one call reports one
    // grade.
    void answer(std::string text) {
        pg.type(input(), std::move(text));
        pg.click(pg.only("Kiểm tra"));
    }
};

TEST(NumericInput, StartStateAndTree) {
    BlockPage pg;
    pg.mount(NumericInputRender, NumericInputRenderProps{gravity(), std::nullopt, {}});
    EXPECT_EQ(pg.cls_of(pg.root()), "block numeric-input lx-block ");
    EXPECT_EQ(pg.doc.html(pg.root()),
              "<div class=\"block numeric-input lx-block \" style=\"padding:1rem;border:1px solid "
              "#dee2e6;border-radius:8px;margin:0.75rem 0;background:#fff;\"><p "
              "style=\"font-weight:600;margin-bottom:0.5rem;\">Gia tốc trọng trường?</p><input type=\"number\" "
              "placeholder=\"Nhập câu trả lời của bạn\" style=\"padding:0.5rem;border:1px solid "
              "#ced4da;border-radius:4px;font-size:15px;width:200px;\"><span "
              "style=\"margin-left:0.5rem;color:#6c757d;\">m/s²</span><button "
              "style=\"margin-left:0.75rem;padding:0.5rem "
              "1rem;background:#0d6efd;color:white;border:none;border-radius:4px;cursor:pointer;\">Kiểm "
              "tra</button><div></div></div>");
    EXPECT_EQ(pg.doc.value(pg.first("input")), "");
    BlockPage no_units;
    // Without units, no span is rendered.
    no_units.mount(NumericInputRender, NumericInputRenderProps{gravity(std::nullopt, std::nullopt), std::nullopt, {}});
    EXPECT_EQ(no_units.doc.by_tag("span").size(), 0u);
}

TEST(NumericInput, GradesWithTheDefaultToleranceAndRepeats) {
    BlockPage pg;
    Answers answers;
    pg.mount(NumericInputRender, NumericInputRenderProps{gravity(), std::nullopt, answers.callback()});
    Field f{pg};
    struct Case {
        const char* typed;
        bool right;
    };
    // With no tolerance given, 9.809 and 9.811 pass but 9.812 fails; empty and non-number texts
    // grade false.
    const Case cases[] = {{"9.81", true},
                          {"9.8105", true},
                          {"9.811", true},
                          {"9.809", true},
                          {"9.812", false},
                          {"", false},
                          {"abc", false}};
    std::vector<bool> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f.answer(c.typed);
        expected.push_back(c.right);
        EXPECT_EQ(pg.cls_of(pg.root()),
                  c.right ? "block numeric-input lx-block lx-pulse-correct" : "block numeric-input lx-block lx-shake");
    }
    // The last text was "abc", so two more clicks add two more false grades.
    pg.click(pg.only("Kiểm tra"));
    pg.click(pg.only("Kiểm tra"));
    expected.push_back(false);
    expected.push_back(false);
    EXPECT_EQ(answers.seen, expected) << "every click grades again, also with the text unchanged";

    // A number field on the page trims what it shows, but the text an input
    // event carries is graded as it stands.
    const auto input = f.input();
    // The event is sent straight to the runtime so that its leading blank reaches the block
    // untrimmed.
    pg.rt.dispatch_event(ui::PageEvent{.id = input, .target = input, .type = "input", .value = " 9.81"});
    pg.settle();
    pg.click(pg.only("Kiểm tra"));
    EXPECT_EQ(answers.seen.back(), false);
}

TEST(NumericInput, ZeroAndNegativeTolerance) {
    for (auto [tolerance, typed, right] :
         {std::tuple{0.0, "9.810", true}, {0.0, "9.8101", false}, {-1.0, "9.81", false}, {0.5, "10.31", true}}) {
        BlockPage pg;
        Answers answers;
        pg.mount(NumericInputRender, NumericInputRenderProps{gravity(tolerance), std::nullopt, answers.callback()});
        Field{pg}.answer(typed);
        EXPECT_EQ(answers.seen, std::vector<bool>{right}) << typed << " ± " << tolerance;
    }
}

TEST(NumericInput, TheRuleBoxLeadsWithTheExpectedValue) {
    struct Case {
        std::optional<RuleHint> rule;
        std::optional<std::string> units;
        double expected;
        RuleBox box;
    };
    // The first example is the expected value with three decimals after a tilde, then a blank and
    // the units when units are set (empty units still add the blank); the rule's own examples
    // follow it.
    const Case cases[] = {
        {sample_rule(),
         "m/s²",
         9.81,
         {true, sample_rule().rule_statement, {"Kết quả kỳ vọng: ~9.810 m/s²", "2 + 3 = 5", "4 + 4 = 8"}}},
        {std::nullopt, std::nullopt, 9.81, {true, kFallback, {"Kết quả kỳ vọng: ~9.810"}}},
        {std::nullopt, "", -1234567.25, {true, kFallback, {"Kết quả kỳ vọng: ~-1234567.250 "}}},
    };
    for (const auto& c : cases) {
        BlockPage pg;
        auto b = gravity(std::nullopt, c.units);
        b.expected = c.expected;
        pg.mount(NumericInputRender, NumericInputRenderProps{b, c.rule, {}});
        // Any wrong answer opens the box.
        Field{pg}.answer("0");
        auto box = rule_box(pg);
        EXPECT_EQ(box.statement, c.box.statement);
        EXPECT_EQ(box.examples, c.box.examples);
        // Dismissing returns the class to its empty state and hides the box.
        pg.click(pg.only(kDismiss));
        EXPECT_EQ(pg.cls_of(pg.root()), "block numeric-input lx-block ");
        EXPECT_FALSE(rule_box(pg).shown);
    }
}

TEST(NumericInput, PraiseCarriesTheExplanation) {
    BlockPage pg;
    auto b = gravity();
    pg.mount(NumericInputRender, NumericInputRenderProps{b, sample_rule(), {}});
    Field{pg}.answer("9.81");
    EXPECT_EQ(praise(pg), "Chính xác — g ≈ 9.81 m/s².");
    // Without an explanation, the praise ends with the default text.
    b.explanation.reset();
    BlockPage plain;
    plain.mount(NumericInputRender, NumericInputRenderProps{b, sample_rule(), {}});
    Field{plain}.answer("9.81");
    EXPECT_EQ(praise(plain), "Chính xác — lập luận rất tốt.");
}

TEST(NumericInput, MarkupInTheTextsShowsLiterally) {
    BlockPage pg;
    const std::string hostile = "<b>x</b> & \"q\" 'a'";
    auto b = gravity(std::nullopt, hostile);
    b.prompt = hostile;
    b.explanation = hostile;
    pg.mount(NumericInputRender, NumericInputRenderProps{b, RuleHint{hostile, {hostile}}, {}});
    EXPECT_TRUE(pg.shows(hostile));
    Field{pg}.answer("1");
    // The units follow the expected value and show as plain text.
    EXPECT_EQ(rule_box(pg).examples, (std::vector<std::string>{"Kết quả kỳ vọng: ~9.810 " + hostile, hostile}));
    Field{pg}.answer("9.81");
    EXPECT_EQ(praise(pg), "Chính xác — " + hostile);
    EXPECT_TRUE(pg.doc.by_tag("b").empty());
}

TEST(NumericInput, ASecondQuestionAfterTheFirstWasAnswered) {
    BlockPage pg;
    Answers answers;
    auto props = pg.mount(NumericInputRender, NumericInputRenderProps{gravity(), std::nullopt, answers.callback()});
    Field f{pg};
    f.answer("9.81");
    // A zero tolerance, no units and an expected value of 4.
    auto second = gravity(0.0, std::nullopt);
    second.id = "two";
    second.prompt = "2 + 2?";
    second.expected = 4;
    props.set(NumericInputRenderProps{second, std::nullopt, answers.callback()});
    pg.settle();
    EXPECT_TRUE(pg.shows("2 + 2?"));
    EXPECT_EQ(pg.cls_of(pg.root()), "block numeric-input lx-block lx-pulse-correct") << "the state carries over";
    EXPECT_EQ(pg.doc.value(f.input()), "9.81") << "so does the typed text";
    // Checking again grades the kept "9.81" against 4, so it fails.
    pg.click(pg.only("Kiểm tra"));
    EXPECT_EQ(pg.cls_of(pg.root()), "block numeric-input lx-block lx-shake");
    f.answer("4");
    EXPECT_EQ(answers.seen, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace tessaloom::blocks
