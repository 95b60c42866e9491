/*
 * Renders the two display blocks on a bare page: the text block from a raw JSON value and the math
 * display from its source. The tests check the exact element, class and style of each and that
 * text is never turned into markup.
 */
#include <gtest/gtest.h>

#include "blocks/math_display.h"
#include "blocks/text.h"
#include "tests/views/page.h"

namespace tessaloom::blocks {
namespace {

using views::testing::Page;

TEST(TextBlock, ShowsContentAsTextOrNothingWhenUnreadable) {
    struct Case {
        JsonValue block;
        std::string shown;
    };
    // The content mixes HTML and markdown; it must come out as the same characters, with no b or
    // script element created.
    JsonValue::Object markup{{"content", JsonValue("<b>bold</b> & **md** </p><script>x()</script>")}};
    JsonValue::Object not_text{{"content", JsonValue(7)}};
    JsonValue::Object missing{{"id", JsonValue("t1")}};
    // Content that is not a string, a missing content field, a null value and a bare string in
    // place of an object each render an empty paragraph with the same class and style.
    for (const auto& c : std::vector<Case>{{JsonValue(markup), "<b>bold</b> & **md** </p><script>x()</script>"},
                                           {JsonValue(not_text), ""},
                                           {JsonValue(missing), ""},
                                           {JsonValue(nullptr), ""},
                                           {JsonValue("content"), ""}}) {
        Page pg;
        pg.rt.mount(ui::component(TextBlock, TextBlockProps{c.block}));
        pg.settle();
        auto p = pg.doc.children(ui::kRootId).front();
        EXPECT_EQ(pg.doc.tag(p), "p");
        EXPECT_EQ(pg.doc.attr(p, "class"), "lx-prose");
        EXPECT_EQ(pg.doc.attr(p, "style"), "margin:0.5rem 0;");
        EXPECT_EQ(pg.doc.text_content(p), c.shown);
        EXPECT_TRUE(pg.doc.by_tag("b").empty());
        EXPECT_TRUE(pg.doc.by_tag("script").empty());
    }
}

TEST(MathDisplayRender, ShowsTheSourceByteForByteAndNotTheId) {
    // The empty source checks the same structure with nothing inside.
    for (std::string latex : {std::string("\\frac{a}{b} < \"c\" & d"), std::string()}) {
        Page pg;
        pg.rt.mount(ui::component(MathDisplayRender, MathDisplayRenderProps{"the-id", latex, Version{1, 2}}));
        pg.settle();
        auto box = pg.doc.children(ui::kRootId).front();
        EXPECT_EQ(pg.doc.attr(box, "class"), "block math-display lx-block");
        EXPECT_EQ(pg.doc.attr(box, "style"),
                  "padding:1rem;border:1px solid #dee2e6;border-radius:8px;margin:0.75rem 0;background:#fff;");
        auto render = pg.doc.children(box).front();
        EXPECT_EQ(pg.doc.attr(render, "class"), "math-render");
        // The source is kept byte for byte in data-tex, backslash, quotes and less-than sign
        // included, and is also shown in the code element.
        EXPECT_EQ(pg.doc.attr(render, "data-tex"), latex);
        EXPECT_EQ(pg.doc.attr(render, "style"),
                  "font-family:'KaTeX_Main', 'STIX Two Math', 'Cambria Math', serif;font-size:1.15rem;"
                  "text-align:center;padding:0.5rem;");
        auto code = pg.doc.children(render).front();
        EXPECT_EQ(pg.doc.tag(code), "code");
        EXPECT_EQ(pg.doc.attr(code, "style"), "font-family:'JetBrains Mono', monospace;color:#495057;");
        EXPECT_EQ(pg.doc.text_content(code), latex);
        // The id is passed in but never appears in the text.
        EXPECT_EQ(pg.doc.text_content(box).find("the-id"), std::string::npos);
    }
}

}  // namespace
}  // namespace tessaloom::blocks
