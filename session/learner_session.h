#pragma once
// What a learner did in one lesson: the learner record of a lesson file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/uuid.h"
#include "schema/pretty_writer.h"
#include "schema/text_reader.h"

namespace tessaloom {

// The format tag of lesson files and of learner records.
inline constexpr std::string_view kFormatTag = "nerolith-v3.0";

// One answered block.
struct BlockAttempt {
    std::string block_id;
    UtcDateTime submitted_at;
    bool correct = false;
    bool is_first_attempt = false;
    std::string answer;
    std::optional<std::uint32_t> time_to_answer_ms;
    std::uint8_t hint_count = 0;

    friend bool operator==(const BlockAttempt&, const BlockAttempt&) = default;
};

struct LearnerSession {
    Uuid lesson_id;
    std::uint64_t cursor = 0;
    std::vector<BlockAttempt> attempts;  // in file order
    UtcDateTime started_at;
    std::string learner_state_version;  // written and read, compared with nothing

    friend bool operator==(const LearnerSession&, const LearnerSession&) = default;
};

// A record for `lesson_id`, started now, with no attempts.
LearnerSession new_learner_session(Uuid lesson_id);

[[nodiscard]] WriteResult write_learner_session(JsonWriter& w, const LearnerSession& learner);
[[nodiscard]] WriteResult write_block_attempt(JsonWriter& w, const BlockAttempt& attempt);

[[nodiscard]] ReadResult<LearnerSession> read_learner_session(TextReader& r);
[[nodiscard]] ReadResult<BlockAttempt> read_block_attempt(TextReader& r);

}  // namespace tessaloom
