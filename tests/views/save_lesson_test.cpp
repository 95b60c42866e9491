/*
 * Tests save_lesson_as_json, which takes a lesson from a JSON signal, asks a save dialog for a
 * path, writes the lesson file and reports the outcome in a message signal. SaveFixture points
 * HOME at a temporary folder so the dialog's start folder lands there. Its dialog hook records
 * each request and whether the start folder existed at that moment. The tests cover refusals
 * before any dialog opens, the proposed name built from title and id with its 255-byte cap, the
 * private lessons folder, the extension rule, the content written, and file-system failures, one
 * of them in an unprivileged child.
 */
#include "views/sections/save_lesson.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <sys/stat.h>

#include "player_page.h"
#include "session/lesson_file.h"
#include "tests/support/child.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace tessaloom::views {
namespace {

namespace fs = std::filesystem;
using testing::concept_of;
using testing::concept_step;
using testing::lesson_value;
using testing::lesson_with;
using testing::plain_step;
using testing::text_block;
using testing::variant;

// Each test gets a home of its own, for the dialog's start folder.
struct SaveFixture {
    // Declared before home_env so HOME can point at it. Members are destroyed in reverse order, so
    // HOME is restored before the folder is removed.
    tessaloom::testing::TempDir home{"tl-save-home"};
    tessaloom::testing::ScopedEnv home_env{"HOME", home.path().string()};
    Signal<std::optional<JsonValue>> lesson_json{std::nullopt};
    Signal<std::optional<std::string>> message{std::nullopt};
    // asked collects every request the hook receives, and choose is what the hook returns; leaving
    // choose unset gives the cancel status seen in several tests.
    testing::FakeSaveDialog fake;
    // For each opening, whether its start folder was there as a folder.
    std::vector<bool> start_folder_there;
    Dialogs dialogs;

    SaveFixture() {
        dialogs.save_file = [this](const SaveDialogRequest& r) {
            fake.asked.push_back(r);
            // Records whether the start folder exists at the moment the dialog is asked, which is
            // how tests show the folder is made before the dialog opens.
            start_folder_there.push_back(r.start_folder && fs::is_directory(*r.start_folder));
            return fake.choose;
        };
    }

    // The start folder the dialog is expected to receive, .tessaloom/lessons under the test home.
    fs::path lessons() const { return home.path() / ".tessaloom" / "lessons"; }

    // Runs one save and returns the message it set, or (none) if it set none.
    std::string save() {
        save_lesson_as_json(lesson_json, message, dialogs);
        return message.peek().value_or("(none)");
    }
};

// Fixed defaults keep proposed names comparable exactly across tests.
Lesson sample(std::string title = "Phương trình bậc nhất", std::string id = "lesson-652ecd3f") {
    return lesson_with(
        {concept_step("s1", concept_of("A", {variant("r1"), variant("r2")})), plain_step("s2", {text_block("b")})},
        std::move(title),
        std::move(id));
}

// Without a lesson the message says so, no dialog is asked, and not even the settings folder is
// created.
TEST(SaveLesson, WithoutALessonNoDialogOpens) {
    SaveFixture f;
    EXPECT_EQ(f.save(), "Không có bài học để lưu.");
    EXPECT_TRUE(f.fake.asked.empty());
    EXPECT_FALSE(fs::exists(f.home.path() / ".tessaloom")) << "no folder made for no dialog";
}

// Reader errors are passed on after a fixed prefix. An empty array fails the reader's length check
// for the tuple form of Lesson.
TEST(SaveLesson, ADocumentThatIsNotALessonNamesTheReadersMessage) {
    SaveFixture f;
    JsonValue::Object no_title = lesson_value(sample()).as_object();
    no_title.erase("title");
    f.lesson_json.set(JsonValue(no_title));
    EXPECT_EQ(f.save(), "Bài học không hợp lệ: missing field `title`");
    f.lesson_json.set(JsonValue(JsonValue::Array{}));
    EXPECT_EQ(f.save(), "Bài học không hợp lệ: invalid length 0, expected struct Lesson with 9 elements");
    EXPECT_TRUE(f.fake.asked.empty());
    EXPECT_FALSE(fs::exists(f.home.path() / ".tessaloom")) << "no folder made for no dialog";
}

// A cancel still records the request: one JSON filter with extension json, a name made from title
// and id, and the lessons folder as the start folder.
TEST(SaveLesson, TheDialogGetsTheFilterTheProposedNameAndTheLessonsFolder) {
    SaveFixture f;
    f.lesson_json.set(lesson_value(sample()));
    EXPECT_EQ(f.save(), "Đã hủy — chưa lưu file.");
    ASSERT_EQ(f.fake.asked.size(), 1u);
    const auto& r = f.fake.asked[0];
    EXPECT_EQ(r.filter_name, "JSON");
    EXPECT_EQ(r.extensions, (std::vector<std::string>{"json"}));
    EXPECT_EQ(r.proposed_name, "ph-ng-tr-nh-b-c-nh-t-lesson-652ecd3f.json");
    EXPECT_EQ(r.start_folder, f.lessons());
}

// Permission bits of a path, or 0 when stat fails, so a missing folder matches none of the
// expected modes.
mode_t mode_of(const fs::path& p) {
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The lessons folder ends at 0700 in both cases and exists by the time the dialog is asked. A
// fresh settings folder is made 0700, while an existing one keeps its 0750. After a cancel the
// lessons folder stays empty.
TEST(SaveLesson, TheLessonsFolderIsMadePrivateBeforeTheDialogOpens) {
    struct Case {
        const char* name;
        std::function<void(const SaveFixture&)> arrange;
        mode_t settings_folder_mode;
    };
    const std::vector<Case> cases = {
        {"a fresh home", [](const SaveFixture&) {}, 0700},
        {"the settings folder already there",
         [](const SaveFixture& f) {
             fs::create_directory(f.home.path() / ".tessaloom");
             fs::permissions(f.home.path() / ".tessaloom", fs::perms(0750));
         },
         0750},
    };
    for (const auto& c : cases) {
        SaveFixture f;
        c.arrange(f);
        f.lesson_json.set(lesson_value(sample()));
        EXPECT_EQ(f.save(), "Đã hủy — chưa lưu file.") << c.name;
        EXPECT_EQ(f.start_folder_there, std::vector<bool>{true}) << c.name;
        EXPECT_EQ(mode_of(f.lessons()), 0700u) << c.name;
        EXPECT_EQ(mode_of(f.home.path() / ".tessaloom"), c.settings_folder_mode) << c.name << ": kept as it was";
        EXPECT_TRUE(fs::is_empty(f.lessons())) << c.name;
    }
}

TEST(SaveLesson, ALessonsFolderThatCannotBeMadeStillOpensTheDialogAndTheSaveWorks) {
    SaveFixture f;
    // A regular file in place of the settings folder makes folder creation fail.
    f.home.write(".tessaloom", "a file where the folder should be");
    f.lesson_json.set(lesson_value(sample()));
    f.fake.choose = f.home.path() / "bai-hoc.json";
    // Even so, the same start folder is offered and saving to another path succeeds.
    EXPECT_EQ(f.save(), "Đã lưu: " + (f.home.path() / "bai-hoc.json").string());
    ASSERT_EQ(f.fake.asked.size(), 1u);
    EXPECT_EQ(f.fake.asked[0].start_folder, f.lessons()) << "offered as before";
    EXPECT_EQ(f.start_folder_there, std::vector<bool>{false});
    EXPECT_TRUE(load_lesson_file(f.home.path() / "bai-hoc.json").has_value());
}

// In the title, letters and digits are lowercased and each run of other bytes becomes one hyphen:
// "Phương" gives ph-ng, because ươ is one run. A title that leaves nothing gives the id alone. In
// the listed ids, separators and control bytes become hyphens, while the inner dots of a..b stay.
TEST(SaveLesson, ProposedNames) {
    struct Case {
        std::string title, id, proposed;
    };
    for (const auto& c : std::vector<Case>{
             {"Phương trình bậc nhất", "lesson-652ecd3f", "ph-ng-tr-nh-b-c-nh-t-lesson-652ecd3f.json"},
             {"Ệ Ố ư", "lesson-652ecd3f", "lesson-652ecd3f.json"},
             {"", "lesson-1", "lesson-1.json"},
             // Generated ids cannot leave the folder or hide control characters.
             {"", "../../etc/passwd", "--..-etc-passwd.json"},
             {"Bài", "a/b\\c", "b-i-a-b-c.json"},
             {"", "..", "-.json"},
             {"x",
              "tab\there\nnl\x7f"
              "del\x01",
              "x-tab-here-nl-del-.json"},
             {"", "a..b", "a..b.json"},
         }) {
        SaveFixture f;
        f.lesson_json.set(lesson_value(sample(c.title, c.id)));
        f.save();
        ASSERT_EQ(f.fake.asked.size(), 1u);
        EXPECT_EQ(f.fake.asked[0].proposed_name, c.proposed) << c.id;
    }
}

// Names are capped at 255 bytes, and the title is cut first: with a 15-byte id, it gets 255 - 5 -
// 1 - 15 = 234 bytes. A 249-byte id leaves 1 byte, too few for a hyphen plus a title, so the id
// goes alone (254). An over-long id is cut whole characters at a time: 125 two-byte characters
// make 250 + 5 = 255, and after a leading a only 124 fit, since 125 would make 256.
TEST(SaveLesson, AProposedNameAlwaysFitsTheFileSystem) {
    const std::string dd = "\xC4\x91";  // đ, two bytes
    auto repeat = [](std::string_view s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        const char* name;
        std::string title, id, proposed;
    };
    const std::string id = "lesson-652ecd3f";
    const std::vector<Case> cases = {
        // The title gives way before the id: 255 - ".json" - "-" - id.
        {"long title", repeat("a", 5000), id, repeat("a", 234) + "-" + id + ".json"},
        {"title just fitting", repeat("a", 234), id, repeat("a", 234) + "-" + id + ".json"},
        // An id that leaves no room for the title goes alone.
        {"id leaving no room", "Tiêu đề", repeat("i", 249), repeat("i", 249) + ".json"},
        // An id too long by itself is cut too, never inside a character.
        {"long id, two-byte characters", "x", repeat(dd, 200), repeat(dd, 125) + ".json"},
        {"long id, odd cut", "", "a" + repeat(dd, 200), "a" + repeat(dd, 124) + ".json"},
    };
    for (const auto& c : cases) {
        SaveFixture f;
        f.lesson_json.set(lesson_value(sample(c.title, c.id)));
        f.save();
        ASSERT_EQ(f.fake.asked.size(), 1u) << c.name;
        const std::string& name = f.fake.asked[0].proposed_name;
        EXPECT_EQ(name, c.proposed) << c.name;
        // The cap is also asserted on its own, so it still holds if an expected name is edited.
        EXPECT_LE(name.size(), 255u) << c.name;
    }
}

// .json is added only when the chosen name has no extension. A trailing dot counts as an
// extension. A name that is only .json is a dot-file with no extension, so it becomes .json.json.
TEST(SaveLesson, TheExtensionRule) {
    struct Case {
        std::string chosen, written;
    };
    for (const auto& c : std::vector<Case>{{"bai-hoc", "bai-hoc.json"},
                                           {"bai-hoc.txt", "bai-hoc.txt"},
                                           {"bai-hoc.", "bai-hoc."},
                                           {".json", ".json.json"},
                                           {"ten.json", "ten.json"}}) {
        SaveFixture f;
        f.lesson_json.set(lesson_value(sample()));
        f.fake.choose = f.home.path() / c.chosen;
        const fs::path expected = f.home.path() / c.written;
        EXPECT_EQ(f.save(), "Đã lưu: " + expected.string()) << c.chosen;
        EXPECT_TRUE(fs::is_regular_file(expected)) << c.chosen;
        // When the suffix is added, nothing is written under the bare chosen name.
        if (c.chosen != c.written) {
            EXPECT_FALSE(fs::exists(f.home.path() / c.chosen)) << c.chosen;
        }
    }
}

// A 100000-byte file already at the target is replaced. The file loads back equal to one made from
// a fresh session: step 0, Answering, empty mastery.
TEST(SaveLesson, TheWrittenFileLoadsBackWithAFreshSessionAndReplacesAnOldOne) {
    SaveFixture f;
    const Lesson lesson = sample();
    f.lesson_json.set(lesson_value(lesson));
    f.fake.choose = f.home.path() / "bai-hoc.json";
    f.home.write("bai-hoc.json", std::string(100000, 'x'));
    f.save();
    auto loaded = load_lesson_file(f.home.path() / "bai-hoc.json");
    ASSERT_TRUE(loaded.has_value()) << to_string(loaded.error());
    EXPECT_EQ(*loaded, new_lesson_file(new_lesson_session(lesson)));
    EXPECT_EQ(loaded->lesson.current_step_idx, 0u);
    EXPECT_EQ(loaded->lesson.phase, Phase::Answering);
    EXPECT_TRUE(loaded->lesson.mastery.empty());
}

// Progress made in the player (a wrong answer, the acknowledgement, a right answer, continue) is
// absent from the file, which holds a fresh session. The chosen name has no extension, so .json is
// added.
TEST(SaveLesson, TheSavedFileHoldsNoneOfThePlayersProgress) {
    tessaloom::testing::TempDir dir("tl-save");
    testing::PlayerPage pg;
    pg.load(sample());
    pg.answer(false);
    pg.press_text("Đã hiểu — thử lại →");
    pg.answer(true);
    pg.press(pg.continue_button());
    pg.fake->choose = dir.path() / "tien-do";
    pg.press_text("💾 Lưu .json…");
    EXPECT_EQ(pg.save_status(), "Đã lưu: " + (dir.path() / "tien-do.json").string());
    // The second child of the save area (part 5) is the status line. Its overflow-wrap:anywhere
    // lets a long path break inside the line.
    EXPECT_EQ(pg.doc.attr(pg.doc.children(pg.part(5)).at(1), "style"),
              "color:#495057;font-size:13px;overflow-wrap:anywhere;");
    auto loaded = load_lesson_file(dir.path() / "tien-do.json");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->lesson, new_lesson_session(sample()));
    EXPECT_EQ(pg.counter(), "Bước 2/2");  // saving changed nothing in the player
}

// A path byte that is not valid UTF-8 is written to disk as given, while the message shows U+FFFD
// in its place.
TEST(SaveLesson, ANameThatIsNotUnicodeIsShownWithReplacementCharacters) {
    SaveFixture f;
    f.lesson_json.set(lesson_value(sample()));
    f.fake.choose = f.home.path() /
                    "b\xff"
                    "i.json";
    EXPECT_EQ(f.save(), "Đã lưu: " + (f.home.path() / "b\xEF\xBF\xBDi.json").string());
    EXPECT_TRUE(fs::exists(f.home.path() / "b\xff"
                                           "i.json"));
}

// Writing beneath a regular file fails. The message is the prefix plus save_lesson_file's own
// error for the same path, which carries an os error code.
TEST(SaveLesson, AFolderUnderARegularFileFails) {
    SaveFixture f;
    f.lesson_json.set(lesson_value(sample()));
    const fs::path file = f.home.write("thuong.txt", "a regular file");
    f.fake.choose = file / "bai-hoc.json";
    const auto expected = save_lesson_file(new_lesson_file(new_lesson_session(sample())), file / "bai-hoc.json");
    ASSERT_FALSE(expected.has_value());
    EXPECT_EQ(f.save(), "Lưu thất bại: " + expected.error());
    EXPECT_NE(expected.error().find(" (os error "), std::string::npos) << expected.error();
}

// The status of a save as an unprivileged user sees it (root writes wherever
// it likes). None when the child could not drop its privileges.
std::optional<std::string> save_without_privileges(const Lesson& lesson, const fs::path& dest) {
    // Everything the save needs is built inside the callable, and its dialog hook returns dest for
    // any request.
    return tessaloom::testing::run_unprivileged([&] {
        Signal<std::optional<JsonValue>> lesson_json(lesson_value(lesson));
        Signal<std::optional<std::string>> message(std::nullopt);
        Dialogs dialogs;
        dialogs.save_file = [&](const SaveDialogRequest&) { return std::optional<fs::path>(dest); };
        save_lesson_as_json(lesson_json, message, dialogs);
        return message.peek().value_or("(none)");
    });
}

// home is opened to everyone so the unprivileged child can reach chi-doc. chi-doc itself has no
// write bits, so the save fails with os error 13 (permission denied) and the folder stays empty.
// Owner rights are restored before the assertions so the temporary folder can be removed.
TEST(SaveLesson, AReadOnlyFolderFailsAndLeavesNothing) {
    SaveFixture f;
    fs::permissions(f.home.path(), fs::perms::all, fs::perm_options::add);  // reachable by anyone
    const fs::path locked = f.home.mkdir("chi-doc");
    fs::permissions(locked,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    auto status = save_without_privileges(sample(), locked / "bai-hoc.json");
    fs::permissions(locked, fs::perms::owner_all);
    ASSERT_TRUE(status.has_value()) << "could not drop privileges";
    EXPECT_TRUE(status->starts_with("Lưu thất bại: ")) << *status;
    EXPECT_NE(status->find("(os error 13)"), std::string::npos) << *status;
    EXPECT_TRUE(fs::is_empty(locked));
}

}  // namespace
}  // namespace tessaloom::views
