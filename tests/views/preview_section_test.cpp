/*
 * Drives the lesson player section through a PlayerPage harness. Each test loads a Lesson or a raw
 * JSON value, presses buttons or gives answers, then reads the rendered tree back by position and
 * checks text, styles and disabled state. The accessors reach parts by index: part 0 is the title,
 * part 1 the domain line, part 2 the mastery row, part 4 the step frame and part 5 the save area,
 * so a change in the section's child order breaks many tests at once. The PreviewHandlers tests
 * call the answer, acknowledge, rotate and continue handlers directly on a session Signal and a
 * ShownSignal. The PlayerFrame test checks the frame computed for an index past the end.
 */
#include "views/sections/preview.h"

#include <gtest/gtest.h>

#include "player_page.h"
#include "views/sections/preview_frame.h"
#include "views/sections/preview_handlers.h"

namespace tessaloom::views {
namespace {

using testing::block_id;
using testing::concept_of;
using testing::concept_step;
using testing::kDismiss;
using testing::kNextVariant;
using testing::lesson_with;
using testing::plain_step;
using testing::PlayerPage;
using testing::stderr_of;
using testing::text_block;
using testing::variant;
using D = DifficultyVariant;

// Exact text shown while no lesson is set; tests also expect it after a failed parse, after
// setting nullopt, and at start.
constexpr const char* kNoLesson = "Chưa có bài học. Hãy cấu hình cài đặt và phạm vi, sau đó nhấn Tạo bài học.";
// Placeholder put in the step frame when a step has nothing to show, whether it has no blocks or a
// concept with an empty pool.
constexpr const char* kNoContent = "Không có nội dung cho bước này.";

// Only the first two steps get titles, so the third step checks that a missing title renders as an
// empty heading.
Lesson three_plain_steps() {
    return lesson_with({plain_step("s1", {text_block("b1")}, "Một"),
                        plain_step("s2", {text_block("b2")}, "Hai"),
                        plain_step("s3", {text_block("b3")})});
}

// [no concept, concept A with four variants, no concept]
Lesson concept_lesson() {
    // The two variants with the default difficulty come first, then Intermediate and Advanced; the
    // play-through test sees r1, r2 and r3 asked in this listed order.
    return lesson_with(
        {plain_step("s1", {text_block("intro")}),
         concept_step(
             "s2",
             concept_of("A",
                        {variant("r1"), variant("r2"), variant("r3", D::Intermediate), variant("r4", D::Advanced)})),
         plain_step("s3", {text_block("outro")})});
}

// With no lesson the whole section is a single grey paragraph, and the save command slot stays
// empty, so nothing can be saved.
TEST(PreviewSection, WithoutALessonShowsTheNoLessonText) {
    PlayerPage pg;
    EXPECT_EQ(pg.doc.tag(pg.section()), "p");
    EXPECT_EQ(pg.shown_text(), kNoLesson);
    EXPECT_EQ(pg.doc.attr(pg.section(), "style"), "color:#6c757d;text-align:center;padding:2rem;");
    EXPECT_FALSE(pg.save_command->run);
}

// A loaded lesson gives seven children. Parts 0 to 2 and part 4 are inspected here, and part 3 is
// not.
TEST(PreviewSection, ShowsTitleDomainStepAndTheRowsInOrder) {
    PlayerPage pg;
    pg.load(three_plain_steps());
    auto parts = pg.doc.children(pg.section());
    ASSERT_EQ(parts.size(), 7u);
    EXPECT_EQ(pg.doc.tag(parts[0]), "h2");
    EXPECT_EQ(pg.doc.text_content(parts[0]), "Bài học thử");
    EXPECT_EQ(pg.doc.attr(parts[0], "style"), "margin:0 0 0.25rem 0;color:#1a1a2e;");
    EXPECT_EQ(pg.doc.text_content(parts[1]), "Chủ đề: toán");
    EXPECT_EQ(pg.doc.attr(parts[1], "style"), "color:#6c757d;font-size:13px;margin:0 0 0.75rem 0;");
    EXPECT_EQ(pg.doc.attr(parts[2], "class"), "mastery-row");
    EXPECT_EQ(pg.doc.attr(parts[4], "class"), "step-frame");
    // The frame holds the h3 title, the shown block, and a phase panel div that stays empty until
    // an answer is given.
    auto frame = pg.doc.children(parts[4]);
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(pg.doc.tag(frame[0]), "h3");
    EXPECT_EQ(pg.doc.text_content(frame[0]), "Một");
    EXPECT_EQ(pg.block(), "b1");
    EXPECT_EQ(pg.rule(), "(none)");  // a step without a concept gives no hint
    EXPECT_EQ(pg.doc.tag(frame[2]), "div");
    EXPECT_TRUE(pg.doc.children(frame[2]).empty());
    // Before any dialog has opened, the save status shows its prompt line.
    EXPECT_EQ(pg.save_status(), "Chọn vị trí lưu file bài học.");
    auto back = pg.only("← Quay lại");
    // On the first step the back button carries a disabled attribute; only its presence is
    // checked, not its value.
    EXPECT_TRUE(pg.doc.attr(back, "disabled").has_value());
    // A shown lesson fills the save command slot, which
    // SaveCommandRunsTheButtonsActionWhileALessonIsShown then runs directly.
    EXPECT_TRUE(pg.save_command->run);
}

// Walks all three steps, checking counter, progress width, title, block and the continue button's
// look. The loop also presses continue after the last row, which is the press the closing check
// relies on.
TEST(PreviewSection, ProgressCounterAndTheDisabledLastStep) {
    PlayerPage pg;
    pg.load(three_plain_steps());
    struct Expect {
        std::string counter, width, title, block;
        bool last;
    };
    // Widths are the whole-number percentage of steps reached: 1 of 3 gives 33, 2 of 3 gives 66
    // (200/3 truncated, not rounded to 67), and 3 of 3 gives 100.
    const std::vector<Expect> steps = {{"Bước 1/3", "33", "Một", "b1", false},
                                       {"Bước 2/3", "66", "Hai", "b2", false},
                                       {"Bước 3/3", "100", "", "b3", true}};
    for (const auto& e : steps) {
        SCOPED_TRACE(e.counter);
        EXPECT_EQ(pg.counter(), e.counter);
        EXPECT_EQ(pg.fill_style(),
                  "height:100%;background:#0d6efd;width:" + e.width + "%;transition:width 250ms ease;");
        // The first child of the step frame (part 4) is the h3 title, and it is empty for s3,
        // which was built without one.
        EXPECT_EQ(pg.doc.text_content(pg.doc.children(pg.part(4)).at(0)), e.title);
        EXPECT_EQ(pg.block(), e.block);
        EXPECT_EQ(pg.continue_disabled(), e.last);
        // Colour and cursor both switch on the last step, so the expected style is built from the
        // same flag as continue_disabled.
        EXPECT_EQ(pg.doc.attr(pg.continue_button(), "style"),
                  std::string("padding:0.55rem 1.2rem;background:") + (e.last ? "#adb5bd" : "#0d6efd") +
                      ";color:white;border:none;border-radius:6px;cursor:" + (e.last ? "not-allowed" : "pointer") +
                      ";font-weight:600;");
        pg.press(pg.continue_button());
    }
    // The disabled button takes no click: the shown step stays the last one.
    EXPECT_EQ(pg.counter(), "Bước 3/3");
}

// One step means 1 of 1 reached, so the fill is at 100% and continue is disabled from the first
// render.
TEST(PreviewSection, OneStepLessonIsAtItsLastStepFromTheStart) {
    PlayerPage pg;
    pg.load(lesson_with({plain_step("only", {text_block("b")})}));
    EXPECT_EQ(pg.counter(), "Bước 1/1");
    EXPECT_NE(pg.fill_style().find("width:100%;"), std::string::npos);
    EXPECT_TRUE(pg.continue_disabled());
}

// An empty block list and a concept with an empty variant pool both reach the placeholder, and in
// neither case is a probe element present.
TEST(PreviewSection, StepsWithNothingToShow) {
    for (const auto& step : {plain_step("empty", {}), concept_step("no-pool", concept_of("A", {}))}) {
        PlayerPage pg;
        pg.load(lesson_with({step}));
        auto frame = pg.doc.children(pg.part(4));
        EXPECT_EQ(pg.doc.text_content(frame.at(1)), kNoContent);
        EXPECT_EQ(pg.doc.attr(frame.at(1), "style"), "color:#6c757d;");
        EXPECT_FALSE(pg.has("probe"));
    }
}

// With probe off, the real block dispatch renders the step. Only the first of its two blocks
// appears as an lx-prose element, and markup in its text stays literal, so no b element is
// created.
TEST(PreviewSection, TheRealDispatchShowsTheFirstBlockOfAPlainStep) {
    PlayerPage pg(/*probe=*/false);
    pg.load(lesson_with({plain_step("s", {text_block("a", "<b>đầu tiên</b>"), text_block("b", "thứ hai")})}));
    auto shown = pg.doc.by_class("lx-prose");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(pg.doc.text_content(shown[0]), "<b>đầu tiên</b>");
    EXPECT_TRUE(pg.doc.by_tag("b").empty());
}

// Plays a concept step through a wrong answer, the rule overlay, a second wrong answer, the
// next-variant bar and a right answer. Throughout, the question that was answered stays on screen
// while the panel below it changes.
TEST(PreviewSection, AConceptStepPlayedThroughWrongRuleRotateAndRight) {
    PlayerPage pg;
    pg.load(concept_lesson());
    EXPECT_EQ(pg.block(), "intro");
    pg.press(pg.continue_button());
    EXPECT_EQ(pg.block(), "r1-q");
    EXPECT_EQ(pg.rule(), "Quy tắc A");
    // Dots follow step positions: after leaving the plain step, dot 0 reads mastered, and the
    // concept's dot 1 is still blank.
    EXPECT_EQ(pg.dots(), (std::vector<std::string>{"mastery-dot mastered", "mastery-dot ", "mastery-dot "}));

    // Wrong: the question answered stays, under the rule overlay.
    pg.answer(false);
    EXPECT_EQ(pg.block(), "r1-q");
    // A first wrong answer on an unseen rule opens the overlay. Its second child is the rule
    // title, and the rule's examples follow as a list.
    EXPECT_EQ(pg.doc.attr(pg.phase_panel(), "class"), "lx-overlay-ease");
    EXPECT_EQ(pg.doc.text_content(pg.doc.children(pg.phase_panel()).at(1)), "Quy tắc A");
    EXPECT_EQ(pg.child_texts(pg.doc.by_tag("ul").at(0)), (std::vector<std::string>{"ví dụ 1", "ví dụ 2"}));
    // After a wrong answer the concept's dot turns in-progress, not mastered.
    EXPECT_EQ(pg.dots(), (std::vector<std::string>{"mastery-dot mastered", "mastery-dot in-progress", "mastery-dot "}));

    // Dismissing acknowledges the rule and brings the next variant.
    pg.press_text(kDismiss);
    // The dismissal empties the phase panel and moves the block to the next variant, r2.
    EXPECT_TRUE(pg.doc.children(pg.phase_panel()).empty());
    EXPECT_EQ(pg.block(), "r2-q");

    // Wrong again, the rule already seen: the next-variant bar under the
    // question answered, and the next variant once pressed.
    pg.answer(false);
    EXPECT_EQ(pg.doc.attr(pg.phase_panel(), "style"),
              "margin-top:0.75rem;padding:0.75rem;background:#e7f5ff;border-radius:6px;display:flex;"
              "justify-content:space-between;align-items:center;");
    // The bar holds exactly two texts, the hint and the next-variant button.
    EXPECT_EQ(pg.child_texts(pg.phase_panel()), (std::vector<std::string>{"Thử một ví dụ khác.", kNextVariant}));
    EXPECT_EQ(pg.block(), "r2-q");
    pg.press_text(kNextVariant);
    EXPECT_TRUE(pg.doc.children(pg.phase_panel()).empty());
    EXPECT_EQ(pg.block(), "r3-q");

    // Right: mastered, praised under the question answered, and no further
    // variant is asked; answers from it are ignored.
    pg.answer(true);
    EXPECT_EQ(pg.dots(), (std::vector<std::string>{"mastery-dot mastered", "mastery-dot mastered", "mastery-dot "}));
    EXPECT_EQ(pg.counter(), "Bước 2/3");
    EXPECT_EQ(pg.block(), "r3-q");
    // The praise panel's text content is the check mark followed directly by the message.
    EXPECT_EQ(pg.doc.text_content(pg.phase_panel()), "✓Chính xác — lập luận rất tốt.");
    // The whole HTML is snapshotted so the test can show that answers after mastery change nothing
    // and print nothing.
    const std::string before = pg.doc.html();
    EXPECT_EQ(stderr_of([&] {
                  pg.answer(true);
                  pg.answer(false);
              }),
              "");
    EXPECT_EQ(pg.doc.html(), before);
    // Continue clears the panel and shows the plain outro step, which has no rule.
    pg.press(pg.continue_button());
    EXPECT_EQ(pg.block(), "outro");
    EXPECT_EQ(pg.rule(), "(none)");
    EXPECT_TRUE(pg.doc.children(pg.phase_panel()).empty());
}

// Dot titles follow step position, not concept id. The same Concept value used at steps 1 and 3
// shares one mastery entry, so a right answer at step 1 marks both dots.
TEST(PreviewSection, DotTitlesNameStepPositionsAndASharedConceptSharesItsMastery) {
    PlayerPage pg;
    auto a = concept_of("A", {variant("r1"), variant("r2")});
    pg.load(lesson_with({concept_step("s1", a), plain_step("s2", {text_block("x")}), concept_step("s3", a)}));
    std::vector<std::string> titles;
    // value_or("?") turns a missing title into a visible mismatch rather than a crash.
    for (auto d : pg.doc.children(pg.part(2))) titles.push_back(pg.doc.attr(d, "title").value_or("?"));
    EXPECT_EQ(titles, (std::vector<std::string>{"Concept 0", "Concept 1", "Concept 2"}));
    pg.answer(true);
    EXPECT_EQ(pg.dots(), (std::vector<std::string>{"mastery-dot mastered", "mastery-dot ", "mastery-dot mastered"}));
}

// While the rule overlay or the next-variant bar is open, another answer is refused by the
// session. The section prints exactly one line naming the phase and leaves the HTML unchanged.
TEST(PreviewSection, AnswersWhileAPanelIsShownAreRefusedWithOneLine) {
    PlayerPage pg;
    pg.load(lesson_with({concept_step("s", concept_of("A", {variant("r1"), variant("r2"), variant("r3")}))}));
    pg.answer(false);
    std::string before = pg.doc.html();
    EXPECT_EQ(stderr_of([&] { pg.answer(true); }),
              "PreviewSection: submit_answer_at failed: IllegalTransition { from: AwaitingRuleAck, attempted: "
              "\"submit_answer\" }\n");
    EXPECT_EQ(pg.doc.html(), before);
    // Dismissing from AwaitingRuleAck is a legal move, so it prints nothing.
    EXPECT_EQ(stderr_of([&] { pg.press_text(kDismiss); }), "");
    // The rule has now been seen, so this wrong answer enters Rotating, and the next answer is the
    // one refused.
    pg.answer(false);
    before = pg.doc.html();
    EXPECT_EQ(stderr_of([&] { pg.answer(false); }),
              "PreviewSection: submit_answer_at failed: IllegalTransition { from: Rotating, attempted: "
              "\"submit_answer\" }\n");
    EXPECT_EQ(pg.doc.html(), before);
}

// The last variant answered wrong: the question answered stays with a line
// saying the concept's questions are used up, never the empty-step text,
// and "Tiếp tục →" moves on.
TEST(PreviewSection, AnExhaustedPoolKeepsTheQuestionSaysSoAndTheLearnerCanStillMoveOn) {
    struct Case {
        std::vector<Rotation> pool;
        // Number of wrong answers given; the loop dismisses the overlay after any of them that
        // shows it.
        int wrong_answers;  // each followed by a dismissal while the overlay shows
        const char* last_asked;
        std::string printed;
    };
    const std::string kUsedUp = "Đã hết câu hỏi của khái niệm này — nhấn “Tiếp tục →” để sang bước tiếp theo.";
    // Case 1 uses r1 and then r2. In case 2 the repeated id makes the rotation fail after one
    // answer, and the dismissal prints the PoolExhausted line. Case 3 repeats both ids and still
    // stops after two answers with nothing printed.
    const std::vector<Case> cases = {
        {{variant("r1"), variant("r2")}, 2, "r2-q", ""},
        // Pools that repeat an id: the rotation is used up while the count
        // of used variants says otherwise.
        {{variant("r1"), variant("r1")}, 1, "r1-q", "PreviewSection: rotate failed: PoolExhausted\n"},
        {{variant("r1"), variant("r2"), variant("r1"), variant("r2")}, 2, "r2-q", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pool.size());
        PlayerPage pg;
        pg.load(lesson_with({concept_step("s", concept_of("A", c.pool)), plain_step("s2", {text_block("after")})}));
        std::string printed;
        for (int i = 0; i < c.wrong_answers; ++i) {
            pg.answer(false);
            // The dismiss button is pressed only while it is shown, and only what is printed
            // during that press is collected and compared.
            if (!pg.doc.by_text(kDismiss).empty()) printed += stderr_of([&] { pg.press_text(kDismiss); });
        }
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(pg.block(), c.last_asked);
        // The panel shows the used-up line, not the empty-step placeholder and not the
        // next-variant button.
        EXPECT_EQ(pg.doc.text_content(pg.phase_panel()), kUsedUp);
        EXPECT_TRUE(pg.doc.by_text(kNoContent).empty());
        EXPECT_TRUE(pg.doc.by_text(kNextVariant).empty());
        // From the exhausted state, continue moves on without printing any error line.
        EXPECT_EQ(stderr_of([&] { pg.press(pg.continue_button()); }), "");
        EXPECT_EQ(pg.block(), "after");
        EXPECT_TRUE(pg.doc.children(pg.phase_panel()).empty());
    }
    // On the last step there is nowhere to move on to.
    PlayerPage pg;
    // A single-variant concept as the only step: the used-up line names the last step instead, and
    // continue stays disabled.
    pg.load(lesson_with({concept_step("s", concept_of("A", {variant("r1")}))}));
    pg.answer(false);
    EXPECT_EQ(pg.block(), "r1-q");
    EXPECT_EQ(pg.doc.text_content(pg.phase_panel()),
              "Đã hết câu hỏi của khái niệm này — đây là bước cuối của bài học.");
    EXPECT_TRUE(pg.continue_disabled());
}

// The bad document replaces a lesson that was already being played, so each case shows that a
// failed parse clears the player instead of keeping the old lesson.
TEST(PreviewSection, DocumentsThatDoNotReadLeaveTheNoLessonText) {
    struct Case {
        JsonValue value;
        std::string line;
    };
    // A real lesson's JSON with its steps field erased, which gives the reader's missing-field
    // message.
    JsonValue::Object no_steps = testing::lesson_value(three_plain_steps()).as_object();
    no_steps.erase("steps");
    for (const auto& c :
         std::vector<Case>{{JsonValue(no_steps), "PreviewSection: failed to parse lesson: missing field `steps`\n"},
                           {JsonValue("lesson"),
                            "PreviewSection: failed to parse lesson: invalid type: string \"lesson\", expected "
                            "struct Lesson\n"}}) {
        PlayerPage pg;
        pg.load(three_plain_steps());
        pg.press(pg.continue_button());
        // Each failure prints one line that carries the reader's own message after a fixed prefix.
        EXPECT_EQ(stderr_of([&] { pg.set(c.value); }), c.line);
        EXPECT_EQ(pg.shown_text(), kNoLesson);
        EXPECT_FALSE(pg.save_command->run);
    }
}

// An empty steps list parses, but shows its own paragraph, without the centring and padding of the
// no-lesson text, and offers no save.
TEST(PreviewSection, AnEmptyLessonSaysSo) {
    PlayerPage pg;
    pg.load(lesson_with({}));
    EXPECT_EQ(pg.doc.tag(pg.section()), "p");
    EXPECT_EQ(pg.shown_text(), "Bài học không có bước nào.");
    EXPECT_EQ(pg.doc.attr(pg.section(), "style"), "color:#6c757d;");
    EXPECT_FALSE(pg.save_command->run);
}

// Loading again after progress, even with an equal lesson, resets counter, block, dots and panel,
// and brings the save status back to its prompt.
TEST(PreviewSection, SettingTheLessonAgainStartsOverAndDropsTheSaveStatus) {
    PlayerPage pg;
    pg.load(concept_lesson());
    pg.press(pg.continue_button());
    pg.answer(false);
    pg.press_text("💾 Lưu .json…");  // the fake dialog is closed without a choice
    EXPECT_EQ(pg.save_status(), "Đã hủy — chưa lưu file.");

    pg.load(concept_lesson());  // an equal value still starts over
    EXPECT_EQ(pg.counter(), "Bước 1/3");
    EXPECT_EQ(pg.block(), "intro");
    EXPECT_EQ(pg.dots(), (std::vector<std::string>{"mastery-dot ", "mastery-dot ", "mastery-dot "}));
    EXPECT_TRUE(pg.doc.children(pg.phase_panel()).empty());
    EXPECT_EQ(pg.save_status(), "Chọn vị trí lưu file bài học.");
    // Setting nullopt brings back the no-lesson text.
    pg.set(std::nullopt);
    EXPECT_EQ(pg.shown_text(), kNoLesson);
}

TEST(PreviewSection, SaveCommandRunsTheButtonsActionWhileALessonIsShown) {
    // The slot is copied into a local so it can still be read after rt.unmount.
    auto pg = std::make_unique<PlayerPage>();
    pg->load(three_plain_steps());
    ASSERT_TRUE(pg->save_command->run);
    pg->save_command->run();
    // settle lets the command's effects reach the document before the status is read.
    pg->settle();
    // Running the slot asks the dialog exactly once. With no path chosen, the status becomes the
    // cancel line.
    EXPECT_EQ(pg->fake->asked.size(), 1u);
    EXPECT_EQ(pg->save_status(), "Đã hủy — chưa lưu file.");
    auto slot = pg->save_command;
    pg->rt.unmount();
    EXPECT_FALSE(slot->run);  // a closed player leaves nothing to run
}

// acknowledge_rule has already moved the session to Rotating, so acknowledge_and_rotate prints the
// acknowledge failure. It rotates anyway, so the session lands in Answering.
TEST(PreviewHandlers, AFailedAcknowledgementStillRotates) {
    Signal<std::optional<LessonSession>> session(
        new_lesson_session(lesson_with({concept_step("s", concept_of("A", {variant("r1"), variant("r2")}))})));
    ShownSignal shown;
    session.with_mut([](auto& s) { ASSERT_TRUE(submit_answer(*s, false)); });
    session.with_mut([](auto& s) { ASSERT_TRUE(acknowledge_rule(*s)); });
    ASSERT_EQ(session.peek()->phase, Phase::Rotating);
    EXPECT_EQ(stderr_of([&] { acknowledge_and_rotate(session, shown); }),
              "PreviewSection: acknowledge_rule failed: IllegalTransition { from: Rotating, attempted: "
              "\"acknowledge_rule\" }\n");
    EXPECT_EQ(session.peek()->phase, Phase::Answering);
}

// With an empty session each handler returns without printing, and both signals stay as they were,
// ShownSignal at its default value.
TEST(PreviewHandlers, WithoutASessionNothingHappens) {
    Signal<std::optional<LessonSession>> session(std::nullopt);
    ShownSignal shown;
    EXPECT_EQ(stderr_of([&] {
                  answer_block(session, shown, true);
                  acknowledge_and_rotate(session, shown);
                  rotate_variant(session, shown);
                  continue_step(session, shown);
              }),
              "");
    EXPECT_FALSE(session.peek().has_value());
    EXPECT_EQ(shown.peek(), ShownQuestion{});
}

// continue_step advances the index and resets the phase, but leaves mastery exactly as the answer
// left it, last_reviewed_ms included.
TEST(PreviewHandlers, ContinueKeepsMasteryAndStampsNothing) {
    Signal<std::optional<LessonSession>> session(new_lesson_session(
        lesson_with({concept_step("s", concept_of("A", {variant("r1"), variant("r2")})), plain_step("t", {})})));
    ShownSignal shown;
    answer_block(session, shown, false);
    const MasteryMap before = session.peek()->mastery;
    EXPECT_NE(before.at("A").last_reviewed_ms, 0u);  // the answer carries the time
    continue_step(session, shown);
    EXPECT_EQ(session.peek()->current_step_idx, 1u);
    EXPECT_EQ(session.peek()->phase, Phase::Answering);
    EXPECT_EQ(session.peek()->mastery, before);
    // Calling it again past the last step still increments the index, here to 2.
    continue_step(session, shown);  // no bound of its own: the player's button stops at the last step
    EXPECT_EQ(session.peek()->current_step_idx, 2u);
}

// player_frame clamps index 5 to step 1 for counter, last-step flag, percent and title. It looks
// up the concept at the raw index, so no rule is given. A block is still present, and its id reads
// unused-first-block.
TEST(PlayerFrame, IndexPastTheEndIsClampedForTitleButNotForTheConcept) {
    LessonSession s = new_lesson_session(lesson_with(
        {plain_step("a", {text_block("a1")}, "A"), concept_step("b", concept_of("C", {variant("r1")}), "B")}));
    s.current_step_idx = 5;
    PlayerFrame f = player_frame(s);
    EXPECT_EQ(f.shown_index, 1u);
    EXPECT_TRUE(f.last_step);
    EXPECT_EQ(f.progress_percent, 100u);
    EXPECT_EQ(f.step_title, "B");
    EXPECT_FALSE(f.rule.has_value());  // step 5 does not exist, so no concept
    ASSERT_TRUE(f.block.has_value());
    EXPECT_EQ(block_id(*f.block), "unused-first-block");
}

}  // namespace
}  // namespace tessaloom::views
