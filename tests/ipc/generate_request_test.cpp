/*
 * Tests three pieces of the request code. request_line writes a GenerateRequest as one JSON object
 * with a fixed field order. with_source_folder trims the folder or drops it. The schema check
 * accepts only version 2.0 and formats the mismatch text.
 */
#include <gtest/gtest.h>

#include "ipc/generate_request.h"
#include "ipc/schema_check.h"

namespace tessaloom {
namespace {

// Fills the fields every case shares; provider holds base_url, api_key and model, in that order.
GenerateRequest base() {
    GenerateRequest r;
    r.topic_slug = "t";
    r.difficulty = "beginner";
    r.target_language = "English";
    r.provider = {"https://x/v1", "k", "m"};
    return r;
}

TEST(RequestLine, Layouts) {
    struct Case {
        const char* name;
        GenerateRequest request;
        std::string expected;
    };
    // Required fields always appear, with source_material and instruction_prompt as empty strings
    // when unset; optional fields follow provider only when set.
    const std::string head = R"({"type":"generate","schema_version":"2.0","topic_slug":"t","difficulty":"beginner",)"
                             R"("source_material":"","instruction_prompt":"","target_language":"English",)"
                             R"("provider":{"base_url":"https://x/v1","api_key":"k","model":"m"})";
    GenerateRequest some = base();
    some.rotation_count = 3;
    some.enabled_block_types = std::vector<std::string>{"text", "multiple_choice"};
    GenerateRequest empty_list = base();
    // An empty list is present, not absent, so it is written as [].
    empty_list.enabled_block_types = std::vector<std::string>{};
    GenerateRequest all = some;
    all.pedagogy_style = "lumora";
    all.source_folder = "/home/u/docs";
    GenerateRequest texts = base();
    texts.topic_slug = "Phép cộng";
    texts.instruction_prompt = "line one\nline \"two\"\t\\ \x01\x1f";
    const Case cases[] = {
        {"no optional field", base(), head + "}"},
        {"rotation count and kinds",
         some,
         head + R"(,"rotation_count":3,"enabled_block_types":["text","multiple_choice"]})"},
        {"empty kinds list", empty_list, head + R"(,"enabled_block_types":[]})"},
        {"everything",
         all,
         head + R"(,"rotation_count":3,"enabled_block_types":["text","multiple_choice"],)"
                R"("pedagogy_style":"lumora","source_folder":"/home/u/docs"})"},
        {"escapes and UTF-8",
         texts,
         R"({"type":"generate","schema_version":"2.0","topic_slug":"Phép cộng","difficulty":"beginner",)"
         R"("source_material":"","instruction_prompt":"line one\nline \"two\"\t\\ \u0001\u001f",)"
         R"("target_language":"English","provider":{"base_url":"https://x/v1","api_key":"k","model":"m"}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(request_line(c.request), c.expected);
    }
}

TEST(WithSourceFolder, TrimsOrDrops) {
    GenerateRequest r = base();
    r.source_folder = "/old";
    EXPECT_EQ(with_source_folder(r, std::nullopt).source_folder, std::nullopt);
    // A whitespace-only folder counts as no folder.
    EXPECT_EQ(with_source_folder(r, " \t\n").source_folder, std::nullopt);
    // Leading spaces and trailing whitespace, including U+3000, are trimmed, while the inner
    // backslashes stay.
    auto windows = with_source_folder(r, "  C:\\Users\\An\\Docs \u3000");
    EXPECT_EQ(windows.source_folder, "C:\\Users\\An\\Docs");
    // Backslashes are escaped when the folder is written out.
    EXPECT_NE(request_line(windows).find(R"("source_folder":"C:\\Users\\An\\Docs"})"), std::string::npos);
    windows.source_folder = r.source_folder;
    // Once the folder is restored, the two requests compare equal, so with_source_folder changed
    // nothing else.
    EXPECT_EQ(windows, r) << "nothing else changes";
}

TEST(SchemaCheck, AcceptsOnlyTheProtocolVersion) {
    EXPECT_EQ(check_daemon_schema({"1.0", "2.0"}), "2.0");
    // Matching is exact: a longer version string or one with a leading space is not 2.0.
    auto m = check_daemon_schema({"2.0.1", " 2.0"});
    ASSERT_FALSE(m);
    // The fields are what was offered, what the app supports, and no hint.
    EXPECT_EQ(m.error(), (SchemaMismatch{{"2.0.1", " 2.0"}, {"2.0"}, std::nullopt}));
    EXPECT_EQ(schema_mismatch_text(m.error()),
              R"(schema version mismatch: daemon offered ["2.0.1", " 2.0"], app supports ["2.0"])");
    EXPECT_EQ(schema_mismatch_text(SchemaMismatch{{"\x01"}, {"2.0"}, "hint"}),
              R"(schema version mismatch: daemon offered ["\u{1}"], app supports ["2.0"]. hint)");
    EXPECT_EQ(schema_mismatch_text(SchemaMismatch{{"a\x7f\u0085\u2194"}, {"2.0"}, std::nullopt}),
              "schema version mismatch: daemon offered [\"a\\u{7f}\\u{85}\u2194\"], app supports [\"2.0\"]")
        << "C0 and C1 controls and DEL are escaped; other text stays";
}

}  // namespace
}  // namespace tessaloom
