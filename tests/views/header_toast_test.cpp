/*
 * Drives the header and the escape toast through a test page: each test mounts the component,
 * settles the page, clicks elements found by id or by their text, and then checks which callbacks
 * fired, the rendered texts and the inline styles.
 */
#include <gtest/gtest.h>

#include "page.h"
#include "views/escape_toast.h"
#include "views/header.h"

namespace tessaloom::views {
namespace {

using testing::Page;

TEST(Header, ClicksReportTheTabsTargetWhateverTheMode) {
    // Both starting modes get the same clicks, so each tab reports its own target even when that
    // target is already the current mode; only the score chip depends on the mode the header
    // started in.
    for (Mode start : {Mode::Author, Mode::Learner}) {
        Page pg;
        ui::Signal<Mode> mode(start);
        std::vector<Mode> asked;
        pg.rt.mount(ui::component(Header, HeaderProps{mode, [&](Mode m) { asked.push_back(m); }}));
        pg.settle();
        EXPECT_EQ(pg.doc.text_content(pg.doc.children(pg.doc.get("header-tab-bar")).front()), "🎓 Nerolith Bài Học");
        pg.doc.click(pg.doc.get("tab-author"));
        pg.doc.click(pg.doc.get("tab-learner"));
        pg.doc.click(pg.doc.get("tab-learner"));
        pg.settle();
        EXPECT_EQ(asked, (std::vector<Mode>{Mode::Author, Mode::Learner, Mode::Learner}));
        EXPECT_EQ(pg.has("score-chip"), start == Mode::Learner);
    }
}

TEST(EscapeToast, ButtonsCallTheirCallbacks) {
    Page pg;
    int abandoned = 0, closed = 0;
    pg.rt.mount(ui::component(EscapeToast, EscapeToastProps{[&] { ++abandoned; }, [&] { ++closed; }}));
    pg.settle();
    EXPECT_FALSE(pg.doc.by_text("Bạn đang có câu trả lời chưa hoàn thành.").empty());
    pg.doc.click(pg.only("Bỏ qua câu trả lời & chỉnh sửa"));
    EXPECT_EQ(abandoned, 1);
    // Checked before the close button is clicked, so each button is shown to fire only its own
    // callback.
    EXPECT_EQ(closed, 0);
    pg.doc.click(pg.only("✕"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(pg.doc.attr(pg.doc.get("escape-toast-abandon"), "style"),
              "background:#e03131;color:white;border:none;padding:0.35rem "
              "0.85rem;border-radius:4px;cursor:pointer;font-weight:600;");
}

}  // namespace
}  // namespace tessaloom::views
