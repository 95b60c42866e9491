#include "settings/unicode_lower.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaloom {
namespace {

// The cases of the callers (typed answers, palette, library rows) live beside
// them; these are the ones that belong to the helper itself.
TEST(UnicodeLower, IllFormedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"\xff", "\uFFFD"},
        {"A\xffZ", "a\uFFFDz"},
        {"MD\xe2\x82", "md\uFFFD"},  // cut inside a character
        {std::string("N\0A", 3), std::string("n\0a", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(unicode_lower(c.in), c.out);
    }
}

}  // namespace
}  // namespace tessaloom
