/*
 * Tests how a lesson file is written to JSON and read back, and the title slug function. Fixed
 * JSON fragments nest inside one another, and the FileParts, file_text and with_* helpers splice
 * an altered fragment into an otherwise valid file. Each text goes to parse_lesson_file, and the
 * outcome is reduced to "loaded" or the error's display text. The large rule table strips the
 * trailing position with unpositioned, and ErrorsCarryTheirPosition checks positions on their own.
 * Round-trip tests write a record with lesson_file_to_json, read it back, and demand an equal
 * record and identical bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lesson_fixtures.h"
#include "session/session.h"

namespace tessaloom {
namespace {

using namespace tessaloom::testing;
using D = DifficultyVariant;

// The smallest lesson record the reader takes, with empty steps and signals. It nests inside
// kSession, which nests inside the file's "lesson" member, so a case can alter one level and keep
// the rest valid.
const std::string kLesson =
    R"({"id":"l","schema_version":{"major":1,"minor":0},"title":"T","domain":"d","objective_id":"o",)"
    R"("estimated_seconds":1,"steps":[],"signals":{}})";
// Each substring that the cases pass to replace() occurs only once here, so an edit lands where it
// is meant to.
const std::string kSession = R"({"lesson":)" + kLesson + R"(,"current_step_idx":0,"phase":"Answering","mastery":{}})";
// One mastery entry with every member present. Cases delete the trailing srs_box and
// last_reviewed_ms to show that those two may be omitted while time_spent_ms may not.
const std::string kMastery =
    R"({"concept_id":"c1","attempts":[{"rotation_id":"a","correct":false,"timestamp_ms":0}],)"
    R"("rotations_used":["a"],"rule_revealed":true,"mastered":false,"time_spent_ms":5,"srs_box":3,"last_reviewed_ms":9})";
// The version member here is not checked on read: a case swaps in another string and the file
// still loads.
const std::string kLearner = R"({"lesson_id":"0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b","cursor":2,"attempts":[],)"
                             R"("started_at":"2024-05-06T07:08:09Z","learner_state_version":"nerolith-v3.0"})";
// A single learner attempt. Cases splice it into kLearner's empty attempts array to test
// per-attempt rules.
const std::string kAttempt =
    R"({"block_id":"b1","submitted_at":"2024-05-06T07:08:09.250Z","correct":true,"is_first_attempt":true,)"
    R"("answer":"42","time_to_answer_ms":1500,"hint_count":2})";

// Each member holds raw JSON text, not a value, and the defaults make file_text({}) a complete
// file that loads. Designated initializers then override a single part.
struct FileParts {
    // The quotes belong to the member, so a case can put a non-string such as 3 in their place.
    std::string schema_version = R"("nerolith-v3.0")";
    std::string session = kSession;
    // This must start with its own comma, because file_text adds none. Setting it to "" drops
    // learner, default_open_as and generation_state all at once.
    std::string rest = R"(,"learner":null,"default_open_as":null,"generation_state":{"kind":"ready"})";
};

// The pieces are joined in a fixed order: schema_version, lesson, then whatever rest holds.
std::string file_text(const FileParts& p) {
    return R"({"schema_version":)" + p.schema_version + R"(,"lesson":)" + p.session + p.rest + "}";
}
// Here rest holds only generation_state, so learner and default_open_as are absent. The envelope
// case with the same rest shows that this still loads.
std::string with_generation_state(const std::string& g) { return file_text({.rest = R"(,"generation_state":)" + g}); }
std::string with_session(const std::string& s) { return file_text({.session = s}); }
// Places m as the value of the concept "c1" in an otherwise fixed session record.
std::string with_mastery(const std::string& m) {
    return with_session(R"({"lesson":)" + kLesson + R"(,"current_step_idx":0,"phase":"Answering","mastery":{"c1":)" +
                        m + "}}");
}
// Keeps generation_state after the learner but leaves default_open_as out.
std::string with_learner(const std::string& l) {
    return file_text({.rest = R"(,"learner":)" + l + R"(,"generation_state":{"kind":"ready"})"});
}
// Replaces only the first match. A missing `from` is reported as a test failure, and the text
// comes back unchanged so the case still runs.
std::string replace(std::string s, std::string_view from, std::string_view to) {
    auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// Collapses a parse into one comparable string: "loaded", or the error's display text.
std::string load_error(const std::string& text) {
    auto f = parse_lesson_file(text);
    return f ? "loaded" : to_string(f.error());
}

// The message without its position, which the positioned cases check apart.
std::string unpositioned(std::string message) {
    auto at = message.rfind(" at line ");
    return at == std::string::npos ? message : message.substr(0, at);
}

// A new file starts with no learner record, no default_open_as, and a ready generation state.
TEST(LessonFile, NewFileIsWrittenInTheStoredLayout) {
    LessonFile f = new_lesson_file(new_lesson_session(lesson_of({})));
    EXPECT_EQ(f.schema_version, "nerolith-v3.0");
    EXPECT_FALSE(f.learner);
    EXPECT_FALSE(f.default_open_as);
    EXPECT_EQ(f.generation_state, LessonGenerationState{GenerationReady{}});
    const std::string text = lesson_file_to_json(f);
    // Output is two-space indented, with members in the fixed order schema_version, lesson,
    // learner, default_open_as, generation_state. Absent optionals are written as null, and the
    // text ends at the closing brace with no newline.
    EXPECT_TRUE(text.starts_with("{\n  \"schema_version\": \"nerolith-v3.0\",\n  \"lesson\": {\n    \"lesson\": {\n"))
        << text;
    EXPECT_TRUE(
        text.ends_with("\n    \"current_step_idx\": 0,\n    \"phase\": \"Answering\",\n    \"mastery\": {}\n  },\n"
                       "  \"learner\": null,\n  \"default_open_as\": null,\n"
                       "  \"generation_state\": {\n    \"kind\": \"ready\"\n  }\n}"))
        << text;
}

// Builds a record that stresses the writer: non-ASCII text with quotes, sub-second times, a zero
// timestamp, an empty answer, an absent time_to_answer_ms, and mastery keys added out of order.
LessonFile rich_file() {
    LessonSession s = new_lesson_session(rich_lesson());
    // A wrong answer followed by acknowledging the rule leaves the session past its start.
    // MasteryMembersComeInAscendingConceptId finds a "c1" entry, so this submission also records
    // mastery under c1.
    EXPECT_TRUE(submit_answer_at(s, false, 1'714'979'289'000));
    EXPECT_TRUE(acknowledge_rule(s));
    s.mastery["zeta"] = Mastery{"zeta", {{"r", true, 7}}, {"r"}, false, true, 12, 0, 3};
    s.mastery["alpha"] = Mastery{"alpha", {}, {}, false, false, 0, 5, 0};
    LessonFile f = new_lesson_file(std::move(s));
    LearnerSession l = new_learner_session(*parse_uuid("0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b"));
    // The second member is nanoseconds (".250Z" later reads as 250'000'000). A value of 125 forces
    // the writer to keep a fraction finer than milliseconds.
    l.started_at = {1'714'979'289, 125};
    l.cursor = 3;
    // Non-ASCII text and embedded quotes must be escaped on write and restored exactly on read.
    l.learner_state_version = "khác \"v\"";
    // hint_count 255 is the top of the u8 range; the rule table shows that 256 is rejected.
    l.attempts.push_back({"b1", {1'714'979'289, 250'000'000}, true, true, "x = 1\n", 1500, 255});
    l.attempts.push_back({"b2", {0, 0}, false, false, "", std::nullopt, 0});
    f.learner = l;
    f.default_open_as = OpenAs::Learner;
    return f;
}

// Runs once per generation_state variant. ~0ull puts the largest u64 in last_block_idx, and the
// errored reason carries non-ASCII text and quotes. Byte equality on the second write shows the
// writer is deterministic for a given record.
TEST(LessonFile, RoundTripsToAnEqualRecordAndTheSameBytes) {
    for (LessonGenerationState g : {LessonGenerationState{GenerationReady{}},
                                    LessonGenerationState{GenerationGenerating{~0ull}},
                                    LessonGenerationState{GenerationErrored{"hết giờ \"timeout\""}}}) {
        LessonFile f = rich_file();
        f.generation_state = g;
        const std::string text = lesson_file_to_json(f);
        auto back = parse_lesson_file(text);
        ASSERT_TRUE(back) << to_string(back.error()) << "\n" << text;
        EXPECT_EQ(*back, f);
        EXPECT_EQ(lesson_file_to_json(*back), text);
    }
}

// b receives the same entries in reverse order, yet both write identical text. Entries appear
// sorted by concept id: alpha, then c1, then zeta.
TEST(LessonFile, MasteryMembersComeInAscendingConceptId) {
    LessonFile a = rich_file(), b = rich_file();
    b.lesson.mastery.clear();
    for (auto it = a.lesson.mastery.rbegin(); it != a.lesson.mastery.rend(); ++it) b.lesson.mastery.insert(*it);
    const std::string text = lesson_file_to_json(a);
    EXPECT_EQ(text, lesson_file_to_json(b));
    auto alpha = text.find("\"alpha\": {"), c1 = text.find("\"c1\": {"), zeta = text.find("\"zeta\": {");
    EXPECT_LT(alpha, c1);
    EXPECT_LT(c1, zeta);
    // npos is the largest size_t, so a missing alpha or c1 already fails a comparison above. A
    // missing zeta would pass c1 < zeta, so it is checked here.
    EXPECT_NE(zeta, std::string::npos);
}

// started_at must fall between two readings of now_utc taken around the call. The version is the
// one written into new files.
TEST(LessonFile, NewLearnerRecordStartsNow) {
    const Uuid id = new_uuid_v7();
    const UtcDateTime before = now_utc();
    LearnerSession l = new_learner_session(id);
    EXPECT_EQ(l.lesson_id, id);
    EXPECT_EQ(l.cursor, 0u);
    EXPECT_TRUE(l.attempts.empty());
    EXPECT_EQ(l.learner_state_version, "nerolith-v3.0");
    EXPECT_GE(l.started_at, before);
    EXPECT_LE(l.started_at, now_utc());
}

// parse_uuid accepts the uppercase form without hyphens, and the writer emits it lowercase and
// hyphenated. Whole seconds are written with no fraction, and an absent time_to_answer_ms is
// written as null.
TEST(LessonFile, LearnerRecordLayout) {
    LessonFile f = new_lesson_file(new_lesson_session(lesson_of({})));
    LearnerSession l = new_learner_session(*parse_uuid("0190A1B2C3D47E5F8A9B0C1D2E3F4A5B"));
    l.started_at = {1'714'979'289, 0};
    l.attempts.push_back({"b", {1'714'979'289, 0}, true, false, "a", std::nullopt, 1});
    f.learner = l;
    const std::string text = lesson_file_to_json(f);
    EXPECT_NE(text.find("  \"learner\": {\n    \"lesson_id\": \"0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b\",\n"
                        "    \"cursor\": 0,\n    \"attempts\": [\n      {\n        \"block_id\": \"b\",\n"
                        "        \"submitted_at\": \"2024-05-06T07:08:09Z\",\n        \"correct\": true,\n"
                        "        \"is_first_attempt\": false,\n        \"answer\": \"a\",\n"
                        "        \"time_to_answer_ms\": null,\n        \"hint_count\": 1\n      }\n    ],\n"
                        "    \"started_at\": \"2024-05-06T07:08:09Z\",\n"
                        "    \"learner_state_version\": \"nerolith-v3.0\"\n  },\n"),
              std::string::npos)
        << text;
}

// What reads, and what each file that does not read says (position aside).
TEST(LessonFile, ReadingRulesAndErrorTexts) {
    // Every failure that is not a read error carries this prefix.
    const std::string corrupt = "file is corrupt: ";
    // Rules the table shows. Unknown members are ignored in the envelope, the session, mastery and
    // generation_state, but the lesson record rejects them. Any record may also be written as an
    // array in member order. An enum may be a bare string or an object whose value is null.
    // Trailing whitespace is allowed, but a leading byte-order mark is not.
    struct Case {
        std::string text;
        // Cases are checked in order. A failing case prints its input text, so the table needs no
        // case names.
        std::string result;  // "loaded" or the display text without position
    } cases[] = {
        {file_text({}), "loaded"},
        // Version check: byte for byte, only after a complete read.
        {file_text({.schema_version = R"("Nerolith-v3.0")"}),
         R"(unsupported schema_version: found "Nerolith-v3.0", supported ["nerolith-v3.0"])"},
        {file_text({.schema_version = R"(" nerolith-v3.0")"}),
         R"(unsupported schema_version: found " nerolith-v3.0", supported ["nerolith-v3.0"])"},
        {file_text({.schema_version = R"("nerolith-v3.0.1")"}),
         R"(unsupported schema_version: found "nerolith-v3.0.1", supported ["nerolith-v3.0"])"},
        {file_text({.schema_version = R"("nerolith-v2.0\t\"\\")"}),
         R"(unsupported schema_version: found "nerolith-v2.0\t\"\\", supported ["nerolith-v3.0"])"},
        // Combining marks, invisible and control characters are escaped, other text is kept.
        {file_text({.schema_version = R"("nerolith-v3.0e\u0301\u0303 ư\u200b\u0000\r\n\u007f")"}),
         R"(unsupported schema_version: found "nerolith-v3.0e\u{301}\u{303} ư\u{200b}\0\r\n\u{7f}", supported ["nerolith-v3.0"])"},
        {file_text({.schema_version = R"("\u0301")"}),
         R"(unsupported schema_version: found "\u{301}", supported ["nerolith-v3.0"])"},
        {file_text({.schema_version = R"("nerolith-v2.0")", .rest = ""}), corrupt + "missing field `generation_state`"},
        {file_text({.schema_version = "3"}), corrupt + "invalid type: integer `3`, expected a string"},
        // The envelope.
        {file_text({.rest = R"(,"generation_state":{"kind":"ready"})"}), "loaded"},
        {file_text({.rest = R"(,"extra":[1,{"x":null}],"generation_state":{"kind":"ready","more":{}})"}), "loaded"},
        {R"({"lesson":)" + kSession + R"(,"schema_version":"nerolith-v3.0","lesson":)" + kSession +
             R"(,"generation_state":{"kind":"ready"}})",
         corrupt + "duplicate field `lesson`"},
        {R"({"generation_state":{"kind":"ready"}})", corrupt + "missing field `schema_version`"},
        {R"("x")", corrupt + R"(invalid type: string "x", expected struct LessonFile)"},
        {R"(["nerolith-v3.0",)" + kSession + R"(,null,"Author",{"kind":"ready"}])", "loaded"},
        {R"(["nerolith-v3.0",)" + kSession + "]",
         corrupt + "invalid length 2, expected struct LessonFile with 5 elements"},
        {R"(["nerolith-v3.0",)" + kSession + R"(,null,null,{"kind":"ready"},1])", corrupt + "trailing characters"},
        {file_text({}) + " \n\t\r\n", "loaded"},
        {file_text({}) + " x", corrupt + "trailing characters"},
        {"", corrupt + "EOF while parsing a value"},
        {"\xEF\xBB\xBF" + file_text({}), corrupt + "expected value"},
        {file_text({}).substr(0, 40), corrupt + "EOF while parsing a string"},
        {"{\"schema_version\":\"nerolith-v3.0\xff\"}", corrupt + "stream did not contain valid UTF-8"},
        // default_open_as.
        {file_text({.rest = R"(,"default_open_as":"author","generation_state":{"kind":"ready"})"}),
         corrupt + "unknown variant `author`, expected `Author` or `Learner`"},
        {file_text({.rest = R"(,"default_open_as":{"Learner":null},"generation_state":{"kind":"ready"})"}), "loaded"},
        {file_text({.rest = R"(,"default_open_as":1,"generation_state":{"kind":"ready"})"}),
         corrupt + "expected value"},
        {file_text({.rest = R"(,"default_open_as":true,"generation_state":{"kind":"ready"})"}),
         corrupt + "expected value"},
        {file_text({.rest = R"(,"default_open_as":["Author"],"generation_state":{"kind":"ready"})"}),
         corrupt + "expected value"},
        // generation_state.
        {with_generation_state(R"({"last_block_idx":4,"kind":"generating"})"), "loaded"},
        {with_generation_state(R"({"kind":"ready","reason":"x"})"), "loaded"},
        {with_generation_state(R"({"kind":"Ready"})"),
         corrupt + "unknown variant `Ready`, expected one of `generating`, `ready`, `errored`"},
        {with_generation_state(R"({"kind":"errored"})"), corrupt + "missing field `reason`"},
        {with_generation_state(R"({"kind":"generating"})"), corrupt + "missing field `last_block_idx`"},
        {with_generation_state(R"({"reason":"a"})"), corrupt + "missing field `kind`"},
        {with_generation_state(R"({"kind":"ready","kind":"ready"})"), corrupt + "duplicate field `kind`"},
        {with_generation_state(R"({"kind":"errored","reason":"a","reason":"b"})"),
         corrupt + "duplicate field `reason`"},
        {with_generation_state(R"({"kind":"generating","last_block_idx":-1})"),
         corrupt + "invalid value: integer `-1`, expected u64"},
        {with_generation_state(R"("ready")"),
         corrupt + R"(invalid type: string "ready", expected internally tagged enum LessonGenerationState)"},
        {with_generation_state("null"),
         corrupt + "invalid type: null, expected internally tagged enum LessonGenerationState"},
        {with_generation_state(R"(["generating",7])"), "loaded"},
        {with_generation_state(R"(["ready"])"), "loaded"},
        {with_generation_state(R"(["generating"])"),
         corrupt + "invalid length 0, expected struct variant LessonGenerationState::Generating with 1 element"},
        {with_generation_state(R"({"kind":"generating","last_block_idx":"x","last_block_idx":1})"),
         corrupt + R"(invalid type: string "x", expected u64)"},
        {with_generation_state(R"({"kind":"generating","last_block_idx":1,"last_block_idx":"x"})"),
         corrupt + "duplicate field `last_block_idx`"},
        {with_generation_state(R"({"kind":"generating","reason":1,"reason":2,"last_block_idx":3})"), "loaded"},
        {with_generation_state(R"(["ready",1])"), corrupt + "invalid length 1, expected 0 elements in sequence"},
        {with_generation_state(R"(["errored","a","b"])"), corrupt + "invalid length 2, expected 1 element in sequence"},
        {with_generation_state(R"([])"), corrupt + "missing field `kind`"},
        {with_generation_state(R"(["errored"])"),
         corrupt + "invalid length 0, expected struct variant LessonGenerationState::Errored with 1 element"},
        // The session record.
        {with_session(R"({"lesson":)" + kLesson + R"(,"phase":"Answering"})"),
         corrupt + "missing field `current_step_idx`"},
        {with_session(replace(kSession, R"("Answering")", R"("answering")")),
         corrupt +
             "unknown variant `answering`, expected one of `Answering`, `AwaitingRuleAck`, `Rotating`, `Complete`"},
        {with_session(replace(kSession, R"("Answering")", R"({"AwaitingRuleAck":null})")), "loaded"},
        {with_session(replace(kSession, R"("current_step_idx":0)", R"("current_step_idx":1.0)")),
         corrupt + "invalid type: floating point `1.0`, expected u64"},
        {with_session(replace(kSession, R"("current_step_idx":0)", R"("current_step_idx":"0")")),
         corrupt + R"(invalid type: string "0", expected u64)"},
        {with_session(replace(kSession, R"("mastery":{})", R"("mastery":{},"notes":"x")")), "loaded"},
        {with_session("[" + kLesson + R"(,0,"Complete"])"),
         corrupt + "invalid length 3, expected struct LessonSession with 4 elements"},
        {with_session(replace(kSession, R"("id":"l",)", R"("id":"l","zzz":1,)")),
         corrupt + "unknown field `zzz`, expected one of `id`, `schema_version`, `title`, `domain`, `objective_id`, "
                   "`estimated_seconds`, `steps`, `signals`, `metadata`"},
        // Mastery.
        {with_mastery(kMastery), "loaded"},
        {with_mastery(replace(kMastery, R"(,"srs_box":3,"last_reviewed_ms":9)", "")), "loaded"},
        {with_mastery(replace(kMastery, R"("time_spent_ms":5,)", "")), corrupt + "missing field `time_spent_ms`"},
        {with_mastery(replace(kMastery, R"("mastered":false,)", R"("mastered":false,"mastered":true,)")),
         corrupt + "duplicate field `mastered`"},
        {with_mastery(replace(kMastery, R"("mastered":false,)", R"("mastered":false,"colour":[1,2],)")), "loaded"},
        {with_mastery(replace(kMastery, R"("srs_box":3)", R"("srs_box":300)")),
         corrupt + "invalid value: integer `300`, expected u8"},
        {with_mastery(replace(kMastery, R"("mastered":false)", R"("mastered":0)")),
         corrupt + "invalid type: integer `0`, expected a boolean"},
        {with_mastery(R"(["c1",[],[],false,false,0])"), "loaded"},
        {with_mastery(R"(["c1",[],[],false,false])"),
         corrupt + "invalid length 5, expected struct Mastery with 8 elements"},
        {with_mastery(R"(["c1",[["a",true]],[],false,false,0])"),
         corrupt + "invalid length 2, expected struct Attempt with 3 elements"},
        {with_mastery(R"("c1")"), corrupt + R"(invalid type: string "c1", expected struct Mastery)"},
        // The learner record.
        {with_learner(kLearner), "loaded"},
        {with_learner(replace(kLearner, "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b", "0190A1B2C3D47E5F8A9B0C1D2E3F4A5B")),
         "loaded"},
        {with_learner(replace(kLearner, "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b", "0190a1b2")),
         corrupt + "UUID parsing failed: invalid length: expected length 32 for simple format, found 8"},
        {with_learner(replace(kLearner, R"("0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b")", "5")),
         corrupt + "invalid type: integer `5`, expected a formatted UUID string"},
        {with_learner(replace(kLearner, R"("cursor":2,)", "")), corrupt + "missing field `cursor`"},
        {with_learner(replace(kLearner, R"("nerolith-v3.0")", R"("something else")")), "loaded"},
        {with_learner(replace(kLearner, R"("2024-05-06T07:08:09Z")", R"("2024-05-06T07:08:09")")),
         corrupt + "premature end of input"},
        {with_learner(replace(kLearner, R"("2024-05-06T07:08:09Z")", "1714979289")),
         corrupt + "invalid type: integer `1714979289`, expected an RFC 3339 formatted date and time string"},
        {with_learner(replace(kLearner, R"("attempts":[])", R"("attempts":[)" + kAttempt + "]")), "loaded"},
        {with_learner(replace(kLearner,
                              R"("attempts":[])",
                              R"("attempts":[)" + replace(kAttempt, R"("time_to_answer_ms":1500,)", "") + "]")),
         "loaded"},
        {with_learner(replace(kLearner,
                              R"("attempts":[])",
                              R"("attempts":[)" + replace(kAttempt, R"("hint_count":2)", R"("hint_count":256)") + "]")),
         corrupt + "invalid value: integer `256`, expected u8"},
        {with_learner(replace(
             kLearner, R"("attempts":[])", R"("attempts":[)" + replace(kAttempt, R"("answer":"42",)", "") + "]")),
         corrupt + "missing field `answer`"},
        {with_learner(replace(kLearner, R"("attempts":[])", R"("attempts":["a"])")),
         corrupt + R"(invalid type: string "a", expected struct Attempt)"},
        {with_learner(R"(["0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b",0,[],"2024-05-06T07:08:09Z"])"),
         corrupt + "invalid length 4, expected struct LearnerSession with 5 elements"},
    };
    // Every expected result in this table is without position, so a change to column counting does
    // not break these cases.
    for (const auto& c : cases) EXPECT_EQ(unpositioned(load_error(c.text)), c.result) << c.text;
}

// Lines start at 1, and the column is that of the last character read, or 0 when nothing was read.
// In "  \"schema_version\": 3", the key ends at column 18 and ':' and the blank take columns 19
// and 20, so the 3 stands at 21. The first "lesson" fails on its own value before the duplicate is
// reached.
TEST(LessonFile, ErrorsCarryTheirPosition) {
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "file is corrupt: EOF while parsing a value at line 1 column 0"},
        {"\xEF\xBB\xBF{}", "file is corrupt: expected value at line 1 column 1"},
        {"{\n  \"schema_version\": \"nerolith-v3.0\"\n}", "file is corrupt: missing field `lesson` at line 3 column 1"},
        {"{\n  \"schema_version\": 3\n}",
         "file is corrupt: invalid type: integer `3`, expected a string at line 2 column 21"},
        {"{\n  \"lesson\": 1,\n  \"lesson\": 2\n}",
         "file is corrupt: invalid type: integer `1`, expected struct LessonSession at line 2 column 13"},
        {file_text({}) + "\n x", "file is corrupt: trailing characters at line 2 column 2"},
        // The variant's own fields are checked once its object or array is
        // closed, so their errors stand where the enclosing record stands.
        {replace(file_text({}),
                 R"("generation_state":{"kind":"ready"}})",
                 "\"generation_state\": {\n  \"kind\": \"errored\"\n}\n}"),
         "file is corrupt: missing field `reason` at line 4 column 1"},
        {replace(file_text({}), R"({"kind":"ready"}})", R"(["generating"] , "x":1})"),
         "file is corrupt: invalid length 0, expected struct variant LessonGenerationState::Generating with 1 element "
         "at line 1 column " +
             std::to_string(file_text({}).size() - 2)},  // the blank before ","
    };
    // Compares full messages, position included.
    for (const auto& c : cases) EXPECT_EQ(load_error(c.text), c.error) << c.text;
}

TEST(LessonFile, ReadValuesAreKept) {
    auto f = parse_lesson_file(
        with_learner(replace(replace(kLearner, R"("2024-05-06T07:08:09Z")", R"("2024-05-06T09:08:09+02:00")"),
                             R"("attempts":[])",
                             R"("attempts":[)" + replace(kAttempt, R"("time_to_answer_ms":1500,)", "") + "]")));
    ASSERT_TRUE(f) << to_string(f.error());
    // The +02:00 offset is folded in, giving the same UTC seconds that the Z spelling gives
    // elsewhere.
    EXPECT_EQ(f->learner->started_at, (UtcDateTime{1'714'979'289, 0}));
    EXPECT_EQ(f->learner->attempts.at(0).time_to_answer_ms, std::nullopt);
    // The ".250" fraction reads as 250'000'000 nanoseconds.
    EXPECT_EQ(f->learner->attempts.at(0).submitted_at, (UtcDateTime{1'714'979'289, 250'000'000}));

    // Inside the tagged object, "kind" may come after the variant's own member, and an unknown
    // member is ignored.
    auto g = parse_lesson_file(with_generation_state(R"({"last_block_idx":4,"kind":"generating","x":1})"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->generation_state, LessonGenerationState{GenerationGenerating{4}});

    auto o = parse_lesson_file(
        file_text({.rest = R"(,"default_open_as":{"Learner":null},"generation_state":{"kind":"ready"})"}));
    ASSERT_TRUE(o);
    // The object form with a null value reads the same as the bare variant name.
    EXPECT_EQ(o->default_open_as, OpenAs::Learner);

    auto m =
        parse_lesson_file(with_mastery(replace(kMastery, R"(,"srs_box":3,"last_reviewed_ms":9)", R"(,"srs_box":0)")));
    ASSERT_TRUE(m);
    // An srs_box given as 0 stays 0, and a missing last_reviewed_ms reads as 0.
    EXPECT_EQ(m->lesson.mastery.at("c1").srs_box, 0);
    EXPECT_EQ(m->lesson.mastery.at("c1").last_reviewed_ms, 0u);
    auto d = parse_lesson_file(with_mastery(replace(kMastery, R"(,"srs_box":3,"last_reviewed_ms":9)", "")));
    ASSERT_TRUE(d);
    // A missing srs_box reads as 1, not 0, so omitting it is not the same as writing zero.
    EXPECT_EQ(d->lesson.mastery.at("c1").srs_box, 1);

    // A repeated member of "mastery" keeps its last value.
    auto twice = parse_lesson_file(with_session(
        R"({"lesson":)" + kLesson + R"(,"current_step_idx":7,"phase":"Rotating","mastery":{"c1":)" + kMastery +
        R"(,"c1":)" + replace(kMastery, R"("time_spent_ms":5)", R"("time_spent_ms":6)") + "}}"));
    ASSERT_TRUE(twice) << to_string(twice.error());
    // The second "c1" replaced the first, and the members after the mastery object were still
    // read.
    EXPECT_EQ(twice->lesson.mastery.at("c1").time_spent_ms, 6u);
    EXPECT_EQ(twice->lesson.phase, Phase::Rotating);
    EXPECT_EQ(twice->lesson.current_step_idx, 7u);
}

// Operating-system failures keep the system's message and error number, behind the "transient read
// error" prefix.
TEST(LessonFile, LoadReportsReadFailures) {
    auto missing = load_lesson_file("/nonexistent-tessaloom/lesson.json");
    ASSERT_FALSE(missing);
    EXPECT_EQ(to_string(missing.error()), "transient read error: No such file or directory (os error 2)");
    auto folder = load_lesson_file("/");
    ASSERT_FALSE(folder);
    EXPECT_EQ(to_string(folder.error()), "transient read error: Is a directory (os error 21)");
}

// ASCII letters are lowercased and digits kept. Every run of other bytes, including non-ASCII
// letters and invalid UTF-8, becomes one hyphen, and hyphens at either end are dropped. So
// "Phương" gives "ph-ng", and a title with no ASCII letters or digits gives "".
TEST(Slugify, Cases) {
    struct Case {
        const char* title;
        const char* slug;
    } cases[] = {
        {"Understanding Linear Equations in One Variable", "understanding-linear-equations-in-one-variable"},
        {"Phương trình bậc nhất", "ph-ng-tr-nh-b-c-nh-t"},
        {"Phu\xCC\x9Bo\xCC\x9Bng", "phu-o-ng"},  // decomposed: base letters stay
        {"Đạo hàm", "o-h-m"},
        {"Bài 1: Số đo góc (Phần 2)", "b-i-1-s-o-g-c-ph-n-2"},
        {"đ", ""},
        {"  --Hello, World!--  ", "hello-world"},
        {"Math 101: Sets & Maps!", "math-101-sets-maps"},
        {"日本語のタイトル", ""},
        {"", ""},
        {"!@#$%^&*()", ""},
        {"ABC-def_GHI", "abc-def-ghi"},
        {"a\xFF\xFE"
         "b",
         "a-b"},
    };
    // The title is printed on failure, so each row can be found by its input.
    for (const auto& c : cases) EXPECT_EQ(slugify(c.title), c.slug) << c.title;
}

}  // namespace
}  // namespace tessaloom
