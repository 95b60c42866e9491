#include "platform/default_extension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaloom {
namespace {

TEST(DefaultExtension, OnlyALastComponentWithoutADotAfterItsFirstCharacterGetsOne) {
    struct Case {
        std::string chosen;
        std::string written;
    };
    for (const auto& c : std::vector<Case>{
             {"/tmp/bai-hoc", "/tmp/bai-hoc.json"},
             {"/tmp/bai-hoc.json", "/tmp/bai-hoc.json"},
             {"/tmp/bai-hoc.txt", "/tmp/bai-hoc.txt"},
             {"/tmp/bai-hoc.", "/tmp/bai-hoc."},  // an empty extension is one
             {"/tmp/.json", "/tmp/.json.json"},   // a leading dot starts no extension
             {"/tmp/.hidden", "/tmp/.hidden.json"},
             {"/tmp/bai.hoc/ghi-chu", "/tmp/bai.hoc/ghi-chu.json"},  // a dot in a folder counts for nothing
             {"bai-hoc", "bai-hoc.json"},
         }) {
        EXPECT_EQ(with_default_extension(c.chosen, "json"), c.written) << c.chosen;
    }
}

}  // namespace
}  // namespace tessaloom
