/*
 * Connects the session types to their JSON form in a lesson file. The LenientSpec specializations
 * list each record's keys, each with the reader kind for its value, and read_lenient_record reads
 * records from those lists. The write_ functions emit the same keys in the same order by hand, so
 * the two lists must be changed together for a saved session to read back. srs_box and
 * last_reviewed_ms are declared with defaulted_key, while every other field uses required_key.
 */
#include "session/session_records.h"

#include "session/lenient_reader.h"
#include "schema/lesson.h"

namespace tessaloom {

template <>
struct EnumSpec<Phase> {
    // The names follow the enumerator order and match what phase_name returns, which is what
    // write_phase stores.
    static constexpr std::array<std::string_view, 4> names = {"Answering", "AwaitingRuleAck", "Rotating", "Complete"};
};

namespace kind {
// Adapts read_lesson to the kind interface (a value_type plus a static read), so that a whole
// Lesson can appear in a field list.
struct LessonText {
    using value_type = Lesson;
    static ReadResult<Lesson> read(TextReader& r) { return read_lesson(r); }
};
}  // namespace kind

template <>
struct LenientSpec<RotationAttempt> {
    static constexpr std::string_view name = "Attempt";
    // timestamp_ms is a required key even though submit_answer always stores 0 in it.
    static constexpr std::array fields = {
        required_key<&RotationAttempt::rotation_id, kind::String>("rotation_id"),
        required_key<&RotationAttempt::correct, kind::Bool>("correct"),
        required_key<&RotationAttempt::timestamp_ms, kind::U64>("timestamp_ms"),
    };
};

template <>
struct LenientSpec<Mastery> {
    static constexpr std::string_view name = "Mastery";
    static constexpr std::array fields = {
        required_key<&Mastery::concept_id, kind::String>("concept_id"),
        required_key<&Mastery::attempts, kind::List<kind::LenientRecord<RotationAttempt>>>("attempts"),
        required_key<&Mastery::rotations_used, kind::List<kind::String>>("rotations_used"),
        required_key<&Mastery::rule_revealed, kind::Bool>("rule_revealed"),
        required_key<&Mastery::mastered, kind::Bool>("mastered"),
        required_key<&Mastery::time_spent_ms, kind::U64>("time_spent_ms"),
        defaulted_key<&Mastery::srs_box, kind::U8>("srs_box"),
        defaulted_key<&Mastery::last_reviewed_ms, kind::U64>("last_reviewed_ms"),
    };
};

template <>
struct LenientSpec<LessonSession> {
    static constexpr std::string_view name = "LessonSession";
    static constexpr std::array fields = {
        required_key<&LessonSession::lesson, kind::LessonText>("lesson"),
        required_key<&LessonSession::current_step_idx, kind::U64>("current_step_idx"),
        required_key<&LessonSession::phase, kind::Enum<Phase>>("phase"),
        required_key<&LessonSession::mastery, kind::Map<kind::LenientRecord<Mastery>>>("mastery"),
    };
};

ReadResult<LessonSession> read_lesson_session(TextReader& r) { return read_lenient_record<LessonSession>(r); }
ReadResult<Mastery> read_mastery(TextReader& r) { return read_lenient_record<Mastery>(r); }
// Uses the same kind as the "attempts" field of Mastery, so a bare list reads exactly as it would
// inside a record.
ReadResult<std::vector<RotationAttempt>> read_rotation_attempts(TextReader& r) {
    return kind::List<kind::LenientRecord<RotationAttempt>>::read(r);
}
ReadResult<RotationAttempt> read_rotation_attempt(TextReader& r) { return read_lenient_record<RotationAttempt>(r); }
ReadResult<Phase> read_session_phase(TextReader& r) { return kind::Enum<Phase>::read(r); }

// Writes the phase as a name, which is the form kind::Enum<Phase> reads back.
WriteResult write_phase(JsonWriter& w, Phase phase) { return w.string_value(phase_name(phase)); }

WriteResult write_rotation_attempt(JsonWriter& w, const RotationAttempt& a) {
    // Each TRY returns the first failure at once, so a failed write leaves the object unfinished.
    TRY(w.begin_object());
    TRY(write_string_field(w, "rotation_id", a.rotation_id));
    TRY(write_bool_field(w, "correct", a.correct));
    TRY(write_u64_field(w, "timestamp_ms", a.timestamp_ms));
    return w.end_object();
}

WriteResult write_mastery(JsonWriter& w, const Mastery& m) {
    TRY(w.begin_object());
    TRY(write_string_field(w, "concept_id", m.concept_id));
    TRY(write_list_field(w, "attempts", m.attempts, write_rotation_attempt));
    TRY(write_string_list_field(w, "rotations_used", m.rotations_used));
    TRY(write_bool_field(w, "rule_revealed", m.rule_revealed));
    TRY(write_bool_field(w, "mastered", m.mastered));
    TRY(write_u64_field(w, "time_spent_ms", m.time_spent_ms));
    // Written as stored, so a box outside 1 to 5 that was read from a file is written back
    // unchanged.
    TRY(write_u8_field(w, "srs_box", m.srs_box));
    TRY(write_u64_field(w, "last_reviewed_ms", m.last_reviewed_ms));
    return w.end_object();
}

WriteResult write_lesson_session(JsonWriter& w, const LessonSession& s) {
    TRY(w.begin_object());
    // The lesson is written as a bare key followed by write_lesson, because no field helper covers
    // a whole Lesson.
    TRY(w.key("lesson"));
    TRY(write_lesson(w, s.lesson));
    TRY(write_u64_field(w, "current_step_idx", s.current_step_idx));
    TRY(w.key("phase"));
    TRY(write_phase(w, s.phase));
    // MasteryMap is ordered: members in ascending concept id, the same bytes every time.
    TRY(write_map_field(w, "mastery", s.mastery, write_mastery));
    return w.end_object();
}

}  // namespace tessaloom
