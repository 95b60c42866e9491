/*
 * Tests the fill-in-the-blank block through BlockPage: its initial markup, grading of typed
 * answers against the block's answer list, the callback that records each result, and the praise
 * or rule reminder that follows. Blocks are built as JsonValue objects by gap, so malformed values
 * can be fed in too. Each check types into the first input and then clicks the check button.
 * Results accumulate in Answers in click order.
 */
#include <gtest/gtest.h>

#include "answer_helpers.h"
#include "blocks/fill_in_blank.h"

namespace tessaloom::blocks {
namespace {

using namespace testing;

// Builds the JSON block; explanation is added only when given, so tests can leave it out.
JsonValue gap(std::string id, std::string sentence, JsonValue::Array answers,
              std::optional<std::string> explanation = std::nullopt) {
    JsonValue::Object o{{"id", std::move(id)},
                        {"version", JsonValue::Object{{"major", 1}, {"minor", 0}}},
                        {"template", std::move(sentence)},
                        {"answers", std::move(answers)}};
    if (explanation) o.emplace("explanation", *explanation);
    return JsonValue(std::move(o));
}

// Types first and then clicks, because grading reads whatever the input holds at click time.
void check(BlockPage& pg, std::string text) {
    pg.type(pg.first("input"), std::move(text));
    pg.click(pg.only("Kiểm tra"));
}

TEST(FillInBlank, StartStateAndTree) {
    BlockPage pg;
    pg.mount(FillInBlank, FillInBlankProps{std::nullopt, gap("f", "Thủ đô của Pháp là ___.", {"Paris"}), {}});
    // The trailing empty div is the feedback slot, which stays empty until the first check.
    EXPECT_EQ(pg.doc.html(pg.root()),
              "<div class=\"lx-block \" style=\"margin:0.75rem 0;\"><p>Thủ đô của Pháp là ___.</p><div "
              "style=\"display:flex;align-items:center;gap:0.5rem;flex-wrap:wrap;\"><input type=\"text\" "
              "placeholder=\"Câu trả lời của bạn...\" style=\"padding:0.35rem 0.6rem;border:1px solid "
              "#ccc;border-radius:4px;width:220px;\"><button style=\"padding:0.35rem "
              "0.7rem;border:none;border-radius:4px;cursor:pointer;background:#198754;color:white;\">Kiểm "
              "tra</button></div><div></div></div>");
}

TEST(FillInBlank, GradesCaseFoldedAndTrimmedAndRepeats) {
    BlockPage pg;
    Answers answers;
    pg.mount(FillInBlank,
             FillInBlankProps{
                 sample_rule(), gap("f", "___", {"Paris", 3, "Hà Nội", " Lyon"}, "Đúng rồi."), answers.callback()});
    struct Case {
        const char* typed;
        bool right;
    };
    // Case is folded, including letters with diacritics, and the typed text is trimmed. Inner
    // spaces and dropped diacritics still count as differences. The numeric 3 never matches "3",
    // and the padded " Lyon" never matches the trimmed "Lyon".
    const Case cases[] = {{"paris", true},
                          {"PARIS", true},
                          {"Paris ", true},
                          {"Pari s", false},
                          {"hà nội", true},
                          {"ha noi", false},
                          {"3", false},
                          {"Lyon", false}};
    std::vector<bool> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        check(pg, c.typed);
        expected.push_back(c.right);
        EXPECT_EQ(pg.cls_of(pg.root()), c.right ? "lx-block lx-pulse-correct" : "lx-block lx-shake");
        if (c.right) EXPECT_EQ(praise(pg), "Chính xác — Đúng rồi.");
        else EXPECT_EQ(rule_box(pg).statement, sample_rule().rule_statement);
    }
    // The input still holds "Lyon", so a bare click grades it again and reports a second false.
    pg.click(pg.only("Kiểm tra"));
    expected.push_back(false);
    EXPECT_EQ(answers.seen, expected);
    pg.click(pg.only(kDismiss));
    EXPECT_EQ(pg.cls_of(pg.root()), "lx-block ");
    // Dismissing clears the shake class but leaves the typed text in the input.
    EXPECT_EQ(pg.doc.value(pg.first("input")), "Lyon") << "dismissal keeps the typed text";
}

TEST(FillInBlank, NoAnswersIsAlwaysWrong) {
    // A null block, an empty answer list, and answers given as a string instead of an array all
    // leave no usable answer.
    for (const JsonValue& block : {JsonValue(), gap("f", "___", {}), JsonValue(JsonValue::Object{{"answers", "x"}})}) {
        BlockPage pg;
        Answers answers;
        pg.mount(FillInBlank, FillInBlankProps{std::nullopt, block, answers.callback()});
        check(pg, "x");
        pg.click(pg.only("Kiểm tra"));
        EXPECT_EQ(answers.seen, (std::vector<bool>{false, false}));
        // With no rule passed, the reminder falls back to a fixed statement.
        EXPECT_EQ(rule_box(pg).statement, kFallback);
    }
}

TEST(FillInBlank, MarkupInTheTextsShowsLiterally) {
    BlockPage pg;
    const std::string hostile = "<b>x</b> & \"q\" 'a'";
    // The same markup-laden text is used as sentence, answer and explanation, so typing it
    // verbatim must also grade as correct.
    pg.mount(FillInBlank, FillInBlankProps{std::nullopt, gap("f", hostile, {hostile}, hostile), {}});
    EXPECT_EQ(pg.doc.text_content(pg.first("p")), hostile);
    check(pg, hostile);
    EXPECT_EQ(praise(pg), "Chính xác — " + hostile);
    EXPECT_TRUE(pg.doc.by_tag("b").empty());
}

TEST(FillInBlank, ASecondQuestionAfterTheFirstWasAnswered) {
    BlockPage pg;
    Answers answers;
    // mount returns a handle whose set replaces the props, which stands for a new question
    // arriving in the same component instance.
    auto props =
        pg.mount(FillInBlank, FillInBlankProps{std::nullopt, gap("f1", "A ___", {"Paris"}), answers.callback()});
    check(pg, "paris");
    props.set(FillInBlankProps{std::nullopt, gap("f2", "B ___", {"Lyon"}), answers.callback()});
    pg.settle();
    EXPECT_TRUE(pg.shows("B ___"));
    // The correct state and the typed text from the first question survive the prop change;
    // neither is reset.
    EXPECT_EQ(pg.cls_of(pg.root()), "lx-block lx-pulse-correct");
    EXPECT_EQ(pg.doc.value(pg.first("input")), "paris");
    // A bare click re-grades the kept "paris" against the new answer Lyon, which gives the false
    // in the middle of the expected list.
    pg.click(pg.only("Kiểm tra"));
    check(pg, "LYON");
    EXPECT_EQ(answers.seen, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace tessaloom::blocks
