/*
 * Tests the flashcard block. It mounts showing the front text and a flip button; a click swaps in
 * the back text and a return button, with different card and button backgrounds. The cycle repeats
 * without limit. The full HTML is compared for both faces, and values that are not an object, or
 * fields that are not strings, are read as empty text.
 */
#include <gtest/gtest.h>

#include "blocks/flashcard.h"
#include "block_page.h"

namespace tessaloom::blocks {
namespace {

using testing::BlockPage;

// front and back are taken as any JsonValue so that values of the wrong type can be passed in.
JsonValue card(std::string id, JsonValue front, JsonValue back) {
    return JsonValue(JsonValue::Object{{"id", std::move(id)},
                                       {"version", JsonValue::Object{{"major", 1}, {"minor", 0}}},
                                       {"front", std::move(front)},
                                       {"back", std::move(back)}});
}

TEST(Flashcard, TurnsOverAndBackWithTheExactTree) {
    BlockPage pg;
    pg.mount(Flashcard, FlashcardProps{card("c1", "2 + 2", "4")});
    EXPECT_EQ(pg.doc.html(),
              "<div style=\"margin:0.75rem 0;\"><div class=\"lx-card\" "
              "style=\"background:#e8f4fd;border-radius:8px;padding:1rem;\"><p style=\"margin:0 0 0.5rem;\">2 + "
              "2</p><button style=\"padding:0.35rem 0.9rem;border:none;border-radius:4px;cursor:pointer;"
              "background:#0d6efd;color:white;\">Lật thẻ →</button></div></div>");
    // Flipping changes the paragraph text, the card background and the button's label and colour,
    // all checked in the second snapshot.
    pg.click(pg.only("Lật thẻ →"));
    EXPECT_EQ(pg.doc.html(),
              "<div style=\"margin:0.75rem 0;\"><div class=\"lx-card\" "
              "style=\"background:#d4edda;border-radius:8px;padding:1rem;\"><p style=\"margin:0 0 "
              "0.5rem;\">4</p><button style=\"padding:0.35rem 0.9rem;border:none;border-radius:4px;cursor:pointer;"
              "background:#6c757d;color:white;\">← Lật lại</button></div></div>");
    pg.click(pg.only("← Lật lại"));
    EXPECT_TRUE(pg.shows("2 + 2"));
    // Three more round trips check that the toggle keeps working.
    for (int i = 0; i < 3; ++i) {
        pg.click(pg.only("Lật thẻ →"));
        pg.click(pg.only("← Lật lại"));
    }
    EXPECT_TRUE(pg.shows("Lật thẻ →")) << "no limit on turns";
}

TEST(Flashcard, LenientReadingOfTheValue) {
    struct Case {
        const char* name;
        JsonValue block;
    };
    const Case cases[] = {
        {"null", JsonValue()},
        {"numbers", card("c", 5, JsonValue::Array{})},
        {"not an object", JsonValue(JsonValue::Array{"front", "back"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlockPage pg;
        pg.mount(Flashcard, FlashcardProps{c.block});
        EXPECT_EQ(pg.doc.text_content(pg.first("p")), "");
        pg.click(pg.only("Lật thẻ →"));
        EXPECT_EQ(pg.doc.text_content(pg.first("p")), "");
        EXPECT_TRUE(pg.shows("← Lật lại"));
    }
}

TEST(Flashcard, MarkupInTheTextsShowsLiterally) {
    BlockPage pg;
    // Adds a closing style tag and a script element to check that neither becomes a real element.
    const std::string hostile = "<b>x</b> & \"q\" 'a' </style><script>alert(1)</script>";
    pg.mount(Flashcard, FlashcardProps{card("c", hostile, hostile)});
    EXPECT_EQ(pg.doc.text_content(pg.first("p")), hostile);
    EXPECT_TRUE(pg.doc.by_tag("b").empty());
    EXPECT_TRUE(pg.doc.by_tag("script").empty());
}

}  // namespace
}  // namespace tessaloom::blocks
