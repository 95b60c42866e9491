/*
 * Tests ScopeSection, the form that edits three shared signals: the set of enabled block kinds,
 * the variants per concept, and the pedagogy style. ScopePage mounts the section on those signals
 * and finds controls by input position: eleven kind checkboxes, then the range at index 11, then
 * four radios from index 12. Reordering the form's inputs therefore breaks every accessor. The
 * tests cover the first render, the count line under the kind grid in its four states, the toggle,
 * range and radio handlers, the variants parser, and redraws when the signals change from outside.
 */
#include "views/sections/scope.h"

#include <gtest/gtest.h>

#include "form_page.h"
#include "views/spa.h"

namespace tessaloom::views {
namespace {

// Style of a kind row, blue border and background while its box is ticked.
std::string row_style(bool on) {
    return std::string("display:flex;align-items:center;gap:0.4rem;padding:0.4rem 0.6rem;border:1px solid ") +
           (on ? "#0d6efd" : "#dee2e6") + ";border-radius:4px;cursor:pointer;background:" + (on ? "#e7f5ff" : "white") +
           ";";
}
// Style of a pedagogy row: the same colours as a kind row, with larger gap and padding.
std::string style_row_style(bool on) {
    return std::string("display:flex;align-items:center;gap:0.5rem;padding:0.5rem 0.75rem;border:1px solid ") +
           (on ? "#0d6efd" : "#dee2e6") + ";border-radius:4px;cursor:pointer;background:" + (on ? "#e7f5ff" : "white") +
           ";";
}

// Error shown in place of the count when no kind is enabled.
constexpr const char* kNoKind = "❌ Vui lòng chọn ít nhất một loại khối.";
// Warning shown in place of the count when exactly one kind is enabled.
constexpr const char* kOneKind = "⚠️ Chỉ chọn một loại khối — bài học sẽ đơn điệu. Tiếp tục?";

// The signals start at DEFAULT_BLOCK_TYPES, 3 variants and lumora, the values the first-render
// test expects.
struct ScopePage : testing::FormPage {
    Signal<BlockTypeSet> enabled_block_types{DEFAULT_BLOCK_TYPES};
    Signal<std::uint8_t> variants_per_concept{3};
    Signal<std::string> pedagogy_style{"lumora"};
    ScopePage() {
        // settle after mount so the first render is in doc before any accessor reads it.
        rt.mount(component(ScopeSection, ScopeSectionProps{enabled_block_types, variants_per_concept, pedagogy_style}));
        settle();
    }
    // The section's root element, the first child of the document root.
    ui::NodeId body() const { return doc.children(ui::kRootId).front(); }
    std::vector<ui::NodeId> inputs() const { return find(body(), "input"); }
    ui::NodeId box(std::size_t i) const { return inputs()[i]; }
    ui::NodeId range() const { return inputs()[11]; }
    ui::NodeId radio(std::size_t i) const { return inputs()[12 + i]; }
    // The element right below the kind grid.
    ui::NodeId count_line() const {
        // Child 2 of the kinds group, after its label (0) and the grid (1).
        const auto group = doc.children(body()).front();
        return doc.children(group)[2];
    }
    // Clicks only the boxes whose state differs from the wanted set, so each click flips one kind,
    // and the signal ends at exactly that set.
    void set_kinds(const BlockTypeSet& kinds) {
        for (std::size_t i = 0; i < 11; ++i)
            if (doc.checked(box(i)) != kinds.contains(std::string(BLOCK_TYPE_CHOICES[i].value))) click(box(i));
    }
};

TEST(ScopeSection, StartState) {
    ScopePage pg;
    const auto body = pg.body();
    EXPECT_EQ(pg.style(body), "display:flex;flex-direction:column;gap:1rem;");
    const auto groups = pg.doc.children(body);
    ASSERT_EQ(groups.size(), 3u);
    const char* titles[] = {"Các loại khối cần bao gồm", "Số biến thể luyện tập mỗi khái niệm", "Phong cách giảng dạy"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(pg.doc.attr(groups[i], "style").has_value());
        const auto label = pg.doc.children(groups[i]).front();
        EXPECT_EQ(pg.doc.html(label),
                  std::string("<label style=\"display:block;font-weight:600;margin-bottom:0.5rem;\">") + titles[i] +
                      "</label>");
    }
    EXPECT_EQ(pg.style(pg.doc.children(groups[0])[1]),
              "display:grid;grid-template-columns:repeat(auto-fill, minmax(180px, 1fr));gap:0.4rem;");

    const char* labels[] = {"📄 Văn bản",
                            "🔘 Trắc nghiệm",
                            "🔢 Nhập số",
                            "∑ Hiển thị Toán",
                            "✍️ Nhập Toán",
                            "🃏 Thẻ ghi nhớ (Flashcard)",
                            "✏️ Điền vào chỗ trống",
                            "↕️ Kéo thả sắp xếp",
                            "🎚️ Thanh trượt khám phá",
                            "🪜 Bậc thang gợi ý",
                            "🔗 Nối cặp phù hợp"};
    // Six of eleven are on, which the count line reports as 6/11.
    const bool on[] = {true, true, false, true, false, true, false, false, true, true, false};
    const auto inputs = pg.inputs();
    // 16 inputs: 11 checkboxes, 1 range, 4 radios.
    ASSERT_EQ(inputs.size(), 16u);
    for (std::size_t i = 0; i < 11; ++i) {
        // kBlockTags and BLOCK_TYPE_CHOICES share one order, which the index-based accessors rely
        // on.
        EXPECT_EQ(BLOCK_TYPE_CHOICES[i].value, kBlockTags[i]);
        EXPECT_EQ(BLOCK_TYPE_CHOICES[i].label, labels[i]);
        const auto row = *pg.doc.parent(inputs[i]);
        EXPECT_EQ(pg.doc.tag(row), "label");
        EXPECT_EQ(pg.style(row), row_style(on[i])) << labels[i];
        EXPECT_EQ(pg.doc.attr(inputs[i], "type"), "checkbox");
        EXPECT_EQ(pg.doc.checked(inputs[i]), on[i]) << labels[i];
        EXPECT_EQ(pg.doc.html(pg.doc.children(row)[1]),
                  std::string("<span style=\"font-size:14px;\">") + labels[i] + "</span>");
    }
    EXPECT_EQ(pg.doc.html(pg.count_line()),
              "<p style=\"margin-top:0.5rem;color:#6c757d;font-size:13px;\">Đã bật 6/11 loại khối</p>");

    const auto range = pg.range();
    EXPECT_EQ(pg.doc.attr(range, "type"), "range");
    EXPECT_EQ(pg.doc.attr(range, "min"), "3");
    EXPECT_EQ(pg.doc.attr(range, "max"), "5");
    EXPECT_EQ(pg.doc.attr(range, "step"), "1");
    EXPECT_EQ(pg.style(range), "flex:1;");
    // The range shows 3, from the signal's start value, within its min of 3 and max of 5.
    EXPECT_EQ(pg.doc.value(range), "3");
    const auto range_row = *pg.doc.parent(range);
    EXPECT_EQ(pg.style(range_row), "display:flex;align-items:center;gap:1rem;");
    EXPECT_EQ(
        pg.doc.html(pg.doc.children(range_row)[1]),
        "<span style=\"font-weight:600;font-variant-numeric:tabular-nums;width:1em;text-align:center;\">3</span>");
    EXPECT_EQ(
        pg.doc.html(pg.doc.children(groups[1])[2]),
        "<p style=\"color:#6c757d;font-size:13px;margin-top:0.25rem;\">Mỗi khái niệm sẽ có bấy nhiêu biến thể bài "
        "tập để ôn luyện ngắt quãng.</p>");

    const char* styles[][2] = {{"lumora", "🌟 Lumora (tư duy trực quan từng bước)"},
                               {"socratic", "💭 Socratic (dẫn dắt bằng câu hỏi)"},
                               {"spaced", "🔁 Spaced (ôn luyện lặp lại ngắt quãng)"},
                               {"minimal", "▫️ Minimal (mặc định tối giản)"}};
    // The radio rows sit in a column container, two parents above each radio.
    EXPECT_EQ(pg.style(*pg.doc.parent(*pg.doc.parent(pg.radio(0)))), "display:flex;flex-direction:column;gap:0.4rem;");
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(PEDAGOGY_CHOICES[i].value, styles[i][0]);
        const auto radio = pg.radio(i);
        const auto row = *pg.doc.parent(radio);
        EXPECT_EQ(pg.doc.attr(radio, "type"), "radio");
        EXPECT_EQ(pg.doc.attr(radio, "name"), "pedagogy_style");
        EXPECT_EQ(pg.doc.checked(radio), i == 0);
        EXPECT_EQ(pg.style(row), style_row_style(i == 0));
        EXPECT_EQ(pg.doc.text_content(row), styles[i][1]) << "the label text stands directly in the row";
        // Two children: the radio input and its label text.
        ASSERT_EQ(pg.doc.children(row).size(), 2u);
    }
}

// No kind gives a red error div and one kind a yellow warning div. Two and eleven kinds give the
// plain count paragraph. Tag and style change together.
TEST(ScopeSection, CountLineAt0_1_2_And11Kinds) {
    struct Case {
        BlockTypeSet kinds;
        const char* tag;
        const char* style;
        const char* text;
    };
    BlockTypeSet all;
    // All eleven tags, for the 11/11 case.
    for (auto t : kBlockTags) all.insert(std::string(t));
    const std::vector<Case> cases = {
        {{},
         "div",
         "margin-top:0.5rem;padding:0.5rem 0.75rem;background:#ffc9c9;border-radius:4px;color:#842029;font-size:13px;",
         kNoKind},
        {{"drag_order"},
         "div",
         "margin-top:0.5rem;padding:0.5rem 0.75rem;background:#fff3bf;border-radius:4px;color:#5c4400;font-size:13px;",
         kOneKind},
        {{"drag_order", "text"}, "p", "margin-top:0.5rem;color:#6c757d;font-size:13px;", "Đã bật 2/11 loại khối"},
        {all, "p", "margin-top:0.5rem;color:#6c757d;font-size:13px;", "Đã bật 11/11 loại khối"},
    };
    for (const auto& c : cases) {
        ScopePage pg;
        pg.set_kinds(c.kinds);
        // set_kinds only clicks, so a matching signal shows the handlers built the set.
        EXPECT_EQ(pg.enabled_block_types.peek(), c.kinds);
        const auto line = pg.count_line();
        EXPECT_EQ(pg.doc.tag(line), c.tag) << c.text;
        EXPECT_EQ(pg.style(line), c.style) << c.text;
        EXPECT_EQ(pg.doc.text_content(line), c.text);
        for (std::size_t i = 0; i < 11; ++i) {
            const bool on = c.kinds.contains(std::string(BLOCK_TYPE_CHOICES[i].value));
            EXPECT_EQ(pg.doc.checked(pg.box(i)), on);
            EXPECT_EQ(pg.style(*pg.doc.parent(pg.box(i))), row_style(on));
        }
    }
}

// Starting from {text, flashcard}: unticking text leaves one kind (warning), and unticking box 5
// leaves none (error). Ticking box 10 gives one again. A click on box 2's span reaches the box
// through its label, giving two.
TEST(ScopeSection, UntickingDownAndTickingBack) {
    ScopePage pg;
    pg.set_kinds({"text", "flashcard"});
    pg.click(pg.box(0));
    EXPECT_EQ(pg.doc.text_content(pg.count_line()), kOneKind);
    pg.click(pg.box(5));
    EXPECT_EQ(pg.doc.text_content(pg.count_line()), kNoKind);
    pg.click(pg.box(10));
    EXPECT_EQ(pg.doc.text_content(pg.count_line()), kOneKind);
    // A click on the row's text reaches its box.
    pg.click(pg.doc.children(*pg.doc.parent(pg.box(2)))[1]);
    EXPECT_EQ(pg.doc.text_content(pg.count_line()), "Đã bật 2/11 loại khối");
    EXPECT_EQ(pg.enabled_block_types.peek(), (BlockTypeSet{"match_pairs", "numeric_input"}));
}

TEST(ScopeSection, TheToggleFlipsTheSetWhateverTheBoxSays) {
    ScopePage pg;
    // The set changed elsewhere since the box was drawn: the change still
    // flips the kind in the set, and the box follows the set.
    pg.enabled_block_types.with_mut([](BlockTypeSet& s) { s.erase("text"); });
    pg.doc.change(pg.box(0), "on");
    // settle lets the redraw bring the box in line with the set.
    pg.settle();
    EXPECT_TRUE(pg.enabled_block_types.peek().contains("text"));
    EXPECT_TRUE(pg.doc.checked(pg.box(0)));
}

// parse_variants_per_concept takes one optional plus sign and ASCII digits, leading zeros allowed,
// up to 255. Minus signs, spaces, decimals, hex, non-ASCII digits and values above 255 give
// nullopt. Zero parses here; staying within 3 to 5 is checked through the range control below.
TEST(ScopeSection, VariantsParse) {
    struct Case {
        const char* text;
        std::optional<std::uint8_t> parsed;
    };
    const Case cases[] = {
        {"3", 3},
        {"5", 5},
        {"+5", 5},
        {"005", 5},
        {"0", 0},
        {"255", 255},
        {"+0255", 255},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-1", std::nullopt},
        {"256", std::nullopt},
        {"1000", std::nullopt},
        {" 4", std::nullopt},
        {"4 ", std::nullopt},
        {"4.0", std::nullopt},
        {"++4", std::nullopt},
        {"0x4", std::nullopt},
        {"٤", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_variants_per_concept(c.text), c.parsed) << "'" << c.text << "'";
}

// Each typed value reaches the signal, and the range's value and the span beside it both show the
// same number.
TEST(ScopeSection, TheRangeSetsTheVariantsAndShowsThemAtOnce) {
    ScopePage pg;
    for (const char* v : {"5", "4", "3"}) {
        pg.type(pg.range(), v);
        EXPECT_EQ(pg.variants_per_concept.peek(), std::stoi(v));
        EXPECT_EQ(pg.doc.value(pg.range()), v);
        EXPECT_EQ(pg.doc.text_content(pg.doc.children(*pg.doc.parent(pg.range()))[1]), v);
    }
}

TEST(ScopeSection, TheRangeNeverLeavesThreeToFive) {
    // The page reports a range's value clamped and snapped, whatever was put
    // into it; the count follows and stays in range.
    for (const char* v : {"+5", "005", "abc", "", "-1", "256", " 4", "4.6"}) {
        ScopePage pg;
        pg.type(pg.range(), v);
        // Whatever was typed, for example "256" or "abc", the count ends within 3 to 5, and the
        // range and span show that same number.
        const int n = pg.variants_per_concept.peek();
        EXPECT_GE(n, 3) << "'" << v << "'";
        EXPECT_LE(n, 5) << "'" << v << "'";
        EXPECT_EQ(pg.doc.value(pg.range()), std::to_string(n)) << "'" << v << "'";
        EXPECT_EQ(pg.doc.text_content(pg.doc.children(*pg.doc.parent(pg.range()))[1]), std::to_string(n));
    }
}

// Clicking the radios in mixed order leaves exactly the clicked one checked and highlighted, and
// the signal holds its value.
TEST(ScopeSection, ExactlyOneStyleIsSelected) {
    ScopePage pg;
    for (std::size_t chosen : {2u, 1u, 3u, 0u}) {
        pg.click(pg.radio(chosen));
        EXPECT_EQ(pg.pedagogy_style.peek(), PEDAGOGY_CHOICES[chosen].value);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(pg.doc.checked(pg.radio(i)), i == chosen);
            EXPECT_EQ(pg.style(*pg.doc.parent(pg.radio(i))), style_row_style(i == chosen));
        }
    }
}

// All three signals are set from outside the form, then settled. The form redraws: radio 3
// (minimal) is checked, the range shows 4, and {text} brings the one-kind warning.
TEST(ScopeSection, RedrawsForChangesMadeElsewhere) {
    ScopePage pg;
    pg.pedagogy_style.set("minimal");
    pg.variants_per_concept.set(4);
    pg.enabled_block_types.set({"text"});
    pg.settle();
    EXPECT_TRUE(pg.doc.checked(pg.radio(3)));
    EXPECT_EQ(pg.doc.value(pg.range()), "4");
    EXPECT_EQ(pg.doc.text_content(pg.count_line()), kOneKind);
}

}  // namespace
}  // namespace tessaloom::views
