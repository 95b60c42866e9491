/*
 * Checks that each block kind's to_value function builds a JSON object whose keys iterate in
 * ascending order, with no "type" key and with the version nested as unsigned "major" and "minor".
 * Strings and lists must come out exactly as given, including duplicates, spaces and empty
 * entries. keys_of reads the object's own iteration order, so the tests compare that order and not
 * just which keys are present.
 */
#include <gtest/gtest.h>

#include <vector>

#include "schema/schema.h"

namespace tessaloom {
namespace {

// Keys are pushed in the order as_object yields them, so an equality check on the result also
// checks sorting.
std::vector<std::string> keys_of(const JsonValue& v) {
    std::vector<std::string> keys;
    for (const auto& [k, _] : v.as_object()) keys.push_back(k);
    return keys;
}

TEST(BlockValues, TextBlockHasItsKeysInAscendingOrderAndNoType) {
    JsonValue v = text_block_to_value(TextBlock{"t1", {1, 2}, "Xin chào"});
    EXPECT_EQ(keys_of(v), (std::vector<std::string>{"content", "id", "version"}));
    // find returns nullptr for a key the object lacks, which is how absence is tested here and
    // below.
    EXPECT_EQ(v.find("type"), nullptr);
    EXPECT_EQ(*v.find("content"), JsonValue("Xin chào"));
    const JsonValue* version = v.find("version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(*version->find("major"), JsonValue(1u));
    EXPECT_EQ(*version->find("minor"), JsonValue(2u));
}

TEST(BlockValues, VersionStaysAnUnsignedInteger) {
    // A major of 4294967295 must keep the Unsigned kind rather than turning into a float or a
    // negative.
    JsonValue v = version_to_value(Version{4294967295u, 0});
    ASSERT_TRUE(v.find("major")->is_unsigned());
    EXPECT_EQ(v.find("major")->as_unsigned(), 4294967295u);
}

TEST(BlockValues, MultipleChoiceExplanationOnlyWhenPresent) {
    // With explanation as nullopt the key is left out, but an empty choices list still gives an
    // empty array.
    MultipleChoiceBlock b{"q", {1, 0}, "Which?", {}, "a", std::nullopt};
    JsonValue none = multiple_choice_block_to_value(b);
    EXPECT_EQ(none.find("explanation"), nullptr);
    EXPECT_EQ(*none.find("choices"), JsonValue(JsonValue::Array{}));

    // An empty explanation string is present, unlike nullopt. Choices keep their given order, and
    // the repeated id "b" is not merged.
    b.explanation = "";
    b.choices = {{"b", "B"}, {"a", "A"}, {"b", "again"}};
    JsonValue some = multiple_choice_block_to_value(b);
    EXPECT_EQ(*some.find("explanation"), JsonValue(""));
    const auto& choices = some.find("choices")->as_array();
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(*choices[0].find("id"), JsonValue("b"));
    EXPECT_EQ(*choices[1].find("text"), JsonValue("A"));
    EXPECT_EQ(*choices[2].find("text"), JsonValue("again"));
    EXPECT_EQ(keys_of(some),
              (std::vector<std::string>{"choices", "correct_id", "explanation", "id", "prompt", "version"}));
}

TEST(BlockValues, FillInBlankKeepsAnswersExactly) {
    // Answers keep their duplicate, their surrounding spaces and their empty entry, with no
    // trimming or dedup.
    FillInBlankBlock b{"f", {1, 0}, "2 + 2 = ___", {"Bốn", " four ", "", "Bốn"}, "vì"};
    JsonValue v = fill_in_blank_block_to_value(b);
    EXPECT_EQ(*v.find("template"), JsonValue("2 + 2 = ___"));
    EXPECT_EQ(*v.find("answers"), JsonValue(JsonValue::Array{"Bốn", " four ", "", "Bốn"}));
    EXPECT_EQ(*v.find("explanation"), JsonValue("vì"));
}

TEST(BlockValues, FlashcardHasFrontAndBack) {
    // A zero version {0, 0} is still written as a nested object.
    JsonValue v = flashcard_block_to_value(FlashcardBlock{"c", {0, 0}, "mặt trước", "mặt sau"});
    EXPECT_EQ(keys_of(v), (std::vector<std::string>{"back", "front", "id", "version"}));
    EXPECT_EQ(*v.find("back"), JsonValue("mặt sau"));
}

}  // namespace
}  // namespace tessaloom
