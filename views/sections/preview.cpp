/*
 * Renders the lesson player from player-local signals: the mastery session, the last save message
 * and the shown question, which an effect rebuilds from the lesson document. Button callbacks pass
 * those signals to the handlers that move the session on. Each render derives a PlayerFrame and
 * picks the block to draw: the answered question while it is kept, otherwise the frame's block. It
 * then lays out the title, mastery dots, progress, the block with its phase panel, the save row
 * and navigation. The save action is published into the shared slot only while a playable lesson
 * is on the page.
 */
#include "views/sections/preview.h"

#include <string>

#include "blocks/answerable.h"
#include "blocks/block_dispatch.h"
#include "blocks/correct_reinforcement.h"
#include "blocks/rule_overlay.h"
#include "views/sections/preview_frame.h"
#include "views/sections/preview_handlers.h"
#include "views/sections/save_lesson.h"

namespace tessaloom::views {

namespace {

constexpr const char* kNoLesson = "color:#6c757d;text-align:center;padding:2rem;";
constexpr const char* kMuted = "color:#6c757d;";
constexpr const char* kTitle = "margin:0 0 0.25rem 0;color:#1a1a2e;";
constexpr const char* kDomain = "color:#6c757d;font-size:13px;margin:0 0 0.75rem 0;";
constexpr const char* kProgressRow = "display:flex;align-items:center;gap:1rem;margin-bottom:1rem;";
constexpr const char* kTrack = "flex:1;height:6px;background:#e9ecef;border-radius:3px;overflow:hidden;";
constexpr const char* kCounter = "color:#6c757d;font-size:13px;font-variant-numeric:tabular-nums;";
constexpr const char* kStepTitle = "color:#495057;margin:0.5rem 0;";
constexpr const char* kSaveRow =
    "display:flex;align-items:center;gap:0.75rem;margin-top:1.5rem;padding-top:1rem;border-top:1px solid #dee2e6;";
constexpr const char* kSaveButton =
    "padding:0.55rem 1.2rem;background:#198754;color:white;border:none;border-radius:6px;cursor:pointer;"
    "font-weight:600;";
constexpr const char* kSaveHint = "color:#6c757d;font-size:13px;";
constexpr const char* kSaveStatus = "color:#495057;font-size:13px;overflow-wrap:anywhere;";
constexpr const char* kNavRow = "display:flex;justify-content:space-between;margin-top:1rem;";
constexpr const char* kBackButton =
    "padding:0.55rem 1.2rem;background:#adb5bd;color:white;border:none;border-radius:6px;cursor:not-allowed;"
    "font-weight:600;";
constexpr const char* kRotatingBar =
    "margin-top:0.75rem;padding:0.75rem;background:#e7f5ff;border-radius:6px;display:flex;"
    "justify-content:space-between;align-items:center;";
constexpr const char* kNextVariantButton =
    "padding:0.4rem 0.9rem;background:#0d6efd;color:white;border:none;border-radius:4px;cursor:pointer;";
constexpr const char* kUsedUpBar =
    "margin-top:0.75rem;padding:0.75rem;background:#f1f3f5;border-radius:6px;color:#495057;";
constexpr const char* kCompleteBanner =
    "margin-top:0.75rem;padding:0.75rem;background:#d3f9d8;border-left:4px solid #2f9e44;border-radius:6px;";

// On the last step this gives grey with a not-allowed cursor, like the Back button; otherwise the
// blue active look. The caller sets the disabled attribute separately.
std::string continue_style(bool last_step) {
    return std::string("padding:0.55rem 1.2rem;background:") + (last_step ? "#adb5bd" : "#0d6efd") +
           ";color:white;border:none;border-radius:6px;cursor:" + (last_step ? "not-allowed" : "pointer") +
           ";font-weight:600;";
}

// Empties the save command slot when the player goes.
struct SaveCommandRegistration {
    // The slot to clear. It is reassigned on every render so it follows the current save_command
    // prop, and it may be null.
    std::shared_ptr<SaveCommandSlot> slot;
    ~SaveCommandRegistration() {
        // Only run is cleared and the slot stays with its other owners, so the shortcut does
        // nothing once this registration is destroyed.
        if (slot) slot->run = nullptr;
    }
};

// Gives one dot per step, keyed by step index; the class joins mastery-dot and the status word,
// e.g. "mastery-dot mastered", or "mastery-dot " for an untouched step.
Node mastery_dots(const LessonSession& session, std::size_t shown_index) {
    std::vector<Node> dots;
    dots.reserve(session.lesson.steps.size());
    for (std::size_t j = 0; j < session.lesson.steps.size(); ++j) {
        const std::string status(mastery_dot_status(session, j, shown_index));
        dots.push_back(
            el("div",
               {key(std::to_string(j)), cls("mastery-dot " + status), attr("title", "Concept " + std::to_string(j))}));
    }
    return el("div", {cls("mastery-row")}, std::move(dots));
}

// What follows the answer on the page: the praise, the rule, the offer of
// another variant, or the end of the concept's questions.
struct PhasePanelProps {
    Phase phase = Phase::Answering;
    std::optional<blocks::RuleHint> rule;
    const AnsweredQuestion* answered = nullptr;  // the concept question answered, if kept
    bool variant_left = false;                   // the concept has a question left to ask
    bool last_step = false;
    Callback<void()> on_dismiss;
    Callback<void()> on_next_variant;
};

// Continue is disabled on the last step, so only the other wording points the learner to it.
Node used_up_line(bool last_step) {
    return el("div",
              {style(kUsedUpBar)},
              {last_step ? "Đã hết câu hỏi của khái niệm này — đây là bước cuối của bài học."
                         : "Đã hết câu hỏi của khái niệm này — nhấn “Tiếp tục →” để sang bước tiếp theo."});
}

// Answering draws nothing until an answer is kept. AwaitingRuleAck draws the rule overlay, whose
// dismiss acknowledges and rotates. Rotating offers the next variant while a block remains.
// Complete and any unlisted phase fall through to the completion banner.
Node phase_panel(const PhasePanelProps& p) {
    switch (p.phase) {
    case Phase::Answering:
        // An answer the engine took: right is praised, wrong here means the
        // concept has no question left.
        if (!p.answered) return el("div");
        if (p.answered->right)
            return component(blocks::CorrectReinforcement,
                             blocks::CorrectReinforcementProps{blocks::praise_explanation(p.answered->block)});
        return used_up_line(p.last_step);
    case Phase::AwaitingRuleAck:
        return component(
            blocks::RuleOverlay,
            blocks::RuleOverlayProps{p.rule ? p.rule->rule_statement : std::string(blocks::kFallbackRuleStatement),
                                     p.rule ? p.rule->pattern_examples : std::vector<std::string>(),
                                     p.on_dismiss});
    case Phase::Rotating: {
        // The caller passes whether the frame has a block as variant_left, so with no current
        // variant there is nothing to rotate to.
        if (!p.variant_left) return used_up_line(p.last_step);
        // Copied so the click handler owns its callback rather than referring into p, a temporary
        // built for this call.
        auto on_next_variant = p.on_next_variant;
        return el("div",
                  {style(kRotatingBar)},
                  {
                      el("span", {}, {"Thử một ví dụ khác."}),
                      el("button",
                         {style(kNextVariantButton), on_click([on_next_variant] { on_next_variant(); })},
                         {"Biến thể tiếp theo →"}),
                  });
    }
    case Phase::Complete:
        break;
    }
    return el("div", {style(kCompleteBanner)}, {"✓ Hoàn thành bài học!"});
}

}  // namespace

Node PreviewSection(const PreviewSectionProps& p) {
    // The session is absent when there is no document or it fails to parse. The shown question's
    // number keys the block.
    auto session = use_signal(std::optional<LessonSession>());
    auto save_message = use_signal(std::optional<std::string>());
    auto shown = use_signal(ShownQuestion{});

    // Every write of the document starts over, an equal value included.
    auto lesson_json = p.lesson_json;
    // rebuild_session clears the old save message and advances the shown question. It then
    // replaces the session, or empties it if the document is absent or unreadable.
    use_effect(
        [lesson_json, session, save_message, shown] { rebuild_session(lesson_json(), session, save_message, shown); });

    auto on_answer = use_callback<void(bool)>([session, shown](bool right) { answer_block(session, shown, right); });
    auto on_dismiss = use_callback<void()>([session, shown] { acknowledge_and_rotate(session, shown); });
    auto on_next_variant = use_callback<void()>([session, shown] { rotate_variant(session, shown); });
    auto dialogs = p.dialogs;
    // Saves whatever lesson_json holds at click time. Without dialogs, a default-constructed
    // Dialogs is passed.
    auto save = [lesson_json, save_message, dialogs] {
        save_lesson_as_json(lesson_json, save_message, dialogs ? *dialogs : Dialogs{});
    };

    // Created once for this player instance; when it is dropped, its destructor clears the slot's
    // run.
    auto& registration =
        use_hook<std::shared_ptr<SaveCommandRegistration>>([] { return std::make_shared<SaveCommandRegistration>(); });
    registration->slot = p.save_command;
    // Every render path calls this, so run matches whether a save button is currently drawn. A
    // null slot is ignored.
    auto offer_save = [&](bool on) {
        if (p.save_command) p.save_command->run = on ? std::function<void()>(save) : nullptr;
    };

    const auto& current = session();
    if (!current) {
        offer_save(false);
        return el(
            "p", {style(kNoLesson)}, {"Chưa có bài học. Hãy cấu hình cài đặt và phạm vi, sau đó nhấn Tạo bài học."});
    }
    const LessonSession& s = *current;
    // A lesson with no steps never reaches player_frame, which needs at least one step.
    if (s.lesson.steps.empty()) {
        offer_save(false);
        return el("p", {style(kMuted)}, {"Bài học không có bước nào."});
    }
    offer_save(true);

    // Example: step index 1 of 4 gives "Bước 2/4" and a 50% bar.
    const PlayerFrame f = player_frame(s);
    const ShownQuestion& question = shown();
    // A concept question answered stays, locked, until the learner moves on;
    // otherwise the engine's question, taking answers while the engine waits
    // for one. Keyed by the question presented: each one mounts afresh,
    // unanswered, and the one answered keeps the learner's answer.
    const AnsweredQuestion* answered = question.answered ? &*question.answered : nullptr;
    // With neither an answered question nor a frame block, the no-content paragraph is drawn
    // instead.
    const Block* shown_block = answered ? &answered->block : f.block ? &*f.block : nullptr;
    // During rule acknowledgement or rotation the block is read-only, and so is a question already
    // answered.
    const bool answerable = !answered && s.phase == Phase::Answering;
    // A new question number changes the key, which remounts the block without its previous answer.
    Node block_node = shown_block ? component(p.block_view ? p.block_view : blocks::BlockDispatch,
                                              blocks::BlockDispatchProps{*shown_block, f.rule, on_answer, answerable})
                                        .key("question-" + std::to_string(question.number))
                                  : el("p", {style(kMuted)}, {"Không có nội dung cho bước này."});
    // Once a save has reported, its outcome replaces the hint.
    const auto& message = save_message();

    // Back is always disabled. Continue is disabled on the last step; elsewhere it advances the
    // raw step index and resets the phase to Answering.
    return el("div",
              {},
              {
                  el("h2", {style(kTitle)}, {text(s.lesson.title)}),
                  el("p", {style(kDomain)}, {text("Chủ đề: " + s.lesson.domain)}),
                  mastery_dots(s, f.shown_index),
                  el("div",
                     {style(kProgressRow)},
                     {
                         el("div",
                            {style(kTrack)},
                            {el("div",
                                {style("height:100%;background:#0d6efd;width:" + std::to_string(f.progress_percent) +
                                       "%;transition:width 250ms ease;")})}),
                         el("span",
                            {style(kCounter)},
                            {text("Bước " + std::to_string(f.shown_index + 1) + "/" + std::to_string(f.step_count))}),
                     }),
                  el("div",
                     {cls("step-frame")},
                     {
                         el("h3", {style(kStepTitle)}, {text(f.step_title)}),
                         std::move(block_node),
                         phase_panel(PhasePanelProps{
                             s.phase, f.rule, answered, f.block.has_value(), f.last_step, on_dismiss, on_next_variant}),
                     }),
                  el("div",
                     {style(kSaveRow)},
                     {
                         el("button", {style(kSaveButton), on_click(save)}, {"💾 Lưu .json…"}),
                         message ? el("span", {style(kSaveStatus)}, {text(*message)})
                                 : el("span", {style(kSaveHint)}, {"Chọn vị trí lưu file bài học."}),
                     }),
                  el("div",
                     {style(kNavRow)},
                     {
                         el("button", {style(kBackButton), bool_attr("disabled", true)}, {"← Quay lại"}),
                         el("button",
                            {style(continue_style(f.last_step)),
                             bool_attr("disabled", f.last_step),
                             on_click([session, shown] { continue_step(session, shown); })},
                            {"Tiếp tục →"}),
                     }),
              });
}

}  // namespace tessaloom::views
