/*
 * Tests the multiple-choice block by mounting it on a BlockPage and driving it with clicks, key
 * presses and prop changes, then reading the classes, the markup and the grades reported through
 * the answer callback. The question helper builds the question JSON each test feeds in. capitals()
 * supplies wrong choices that differ from the right id only by case or a trailing blank, so the
 * tests can check that matching is exact. Each test mounts first, then acts, then reads the page.
 * answers.seen records every grade in order, with true for a right answer.
 */
#include <gtest/gtest.h>

#include "answer_helpers.h"
#include "blocks/multiple_choice.h"

namespace tessaloom::blocks {
namespace {

using namespace testing;

// A choice's id is a JSON value so that tests can give one that is not text
// (null leaves the key out).
struct ChoiceSpec {
    // Null means the choice gets no id key; any other JSON kind, such as a number, is written into
    // the choice as it stands.
    JsonValue id;
    std::string text;
};

// Builds a question object with a fixed version of 1.0; the explanation key is only written when
// one is given, so tests can check the praise without it.
JsonValue question(std::string id, std::string prompt, const std::vector<ChoiceSpec>& choices, std::string correct,
                   std::optional<std::string> explanation = std::nullopt) {
    JsonValue::Array list;
    for (const auto& c : choices) {
        JsonValue::Object o;
        o["text"] = JsonValue(c.text);
        if (!c.id.is_null()) o["id"] = c.id;
        list.emplace_back(std::move(o));
    }
    JsonValue::Object o;
    o["id"] = JsonValue(std::move(id));
    o["version"] = JsonValue(JsonValue::Object{{"major", JsonValue(1)}, {"minor", JsonValue(0)}});
    o["prompt"] = JsonValue(std::move(prompt));
    o["choices"] = JsonValue(std::move(list));
    o["correct_id"] = JsonValue(std::move(correct));
    if (explanation) o["explanation"] = JsonValue(*explanation);
    return JsonValue(std::move(o));
}

// Only "a" is right; "A" differs from it only in case and "a " only by a trailing blank, so a
// loose comparison would wrongly grade them right.
JsonValue capitals() {
    return question("q1",
                    "Thủ đô của Pháp?",
                    {{"a", "Paris"}, {"b", "Lyon"}, {"A", "PARIS (hoa)"}, {"a ", "Paris "}},
                    "a",
                    "Paris là thủ đô.");
}

// Each choice renders one input, so the input tags in document order are the radios in choice
// order.
std::vector<ui::NodeId> radios(const BlockPage& pg) { return pg.doc.by_tag("input"); }

TEST(MultipleChoice, StartStateAndTree) {
    BlockPage pg;
    Answers answers;
    pg.mount(MultipleChoice, MultipleChoiceProps{std::nullopt, capitals(), answers.callback()});
    // The trailing blank is the empty state slot; once an answer is graded it holds lx-shake or
    // lx-pulse-correct.
    EXPECT_EQ(pg.cls_of(pg.root()), "lx-block ");
    EXPECT_EQ(pg.style_of(pg.root()), "background:#f8f9fa;border-radius:8px;padding:1rem;margin:0.75rem 0;");
    EXPECT_EQ(pg.doc.html(feedback(pg)), "<div></div>");
    ASSERT_EQ(radios(pg).size(), 4u);
    // Child 0 is the prompt, so child 1 is the first choice's label with its radio inside; the
    // radio's group name is "mc-" plus the question id.
    const auto label = pg.doc.children(pg.root()).at(1);
    EXPECT_EQ(pg.doc.html(label),
              "<label style=\"display:block;margin:0.3rem 0;cursor:pointer;\"><input type=\"radio\" name=\"mc-q1\" "
              "style=\"margin-right:0.5rem;\">Paris</label>");
    // Mounting alone reports no grade.
    EXPECT_TRUE(answers.seen.empty());
}

TEST(MultipleChoice, GradesEachClickExactlyAndRepeats) {
    BlockPage pg;
    Answers answers;
    // sample_rule() gives a rule hint, so a wrong answer shows that hint's statement and examples
    // instead of the fallback text.
    pg.mount(MultipleChoice, MultipleChoiceProps{sample_rule(), capitals(), answers.callback()});
    auto r = radios(pg);
    pg.click(r[1]);  // Lyon
    EXPECT_EQ(pg.cls_of(pg.root()), "lx-block lx-shake");
    auto box = rule_box(pg);
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(box.statement, sample_rule().rule_statement);
    EXPECT_EQ(box.examples, sample_rule().pattern_examples);
    pg.click(r[2]);  // differs only in case
    pg.click(r[3]);  // differs by a trailing blank
    // Only the exact id scores, after the three near misses have each been graded false.
    pg.click(r[0]);
    EXPECT_EQ(pg.cls_of(pg.root()), "lx-block lx-pulse-correct");
    EXPECT_FALSE(rule_box(pg).shown) << "the praise takes the overlay's place";
    EXPECT_EQ(praise(pg), "Chính xác — Paris là thủ đô.");
    // Clicking the choice that is already right grades it again, which makes the fifth entry
    // another true.
    pg.click(r[0]);
    EXPECT_EQ(answers.seen, (std::vector<bool>{false, false, false, true, true}));
}

// Keys pressed on the radios, from the first one (the right choice, Paris):
// the arrow keys move through the choices and tick them as the page does,
// but only Space or Enter answers, once, for the focused choice.
TEST(MultipleChoice, OnlySpaceOrEnterAnswersByKeyboard) {
    // ticked is the index of the one checked radio, or nullopt when none is checked; state_class
    // is the root's class after the keys.
    struct Case {
        std::vector<std::string> keys;
        std::vector<bool> answers;
        std::optional<std::size_t> ticked;
        std::string state_class;
    };
    const std::vector<Case> cases = {
        {{"ArrowDown", "ArrowDown"}, {}, 2, "lx-block "},
        {{"ArrowUp", "ArrowRight", "ArrowLeft"}, {}, 0, "lx-block "},                // none before the first
        {{"ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown"}, {}, 3, "lx-block "},  // nor after the last
        {{"a", "Tab", "Escape"}, {}, std::nullopt, "lx-block "},
        {{" "}, {true}, 0, "lx-block lx-pulse-correct"},      // ticked when let go, graded once
        {{"Enter"}, {true}, 0, "lx-block lx-pulse-correct"},  // the page does not tick it: the block does
        {{"ArrowDown", " "}, {false}, 1, "lx-block lx-shake"},
        {{"ArrowDown", "ArrowDown", "Enter", "ArrowUp", "ArrowUp"}, {false}, 0, "lx-block lx-shake"},
        {{"ArrowDown", "Enter", "ArrowUp", " ", " "}, {false, true, true}, 0, "lx-block lx-pulse-correct"},
    };
    for (const auto& c : cases) {
        BlockPage pg;
        Answers answers;
        pg.mount(MultipleChoice, MultipleChoiceProps{sample_rule(), capitals(), answers.callback()});
        const auto r = radios(pg);
        // Each key goes to the focused element: start on the first radio and follow the focus as
        // the arrow keys move it, keeping the last node when nothing has focus.
        ui::NodeId at = r[0];
        for (const auto& key : c.keys) {
            pg.doc.keydown(at, key);
            // Settle after each key so the block's reaction is applied before the focus is read.
            pg.settle();
            at = pg.doc.focused().value_or(at);
        }
        const std::string what = ::testing::PrintToString(c.keys);
        EXPECT_EQ(answers.seen, c.answers) << what;
        // c.ticked == i compares an optional with an index, so nullopt expects every radio to be
        // unchecked.
        for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(pg.doc.checked(r[i]), c.ticked == i) << what << " " << i;
        EXPECT_EQ(pg.cls_of(pg.root()), c.state_class) << what;
    }
}

// A click on a choice's text reaches its radio too, as a click the page
// passes on: one answer per click, and the radio is ticked.
TEST(MultipleChoice, AClickOnTheTextAnswersOnce) {
    BlockPage pg;
    Answers answers;
    pg.mount(MultipleChoice, MultipleChoiceProps{std::nullopt, capitals(), answers.callback()});
    // pg.only finds the node showing that text, so this clicks the choice's text and not its
    // radio.
    pg.click(pg.only("Lyon"));
    EXPECT_TRUE(pg.doc.checked(radios(pg)[1]));
    EXPECT_EQ(pg.cls_of(pg.root()), "lx-block lx-shake");
    pg.click(pg.only("Paris"));
    EXPECT_TRUE(pg.doc.checked(radios(pg)[0]));
    EXPECT_EQ(answers.seen, (std::vector<bool>{false, true}));
}

// While the player waits for something else, neither a click on a choice's
// text nor a key answers.
TEST(MultipleChoice, NoAnswerWhileItTakesNone) {
    BlockPage pg;
    Answers answers;
    // The fourth field, set to false, makes the block take no answers.
    pg.mount(MultipleChoice, MultipleChoiceProps{std::nullopt, capitals(), answers.callback(), false});
    pg.click(pg.only("Paris"));
    for (const char* key : {" ", "Enter"}) {
        pg.doc.keydown(radios(pg)[0], key);
        pg.settle();
    }
    EXPECT_TRUE(answers.seen.empty());
    // Neither the callback nor the root class has changed.
    EXPECT_EQ(pg.cls_of(pg.root()), "lx-block ");
}

TEST(MultipleChoice, DismissingTheRuleClearsTheStateButKeepsTheRadio) {
    BlockPage pg;
    Answers answers;
    pg.mount(MultipleChoice, MultipleChoiceProps{std::nullopt, capitals(), answers.callback()});
    // Without a rule hint, the wrong answer shows the fallback statement and no examples.
    pg.click(radios(pg)[1]);
    auto box = rule_box(pg);
    EXPECT_EQ(box.statement, kFallback);
    EXPECT_TRUE(box.examples.empty());
    // Dismissing clears the class and empties the slot, but the radio keeps its tick and no
    // further grade is reported.
    pg.click(pg.only(kDismiss));
    EXPECT_EQ(pg.cls_of(pg.root()), "lx-block ");
    EXPECT_EQ(pg.doc.html(feedback(pg)), "<div></div>");
    EXPECT_TRUE(pg.doc.checked(radios(pg)[1]));
    EXPECT_EQ(answers.seen, std::vector<bool>{false});
}

TEST(MultipleChoice, LenientReading) {
    {
        BlockPage pg;
        // A null question and an empty callback still render an empty prompt paragraph and the
        // empty feedback slot, with no radios.
        pg.mount(MultipleChoice, MultipleChoiceProps{std::nullopt, JsonValue(), {}});
        EXPECT_EQ(pg.doc.text_content(pg.first("p")), "");
        EXPECT_TRUE(radios(pg).empty());
        EXPECT_EQ(pg.doc.html(feedback(pg)), "<div></div>");
    }
    {
        // No choices; a choice without a text id is right only against an empty correct id.
        BlockPage pg;
        Answers answers;
        // Neither choice has a text id and the correct id is empty, so both clicks grade right;
        // with no explanation, the praise ends with the default text.
        auto q = question("q", "P", {{JsonValue(), "no id"}, {JsonValue(7), "number id"}}, "");
        pg.mount(MultipleChoice, MultipleChoiceProps{std::nullopt, q, answers.callback()});
        pg.click(radios(pg)[0]);
        pg.click(radios(pg)[1]);
        EXPECT_EQ(answers.seen, (std::vector<bool>{true, true}));
        EXPECT_EQ(praise(pg), "Chính xác — lập luận rất tốt.");
    }
    {
        BlockPage pg;
        // A number as the id and choices that are not a list: no radios are made, and the root
        // keeps only the prompt and the feedback slot.
        JsonValue q(JsonValue::Object{{"prompt", "Only a prompt"}, {"choices", "not a list"}, {"id", 5}});
        pg.mount(MultipleChoice, MultipleChoiceProps{std::nullopt, q, {}});
        EXPECT_TRUE(radios(pg).empty());
        EXPECT_EQ(pg.doc.children(pg.root()).size(), 2u) << "the prompt and the empty slot";
    }
    {
        BlockPage pg;
        // A choice without text, and a question id that is not text, so the radio group name falls
        // back to "mc-blk".
        JsonValue q(JsonValue::Object{{"choices", JsonValue::Array{JsonValue::Object{{"id", "a"}}}}, {"id", 5}});
        pg.mount(MultipleChoice, MultipleChoiceProps{std::nullopt, q, {}});
        EXPECT_EQ(pg.doc.attr(radios(pg)[0], "name"), "mc-blk") << "an id that is not text";
    }
}

TEST(MultipleChoice, MarkupInTheTextsShowsLiterally) {
    BlockPage pg;
    // Characters that HTML reads as markup, including a closing label tag that could end a
    // choice's label early.
    const std::string hostile = "<b>x</b> & \"q\" 'a' </label>";
    // The same text serves as the rule statement, a rule example, the prompt, a choice and the
    // explanation, and each place must show it as plain text.
    pg.mount(MultipleChoice,
             MultipleChoiceProps{
                 RuleHint{hostile, {hostile}}, question("q", hostile, {{"a", hostile}, {"b", "y"}}, "a", hostile), {}});
    EXPECT_EQ(pg.doc.text_content(pg.first("p")), hostile);
    EXPECT_EQ(pg.doc.text_content(pg.first("label")), hostile);
    pg.click(radios(pg)[1]);
    EXPECT_EQ(rule_box(pg).statement, hostile);
    EXPECT_EQ(rule_box(pg).examples, std::vector<std::string>{hostile});
    pg.click(radios(pg)[0]);
    EXPECT_EQ(praise(pg), "Chính xác — " + hostile);
    // No b element was built from any of these texts.
    EXPECT_TRUE(pg.doc.by_tag("b").empty());
}

// The rows are one list ahead of the feedback slot, so fewer choices in the
// next block leave the slot where it was instead of remounting it.
TEST(MultipleChoice, TheFeedbackSlotStaysThroughFewerChoices) {
    BlockPage pg;
    Answers answers;
    // mount returns a handle whose set() replaces the props of the block already mounted.
    auto props = pg.mount(MultipleChoice, MultipleChoiceProps{sample_rule(), capitals(), answers.callback()});
    pg.click(radios(pg)[1]);
    const ui::NodeId box = feedback(pg);
    ASSERT_TRUE(rule_box(pg).shown);
    // The next question has one choice instead of four, with the rule box still open.
    props.set(MultipleChoiceProps{sample_rule(), question("q2", "?", {{"x", "X"}}, "x"), answers.callback()});
    pg.settle();
    ASSERT_EQ(radios(pg).size(), 1u);
    // The slot keeps the same node id and is still in the document, so it was kept rather than
    // remounted.
    EXPECT_EQ(feedback(pg), box);
    EXPECT_TRUE(pg.doc.exists(box));
}

TEST(MultipleChoice, ASecondQuestionAfterTheFirstWasAnswered) {
    BlockPage pg;
    Answers answers;
    auto props = pg.mount(MultipleChoice, MultipleChoiceProps{std::nullopt, capitals(), answers.callback()});
    // The first question is answered right before its props are swapped.
    pg.click(radios(pg)[0]);
    props.set(
        MultipleChoiceProps{std::nullopt, question("q2", "2 + 2?", {{"x", "3"}, {"y", "4"}}, "y"), answers.callback()});
    pg.settle();
    EXPECT_EQ(pg.cls_of(pg.root()), "lx-block lx-pulse-correct") << "the answer state carries over";
    ASSERT_EQ(radios(pg).size(), 2u);
    // The radio group name follows the new question id.
    EXPECT_EQ(pg.doc.attr(radios(pg)[0], "name"), "mc-q2");
    pg.click(radios(pg)[0]);
    EXPECT_EQ(pg.cls_of(pg.root()), "lx-block lx-shake");
    pg.click(radios(pg)[1]);
    // The record spans both questions: the first one right, then a wrong and a right answer on the
    // second.
    EXPECT_EQ(answers.seen, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace tessaloom::blocks
