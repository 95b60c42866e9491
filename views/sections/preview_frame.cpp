/*
 * Works out what the player shows from the session alone. player_frame clamps the step index to
 * the last step for title, counter and progress, while rule and variant follow the raw index.
 * mastery_dot_status picks each dot's word from the mastery records and the phase.
 */
#include "views/sections/preview_frame.h"

#include <algorithm>

namespace tessaloom::views {

PlayerFrame player_frame(const LessonSession& session) {
    const auto& steps = session.lesson.steps;
    PlayerFrame f;
    f.step_count = steps.size();
    const std::uint64_t i = session.current_step_idx;
    // Needs a non-empty lesson, since zero steps would wrap this subtraction. Example: index 5 of
    // 3 steps shows step 2 as the last step at 100%.
    f.shown_index = static_cast<std::size_t>(std::min<std::uint64_t>(i, f.step_count - 1));
    f.last_step = f.shown_index + 1 >= f.step_count;
    f.progress_percent = (f.shown_index + 1) * 100 / f.step_count;

    const Step& shown = steps[f.shown_index];
    f.step_title = shown.title.value_or(std::string());
    // The concept, its rule and its variant follow the step index itself;
    // the title and the plain block follow the clamped one.
    const Concept* concept_ = i < f.step_count && steps[i].concept_ ? &*steps[i].concept_ : nullptr;
    if (concept_) {
        const auto& rule = concept_->rule_explanation;
        f.rule = blocks::RuleHint{rule.rule_statement, rule.pattern_examples};
        // No current rotation leaves the block empty, with no fallback to the step's blocks.
        if (const Rotation* r = current_rotation(session)) f.block = r->question_block;
    } else if (!shown.blocks.empty()) {
        f.block = shown.blocks.front();
    }
    return f;
}

std::string_view mastery_dot_status(const LessonSession& session, std::size_t j, std::size_t shown_index) {
    const Step& step = session.lesson.steps[j];
    // Plain steps count as mastered once passed.
    if (!step.concept_) return j < shown_index ? "mastered" : "";
    const auto found = session.mastery.find(step.concept_->id);
    const Mastery* m = found == session.mastery.end() ? nullptr : &found->second;
    if (m && m->mastered) return "mastered";
    if (j == shown_index && m && !m->attempts.empty()) return "in-progress";
    // Leaving Answering marks the shown concept in progress before any attempt is recorded.
    if (j == shown_index && session.phase != Phase::Answering) return "in-progress";
    return "";
}

}  // namespace tessaloom::views
