/*
 * Drives the whole App component on an in-memory document to check mode switching, keyboard
 * shortcuts, the command palette, the library overlay and the toast that guards leaving the
 * learner mode mid-answer. AppPage mounts App with empty signals and a Starting daemon status. It
 * sends each key to the App's root element and settles the runtime after every action. It reads
 * the mode back from three signs that must agree: the header tab styles, the score chip and the
 * learner placeholder text. key_action is also checked on its own as a pure table, and
 * lessons_folder is checked against a HOME set for the test.
 */
#include "views/app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "library_fixtures.h"
#include "page.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace tessaloom::views {
namespace {

using testing::Page;
using ui::KeyMods;

// Exact style strings of the header tabs. mode() compares against them, so a style change to the
// tabs must be copied here or every mode check fails.
constexpr const char* kActiveTab =
    "padding:0.35rem 1rem;border-radius:4px;border:none;cursor:pointer;font-weight:600;background:#4a90d9;color:white;";
constexpr const char* kInactiveTab =
    "padding:0.35rem 1rem;border-radius:4px;border:none;cursor:pointer;font-weight:400;background:transparent;color:#adb5bd;";
// Placeholder text that is rendered only in learner mode; mode() treats its presence as one of the
// three signs of the learner mode.
constexpr const char* kLearnerText = "Chế độ Học viên — đang tích hợp hoàn thiện (L4/L5).";

struct AppPage : Page {
    AppProps props{ui::Signal<Settings>(Settings{}),
                   ui::Signal<std::string>(std::string()),
                   DaemonLink{},
                   ui::Signal<std::optional<JsonValue>>(std::nullopt),
                   ui::Signal<DaemonStatus>(DaemonStatus{DaemonStatus::Starting{}}),
                   std::make_shared<Dialogs>()};
    // An optional learner session lets a test start with attempts already recorded, which is what
    // decides whether leaving the learner mode is blocked.
    explicit AppPage(std::optional<LearnerSession> learner = std::nullopt) {
        props.learner_session = std::move(learner);
        rt.mount(ui::component(App, props));
        settle();
    }
    // The App's own element, the first child of the document root; keydowns sent here reach the
    // keydown listener that StartState checks for.
    ui::NodeId app_root() const { return doc.children(ui::kRootId).front(); }
    void press(std::string key, KeyMods mods = {}) {
        doc.keydown(app_root(), std::move(key), mods);
        settle();
    }
    // Sends the key from an inner element instead of the App root, to show that shortcuts still
    // act when typed inside a field.
    void press_in(ui::NodeId n, std::string key, KeyMods mods) {
        doc.keydown(n, std::move(key), mods);
        settle();
    }
    void click(std::string_view html_id) {
        doc.click(doc.get(html_id));
        settle();
    }
    // Author mode is read from the author tab's style, and the other checks assert that the
    // learner tab, the score chip and the learner text all agree. A half-switched render therefore
    // fails here, and not only in the caller's comparison.
    Mode mode() const {
        const bool author = style_of("tab-author") == kActiveTab;
        EXPECT_EQ(author, style_of("tab-learner") == kInactiveTab);
        EXPECT_EQ(!author, has("score-chip"));
        EXPECT_EQ(!author, !doc.by_text(kLearnerText).empty());
        return author ? Mode::Author : Mode::Learner;
    }
    bool palette_open() const { return has("command-palette-backdrop"); }
};

constexpr KeyMods kCtrl{.ctrl = true};
constexpr KeyMods kCtrlShift{.ctrl = true, .shift = true};
constexpr KeyMods kCtrlAlt{.ctrl = true, .alt = true};
constexpr KeyMods kAlt{.alt = true};
constexpr KeyMods kShift{.shift = true};
// Meta is set together with Ctrl to show that the shortcuts ignore it.
constexpr KeyMods kCtrlMeta{.ctrl = true, .meta = true};

TEST(App, StartState) {
    AppPage pg;
    const auto root = pg.app_root();
    EXPECT_EQ(pg.doc.attr(root, "style"),
              "font-family:-apple-system,BlinkMacSystemFont,'Segoe "
              "UI',sans-serif;height:100vh;display:flex;flex-direction:column;background:#f8f9fa;");
    EXPECT_EQ(pg.mode(), Mode::Author);
    EXPECT_EQ(pg.style_of("tab-author"), kActiveTab);
    EXPECT_EQ(pg.style_of("tab-learner"), kInactiveTab);
    EXPECT_FALSE(pg.has("escape-toast"));
    EXPECT_FALSE(pg.palette_open());
    EXPECT_FALSE(pg.has("library-overlay-backdrop"));
    // Header, then the main area holding the author page (two sheets and the page).
    const auto children = pg.doc.children(root);
    // The header bar comes first, then the main area, which holds three children for the author
    // page.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(pg.doc.attr(children[0], "id"), "header-tab-bar");
    EXPECT_EQ(pg.doc.attr(children[1], "style"), "flex:1;overflow:hidden;");
    EXPECT_EQ(pg.doc.children(children[1]).size(), 3u);
    EXPECT_TRUE(pg.has("live"));
    EXPECT_TRUE(pg.doc.listens(root, "keydown"));
    EXPECT_FALSE(pg.props.lesson_json.peek().has_value());
    EXPECT_EQ(pg.props.daemon_status.peek(), DaemonStatus{DaemonStatus::Starting{}});
}

// One row of the shortcut table: the mode to start in, the key and modifiers pressed, and the mode
// and palette state expected afterwards.
struct ShortcutCase {
    const char* name;
    Mode start;
    const char* key;
    KeyMods mods;
    Mode mode_after;
    bool palette_after;
};

TEST(App, ShortcutRows) {
    const std::vector<ShortcutCase> cases = {
        {"Ctrl+E", Mode::Learner, "e", kCtrl, Mode::Author, false},
        {"Ctrl+Shift+E acts like Ctrl+E", Mode::Learner, "E", kCtrlShift, Mode::Author, false},
        {"Ctrl+Alt+E does nothing", Mode::Learner, "e", kCtrlAlt, Mode::Learner, false},
        {"plain E does nothing", Mode::Learner, "e", {}, Mode::Learner, false},
        {"Alt+E does nothing", Mode::Learner, "e", kAlt, Mode::Learner, false},
        {"Shift+E does nothing", Mode::Learner, "E", kShift, Mode::Learner, false},
        {"Ctrl+L", Mode::Author, "l", kCtrl, Mode::Learner, false},
        {"Ctrl+Shift+L", Mode::Author, "L", kCtrlShift, Mode::Learner, false},
        {"Ctrl+K", Mode::Author, "k", kCtrl, Mode::Author, true},
        {"Ctrl+Shift+K", Mode::Author, "K", kCtrlShift, Mode::Author, true},
        {"Ctrl+Meta+K: Meta is not looked at", Mode::Author, "k", kCtrlMeta, Mode::Author, true},
        {"Ctrl+K in the learner mode", Mode::Learner, "k", kCtrl, Mode::Learner, true},
        {"Ctrl+Alt+K does nothing", Mode::Author, "k", kCtrlAlt, Mode::Author, false},
        {"Ctrl+S does nothing", Mode::Author, "s", kCtrl, Mode::Author, false},
        {"Ctrl+é does nothing", Mode::Author, "é", kCtrl, Mode::Author, false},
        {"Ctrl+Enter does nothing", Mode::Author, "Enter", kCtrl, Mode::Author, false},
        {"Escape with nothing open does nothing", Mode::Learner, "Escape", {}, Mode::Learner, false},
    };
    for (const auto& c : cases) {
        AppPage pg;
        // A learner start is reached with Ctrl+L from the default author mode, and is asserted
        // before the key under test is pressed.
        if (c.start == Mode::Learner) pg.press("l", kCtrl);
        ASSERT_EQ(pg.mode(), c.start) << c.name;
        const std::string before = pg.doc.html();
        pg.press(c.key, c.mods);
        EXPECT_EQ(pg.mode(), c.mode_after) << c.name;
        EXPECT_EQ(pg.palette_open(), c.palette_after) << c.name;
        // When a row expects no change, the whole rendered HTML must be byte-identical. A shortcut
        // that only re-renders something still fails this check.
        if (c.mode_after == c.start && !c.palette_after) {
            EXPECT_EQ(pg.doc.html(), before) << c.name;
        }
    }
}

// key_action receives only ctrl and alt, so Shift and Meta cannot change its answer. Letters match
// in either case, as the e/E and o/O rows show, but key names are exact: "escape" and "Esc" give
// None. Escape acts whatever the modifiers.
TEST(App, KeyActionTable) {
    struct Row {
        const char* key;
        bool ctrl, alt;
        KeyAction expected;
    };
    const std::vector<Row> rows = {
        {"Escape", false, false, KeyAction::Escape},
        {"Escape", true, true, KeyAction::Escape},
        {"e", true, false, KeyAction::SwitchToAuthor},
        {"E", true, false, KeyAction::SwitchToAuthor},
        {"l", true, false, KeyAction::SwitchToLearner},
        {"k", true, false, KeyAction::TogglePalette},
        {"o", true, false, KeyAction::OpenLibrary},
        {"O", true, false, KeyAction::OpenLibrary},
        {"s", true, false, KeyAction::Save},
        {"e", true, true, KeyAction::None},
        {"e", false, false, KeyAction::None},
        {"x", true, false, KeyAction::None},
        {"escape", false, false, KeyAction::None},
        {"Esc", false, false, KeyAction::None},
        {"ek", true, false, KeyAction::None},
        {"", true, false, KeyAction::None},
    };
    // The key is streamed into the failure message, so a failing row names itself, for example
    // "ek" or the empty key.
    for (const auto& r : rows) EXPECT_EQ(key_action(r.key, r.ctrl, r.alt), r.expected) << r.key;
}

// Each opening moves focus to the palette input, including a reopen after Ctrl+K closed it.
TEST(App, CtrlKTogglesThePalette) {
    AppPage pg;
    pg.press("k", kCtrl);
    EXPECT_TRUE(pg.palette_open());
    EXPECT_EQ(pg.doc.focused(), pg.doc.by_id("command-palette-input"));
    pg.press("k", kCtrl);
    EXPECT_FALSE(pg.palette_open());
    pg.press("k", kCtrl);
    EXPECT_TRUE(pg.palette_open());
    EXPECT_EQ(pg.doc.focused(), pg.doc.by_id("command-palette-input"));
}

// Escape closes the innermost layer first: the library, then the palette. Once nothing is open, a
// third Escape must leave the HTML unchanged.
TEST(App, EscapeClosesTheLibraryBeforeThePalette) {
    AppPage pg;
    pg.press("k", kCtrl);
    // Ctrl+O while the palette is open opens the library on top of it.
    pg.press("o", kCtrl);
    pg.press("o", kCtrl);  // already open: stays open
    pg.press("Escape");
    EXPECT_TRUE(pg.palette_open()) << "the first Escape closes only the library";
    pg.press("Escape");
    EXPECT_FALSE(pg.palette_open());
    const std::string before = pg.doc.html();
    pg.press("Escape");
    EXPECT_EQ(pg.doc.html(), before);
}

// Ctrl+L typed in the palette input switches the mode but leaves the palette open. Escape from the
// same input still reaches App and closes it.
TEST(App, ShortcutTypedInATextFieldStillActs) {
    AppPage pg;
    pg.press("k", kCtrl);
    const auto input = pg.doc.get("command-palette-input");
    pg.press_in(input, "l", kCtrl);
    EXPECT_EQ(pg.mode(), Mode::Learner);
    EXPECT_TRUE(pg.palette_open());
    pg.press_in(pg.doc.get("command-palette-input"), "Escape", {});
    EXPECT_FALSE(pg.palette_open());
}

TEST(App, HeaderTabsSwitchModes) {
    AppPage pg;
    pg.click("tab-learner");
    EXPECT_EQ(pg.mode(), Mode::Learner);
    EXPECT_EQ(pg.style_of("tab-learner"), kActiveTab);
    EXPECT_EQ(pg.style_of("tab-author"), kInactiveTab);
    // With no scores yet, the chip shows dashes in place of both numbers.
    EXPECT_EQ(pg.doc.text_content(pg.doc.get("score-chip")), "— / —");
    // The chip stands last in the bar.
    EXPECT_EQ(pg.doc.children(pg.doc.get("header-tab-bar")).back(), pg.doc.get("score-chip"));
    // Clicking the tab that is already active keeps the learner mode.
    pg.click("tab-learner");
    EXPECT_EQ(pg.mode(), Mode::Learner);
    pg.click("tab-author");
    EXPECT_EQ(pg.mode(), Mode::Author);
}

// Picking a palette row runs its command on App and closes the palette, whichever command it is.
TEST(App, PaletteCommandsActOnTheApp) {
    AppPage pg;
    pg.press("k", kCtrl);
    pg.doc.click(pg.only("Chuyển sang chế độ Học viên"));
    pg.settle();
    EXPECT_EQ(pg.mode(), Mode::Learner);
    EXPECT_FALSE(pg.palette_open());

    pg.press("k", kCtrl);
    // In learner mode the palette offers the switch back to the author mode in place of the
    // learner one.
    EXPECT_FALSE(pg.doc.by_text("Chuyển sang chế độ Tác giả").empty());
    pg.doc.click(pg.only("Lưu bài học"));  // recognised, changes nothing but closing
    pg.settle();
    EXPECT_EQ(pg.mode(), Mode::Learner);
    EXPECT_FALSE(pg.palette_open());

    pg.press("k", kCtrl);
    pg.doc.click(pg.only("Mở thư viện bài học"));
    pg.settle();
    EXPECT_FALSE(pg.palette_open());
    pg.press("k", kCtrl);
    pg.press("Escape");  // the library is open, so this Escape is spent on it
    EXPECT_TRUE(pg.palette_open());

    // The palette stayed open after Escape closed the library, so its author row can be clicked at
    // once.
    pg.doc.click(pg.only("Chuyển sang chế độ Tác giả"));
    pg.settle();
    EXPECT_EQ(pg.mode(), Mode::Author);
}

// Closing through Escape or Ctrl+K keeps the typed query, unlike a row click or a backdrop click,
// which empty it.
TEST(App, ClosingThroughTheKeyboardKeepsTheQuery) {
    AppPage pg;
    const auto page_buttons = pg.doc.by_tag("button").size();
    pg.press("k", kCtrl);
    pg.doc.input(pg.doc.get("command-palette-input"), "THƯ");
    pg.settle();
    pg.press("Escape");
    pg.press("k", kCtrl);
    EXPECT_EQ(pg.doc.value(pg.doc.get("command-palette-input")), "THƯ");
    // Opening the palette with this query adds exactly one button to the count taken before it
    // opened.
    EXPECT_EQ(pg.doc.by_tag("button").size(), page_buttons + 1);  // the one row left
    // Closing and reopening with Ctrl+K twice still keeps the query.
    pg.press("k", kCtrl);
    pg.press("k", kCtrl);
    EXPECT_EQ(pg.doc.value(pg.doc.get("command-palette-input")), "THƯ");
}

}  // namespace
}  // namespace tessaloom::views

namespace tessaloom::views {
namespace {

TEST(App, LessonsFolderIsUnderTheHomeFolder) {
    // The guard sets HOME for this test only, so lessons_folder reads a known value.
    tessaloom::testing::ScopedEnv home("HOME", "/home/someone");
    // lessons_folder appends .tessaloom/lessons to HOME, so /home/someone gives
    // /home/someone/.tessaloom/lessons.
    EXPECT_EQ(lessons_folder(), std::filesystem::path("/home/someone/.tessaloom/lessons"));
}

}  // namespace
}  // namespace tessaloom::views

namespace tessaloom::views {
namespace {

constexpr KeyMods kCtrlKey{.ctrl = true};

// A learner record with an answer in progress: two attempts at one block,
// only the first of them a first attempt, and the cursor past both.
LearnerSession answer_in_progress() {
    LearnerSession s = new_learner_session(Uuid{});
    s.attempts.push_back(BlockAttempt{"b1", UtcDateTime{}, false, true, "1", std::nullopt, 0});
    s.attempts.push_back(BlockAttempt{"b1", UtcDateTime{}, true, false, "2", std::nullopt, 0});
    // As the gate tests show, a cursor above the count of first attempts marks an answer in
    // progress; here one first attempt sits under a cursor of 2. A cursor of 1, as in the
    // allowed-leaving test, clears that.
    s.cursor = 2;
    return s;
}

TEST(App, LeavingTheLearnerModeMidAnswerIsBlockedWithTheToast) {
    AppPage pg(answer_in_progress());
    // Entering the learner mode is allowed with an answer in progress; only leaving it is gated.
    pg.press("l", kCtrlKey);
    ASSERT_EQ(pg.mode(), Mode::Learner);
    EXPECT_FALSE(pg.has("escape-toast"));

    // Every way back to the author page is blocked and shows the toast.
    pg.press("e", kCtrlKey);
    EXPECT_EQ(pg.mode(), Mode::Learner);
    EXPECT_TRUE(pg.has("escape-toast"));
    // The abandon button is the toast's way out; the close button below only hides the toast.
    EXPECT_EQ(pg.doc.text_content(pg.doc.get("escape-toast-abandon")), "Bỏ qua câu trả lời & chỉnh sửa");
    pg.doc.click(pg.only("✕"));
    pg.settle();
    EXPECT_FALSE(pg.has("escape-toast"));
    EXPECT_EQ(pg.mode(), Mode::Learner) << "closing the toast keeps the learner mode";
    pg.click("tab-author");
    EXPECT_EQ(pg.mode(), Mode::Learner);
    EXPECT_TRUE(pg.has("escape-toast"));
    pg.doc.click(pg.only("✕"));
    pg.settle();
    // The palette's author command goes through the same gate as the shortcut and the tab.
    pg.press("k", kCtrlKey);
    pg.doc.click(pg.only("Chuyển sang chế độ Tác giả"));
    pg.settle();
    EXPECT_EQ(pg.mode(), Mode::Learner);
    EXPECT_TRUE(pg.has("escape-toast"));

    // Abandoning drops the answer in progress and goes to the author page.
    pg.click("escape-toast-abandon");
    EXPECT_EQ(pg.mode(), Mode::Author);
    EXPECT_FALSE(pg.has("escape-toast"));
    // With the answer dropped, leaving the learner mode is allowed again.
    pg.press("l", kCtrlKey);
    pg.press("e", kCtrlKey);
    EXPECT_EQ(pg.mode(), Mode::Author);
    EXPECT_FALSE(pg.has("escape-toast"));
}

// Staying in the learner mode is an allowed switch like any other, so it
// closes the toast that a blocked one opened.
TEST(App, AnAllowedSwitchClosesTheToast) {
    // Both actions target the learner mode while the app is already in it, so the gate allows
    // them.
    const std::vector<std::pair<const char*, std::function<void(AppPage&)>>> allowed = {
        {"a click on the active tab", [](AppPage& pg) { pg.click("tab-learner"); }},
        {"the learner shortcut", [](AppPage& pg) { pg.press("l", kCtrlKey); }},
    };
    for (const auto& [what, act] : allowed) {
        // Each action gets a fresh page, so the toast it closes was opened by that page's own
        // blocked Ctrl+E.
        AppPage pg(answer_in_progress());
        pg.press("l", kCtrlKey);
        pg.press("e", kCtrlKey);
        ASSERT_TRUE(pg.has("escape-toast")) << what;
        act(pg);
        EXPECT_FALSE(pg.has("escape-toast")) << what;
        EXPECT_EQ(pg.mode(), Mode::Learner) << what;
    }
}

TEST(App, LeavingTheLearnerModeWithoutAnAnswerInProgressIsAllowed) {
    LearnerSession finished = answer_in_progress();
    finished.cursor = 1;  // as many first attempts as the cursor
    AppPage pg(finished);
    pg.press("l", kCtrlKey);
    pg.press("e", kCtrlKey);
    EXPECT_EQ(pg.mode(), Mode::Author);
    EXPECT_FALSE(pg.has("escape-toast"));
}

// Points HOME at a folder for the life of the guard.
struct HomeAt : tessaloom::testing::ScopedEnv {
    explicit HomeAt(const std::filesystem::path& home) : ScopedEnv("HOME", home.string()) {}
};

// Ctrl+O opens the library overlay at once and queues a scan of the lessons folder under HOME as
// blocking work.
TEST(App, CtrlOListsTheLessonsFolderOfTheHome) {
    tessaloom::testing::TempDir home;
    HomeAt at(home.path());
    // One valid lesson and one unparsable file. The list shows a row only for the valid one, while
    // the count line counts both files as 2.
    home.write(".tessaloom/lessons/a.json", testing::lesson_file_text("Số học"));
    home.write(".tessaloom/lessons/broken.json", "{");
    AppPage pg;
    // Posted work only, so that the scan waits on the pool.
    const auto press_ctrl_o = [&] {
        // No settle here, so blocking jobs stay queued and the test can see whether a scan was
        // posted.
        pg.doc.keydown(pg.app_root(), "o", kCtrlKey);
        pg.sched.run_pending();
    };
    press_ctrl_o();
    ASSERT_TRUE(pg.has("library-overlay-backdrop"));
    // Opening the library queues exactly one blocking scan, which runs only when the test runs it.
    EXPECT_EQ(pg.sched.pending_blocking(), 1u);
    pg.sched.run_blocking_jobs();
    pg.settle();
    ASSERT_EQ(pg.doc.by_class("library-row").size(), 1u);
    EXPECT_EQ(pg.child_texts(pg.doc.by_class("library-row").front()).front(), "Số học");
    EXPECT_EQ(pg.doc.by_text("2 bài học").size(), 1u);
    // A second Ctrl+O while the overlay is open posts no new scan and leaves the single row.
    press_ctrl_o();
    EXPECT_EQ(pg.sched.pending_blocking(), 0u) << "already open: no second scan";
    EXPECT_EQ(pg.doc.by_class("library-row").size(), 1u);
    // Escape typed in the filter field reaches App and closes the library.
    pg.press_in(pg.doc.get("library-filter-input"), "Escape", {});
    EXPECT_FALSE(pg.has("library-overlay-backdrop"));
    // Reopens the library so the close button can be checked as a second way out.
    pg.press("o", kCtrlKey);
    pg.click("library-overlay-close");
    EXPECT_FALSE(pg.has("library-overlay-backdrop"));
}

}  // namespace
}  // namespace tessaloom::views
