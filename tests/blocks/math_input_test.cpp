/*
 * Tests the math input block through BlockPage. A live preview mirrors typed text into a data-tex
 * attribute and a code element. A submit button grades the text, followed by praise or the rule
 * reminder. Grading compares the typed text with expected as plain text: spaces are dropped
 * anywhere, surrounding whitespace is trimmed, case matters, and no algebra is applied, even under
 * numeric grading. Each submit reports to Answers, and a props change keeps both the state and the
 * typed text.
 */
#include <gtest/gtest.h>

#include "answer_helpers.h"
#include "blocks/math_input.h"

namespace tessaloom::blocks {
namespace {

using namespace testing;

// Builds a symbolic-grading block in which expected is the only field the callers vary.
MathInputBlock square(std::string expected = "x^2 + 2x + 1") {
    MathInputBlock b;
    b.id = "m";
    b.version = {1, 0};
    b.prompt = "Khai triển (x + 1)^2";
    b.expected = std::move(expected);
    b.grading = Grading{GradingMethod::Symbolic, std::nullopt};
    b.bind = "e";
    b.explanation = "Bình phương của tổng.";
    return b;
}

// Types and then clicks submit; the text stays in the input afterwards.
void submit(BlockPage& pg, std::string text) {
    pg.type(pg.first("input"), std::move(text));
    pg.click(pg.only("Nộp bài"));
}

TEST(MathInput, StartStateAndPreview) {
    BlockPage pg;
    pg.mount(MathInputRender, MathInputRenderProps{square(), std::nullopt, {}});
    EXPECT_EQ(pg.cls_of(pg.root()), "block math-input lx-block ");
    auto preview = pg.doc.by_class("math-preview").front();
    // The preview starts with an empty data-tex and an empty code element.
    EXPECT_EQ(pg.doc.html(preview),
              "<div class=\"math-preview\" data-tex style=\"margin-top:0.5rem;min-height:1.5em;padding:0.4rem;"
              "background:#f8f9fa;border-radius:4px;font-family:'KaTeX_Main', serif;\"><code></code></div>");
    EXPECT_EQ(pg.doc.attr(pg.first("input"), "placeholder"), "Nhập biểu thức (vd: x^2 + 2x + 1)");
    EXPECT_EQ(pg.doc.html(feedback(pg)), "<div></div>");
    // Markup, quotes and a tab are copied verbatim into both the attribute and the code text,
    // never parsed.
    pg.type(pg.first("input"), " a <b> & \"q\"\t");
    EXPECT_EQ(pg.doc.attr(preview, "data-tex"), " a <b> & \"q\"\t");
    EXPECT_EQ(pg.doc.text_content(pg.first("code")), " a <b> & \"q\"\t");
    EXPECT_TRUE(pg.doc.by_tag("b").empty());
}

TEST(MathInput, GradesAsTextWithoutBlanksAndRepeats) {
    BlockPage pg;
    Answers answers;
    pg.mount(MathInputRender, MathInputRenderProps{square(), sample_rule(), answers.callback()});
    struct Case {
        const char* typed;
        bool right;
    };
    // Spaces anywhere are ignored and an outer tab or newline is trimmed, but an inner tab counts.
    // Capital X and reordered terms are wrong.
    const Case cases[] = {{"x^2+2x+1", true},
                          {"x ^ 2 + 2 x + 1", true},
                          {"X^2+2x+1", false},
                          {"1+2x+x^2", false},
                          {"\tx^2+2x+1\n", true},
                          {"x^2+2x+\t1", false}};
    std::vector<bool> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        submit(pg, c.typed);
        expected.push_back(c.right);
        EXPECT_EQ(pg.cls_of(pg.root()),
                  c.right ? "block math-input lx-block lx-pulse-correct" : "block math-input lx-block lx-shake");
        if (c.right) EXPECT_EQ(praise(pg), "Chính xác — Bình phương của tổng.");
        else EXPECT_EQ(rule_box(pg).examples, sample_rule().pattern_examples) << "no expected line here";
    }
    // Resubmitting the last text, which was wrong, reports false again.
    pg.click(pg.only("Nộp bài"));
    expected.push_back(false);
    EXPECT_EQ(answers.seen, expected);
    pg.click(pg.only(kDismiss));
    EXPECT_EQ(pg.cls_of(pg.root()), "block math-input lx-block ");
}

TEST(MathInput, NumericGradingIsStillText) {
    BlockPage pg;
    Answers answers;
    auto b = square("0.5");
    // Numeric method with tolerance 0.1, yet "0.50" and "1/2" still fail because the comparison
    // stays textual.
    b.grading = Grading{GradingMethod::Numeric, 0.1};
    pg.mount(MathInputRender, MathInputRenderProps{b, std::nullopt, answers.callback()});
    submit(pg, "0.50");
    submit(pg, "1/2");
    submit(pg, " 0.5 ");
    EXPECT_EQ(answers.seen, (std::vector<bool>{false, false, true}));
    // The third, correct submit leaves no reminder shown, even though the two wrong ones came
    // before it with no dismissal.
    EXPECT_EQ(rule_box(pg).shown, false);
}

TEST(MathInput, EmptyAnswers) {
    // An empty input matches an empty or blank expected value, but against "0" it is wrong.
    for (auto [expected, right] : {std::pair{"", true}, {"   ", true}, {"0", false}}) {
        BlockPage pg;
        Answers answers;
        pg.mount(MathInputRender, MathInputRenderProps{square(expected), std::nullopt, answers.callback()});
        pg.click(pg.only("Nộp bài"));
        EXPECT_EQ(answers.seen, std::vector<bool>{right}) << '"' << expected << '"';
        if (!right) {
            EXPECT_EQ(rule_box(pg).statement, kFallback);
        }
    }
}

TEST(MathInput, MarkupInTheTextsShowsLiterally) {
    BlockPage pg;
    const std::string hostile = "<b>x</b> & \"q\" 'a'";
    auto b = square(hostile);
    b.prompt = hostile;
    b.explanation = hostile;
    pg.mount(MathInputRender, MathInputRenderProps{b, std::nullopt, {}});
    EXPECT_EQ(pg.doc.text_content(pg.first("p")), hostile);
    submit(pg, hostile);
    EXPECT_EQ(praise(pg), "Chính xác — " + hostile);
    EXPECT_TRUE(pg.doc.by_tag("b").empty());
}

TEST(MathInput, ASecondQuestionAfterTheFirstWasAnswered) {
    BlockPage pg;
    Answers answers;
    // set on the returned handle swaps in a second block.
    auto props = pg.mount(MathInputRender, MathInputRenderProps{square(), std::nullopt, answers.callback()});
    submit(pg, "x^2+2x+1");
    auto second = square("2*x");
    second.id = "m2";
    second.prompt = "x + x";
    props.set(MathInputRenderProps{second, std::nullopt, answers.callback()});
    pg.settle();
    EXPECT_TRUE(pg.shows("x + x"));
    EXPECT_EQ(pg.cls_of(pg.root()), "block math-input lx-block lx-pulse-correct");
    EXPECT_EQ(pg.doc.text_content(pg.first("code")), "x^2+2x+1") << "the typed text carries over";
    // The kept text is re-graded against 2*x and fails; then "2 * x" passes once its spaces are
    // dropped.
    pg.click(pg.only("Nộp bài"));
    submit(pg, "2 * x");
    EXPECT_EQ(answers.seen, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace tessaloom::blocks
