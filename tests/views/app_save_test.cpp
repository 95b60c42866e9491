// Ctrl+S and the palette's "Lưu bài học" run the player's save action while
// the player shows a lesson, and do nothing anywhere else.
#include <gtest/gtest.h>

#include "player_page.h"
#include "tests/support/temp_home.h"
#include "views/app.h"

namespace tessaloom::views {
namespace {

using testing::lesson_value;
using testing::lesson_with;
using testing::plain_step;
using testing::text_block;
using ui::KeyMods;

constexpr KeyMods kCtrl{.ctrl = true};

struct AppSavePage : testing::Page {
    tessaloom::testing::TempHome home;  // a save makes its lessons folder there
    int dialogs_opened = 0;
    AppProps props{ui::Signal<Settings>(Settings{}),
                   ui::Signal<std::string>(std::string()),
                   DaemonLink{},
                   ui::Signal<std::optional<JsonValue>>(std::nullopt),
                   ui::Signal<DaemonStatus>(DaemonStatus{DaemonStatus::Connected{}}),
                   nullptr};
    AppSavePage() {
        auto dialogs = std::make_shared<Dialogs>();
        dialogs->save_file = [this](const SaveDialogRequest&) -> std::optional<std::filesystem::path> {
            ++dialogs_opened;
            return std::nullopt;
        };
        props.dialogs = dialogs;
        rt.mount(ui::component(App, props));
        settle();
    }
    void load(const Lesson& l) { set(lesson_value(l)); }
    void set(const JsonValue& document) {
        props.lesson_json.with_mut([&](std::optional<JsonValue>& held) { held.emplace(document); });
        settle();
    }
    void press(std::string key, KeyMods mods = {}) {
        doc.keydown(doc.children(ui::kRootId).front(), std::move(key), mods);
        settle();
    }
    void palette_save() {
        press("k", kCtrl);
        doc.click(only("Lưu bài học"));
        settle();
    }
    bool cancelled_shown() const { return !doc.by_text("Đã hủy — chưa lưu file.").empty(); }
};

Lesson one_step() { return lesson_with({plain_step("s", {text_block("b")})}); }

TEST(AppSave, CtrlSAndThePaletteRunThePlayersSaveWithItsStatusLine) {
    AppSavePage pg;
    pg.load(one_step());
    pg.press("s", kCtrl);
    EXPECT_EQ(pg.dialogs_opened, 1);
    EXPECT_TRUE(pg.cancelled_shown());
    pg.press("S", KeyMods{.ctrl = true, .shift = true});
    EXPECT_EQ(pg.dialogs_opened, 2);
    pg.palette_save();
    EXPECT_EQ(pg.dialogs_opened, 3);
    pg.press("s", KeyMods{.ctrl = true, .alt = true});
    pg.press("s");
    EXPECT_EQ(pg.dialogs_opened, 3);
}

TEST(AppSave, NothingHappensWithoutAPlayerShowingALesson) {
    struct Case {
        const char* name;
        std::function<void(AppSavePage&)> arrange;
    };
    for (const auto& c : std::vector<Case>{
             {"no lesson", [](AppSavePage&) {}},
             {"a lesson without steps", [](AppSavePage& pg) { pg.load(lesson_with({})); }},
             {"a document that is not a lesson",
              [](AppSavePage& pg) {
                  static const JsonValue not_a_lesson("x");
                  pg.set(not_a_lesson);
              }},
             {"the preview card closed",
              [](AppSavePage& pg) {
                  pg.load(one_step());
                  pg.doc.click(pg.doc.children(pg.doc.get("preview")).front());
                  pg.settle();
              }},
             {"the learner mode",
              [](AppSavePage& pg) {
                  pg.load(one_step());
                  pg.press("l", kCtrl);
              }},
         }) {
        AppSavePage pg;
        ::testing::internal::CaptureStderr();
        c.arrange(pg);
        pg.press("s", kCtrl);
        pg.palette_save();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(pg.dialogs_opened, 0) << c.name;
        EXPECT_FALSE(pg.cancelled_shown()) << c.name;
    }
}

TEST(AppSave, BackInTheAuthorModeThePlayerOffersItsSaveAgain) {
    AppSavePage pg;
    pg.load(one_step());
    pg.press("l", kCtrl);
    pg.press("e", kCtrl);
    pg.press("s", kCtrl);
    EXPECT_EQ(pg.dialogs_opened, 1);
}

}  // namespace
}  // namespace tessaloom::views
