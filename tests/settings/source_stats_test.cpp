/*
 * Checks the source-folder scanner and the one-line summary built from it. scan_sources gathers a
 * SourceStats of files, words and PDFs from the direct entries of a folder; summarize_sources and
 * summarize_source_stats turn that into text; is_source_file picks entries by extension;
 * count_words counts the words of a text stream. Cases that depend on permission bits run the
 * summary in an unprivileged child, because root ignores those bits. Each test builds its own
 * TempDir, and the TempDir removes it afterwards.
 */
#include "settings/source_stats.h"
#include "tests/support/child.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace tessaloom {
namespace {

namespace fs = std::filesystem;

// Builds n words, ending every seventh with a newline and the rest with a space, so that both
// kinds of separator are counted. For n = 8 this gives six "word " pieces, then "word\n", then
// "word ".
std::string words(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += (i % 7 == 6) ? "word\n" : "word ";
    return s;
}

// The file-count piece that every expected summary shares.
const std::string FILES = " files (.md/.txt/.pdf)";
// Expected once the file count passes 20. FileLimit shows the boundary: 20 files give no warning
// and 21 do.
const std::string FILE_WARNING = "⚠️ vượt quá 20 files — chỉ 20 files đầu được dùng";

// A missing folder and an empty path both give zero stats, and the summary still prints both zero
// counts.
TEST(SummarizeSources, FolderThatDoesNotExist) {
    testing::TempDir dir("tl-sources");
    EXPECT_EQ(summarize_sources((dir.path() / "missing").string()), "0 files (.md/.txt/.pdf) · ~0 words");
    EXPECT_EQ(scan_sources(""), SourceStats{});
}

TEST(SummarizeSources, PathThatIsNotAFolderCountsNothing) {
    // Running as root defeats permission bits, so a regular file stands in
    // for a folder that cannot be listed.
    testing::TempDir dir("tl-sources");
    auto file = dir.write("notes.md", words(10));
    // A regular file given as the folder counts nothing, not even itself.
    EXPECT_EQ(scan_sources(file.string()), SourceStats{});
    EXPECT_EQ(summarize_sources(file.string()), "0 files (.md/.txt/.pdf) · ~0 words");
}

// The summary of `folder` as an unprivileged user sees it (root reads
// whatever the permission bits say). None when the child could not drop its
// privileges.
std::optional<std::string> summary_without_privileges(const std::string& folder) {
    return testing::run_unprivileged([&] { return summarize_sources(folder); });
}

TEST(SummarizeSources, FolderWithoutListPermission) {
    testing::TempDir dir("tl-sources");
    fs::permissions(dir.path(), fs::perms::all, fs::perm_options::add);  // reachable by anyone
    fs::create_directory(dir.path() / "locked");
    std::ofstream(dir.path() / "locked" / "a.md") << "one two";
    fs::permissions(dir.path() / "locked", fs::perms::none);
    auto summary = summary_without_privileges((dir.path() / "locked").string());
    fs::permissions(dir.path() / "locked", fs::perms::owner_all);
    ASSERT_TRUE(summary.has_value()) << "could not drop privileges";
    EXPECT_EQ(*summary, "0 files (.md/.txt/.pdf) · ~0 words");
}

// Expected stats are {files, words, pdfs}. Three files of 100 words give 300, and the PDF's text
// adds nothing, although it counts as a file and as a PDF.
TEST(SummarizeSources, MarkdownFilesAndAPdf) {
    testing::TempDir dir("tl-sources");
    dir.write("a.md", words(100));
    dir.write("b.md", words(100));
    dir.write("c.md", words(100));
    dir.write("paper.pdf", "%PDF-1.7 these words are never counted");
    EXPECT_EQ(scan_sources(dir.path().string()), (SourceStats{4, 300, 1}));
    EXPECT_EQ(summarize_sources(dir.path().string()),
              "4 files (.md/.txt/.pdf) · gồm 1 PDF (words tính ở daemon) · ~300 words");
}

TEST(SummarizeSources, FileLimit) {
    testing::TempDir dir("tl-sources");
    for (int i = 0; i < 20; ++i) dir.write("f" + std::to_string(i) + ".txt", "x");
    EXPECT_EQ(summarize_sources(dir.path().string()), "20" + FILES + " · ~20 words");
    dir.write("f20.txt", "x");
    EXPECT_EQ(summarize_sources(dir.path().string()), "21" + FILES + " · " + FILE_WARNING + " · ~21 words");
}

// Exactly 4000 words (3000 + 1000) stays plain. One more word from the .rst file, which also
// counts as a source, switches the words piece to its truncation warning.
TEST(SummarizeSources, WordLimit) {
    testing::TempDir dir("tl-sources");
    dir.write("a.txt", words(3000));
    dir.write("b.md", words(1000));
    EXPECT_EQ(summarize_sources(dir.path().string()), "2" + FILES + " · ~4000 words");
    dir.write("c.rst", "one");
    EXPECT_EQ(summarize_sources(dir.path().string()),
              "3" + FILES + " · ⚠️ ~4001 words vượt quá 4000 — nội dung sẽ bị cắt");
}

// The pieces go count, file warning, PDF note, word warning. With zero PDFs the PDF note is left
// out entirely.
TEST(SummarizeSources, EveryPieceInOrder) {
    EXPECT_EQ(summarize_source_stats({25, 9000, 3}),
              "25" + FILES + " · " + FILE_WARNING +
                  " · gồm 3 PDF (words tính ở daemon) · ⚠️ ~9000 words vượt quá 4000 — nội dung "
                  "sẽ bị cắt");
    // Plain decimal digits, no separators.
    EXPECT_EQ(summarize_source_stats({1234567, 0, 0}), "1234567" + FILES + " · " + FILE_WARNING + " · ~0 words");
}

// Only the last extension counts, and it is compared case-insensitively. Under std::filesystem
// rules ".md" is a dot-file with no extension, while "..md" has ".md". Folders and missing paths
// are rejected whatever their name says.
TEST(IsSourceFile, NamesAndExtensions) {
    testing::TempDir dir("tl-sources");
    struct Case {
        std::string name;
        bool source;
    };
    const Case cases[] = {
        {"a.md", true},
        {"b.MD", true},
        {"c.Txt", true},
        {"d.rSt", true},
        {"e.PDF", true},
        {"f.TEXT", true},
        {"g.Markdown", true},
        {"h.tar.md", true},
        {"..md", true},
        // Full lower-casing maps the Kelvin sign to k.
        {"i.mar\u212Adown", true},
        {"j.doc", false},
        {"README", false},
        {".md", false},
        {"k.md.bak", false},
        {"l.", false},
        {"m.mdx", false},
        {"n.t xt", false},
        {"o.\xff\xfe", false},
        {"p.pdf ", false},
    };
    for (const auto& c : cases) {
        auto p = dir.write(c.name, "x");
        EXPECT_EQ(is_source_file(p), c.source) << c.name;
    }
    fs::create_directory(dir.path() / "folder.md");
    EXPECT_FALSE(is_source_file(dir.path() / "folder.md"));
    EXPECT_FALSE(is_source_file(dir.path() / "missing.md"));
}

// Only direct entries count, so sub/deep.md is not reached. link.txt counts through its target's
// two words, while the dangling link does not count. The total is 2 files and 3 + 2 = 5 words.
TEST(ScanSources, OnlyDirectRegularEntriesCount) {
    testing::TempDir dir("tl-sources");
    dir.write("top.md", "one two three");
    dir.write("notes", "not a source");
    dir.write("data.csv", "a,b,c");
    fs::create_directory(dir.path() / "sub");
    fs::create_directory(dir.path() / "chapter.md");
    dir.write("sub/deep.md", words(50));
    auto target = dir.write("real.doc", "four five");
    fs::create_symlink(target, dir.path() / "link.txt");                // followed: counts
    fs::create_symlink(dir.path() / "gone", dir.path() / "broken.md");  // dangling: does not
    EXPECT_EQ(scan_sources(dir.path().string()), (SourceStats{2, 5, 0}));
    // collect_source_files over the same listing must pick the same two entries.
    auto listed = collect_source_files(fs::directory_iterator(dir.path()));
    EXPECT_EQ(listed.size(), 2u);
}

// Text that is not valid UTF-8 still adds a file but none of its words, leaving only good.md's 2.
TEST(ScanSources, UnreadableTextAddsAFileButNoWords) {
    testing::TempDir dir("tl-sources");
    dir.write("good.md", "alpha beta");
    dir.write("latin1.txt", "caf\xe9 au lait");  // not UTF-8
    dir.write("cut.md", "broken \xe2\x82");      // ends inside a character
    EXPECT_EQ(scan_sources(dir.path().string()), (SourceStats{3, 2, 0}));
}

// A PDF counts as a file and a PDF even with no permission bits, and it never adds words.
TEST(ScanSources, UnreadablePdfCountsAsFileAndPdf) {
    testing::TempDir dir("tl-sources");
    auto pdf = dir.write("locked.Pdf", "%PDF");
    fs::permissions(pdf, fs::perms::none);
    EXPECT_EQ(scan_sources(dir.path().string()), (SourceStats{1, 0, 1}));
}

// The folder and open.md are opened to everyone so the unprivileged child can list and read them.
// locked.txt still counts as a file but contributes no words.
TEST(ScanSources, TextWithoutReadPermission) {
    testing::TempDir dir("tl-sources");
    fs::permissions(dir.path(), fs::perms::all, fs::perm_options::add);  // listable by anyone
    dir.write("open.md", "alpha beta");
    auto txt = dir.write("locked.txt", "one two three");
    fs::permissions(dir.path() / "open.md", fs::perms::all, fs::perm_options::add);
    fs::permissions(txt, fs::perms::none);
    auto summary = summary_without_privileges(dir.path().string());
    ASSERT_TRUE(summary.has_value()) << "could not drop privileges";
    // The locked file counts, but only the open one gives words.
    EXPECT_EQ(*summary, "2 files (.md/.txt/.pdf) · ~2 words");
}

// count_words splits at Unicode White_Space, not only ASCII, and gives none for ill-formed UTF-8
// anywhere in the stream.
TEST(CountWords, SplitsAtEveryUnicodeWhiteSpace) {
    struct Case {
        std::string text;
        std::optional<std::uint64_t> words;
    };
    const Case cases[] = {
        {"", 0},
        {" \t\r\n ", 0},
        {"one", 1},
        {"  one   two\tthree\nfour  ", 4},
        {"no\u00A0break", 2},            // no-break space
        {"ideo\u3000graphic", 2},        // ideographic space
        {"next\u0085line", 2},           // NEL
        {"line\u2028para\u2029end", 3},  // line and paragraph separators
        {"thin\u2009space", 2},
        {"zero\u200Bwidth", 1},  // zero-width space is not White_Space
        {"tiếng Việt có dấu", 4},
        {"\xC0\x80", std::nullopt},          // overlong
        {"\xED\xA0\x80", std::nullopt},      // surrogate
        {"\xF4\x90\x80\x80", std::nullopt},  // above U+10FFFF
        {"\x80start", std::nullopt},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(count_words(in), c.words) << c.text;
    }
}

// Padding of 65530 to 65539 bytes makes a 2-, 3- or 4-byte character start before and end after
// the 65536-byte chunk edge. The words are the padded one, "b" and "c", split by a no-break space
// that is itself two bytes.
TEST(CountWords, CharactersAndWordsAcrossChunkBoundaries) {
    // Characters of two, three and four bytes straddling every offset near
    // the reader's 64 KiB chunk edge.
    for (std::string wide : {"\u00E9", "\u20AC", "\U0001F600"}) {
        for (std::size_t pad = 65530; pad < 65540; ++pad) {
            std::string text(pad, 'a');
            text += wide + "\u00A0b c";
            std::istringstream in(text);
            EXPECT_EQ(count_words(in), 3u) << pad;
        }
    }
    // 700000 bytes span many chunks, and each no-break space must still end a word.
    std::string big;
    for (int i = 0; i < 100000; ++i) big += "lorem\u00A0";
    std::istringstream in(big);
    EXPECT_EQ(count_words(in), 100000u);
}

}  // namespace
}  // namespace tessaloom
