/*
 * Tests the slider explore block, which shows a range input, a band marking the target range, a
 * fill up to the current value and a value line that turns green while the value lies in the
 * target. view() gathers what these show, taking the value line as the root's fourth child and the
 * caption as the fifth. The block starts at the midpoint of min and max. slider_percent maps a
 * value to a percent of the range, clamped to its ends.
 */
#include <gtest/gtest.h>

#include "blocks/slider_explore.h"
#include "block_page.h"

namespace tessaloom::blocks {
namespace {

using testing::BlockPage;

// The target range is given as lo and hi; the prompt and version are fixed.
SliderExploreRenderProps slider(double min, double max, double step, double lo, double hi, std::string id = "s1") {
    return SliderExploreRenderProps{std::move(id), "Kéo thanh trượt", Version{1, 0}, min, max, step, {lo, hi}};
}

struct View {
    std::string band_style, fill_class, fill_style, value_class, value_style, value_text, caption, value_attr;
};

View view(const BlockPage& pg) {
    View v;
    auto band = pg.doc.by_class("lx-slider-target").front();
    auto fill = pg.doc.by_class("lx-slider-fill").front();
    auto input = pg.doc.by_tag("input").front();
    // Children 3 and 4 are the value line and the target caption, found by position in the block's
    // layout.
    auto line = pg.doc.children(pg.root()).at(3);
    v.band_style = pg.style_of(band);
    v.fill_class = pg.cls_of(fill);
    v.fill_style = pg.style_of(fill);
    v.value_class = pg.cls_of(line);
    v.value_style = pg.style_of(line);
    v.value_text = pg.doc.text_content(line);
    v.caption = pg.doc.text_content(pg.doc.children(pg.root()).at(4));
    v.value_attr = pg.doc.value(input);
    return v;
}

// The value line's styles inside and outside the target, which differ only in colour.
constexpr const char* kGreenLine = "margin-top:0.5rem;font-size:1.25rem;font-weight:600;color:#198754;";
constexpr const char* kGreyLine = "margin-top:0.5rem;font-size:1.25rem;font-weight:600;color:#6c757d;";

TEST(SliderExplore, StartsInTheMiddleAndFollowsTheSlider) {
    BlockPage pg;
    pg.mount(SliderExploreRender, slider(0, 10, 1, 4, 6));
    auto v = view(pg);
    // On 0..10 the band starts at 4, which is 40%, and spans 6 - 4 = 2, which is 20%.
    EXPECT_EQ(v.band_style, "left:40.00%;width:20.00%;");
    EXPECT_EQ(v.fill_class, "lx-slider-fill lx-slider-fill--in");
    EXPECT_EQ(v.fill_style, "width:50.00%;");
    EXPECT_EQ(v.value_class, "lx-pulse-correct");
    EXPECT_EQ(v.value_style, kGreenLine);
    EXPECT_EQ(v.value_text, "Giá trị: 5.00 ✓ Nằm trong khoảng mục tiêu");
    EXPECT_EQ(v.caption, "Khoảng mục tiêu: [4.00, 6.00]");
    EXPECT_EQ(v.value_attr, "5");
    auto input = pg.doc.by_tag("input").front();
    EXPECT_EQ(pg.doc.attr(input, "type"), "range");
    EXPECT_EQ(pg.doc.attr(input, "min"), "0");
    EXPECT_EQ(pg.doc.attr(input, "max"), "10");
    EXPECT_EQ(pg.doc.attr(input, "step"), "1");
    EXPECT_EQ(pg.cls_of(pg.root()), "block slider-explore");
    // The first child of child 2 shows the minimum with two decimals.
    EXPECT_EQ(pg.doc.text_content(pg.doc.children(pg.doc.children(pg.root()).at(2)).front()), "0.00");

    // Typing 7 leaves the target: the fill loses its in modifier, leaving a trailing blank, and
    // the line turns grey without the check mark.
    pg.type(input, "7");
    v = view(pg);
    EXPECT_EQ(v.fill_class, "lx-slider-fill ");
    EXPECT_EQ(v.fill_style, "width:70.00%;");
    EXPECT_EQ(v.value_class, "");
    EXPECT_EQ(v.value_style, kGreyLine);
    EXPECT_EQ(v.value_text, "Giá trị: 7.00");

    // Both ends of the target count as inside.
    for (const char* edge : {"4", "6"}) {
        pg.type(input, edge);
        EXPECT_EQ(view(pg).value_class, "lx-pulse-correct") << edge << " lies in the range";
    }
}

TEST(SliderExplore, UnreadableInputLeavesEverythingAsItWas) {
    BlockPage pg;
    pg.mount(SliderExploreRender, slider(0, 10, 1, 4, 6));
    auto input = pg.doc.by_tag("input").front();
    pg.type(input, "7");
    const auto before = view(pg);
    // A range field on the real page never reports such a text; the event
    // is sent as it stands, past the document's own handling of the field.
    for (const char* text : {"", " 5", "5,5", "abc", "0x5"}) {
        pg.rt.dispatch_event(ui::PageEvent{.id = input, .target = input, .type = "input", .value = text});
        pg.settle();
        auto v = view(pg);
        EXPECT_EQ(v.value_text, before.value_text) << text;
        EXPECT_EQ(v.fill_style, before.fill_style) << text;
    }
    // Exponent form is read, so 2.5e0 moves the value to 2.5.
    pg.rt.dispatch_event(ui::PageEvent{.id = input, .target = input, .type = "input", .value = "2.5e0"});
    pg.settle();
    EXPECT_EQ(view(pg).value_text, "Giá trị: 2.50");
}

TEST(SliderExplore, DegenerateRanges) {
    struct Case {
        const char* name;
        SliderExploreRenderProps props;
        std::string band, fill, value_text, value_class;
    };
    // When max is not above min, the band and fill are 0%, yet the starting value 5 lies in the
    // target 4..6. A reversed target gives a negative band width and no value inside it. A target
    // past the ends is clamped to the full width.
    const Case cases[] = {
        {"max equals min",
         slider(5, 5, 1, 4, 6),
         "left:0.00%;width:0.00%;",
         "width:0.00%;",
         "Giá trị: 5.00 ✓ Nằm trong khoảng mục tiêu",
         "lx-pulse-correct"},
        {"max below min",
         slider(10, 0, 1, 4, 6),
         "left:0.00%;width:0.00%;",
         "width:0.00%;",
         "Giá trị: 5.00 ✓ Nằm trong khoảng mục tiêu",
         "lx-pulse-correct"},
        {"reversed target", slider(0, 10, 1, 6, 4), "left:60.00%;width:-20.00%;", "width:50.00%;", "Giá trị: 5.00", ""},
        {"target beyond the ends",
         slider(0, 10, 1, -5, 20),
         "left:0.00%;width:100.00%;",
         "width:50.00%;",
         "Giá trị: 5.00 ✓ Nằm trong khoảng mục tiêu",
         "lx-pulse-correct"},
        {"fractions",
         slider(0, 1, 0.25, 0.25, 0.5),
         "left:25.00%;width:25.00%;",
         "width:50.00%;",
         "Giá trị: 0.50 ✓ Nằm trong khoảng mục tiêu",
         "lx-pulse-correct"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlockPage pg;
        pg.mount(SliderExploreRender, c.props);
        auto v = view(pg);
        EXPECT_EQ(v.band_style, c.band);
        EXPECT_EQ(v.fill_style, c.fill);
        EXPECT_EQ(v.value_text, c.value_text);
        EXPECT_EQ(v.value_class, c.value_class);
    }
    BlockPage pg;
    pg.mount(SliderExploreRender, slider(0, 1, 0.25, 0.25, 0.5));
    // The step attribute shows the value as written, not rounded.
    EXPECT_EQ(pg.doc.attr(pg.doc.by_tag("input").front(), "step"), "0.25");
}

TEST(SliderExplore, SliderPercentTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values outside the range are clamped to 0 or 100, and reversed or NaN bounds give 0.
    EXPECT_EQ(slider_percent(5, 0, 10), 50.0);
    EXPECT_EQ(slider_percent(-5, 0, 10), 0.0);
    EXPECT_EQ(slider_percent(15, 0, 10), 100.0);
    EXPECT_EQ(slider_percent(5, 10, 0), 0.0);
    EXPECT_EQ(slider_percent(5, nan, 10), 0.0);
    EXPECT_EQ(slider_percent(5, 0, nan), 0.0);
}

TEST(SliderExplore, MarkupInThePromptShowsLiterally) {
    BlockPage pg;
    auto p = slider(0, 10, 1, 4, 6);
    p.prompt = "<u>x</u> & \"q\" 'a'";
    pg.mount(SliderExploreRender, p);
    EXPECT_TRUE(pg.shows(p.prompt));
    EXPECT_TRUE(pg.doc.by_tag("u").empty());
}

}  // namespace
}  // namespace tessaloom::blocks
