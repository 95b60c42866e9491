/*
 * Drives the author page in a test harness to check its four collapsible cards. The tests cover
 * the start layout with two style elements and a header bar, toggling one card without touching
 * the others, and which state survives a closed card. The helpers find a card's header button as
 * the first child of the section with the card's id, and read open or closed from the arrow span.
 * The last test mounts the whole App to show that leaving author mode and returning rebuilds the
 * page, while the app-level signals keep their values.
 */
#include "views/spa.h"

#include <gtest/gtest.h>

#include "author_page.h"
#include "views/app.h"
#include "views/style_sheets.h"

namespace tessaloom::views {
namespace {

using testing::AuthorPage;

constexpr const char* kCardStyle =
    "background:white;border-radius:8px;margin-bottom:1rem;border:1px solid #dee2e6;overflow:hidden;";
constexpr const char* kHeaderStyle =
    "width:100%;text-align:left;padding:0.85rem 1rem;background:#f1f3f5;border:none;cursor:pointer;display:flex;"
    "align-items:center;justify-content:space-between;font-size:1rem;font-weight:600;border-bottom:1px solid #dee2e6;";

// Ids are the section element ids and titles are the header text, listed in on-screen order; the
// index loop in StartState relies on that order.
struct Card {
    const char* id;
    const char* title;
};
constexpr Card kCards[] = {
    {"setup", "⚙️ Cấu hình Mô hình"},
    {"scope", "🎯 Phạm vi & Phương pháp"},
    {"live", "📡 Tạo bài học Trực tiếp"},
    {"preview", "👁️ Xem trước"},
};

// The header button is the section's first child, ahead of the body.
ui::NodeId header_of(const AuthorPage& pg, const char* card) { return pg.doc.children(pg.doc.get(card)).front(); }
bool is_open(const AuthorPage& pg, const char* card) {
    const auto header = header_of(pg, card);
    // Open is read from the last span's arrow: "▼" means open and "▶" means closed. The expect
    // then cross-checks that the body is mounted only when open, so an open section has two
    // children and a closed one has one.
    const bool open = pg.doc.text_content(pg.doc.children(header).back()) == "▼";
    EXPECT_EQ(pg.doc.children(pg.doc.get(card)).size(), open ? 2u : 1u) << card;
    return open;
}

TEST(SpaRoot, StartState) {
    AuthorPage pg;
    const auto roots = pg.doc.children(ui::kRootId);
    // There are three top-level nodes: the polish sheet, the motion sheet, then the page
    // container, in that order.
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(pg.doc.html(roots[0]), "<style>" + std::string(POLISH_STYLE_SHEET) + "</style>");
    EXPECT_EQ(pg.doc.html(roots[1]), "<style>" + std::string(MOTION_STYLE_SHEET) + "</style>");
    EXPECT_EQ(pg.style(roots[2]),
              "font-family:-apple-system,BlinkMacSystemFont,'Segoe UI',sans-serif;"
              "height:100%;display:flex;flex-direction:column;background:#f8f9fa;");

    const auto page = pg.doc.children(roots[2]);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(pg.doc.html(page[0]),
              "<div style=\"background:#1a1a2e;color:white;padding:0.75rem 1.5rem;display:flex;align-items:center;"
              "gap:1rem;\"><span style=\"font-size:1.25rem;font-weight:700;\">🎓 Nerolith Bài Học</span>"
              "<span style=\"color:#adb5bd;font-size:13px;\">Công cụ tạo bài học tương tác chuẩn Lumora</span></div>");
    EXPECT_EQ(pg.style(page[1]),
              "flex:1;overflow-y:auto;padding:1.5rem;max-width:1200px;margin:0 auto;width:100%;box-sizing:border-box;");

    const auto cards = pg.doc.children(page[1]);
    ASSERT_EQ(cards.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const Card& c = kCards[i];
        EXPECT_EQ(cards[i], pg.doc.get(c.id)) << c.id;
        EXPECT_EQ(pg.doc.tag(cards[i]), "section");
        EXPECT_EQ(pg.style(cards[i]), kCardStyle);
        const auto header = header_of(pg, c.id);
        EXPECT_EQ(pg.doc.tag(header), "button");
        EXPECT_EQ(pg.style(header), kHeaderStyle);
        const auto spans = pg.doc.children(header);
        ASSERT_EQ(spans.size(), 2u);
        EXPECT_EQ(pg.doc.tag(spans[0]), "span");
        // The title span has no style attribute at all, not an empty one.
        EXPECT_FALSE(pg.doc.attr(spans[0], "style").has_value());
        EXPECT_EQ(pg.doc.text_content(spans[0]), c.title);
        EXPECT_EQ(pg.doc.html(spans[1]), "<span style=\"color:#6c757d;font-size:14px;\">▼</span>");
        EXPECT_TRUE(is_open(pg, c.id));
        EXPECT_EQ(pg.style(pg.doc.children(cards[i])[1]), "padding:1rem 1.25rem;");
    }
    // The preview card's body is the player, waiting for a lesson.
    EXPECT_EQ(pg.doc.text_content(pg.doc.children(pg.doc.get("preview"))[1]),
              "Chưa có bài học. Hãy cấu hình cài đặt và phạm vi, sau đó nhấn Tạo bài học.");
}

TEST(SpaRoot, EachHeaderTogglesOnlyItsCard) {
    for (const Card& c : kCards) {
        AuthorPage pg;
        pg.click(header_of(pg, c.id));
        // A header click closes only its own card; every other card must stay open, checked
        // through is_open for all four.
        for (const Card& other : kCards) EXPECT_EQ(is_open(pg, other.id), other.id != c.id) << c.id << " " << other.id;
        EXPECT_EQ(pg.doc.text_content(pg.doc.children(header_of(pg, c.id)).back()), "▶");
        // A click on the title text inside the header flips it back.
        pg.click(pg.doc.children(header_of(pg, c.id)).front());
        for (const Card& other : kCards) EXPECT_TRUE(is_open(pg, other.id)) << c.id << " " << other.id;
    }
}

TEST(SpaRoot, AClosedCardLosesItsFormWhileScopeChoicesAndTheLogSurvive) {
    AuthorPage pg;
    // Scope choices: drop "text", take the Socratic style, 5 variants.
    pg.click(pg.in_card("scope", "input")[0]);
    pg.click(pg.in_card("scope", "input")[13]);
    pg.type(pg.in_card("scope", "input")[11], "5");
    // The live form: a topic, a folder, and a request that writes the log.
    pg.type(pg.in_card("live", "input")[0], "quang học");
    // Queued as the answer to the next folder dialog opened by the folder button.
    pg.folder_answers.push_back(std::filesystem::path("/nonexistent/sources"));
    pg.click(pg.text_in("live", "📁 Chọn thư mục"));
    pg.click(pg.text_in("live", "⚡ Tạo bài học"));
    ASSERT_EQ(pg.sent().size(), 1u);
    // The link has answered; the page may send again.
    pg.daemon_status.set(DaemonStatus::Done{});
    pg.settle();

    for (const char* card : {"scope", "live"}) {
        // Closing unmounts the card's body and reopening mounts it fresh, which is what the checks
        // below depend on.
        pg.click(header_of(pg, card));
        pg.click(header_of(pg, card));
    }
    // The form starts afresh ...
    EXPECT_EQ(pg.doc.value(pg.in_card("live", "input")[0]), "churchianity");
    EXPECT_NE(pg.text_in("live", "Chưa chọn — tiến trình sẽ gộp tối đa 20 file."), 0u);
    // ... while the log and the scope choices are kept and still used.
    EXPECT_NE(pg.text_in("live", "[client] Đang gửi yêu cầu tạo bài học…"), 0u);
    const auto boxes = pg.in_card("scope", "input");
    EXPECT_FALSE(pg.doc.checked(boxes[0]));
    EXPECT_EQ(pg.doc.value(boxes[11]), "5");
    EXPECT_TRUE(pg.doc.checked(boxes[13]));
    // This second request shows the kept scope choices are still wired in: it carries variant
    // count 5, the socratic style and block types without "text". The topic and folder come from
    // the reset form.
    pg.click(pg.text_in("live", "⚡ Tạo bài học"));
    const auto sent = pg.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].topic_slug, "churchianity");
    EXPECT_EQ(sent[0].rotation_count, 5);
    EXPECT_EQ(sent[0].pedagogy_style, "socratic");
    EXPECT_EQ(
        sent[0].enabled_block_types,
        (std::vector<std::string>{"flashcard", "math_display", "multiple_choice", "reveal_ladder", "slider_explore"}));
    // The folder picked before the close was lost with the form, so none is sent.
    EXPECT_EQ(sent[0].source_folder, std::nullopt);
}

TEST(SpaRoot, TheLiveCardShowsTheCurrentStatusWhenOpenedAgain) {
    AuthorPage pg;
    // The status changes while the live card is closed. Reopening must render the current
    // Progress, step 2 of 5 titled Outline.
    pg.click(header_of(pg, "live"));
    pg.daemon_status.set(DaemonStatus::Progress{"Outline", 2, 5});
    pg.settle();
    pg.click(header_of(pg, "live"));
    EXPECT_NE(pg.text_in("live", "🔄 Bước 2/5: Outline"), 0u);
}

TEST(SpaRoot, ReturningToTheAuthorModeStartsThePageAfresh) {
    testing::Page pg;
    // App is mounted with default settings, an empty lesson and Connected status. The test peeks
    // at these props at the end to see what the app itself kept.
    AppProps props{ui::Signal<Settings>(Settings{}),
                   ui::Signal<std::string>(std::string()),
                   DaemonLink{},
                   ui::Signal<std::optional<JsonValue>>(std::nullopt),
                   ui::Signal<DaemonStatus>(DaemonStatus{DaemonStatus::Connected{}}),
                   std::make_shared<Dialogs>()};
    pg.rt.mount(ui::component(App, props));
    pg.settle();
    // Collects every input under the scope section depth-first in document order. The list is
    // rebuilt on each call because the scope card is remounted after the mode switch.
    auto scope_inputs = [&] {
        std::vector<ui::NodeId> out;
        std::function<void(ui::NodeId)> walk = [&](ui::NodeId n) {
            for (auto c : pg.doc.children(n)) {
                if (pg.doc.tag(c) == "input") out.push_back(c);
                walk(c);
            }
        };
        walk(pg.doc.get("scope"));
        return out;
    };
    auto act = [&](auto f) {
        f();
        pg.settle();
    };
    act([&] { pg.doc.click(scope_inputs()[0]); });  // untick "text"
    act([&] { pg.doc.click(scope_inputs()[2]); });  // tick "numeric_input"
    act([&] { pg.doc.input(scope_inputs()[11], "4"); });
    act([&] { pg.doc.click(scope_inputs()[14]); });  // "spaced"
    // Picking the cs-recursion template loads a lesson. This is confirmed by the single log line
    // checked below, and by the lesson and Done status expected at the end.
    act([&] { pg.doc.change(pg.doc.by_tag("select").front(), "cs-recursion"); });
    act([&] { pg.doc.click(pg.doc.children(pg.doc.get("setup")).front()); });  // close a card
    ASSERT_EQ(pg.doc.by_text("[template] Đã nạp: Recursion in Programming (CS)").size(), 1u);

    act([&] { pg.doc.click(pg.doc.get("tab-learner")); });
    // In learner mode the author page is gone, so its scope card no longer exists.
    EXPECT_FALSE(pg.has("scope"));
    act([&] { pg.doc.click(pg.doc.get("tab-author")); });

    const auto inputs = scope_inputs();
    ASSERT_EQ(inputs.size(), 16u);
    // Each block-type checkbox must match the default set again, undoing the "text" and
    // "numeric_input" changes.
    for (std::size_t i = 0; i < 11; ++i) {
        const bool on = DEFAULT_BLOCK_TYPES.contains(std::string(BLOCK_TYPE_CHOICES[i].value));
        EXPECT_EQ(pg.doc.checked(inputs[i]), on) << BLOCK_TYPE_CHOICES[i].value;
    }
    EXPECT_EQ(pg.doc.value(inputs[11]), "3");
    EXPECT_TRUE(pg.doc.checked(inputs[12]));
    EXPECT_FALSE(pg.doc.checked(inputs[14]));
    // Unlike a card close, a mode switch clears the log, leaving only the empty-log hint.
    EXPECT_EQ(pg.doc.by_text("Chưa có sự kiện nào — nhấn Tạo bài học để xem tiến trình.").size(), 1u);
    EXPECT_EQ(pg.doc.children(pg.doc.get("setup")).size(), 2u) << "every card open again";
    // Root's state is untouched: the lesson and the status stay.
    EXPECT_TRUE(props.lesson_json.peek().has_value());
    EXPECT_EQ(props.daemon_status.peek(), DaemonStatus{DaemonStatus::Done{}});
    EXPECT_EQ(pg.doc.by_text("✅ Đã tạo bài học thành công! Cuộn xuống để xem trước.").size(), 1u);
}

}  // namespace
}  // namespace tessaloom::views
