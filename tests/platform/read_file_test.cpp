/*
 * Tests read_regular_file and its parts. Each non-regular thing at a path must give its
 * os_error_text message, and regular files and symbolic links to them must read back byte for byte
 * at any size. read_chunks must stop when its callback returns false, and open_regular_file must
 * set the expected descriptor flags. read_outcome folds success and failure into one string, so
 * one comparison covers both.
 */
#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>

#include "platform/os_error.h"
#include "platform/read_file.h"
#include "tests/support/non_regular_files.h"
#include "tests/support/temp_dir.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;

// The outcome of read_regular_file as one comparable text.
std::string read_outcome(const fs::path& p) {
    auto text = read_regular_file(p);
    return text ? "read: " + *text : os_error_text(text.error());
}

TEST(ReadRegularFile, WhatStandsAtThePath) {
    // In the order non_regular_files returns its cases; the size check below keeps the two lists
    // the same length.
    const std::string expected[] = {
        "Is a directory (os error 21)",
        "Invalid argument (os error 22)",
        "Invalid argument (os error 22)",
        "No such file or directory (os error 2)",
    };
    auto cases = testing::non_regular_files();
    ASSERT_EQ(std::size(expected), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each case gets a fresh temporary folder, so nothing an earlier case made stands at the
        // path.
        testing::TempDir dir("tl-read-file");
        const fs::path p = dir.path() / "settings.json";
        cases[i].make(p);
        EXPECT_EQ(testing::run_unless_blocked([&] { return read_outcome(p); }), expected[i]) << cases[i].name;
    }
}

TEST(ReadRegularFile, RegularFilesAndLinksToThem) {
    testing::TempDir dir("tl-read-file");
    std::string big;
    // About 17 bytes a line over 50,000 lines, several hundred kilobytes in all.
    for (int i = 0; i < 50'000; ++i) big += "chunk edge " + std::to_string(i) + '\n';  // several chunks
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {{"empty", ""}, {"short", "{\"a\": \"ế\"}"}, {"binary", std::string("\0\xff\n", 3)}, {"big", big}};
    for (const auto& c : cases) {
        auto file = dir.write(c.name, c.content);
        EXPECT_EQ(read_outcome(file), "read: " + c.content) << c.name;
        fs::create_symlink(file, dir.path() / (std::string(c.name) + ".link"));
        EXPECT_EQ(read_outcome(dir.path() / (std::string(c.name) + ".link")), "read: " + c.content) << c.name;
    }
}

TEST(ReadRegularFile, ChunksStopWhenAsked) {
    testing::TempDir dir("tl-read-file");
    auto file = dir.write("big.txt", std::string(200'000, 'x'));
    auto fd = open_regular_file(file);
    ASSERT_TRUE(fd);
    int calls = 0;
    std::size_t seen = 0;
    auto done = read_chunks(fd->get(), [&](std::string_view bytes) {
        ++calls;
        seen += bytes.size();
        // Returning false asks read_chunks to stop; done is still true, so stopping early counts
        // as success.
        return false;
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(seen, 0u);
    // Fewer bytes than the 200,000 in the file shows only the first chunk was delivered.
    EXPECT_LT(seen, 200'000u);
}

TEST(ReadRegularFile, OpenedFileReadsNormallyAfterwards) {
    // The descriptor is opened without blocking but must not answer EAGAIN
    // later; and it is not inherited by children.
    testing::TempDir dir("tl-read-file");
    auto file = dir.write("a.txt", "abc");
    auto fd = open_regular_file(file);
    ASSERT_TRUE(fd);
    // F_GETFL reads status flags such as O_NONBLOCK, while FD_CLOEXEC is a descriptor flag read
    // with F_GETFD.
    int flags = ::fcntl(fd->get(), F_GETFL);
    EXPECT_EQ(flags & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd->get(), F_GETFD) & FD_CLOEXEC, 0);
}

}  // namespace
}  // namespace tessaloom
