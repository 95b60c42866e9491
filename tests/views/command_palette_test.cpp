/*
 * Checks the CommandPalette component alone: the fixed command labels and their order, how the
 * query filters rows by mode and text, and how clicks and keys drive the open signal and the
 * command callback. PalettePage mounts the palette with an open signal, a mode signal and a
 * callback that records every command it receives. Tests flip those signals and read back the
 * rendered rows, the input value and the recorded commands.
 */
#include "views/command_palette.h"

#include <gtest/gtest.h>

#include "page.h"

namespace tessaloom::views {
namespace {

using testing::Page;

// The labels are compared as exact text, so the constants must match the palette's labels
// character for character.
const std::string kToAuthor = "Chuyển sang chế độ Tác giả";
const std::string kToLearner = "Chuyển sang chế độ Học viên";
const std::string kSave = "Lưu bài học";
const std::string kLibrary = "Mở thư viện bài học";
const std::string kNoMatch = "Không tìm thấy lệnh phù hợp";

struct PalettePage : Page {
    ui::Signal<bool> open{true};
    ui::Signal<Mode> mode;
    std::vector<PaletteCommand> commands;
    // The palette starts open, so the input and rows are rendered as soon as the page is built.
    explicit PalettePage(Mode m = Mode::Author) : mode(m) {
        rt.mount(ui::component(CommandPalette,
                               CommandPaletteProps{open, mode, [this](PaletteCommand c) { commands.push_back(c); }}));
        settle();
    }
    ui::NodeId input() const { return doc.get("command-palette-input"); }
    void type(std::string text) {
        doc.input(input(), std::move(text));
        settle();
    }
    // The list: the second child of the panel.
    std::vector<std::string> rows() const { return child_texts(doc.children(doc.get("command-palette-panel")).at(1)); }
};

TEST(CommandPalette, LabelsInOrder) {
    std::vector<std::string> labels;
    // kAllPaletteCommands gives the commands in this order, author switch first.
    for (auto c : kAllPaletteCommands) labels.emplace_back(label(c));
    EXPECT_EQ(labels, (std::vector<std::string>{kToAuthor, kToLearner, kSave, kLibrary}));
}

TEST(CommandPalette, FilterTable) {
    struct Row {
        Mode mode;
        const char* query;
        std::vector<std::string> rows;
    };
    // The row for the current mode is hidden, so "tác giả" finds nothing in author mode. Matching
    // is case-insensitive ("THƯ", "CHẾ ĐỘ") but keeps diacritics ("chuyen" fails). A single space
    // matches every label because each one contains a space.
    const std::vector<Row> table = {
        {Mode::Author, "", {kToLearner, kSave, kLibrary}},
        {Mode::Learner, "", {kToAuthor, kSave, kLibrary}},
        {Mode::Author, "THƯ", {kLibrary}},
        {Mode::Author, "bài học", {kSave, kLibrary}},
        {Mode::Author, "chuyen", {kNoMatch}},
        {Mode::Author, "tác giả", {kNoMatch}},
        {Mode::Learner, "tác giả", {kToAuthor}},
        {Mode::Author, " ", {kToLearner, kSave, kLibrary}},
        {Mode::Learner, " ", {kToAuthor, kSave, kLibrary}},
        {Mode::Author, " lưu", {kNoMatch}},  // nothing is trimmed
        {Mode::Author, "CHẾ ĐỘ", {kToLearner}},
    };
    for (const auto& r : table) {
        PalettePage pg(r.mode);
        pg.type(r.query);
        EXPECT_EQ(pg.rows(), r.rows) << r.query;
        EXPECT_EQ(pg.doc.value(pg.input()), r.query) << "the input keeps the text untrimmed";
    }
}

// Setting open to false renders nothing, yet the query and its filtered rows return when the
// palette reopens.
TEST(CommandPalette, ClosedRendersNothingAndKeepsTheQuery) {
    PalettePage pg;
    pg.type("lưu");
    pg.open.set(false);
    pg.settle();
    EXPECT_TRUE(pg.doc.children(ui::kRootId).empty());
    pg.open.set(true);
    pg.settle();
    EXPECT_EQ(pg.doc.value(pg.input()), "lưu");
    EXPECT_EQ(pg.rows(), (std::vector<std::string>{kSave}));
}

TEST(CommandPalette, OpenTree) {
    PalettePage pg;
    EXPECT_EQ(pg.style_of("command-palette-backdrop"),
              "position:fixed;inset:0;background:rgba(0,0,0,0.5);z-index:100;display:flex;align-items:flex-start;"
              "justify-content:center;padding-top:20vh;");
    EXPECT_EQ(pg.doc.attr(pg.input(), "type"), "text");
    EXPECT_EQ(pg.doc.attr(pg.input(), "placeholder"), "Nhập lệnh…");
    EXPECT_TRUE(pg.doc.attr(pg.input(), "autofocus").has_value());
    EXPECT_EQ(pg.doc.focused(), pg.input());
}

// A row click records its command exactly once, sets open to false and empties the query, so on
// reopening every row is shown again.
TEST(CommandPalette, RowClickRunsOnceClosesAndEmptiesTheQuery) {
    struct Case {
        std::string filter;  // keeps the row that is clicked
        std::string row;
        PaletteCommand command;
    };
    for (const auto& c : std::vector<Case>{{"HỌC VIÊN", kToLearner, PaletteCommand::SwitchToLearner},
                                           {"lưu", kSave, PaletteCommand::SaveLesson},
                                           {"thư", kLibrary, PaletteCommand::OpenLibrary}}) {
        PalettePage pg;
        pg.type(c.filter);
        pg.doc.click(pg.only(c.row));
        pg.settle();
        EXPECT_EQ(pg.commands, std::vector<PaletteCommand>{c.command}) << c.row;
        EXPECT_FALSE(pg.open.peek());
        EXPECT_FALSE(pg.has("command-palette-backdrop"));
        pg.open.set(true);
        pg.settle();
        EXPECT_EQ(pg.doc.value(pg.input()), "") << c.row;
        EXPECT_EQ(pg.rows(), (std::vector<std::string>{kToLearner, kSave, kLibrary})) << c.row;
    }
}

// A backdrop click closes the palette and empties the query, but sends no command.
TEST(CommandPalette, BackdropClickClosesWithoutACommand) {
    PalettePage pg;
    pg.type("lưu");
    pg.doc.click(pg.doc.get("command-palette-backdrop"));
    pg.settle();
    EXPECT_TRUE(pg.commands.empty());
    EXPECT_FALSE(pg.open.peek());
    pg.open.set(true);
    pg.settle();
    EXPECT_EQ(pg.doc.value(pg.input()), "");
}

// Clicks on the panel, the input and the no-match text must not reach the backdrop's close
// handler, so the HTML stays the same.
TEST(CommandPalette, ClicksInsideThePanelChangeNothing) {
    PalettePage pg;
    pg.type("zzz");
    const std::string before = pg.doc.html();
    for (auto n : {pg.doc.get("command-palette-panel"), pg.input(), pg.only(kNoMatch)}) {
        pg.doc.click(n);
        pg.settle();
    }
    EXPECT_TRUE(pg.open.peek());
    EXPECT_TRUE(pg.commands.empty());
    EXPECT_EQ(pg.doc.html(), before);
}

// Enter and the arrow keys have no binding in the palette: no command runs and it stays open.
TEST(CommandPalette, KeysRunNothing) {
    PalettePage pg;
    pg.type("lưu");
    pg.doc.keydown(pg.input(), "Enter");
    pg.doc.keydown(pg.input(), "ArrowDown");
    pg.settle();
    EXPECT_TRUE(pg.commands.empty());
    EXPECT_TRUE(pg.open.peek());
}

}  // namespace
}  // namespace tessaloom::views
