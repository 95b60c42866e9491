#include <set>
#include <string>

#include <gtest/gtest.h>

#include "daemon_fixture.h"
#include "schema/lesson.h"
#include "schema/pretty_writer.h"
#include "schema/text_reader.h"

namespace tessaloom {
namespace {

using Event = testing::Recorder::Event;

class StandInDaemon : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("TESSALOOM_DAEMON_SCRIPT");
        Settings s = Settings::default_();
        s.python_path = testing::test_python();
        auto ctx = testing::link_context();
        std::string python = resolve_python(s, ctx);
        // Checks that resolve_python returned the interpreter named in the settings rather than
        // one found some other way.
        ASSERT_EQ(python, s.python_path);
        auto c = DaemonClient::connect(python, ctx);
        ASSERT_TRUE(c) << c.error();
        // A fatal ASSERT above returns from SetUp with client left empty, and GoogleTest then
        // skips the test body.
        client.emplace(std::move(*c));
    }

    // The payload of a lesson reply, after checking the statuses around it.
    JsonValue generate(const GenerateRequest& request, std::source_location where = std::source_location::current()) {
        // A good reply has at least three events, ending with the payload and then Done. With
        // fewer, an empty JsonValue is returned, so the caller's read_lesson fails instead of
        // indexing past the start.
        auto events = testing::serve_bounded(*client, request, "the stand-in's lesson", where);
        EXPECT_GE(events.size(), 3u);
        if (events.size() < 3) return {};
        EXPECT_EQ(std::get<DaemonStatus>(events.back()), DaemonStatus{DaemonStatus::Done{}});
        return std::get<JsonValue>(events[events.size() - 2]);
    }

    // A nullopt kinds list sends no list at all. A nullopt n sends no rotation count, which yields
    // the default pool of 3 (see PoolSizeFollowsTheRequestWithDistinctIds).
    static GenerateRequest request(std::optional<std::vector<std::string>> kinds, std::optional<std::uint8_t> n) {
        GenerateRequest r;
        r.topic_slug = "Phép cộng";
        r.difficulty = "beginner";
        r.target_language = "Tiếng Việt";
        r.provider = {"https://api.example/v1", "SECRET-KEY-123", "model"};
        r.enabled_block_types = std::move(kinds);
        r.rotation_count = n;
        return r;
    }

    std::optional<DaemonClient> client;
};

// A set, so each distinct block tag is counted once however many steps use it; size() is therefore
// the number of kinds present.
std::set<std::string> kinds_in_steps(const Lesson& lesson) {
    std::set<std::string> kinds;
    for (const auto& step : lesson.steps)
        for (const auto& block : step.blocks) kinds.insert(std::string(block.tag()));
    return kinds;
}

// The pointer refers into lesson and is valid only while lesson lives. It is null when no step
// carries a concept.
const Concept* first_concept(const Lesson& lesson) {
    for (const auto& step : lesson.steps)
        if (step.concept_) return &*step.concept_;
    return nullptr;
}

// Builds one choice per tag in kBlockTags plus one with every tag. Every lesson must contain
// "text" even when it was not requested, and a rotation count of 2 gives a pool of exactly 2.
TEST_F(StandInDaemon, EachKindAloneAndAllTogetherReadStrictly) {
    std::vector<std::vector<std::string>> choices;
    std::vector<std::string> all(kBlockTags.begin(), kBlockTags.end());
    for (const auto& tag : all) choices.push_back({tag});
    choices.push_back(all);
    for (const auto& kinds : choices) {
        SCOPED_TRACE(kinds.size() == 1 ? kinds.front() : "all kinds");
        JsonValue payload = generate(request(kinds, 2));
        auto lesson = read_lesson(payload);
        ASSERT_TRUE(lesson) << lesson.error().text();
        auto seen = kinds_in_steps(*lesson);
        EXPECT_TRUE(seen.contains("text"));
        for (const auto& k : kinds) EXPECT_TRUE(seen.contains(k)) << k;
        const Concept* concept_ = first_concept(*lesson);
        ASSERT_NE(concept_, nullptr);
        EXPECT_FALSE(concept_->rule_explanation.rule_statement.empty());
        EXPECT_EQ(concept_->rotation_pool.size(), 2u);
    }
}

// Worked table: no count gives 3 variants, 0 gives an empty pool, and 7 gives 7. With no kinds
// list, the number of distinct tags must equal kBlockKindCount. The ids set must be as large as
// the pool, so no id repeats.
TEST_F(StandInDaemon, PoolSizeFollowsTheRequestWithDistinctIds) {
    for (auto [count, expected] : {std::pair{std::optional<std::uint8_t>(), 3},
                                   {std::optional<std::uint8_t>(0), 0},
                                   {std::optional<std::uint8_t>(7), 7}}) {
        auto lesson = read_lesson(generate(request(std::nullopt, count)));
        ASSERT_TRUE(lesson) << lesson.error().text();
        EXPECT_EQ(kinds_in_steps(*lesson).size(), kBlockKindCount) << "no list: every kind";
        const Concept* concept_ = first_concept(*lesson);
        ASSERT_NE(concept_, nullptr);
        ASSERT_EQ(concept_->rotation_pool.size(), static_cast<std::size_t>(expected));
        std::set<std::string> ids;
        for (const auto& r : concept_->rotation_pool) ids.insert(r.id);
        EXPECT_EQ(ids.size(), concept_->rotation_pool.size());
    }
}

// Variants are questions of the kinds the author enabled, taken in turn;
// only when no answerable kind is enabled does a multiple-choice question
// stand in for them.
TEST_F(StandInDaemon, VariantKindsFollowTheEnabledAnswerableKinds) {
    struct Case {
        std::vector<std::string> enabled;
        std::vector<std::string> variants;
    };
    // Worked case: from text, drag_order, flashcard and fill_in_blank, only drag_order and
    // fill_in_blank become variants, alternating across the four slots.
    const std::vector<Case> cases = {
        {{"numeric_input"}, {"numeric_input", "numeric_input", "numeric_input", "numeric_input"}},
        {{"text", "drag_order", "flashcard", "fill_in_blank"},
         {"drag_order", "fill_in_blank", "drag_order", "fill_in_blank"}},
        {{"match_pairs", "math_input", "multiple_choice"},
         {"match_pairs", "math_input", "multiple_choice", "match_pairs"}},
        {{"text", "flashcard", "slider_explore"},
         {"multiple_choice", "multiple_choice", "multiple_choice", "multiple_choice"}},
        {{}, {"multiple_choice", "multiple_choice", "multiple_choice", "multiple_choice"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enabled.empty() ? std::string("none") : c.enabled.front());
        auto lesson = read_lesson(generate(request(c.enabled, 4)));
        ASSERT_TRUE(lesson) << lesson.error().text();
        const Concept* concept_ = first_concept(*lesson);
        ASSERT_NE(concept_, nullptr);
        std::vector<std::string> seen;
        for (const auto& r : concept_->rotation_pool) seen.emplace_back(r.question_block.tag());
        EXPECT_EQ(seen, c.variants);
    }
}

// Sends the same request twice and expects equal JSON. Checks that the provider key appears
// nowhere in the compact JSON and that the stderr tail stays empty.
TEST_F(StandInDaemon, DeterministicAndSilentAboutTheRequest) {
    auto r = request(std::vector<std::string>{"flashcard"}, 3);
    JsonValue lesson = generate(r);
    EXPECT_EQ(lesson, generate(r));
    EXPECT_EQ(to_compact_json(lesson).find("SECRET-KEY-123"), std::string::npos) << "the key stays out of the lesson";
    EXPECT_TRUE(client->stderr_tail().snapshot().empty()) << "nothing of the request reaches stderr";
}

// A request with schema 1.0 must get exactly two events, the second Failed. A normal request
// afterwards must still yield a readable lesson.
TEST_F(StandInDaemon, BadRequestsGetAnErrorAndTheDaemonStaysUp) {
    GenerateRequest wrong = request(std::nullopt, 1);
    wrong.schema_version = "1.0";
    auto events = testing::serve_bounded(*client, wrong, "the error for schema 1.0");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(std::get<DaemonStatus>(events[1]).is<DaemonStatus::Failed>());
    EXPECT_TRUE(read_lesson(generate(request(std::nullopt, 1))));
}

// Another client may send a lone surrogate as a \u escape: the daemon still
// answers with one lesson, and says nothing on its error stream.
TEST(StandInProcess, LoneSurrogateEscapeInARequest) {
    ::unsetenv("TESSALOOM_DAEMON_SCRIPT");
    auto child = spawn_process(daemon_process_spec(testing::test_python(), testing::link_context()));
    ASSERT_TRUE(child);
    const std::string request =
        R"({"type":"generate","schema_version":"2.0","topic_slug":"a\ud800b","difficulty":"beginner",)"
        R"("source_material":"","instruction_prompt":"","target_language":"en",)"
        R"("provider":{"base_url":"u","api_key":"SECRET-KEY-123","model":"m"}})"
        "\n";
    ASSERT_TRUE(write_all(child->in.get(), request));
    // Closing the child's stdin ends its input, so the read loop below finishes once stdout
    // reaches its end.
    child->in.reset();
    LineReader out(child->out.get());
    std::vector<std::string> lines;
    for (;;) {
        auto line = out.read_line();
        if (!std::holds_alternative<LineReader::Line>(line)) break;
        lines.push_back(std::get<LineReader::Line>(line).text);
    }
    LineReader err(child->err.get());
    EXPECT_TRUE(std::holds_alternative<LineReader::End>(err.read_line())) << "nothing on stderr";
    EXPECT_EQ(wait_process(child->pid), 0);
    // Only the ready line and the fifth line are checked exactly; the fifth holds the reply object
    // with the payload.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], R"({"type":"ready","schema_versions":["2.0"]})");
    auto reply = read_json_value(lines[4]);
    ASSERT_TRUE(reply);
    ASSERT_TRUE(reply->find("payload"));
    EXPECT_TRUE(read_lesson(*reply->find("payload")));
}

// The whole path as the program takes it: default settings, the root found
// by walking up from this test, the interpreter named by PYTHON, and the
// requests served through the channel by daemon_task.
TEST(EndToEnd, DiscoveryStartsTheStandInAndEveryKindReadsStrictly) {
    ::unsetenv("TESSALOOM_DAEMON_SCRIPT");
    DiscoveryContext ctx = process_discovery_context();
    // The wrapper pins PYTHON to the test interpreter and hides TESSALOOM_ROOT, so the root must
    // be found by walking up. Every other name falls through to the real environment.
    ctx.env = [own = ctx.env, py = testing::test_python()](std::string_view name) -> std::optional<std::string> {
        if (name == "PYTHON") return py;
        if (name == "TESSALOOM_ROOT") return std::nullopt;
        return own(name);
    };
    ASSERT_TRUE(find_project_root(ctx)) << "the repository is found walking up from the test";
    ASSERT_EQ(resolve_python(Settings::default_(), ctx), testing::test_python());

    std::vector<std::vector<std::string>> choices;
    std::vector<std::string> all(kBlockTags.begin(), kBlockTags.end());
    for (const auto& tag : all) choices.push_back({tag});
    choices.push_back(all);
    // All requests are queued before daemon_task runs.
    auto [link, requests] = make_daemon_link();
    for (const auto& kinds : choices) {
        GenerateRequest r;
        r.topic_slug = "Phân số";
        r.difficulty = "beginner";
        r.target_language = "Tiếng Việt";
        r.provider = {"https://api.example/v1", "SECRET-KEY-123", "model"};
        r.enabled_block_types = kinds;
        link.send(r);
    }
    // Replacing link drops the sending end, so the channel ends after the queued requests and
    // daemon_task can return.
    link = DaemonLink{};
    std::vector<Event> seen;
    {
        // The bound covers only the daemon_task call inside this block.
        testing::ReplyBound bound("a lesson for every kind");
        daemon_task(std::move(requests),
                    Settings::default_(),
                    DaemonTaskHooks{{},
                                    [&](DaemonStatus s) { seen.emplace_back(std::move(s)); },
                                    [&](JsonValue v) { seen.emplace_back(std::move(v)); }},
                    ctx);
    }

    // The first event must be Connected, and each payload must be followed at once by Done.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(std::get<DaemonStatus>(seen.front()), DaemonStatus{DaemonStatus::Connected{}});
    std::vector<JsonValue> lessons;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        if (auto* v = std::get_if<JsonValue>(&seen[i])) {
            lessons.push_back(*v);
            ASSERT_LT(i + 1, seen.size());
            EXPECT_EQ(std::get<DaemonStatus>(seen[i + 1]), DaemonStatus{DaemonStatus::Done{}});
        } else {
            // GoogleTest evaluates the streamed message only when the expectation fails, so get_if
            // is dereferenced only for a Failed status.
            EXPECT_FALSE(std::get<DaemonStatus>(seen[i]).is<DaemonStatus::Failed>())
                << std::get<DaemonStatus>(seen[i]).get_if<DaemonStatus::Failed>()->message;
        }
    }
    // Payloads arrive in the order the requests were sent. No rotation count was set, so each pool
    // has the default size.
    ASSERT_EQ(lessons.size(), choices.size());
    for (std::size_t i = 0; i < choices.size(); ++i) {
        SCOPED_TRACE(choices[i].size() == 1 ? choices[i].front() : "all kinds");
        auto lesson = read_lesson(lessons[i]);
        ASSERT_TRUE(lesson) << lesson.error().text();
        auto kinds = kinds_in_steps(*lesson);
        EXPECT_TRUE(kinds.contains("text"));
        for (const auto& k : choices[i]) EXPECT_TRUE(kinds.contains(k)) << k;
        const Concept* concept_ = first_concept(*lesson);
        ASSERT_NE(concept_, nullptr);
        EXPECT_EQ(concept_->rotation_pool.size(), 3u) << "the default pool size";
    }
}

}  // namespace
}  // namespace tessaloom
