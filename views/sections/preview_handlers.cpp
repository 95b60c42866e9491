#include "views/sections/preview_handlers.h"

#include <cstdio>

#include "blocks/block_dispatch.h"
#include "platform/clock.h"

namespace tessaloom::views {

namespace {

void report(const char* operation, const SessionError& error) {
    std::fprintf(stderr, "PreviewSection: %s failed: %s\n", operation, debug_string(error).c_str());
}

// The next question presented, starting unanswered, with the praise of the
// answer that brought it.
void present_next(const ShownSignal& shown, std::optional<std::string> praise = std::nullopt) {
    shown.with_mut([&](ShownQuestion& q) {
        ++q.number;
        q.praise = std::move(praise);
    });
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
    bool taken = false;
    std::string explanation;
    session.with_mut([&](std::optional<LessonSession>& s) {
        // Before the answer moves the engine on: on a concept step the block
        // answered is the variant asked now.
        const bool on_concept = current_concept(*s) != nullptr;
        if (const Rotation* asked = current_rotation(*s))
            explanation = blocks::praise_explanation(asked->question_block);
        if (auto r = submit_answer_at(*s, right, now_ms()); !r) {
            report("submit_answer_at", r.error());
            return;
        }
        taken = on_concept;
    });
    // A step without a concept keeps its block, which shows its own praise or
    // reminder; on a concept step the engine has moved on to another question.
    if (taken) present_next(shown, right ? std::optional<std::string>(std::move(explanation)) : std::nullopt);
}

void acknowledge_and_rotate(const SessionSignal& session, const ShownSignal& shown) {
    if (!session.peek()) return;
    session.with_mut([](std::optional<LessonSession>& s) {
        if (auto r = acknowledge_rule(*s); !r) report("acknowledge_rule", r.error());
        if (auto r = rotate(*s); !r) report("rotate", r.error());
    });
    present_next(shown);
}

void rotate_variant(const SessionSignal& session, const ShownSignal& shown) {
    if (!session.peek()) return;
    session.with_mut([](std::optional<LessonSession>& s) {
        if (auto r = rotate(*s); !r) report("rotate", r.error());
    });
    present_next(shown);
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
