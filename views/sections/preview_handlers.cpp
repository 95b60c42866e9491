#include "views/sections/preview_handlers.h"

#include <cstdio>

#include "platform/clock.h"

namespace tessaloom::views {

namespace {

void report(const char* operation, const SessionError& error) {
    std::fprintf(stderr, "PreviewSection: %s failed: %s\n", operation, debug_string(error).c_str());
}

}  // namespace

void rebuild_session(const std::optional<JsonValue>& lesson_json, const SessionSignal& session,
                     const Signal<std::optional<std::string>>& save_message) {
    // "Đã lưu: …" of the previous lesson would read as said of this one.
    if (save_message.peek()) save_message.set(std::nullopt);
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

void answer_block(const SessionSignal& session, bool right) {
    if (!session.peek()) return;
    session.with_mut([right](std::optional<LessonSession>& s) {
        if (auto r = submit_answer_at(*s, right, now_ms()); !r) report("submit_answer_at", r.error());
    });
}

void acknowledge_and_rotate(const SessionSignal& session) {
    if (!session.peek()) return;
    session.with_mut([](std::optional<LessonSession>& s) {
        if (auto r = acknowledge_rule(*s); !r) report("acknowledge_rule", r.error());
        if (auto r = rotate(*s); !r) report("rotate", r.error());
    });
}

void rotate_variant(const SessionSignal& session) {
    if (!session.peek()) return;
    session.with_mut([](std::optional<LessonSession>& s) {
        if (auto r = rotate(*s); !r) report("rotate", r.error());
    });
}

void continue_step(const SessionSignal& session) {
    if (!session.peek()) return;
    session.with_mut([](std::optional<LessonSession>& s) {
        s->current_step_idx += 1;
        s->phase = Phase::Answering;
    });
}

}  // namespace tessaloom::views
