#include "views/sections/preview_handlers.h"

#include <cstdio>

#include "platform/clock.h"

namespace tessaloom::views {

namespace {

void report(const char* operation, const SessionError& error) {
    std::fprintf(stderr, "PreviewSection: %s failed: %s\n", operation, debug_string(error).c_str());
}

// The next question presented, starting unanswered.
void present_next(const ShownSignal& shown) {
    shown.with_mut([](ShownQuestion& q) {
        ++q.number;
        q.answered.reset();
    });
}

// Presents the next variant once the engine takes answers again.
void present_if_answering(const SessionSignal& session, const ShownSignal& shown) {
    if (session.peek() && session.peek()->phase == Phase::Answering) present_next(shown);
}

}  // namespace

void rebuild_session(const std::optional<JsonValue>& lesson_json, const SessionSignal& session,
                     const Signal<std::optional<std::string>>& save_message, const ShownSignal& shown) {
    // "Đã lưu: …" of the previous lesson would read as said of this one.
    if (save_message.peek()) save_message.set(std::nullopt);
    present_next(shown);
    if (!lesson_json) {
        session.set(std::nullopt);
        return;
    }
    auto lesson = read_lesson(*lesson_json);
    if (!lesson) {
        std::fprintf(stderr, "PreviewSection: failed to parse lesson: %s\n", lesson.error().text().c_str());
        session.set(std::nullopt);
        return;
    }
    session.set(new_lesson_session(std::move(*lesson)));
}

void answer_block(const SessionSignal& session, const ShownSignal& shown, bool right) {
    if (!session.peek()) return;
    // The question answered takes no further answer. Where the engine takes
    // answers again (after a right answer, or with no variant left) it would
    // record one against its next variant, which is not on the page.
    if (shown.peek().answered && session.peek()->phase == Phase::Answering) return;
    std::optional<AnsweredQuestion> answered;
    session.with_mut([&](std::optional<LessonSession>& s) {
        // Before the answer moves the engine on: on a concept step the block
        // answered is the variant asked now.
        std::optional<AnsweredQuestion> asked;
        if (current_concept(*s))
            if (const Rotation* r = current_rotation(*s)) asked = AnsweredQuestion{r->question_block, right};
        if (auto r = submit_answer_at(*s, right, now_ms()); !r) {
            report("submit_answer_at", r.error());
            return;
        }
        answered = std::move(asked);
    });
    // A step without a concept keeps its block, which shows its own praise or
    // reminder.
    if (answered) shown.with_mut([&](ShownQuestion& q) { q.answered = std::move(answered); });
}

void acknowledge_and_rotate(const SessionSignal& session, const ShownSignal& shown) {
    if (!session.peek()) return;
    session.with_mut([](std::optional<LessonSession>& s) {
        if (auto r = acknowledge_rule(*s); !r) report("acknowledge_rule", r.error());
        if (auto r = rotate(*s); !r) report("rotate", r.error());
    });
    present_if_answering(session, shown);
}

void rotate_variant(const SessionSignal& session, const ShownSignal& shown) {
    if (!session.peek()) return;
    session.with_mut([](std::optional<LessonSession>& s) {
        if (auto r = rotate(*s); !r) report("rotate", r.error());
    });
    present_if_answering(session, shown);
}

void continue_step(const SessionSignal& session, const ShownSignal& shown) {
    if (!session.peek()) return;
    session.with_mut([](std::optional<LessonSession>& s) {
        s->current_step_idx += 1;
        s->phase = Phase::Answering;
    });
    present_next(shown);
}

}  // namespace tessaloom::views
