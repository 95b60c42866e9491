/*
 * Describes the learner record to the lenient reader and writes it back as JSON. Each LenientSpec
 * lists its fields in the order the writers below emit them, and that order is also the element
 * order of the array form the reader accepts, so a field table and its writer must change
 * together.
 */
#include "session/learner_session.h"

#include "session/lenient_reader.h"

namespace tessaloom {

// Every key but time_to_answer_ms must be present in the object form; in the array form all seven
// elements are required, the optional one included.
template <>
struct LenientSpec<BlockAttempt> {
    static constexpr std::string_view name = "Attempt";
    static constexpr std::array fields = {
        required_key<&BlockAttempt::block_id, kind::String>("block_id"),
        required_key<&BlockAttempt::submitted_at, kind::DateTimeText>("submitted_at"),
        required_key<&BlockAttempt::correct, kind::Bool>("correct"),
        required_key<&BlockAttempt::is_first_attempt, kind::Bool>("is_first_attempt"),
        required_key<&BlockAttempt::answer, kind::String>("answer"),
        optional_key<&BlockAttempt::time_to_answer_ms, kind::U32>("time_to_answer_ms"),
        required_key<&BlockAttempt::hint_count, kind::U8>("hint_count"),
    };
};

// Each attempt is itself read as a lenient record, so an attempt may be an object or an array
// whatever form the session itself uses.
template <>
struct LenientSpec<LearnerSession> {
    static constexpr std::string_view name = "LearnerSession";
    static constexpr std::array fields = {
        required_key<&LearnerSession::lesson_id, kind::UuidText>("lesson_id"),
        required_key<&LearnerSession::cursor, kind::U64>("cursor"),
        required_key<&LearnerSession::attempts, kind::List<kind::LenientRecord<BlockAttempt>>>("attempts"),
        required_key<&LearnerSession::started_at, kind::DateTimeText>("started_at"),
        required_key<&LearnerSession::learner_state_version, kind::String>("learner_state_version"),
    };
};

// cursor stays 0 and attempts stays empty, from the member initializers.
LearnerSession new_learner_session(Uuid lesson_id) {
    LearnerSession s;
    s.lesson_id = lesson_id;
    s.started_at = now_utc();
    s.learner_state_version = std::string(kFormatTag);
    return s;
}

WriteResult write_block_attempt(JsonWriter& w, const BlockAttempt& a) {
    TRY(w.begin_object());
    TRY(write_string_field(w, "block_id", a.block_id));
    TRY(write_string_field(w, "submitted_at", format_rfc3339(a.submitted_at)));
    TRY(write_bool_field(w, "correct", a.correct));
    TRY(write_bool_field(w, "is_first_attempt", a.is_first_attempt));
    TRY(write_string_field(w, "answer", a.answer));
    TRY(w.key("time_to_answer_ms"));
    // An absent time is written as an explicit null rather than left out; optional_key reads null
    // back as empty, so the value round-trips.
    TRY(a.time_to_answer_ms ? w.unsigned_value(*a.time_to_answer_ms) : w.null_value());
    TRY(write_u8_field(w, "hint_count", a.hint_count));
    return w.end_object();
}

WriteResult write_learner_session(JsonWriter& w, const LearnerSession& s) {
    TRY(w.begin_object());
    TRY(write_string_field(w, "lesson_id", to_string(s.lesson_id)));
    TRY(write_u64_field(w, "cursor", s.cursor));
    TRY(write_list_field(w, "attempts", s.attempts, write_block_attempt));
    TRY(write_string_field(w, "started_at", format_rfc3339(s.started_at)));
    TRY(write_string_field(w, "learner_state_version", s.learner_state_version));
    return w.end_object();
}

ReadResult<LearnerSession> read_learner_session(TextReader& r) { return read_lenient_record<LearnerSession>(r); }
ReadResult<BlockAttempt> read_block_attempt(TextReader& r) { return read_lenient_record<BlockAttempt>(r); }

}  // namespace tessaloom
