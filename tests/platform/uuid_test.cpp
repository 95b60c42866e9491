/*
 * Tests the UUID helpers. uuid_v7_from_parts must lay out a 48-bit millisecond time and ten random
 * bytes, and new_uuid_v7 must give distinct version-7 values whose time prefix never goes back.
 * parse_uuid must accept the common text forms and give an exact reason for each kind of malformed
 * text. Every comparison goes through to_string's lower-case hyphenated form.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/uuid.h"

namespace tessaloom {
namespace {

TEST(Uuid, V7LaysOutTimeVersionAndVariant) {
    std::array<std::uint8_t, 10> random;
    random.fill(0xFF);
    Uuid u = uuid_v7_from_parts(0x0123456789ABull, random);
    // The time fills the first 12 hex digits. The version nibble 7 and the variant bits 10
    // overwrite the top bits of the random part, so all-ones random shows 7fff and bfff, and
    // all-zero random shows 7000 and 8000.
    EXPECT_EQ(to_string(u), "01234567-89ab-7fff-bfff-ffffffffffff");
    random.fill(0x00);
    EXPECT_EQ(to_string(uuid_v7_from_parts(0, random)), "00000000-0000-7000-8000-000000000000");
}

TEST(Uuid, NewV7IsVersion7UniqueAndTimeOrdered) {
    std::set<std::string> seen;
    std::string previous_time;
    for (int i = 0; i < 1000; ++i) {
        Uuid u = new_uuid_v7();
        EXPECT_EQ(uuid_version(u), 7);
        // The top two bits of byte 8 hold the variant and must be 10.
        EXPECT_EQ(u.bytes[8] & 0xC0, 0x80);
        std::string text = to_string(u);
        // insert reports false on a repeat, which fails the check.
        EXPECT_TRUE(seen.insert(text).second) << text;
        // Eight hex digits, a hyphen and four more make up the 48-bit time, which as fixed-width
        // lower-case hex compares as text in time order.
        std::string time = text.substr(0, 13);  // 48-bit millisecond prefix
        EXPECT_GE(time, previous_time);
        previous_time = time;
    }
}

TEST(Uuid, ParsesEveryCommonTextForm) {
    const std::string canonical = "0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b";
    // Upper case, no hyphens, braces and the urn:uuid: prefix must all give the one canonical
    // text.
    for (const char* text : {"0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b",
                             "0190A1B2-C3D4-7E5F-8A9B-0C1D2E3F4A5B",
                             "0190a1b2c3d47e5f8a9b0c1d2e3f4a5b",
                             "{0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b}",
                             "urn:uuid:0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b"}) {
        auto u = parse_uuid(text);
        ASSERT_TRUE(u) << text << ": " << u.error();
        EXPECT_EQ(to_string(*u), canonical) << text;
    }
}

TEST(Uuid, RejectsMalformedTextWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "invalid length: expected length 32 for simple format, found 0"},
        {"0190a1b2c3d47e5f8a9b0c1d2e3f4a5", "invalid length: expected length 32 for simple format, found 31"},
        {"0190a1b2-c3d4-7e5f-8a9b", "invalid group count: expected 5, found 4"},
        {"0190a1b2-c3d4-7e5f-8a9b0-c1d2e3f4a5b", "invalid group length in group 3: expected 4, found 5"},
        {"0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5g",
         "invalid character: expected an optional prefix of `urn:uuid:` followed by [0-9a-fA-F-], found `g` at 36"},
        // Without its closing brace the text is read as a bare form.
        {"{0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b",
         "invalid character: expected an optional prefix of `urn:uuid:` followed by [0-9a-fA-F-], found `{` at 1"},
        // Braces and the URN prefix only wrap the hyphenated form.
        {"{0190a1b2c3d47e5f8a9b0c1d2e3f4a5b}", "invalid group count: expected 5, found 1"},
        {"urn:uuid:0190a1b2c3d47e5f8a9b0c1d2e3f4a5b", "invalid group count: expected 5, found 1"},
        {"URN:UUID:0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b",
         "invalid character: expected an optional prefix of `urn:uuid:` followed by [0-9a-fA-F-], found `U` at 1"},
        // A character outside the digits is named before any length.
        {"0190a1b2zz",
         "invalid character: expected an optional prefix of `urn:uuid:` followed by [0-9a-fA-F-], found `z` at 9"},
        {"urn:uuid:0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5", "invalid group length in group 4: expected 12, found 11"},
        {"0190a1b2-c3d4-7e5f-8a9b--c1d2e3f4a5b", "invalid group count: expected 5, found 6"},
        {"0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4aế",
         "invalid character: expected an optional prefix of `urn:uuid:` followed by [0-9a-fA-F-], found `ế` at 35"},
    };
    // Positions in the reasons count from 1, so the final `g` of the 36-character form is at 36.
    // Groups count from 0, so the fourth hyphen-separated group is group 3 and the last is group
    // 4. A doubled hyphen makes an empty sixth group.
    for (const auto& c : cases) {
        auto u = parse_uuid(c.text);
        ASSERT_FALSE(u) << c.text;
        EXPECT_EQ(u.error(), c.reason) << c.text;
    }
}

}  // namespace
}  // namespace tessaloom
