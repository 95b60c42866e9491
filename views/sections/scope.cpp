/*
 * Builds the scope card's body from three page-level signals: a grid of block-kind checkboxes
 * bound to the enabled set, a range for the variants per concept, and radio rows for the teaching
 * style. Each row reads its signal when it is built and writes back through a handler that
 * captures the signal, so the card's only effect is on those signals. The choice tables give each
 * row the value it stores and the label it shows. A line under the grid reports how many kinds are
 * on and warns at zero or one.
 */
#include "views/sections/scope.h"

namespace tessaloom::views {

// Each value is the tag that goes into BlockTypeSet and each label is only shown; the grid lists
// the rows in this order.
const std::array<Choice, 11> BLOCK_TYPE_CHOICES = {{
    {"text", "📄 Văn bản"},
    {"multiple_choice", "🔘 Trắc nghiệm"},
    {"numeric_input", "🔢 Nhập số"},
    {"math_display", "∑ Hiển thị Toán"},
    {"math_input", "✍️ Nhập Toán"},
    {"flashcard", "🃏 Thẻ ghi nhớ (Flashcard)"},
    {"fill_in_blank", "✏️ Điền vào chỗ trống"},
    {"drag_order", "↕️ Kéo thả sắp xếp"},
    {"slider_explore", "🎚️ Thanh trượt khám phá"},
    {"reveal_ladder", "🪜 Bậc thang gợi ý"},
    {"match_pairs", "🔗 Nối cặp phù hợp"},
}};

// A row is checked when pedagogy_style equals its value, so a style string outside this table
// leaves every radio unchecked.
const std::array<Choice, 4> PEDAGOGY_CHOICES = {{
    {"lumora", "🌟 Lumora (tư duy trực quan từng bước)"},
    {"socratic", "💭 Socratic (dẫn dắt bằng câu hỏi)"},
    {"spaced", "🔁 Spaced (ôn luyện lặp lại ngắt quãng)"},
    {"minimal", "▫️ Minimal (mặc định tối giản)"},
}};

// Leading zeros are accepted and zero itself is returned, so the range field's minimum of 3 is not
// enforced here. Worked cases: "+12" becomes "12" and gives 12; "007" gives 7; "256" reaches 256
// on its last digit and gives nullopt; "", "+" and "-3" give nullopt.
std::optional<std::uint8_t> parse_variants_per_concept(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    unsigned n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
        // The check runs after every digit, so n stays below 2560 before the next multiply and a
        // long run of digits cannot overflow unsigned.
        if (n > 255) return std::nullopt;
    }
    return static_cast<std::uint8_t>(n);
}

namespace {

constexpr const char* kGroupLabelStyle = "display:block;font-weight:600;margin-bottom:0.5rem;";
constexpr const char* kKindGridStyle =
    "display:grid;grid-template-columns:repeat(auto-fill, minmax(180px, 1fr));gap:0.4rem;";
// Red box for an empty selection; the yellow one below is for exactly one kind.
constexpr const char* kNoKindStyle =
    "margin-top:0.5rem;padding:0.5rem 0.75rem;background:#ffc9c9;border-radius:4px;color:#842029;font-size:13px;";
constexpr const char* kOneKindStyle =
    "margin-top:0.5rem;padding:0.5rem 0.75rem;background:#fff3bf;border-radius:4px;color:#5c4400;font-size:13px;";
constexpr const char* kKindCountStyle = "margin-top:0.5rem;color:#6c757d;font-size:13px;";
constexpr const char* kVariantsValueStyle =
    "font-weight:600;font-variant-numeric:tabular-nums;width:1em;text-align:center;";
constexpr const char* kHintStyle = "color:#6c757d;font-size:13px;margin-top:0.25rem;";

// Blue border and a light blue background mark a kind that is on; style_row_style differs only in
// its gap and padding.
std::string kind_row_style(bool on) {
    return std::string("display:flex;align-items:center;gap:0.4rem;padding:0.4rem 0.6rem;border:1px solid ") +
           (on ? "#0d6efd" : "#dee2e6") + ";border-radius:4px;cursor:pointer;background:" + (on ? "#e7f5ff" : "white") +
           ";";
}

std::string style_row_style(bool on) {
    return std::string("display:flex;align-items:center;gap:0.5rem;padding:0.5rem 0.75rem;border:1px solid ") +
           (on ? "#0d6efd" : "#dee2e6") + ";border-radius:4px;cursor:pointer;background:" + (on ? "#e7f5ff" : "white") +
           ";";
}

// `on` is read from the set when the row is built, so the box shows the set as it was at that
// render.
Node block_type_row(const Choice& choice, const Signal<BlockTypeSet>& enabled) {
    const std::string tag(choice.value);
    const bool on = enabled().contains(tag);
    // Flips the set rather than following the box, so a stale box cannot
    // put the two out of step.
    auto toggle_block_type = [enabled, tag] {
        enabled.with_mut([&](BlockTypeSet& set) {
            // erase returns 0 when the tag was absent, and only then is it inserted, so each
            // change toggles membership exactly once.
            if (!set.erase(tag)) set.insert(tag);
        });
    };
    return el("label",
              {style(kind_row_style(on))},
              {
                  el("input", {attr("type", "checkbox"), checked(on), on_change(toggle_block_type)}),
                  el("span", {style("font-size:14px;")}, {std::string(choice.label)}),
              });
}

// For example, 6 kinds on gives "Đã bật 6/11 loại khối"; 0 and 1 give the red and yellow notices
// instead of the count.
Node kind_count_line(std::size_t n) {
    if (n == 0) return el("div", {style(kNoKindStyle)}, {"❌ Vui lòng chọn ít nhất một loại khối."});
    if (n == 1) return el("div", {style(kOneKindStyle)}, {"⚠️ Chỉ chọn một loại khối — bài học sẽ đơn điệu. Tiếp tục?"});
    return el("p", {style(kKindCountStyle)}, {"Đã bật " + std::to_string(n) + "/11 loại khối"});
}

// Every radio shares the name "pedagogy_style", so checking one unchecks the others; the handler
// stores this row's value.
Node pedagogy_row(const Choice& choice, const Signal<std::string>& pedagogy_style) {
    const bool on = pedagogy_style() == choice.value;
    auto select_pedagogy_style = [pedagogy_style, v = std::string(choice.value)] { pedagogy_style.set(v); };
    return el(
        "label",
        {style(style_row_style(on))},
        {
            el("input",
               {attr("type", "radio"), attr("name", "pedagogy_style"), checked(on), on_change(select_pedagogy_style)}),
            std::string(choice.label),
        });
}

}  // namespace

// The row lists are built first and moved into their containers, one row per table entry.
Node ScopeSection(const ScopeSectionProps& p) {
    std::vector<Node> kind_rows;
    for (const Choice& c : BLOCK_TYPE_CHOICES) kind_rows.push_back(block_type_row(c, p.enabled_block_types));
    std::vector<Node> style_rows;
    for (const Choice& c : PEDAGOGY_CHOICES) style_rows.push_back(pedagogy_row(c, p.pedagogy_style));

    // One string feeds both the slider's value and the number shown beside it, so the two always
    // agree.
    const std::string variants = std::to_string(p.variants_per_concept());
    // Text that does not parse leaves the signal unchanged; any parsed number from 0 to 255 is
    // stored as it is.
    auto set_variants_per_concept = [v = p.variants_per_concept](std::string text) {
        if (auto n = parse_variants_per_concept(text)) v.set(*n);
    };

    return el("div",
              {style("display:flex;flex-direction:column;gap:1rem;")},
              {
                  el("div",
                     {},
                     {
                         el("label", {style(kGroupLabelStyle)}, {"Các loại khối cần bao gồm"}),
                         el("div", {style(kKindGridStyle)}, std::move(kind_rows)),
                         kind_count_line(p.enabled_block_types().size()),
                     }),
                  el("div",
                     {},
                     {
                         el("label", {style(kGroupLabelStyle)}, {"Số biến thể luyện tập mỗi khái niệm"}),
                         el("div",
                            {style("display:flex;align-items:center;gap:1rem;")},
                            {
                                el("input",
                                   {attr("type", "range"),
                                    attr("min", "3"),
                                    attr("max", "5"),
                                    attr("step", "1"),
                                    value(variants),
                                    on_input(set_variants_per_concept),
                                    style("flex:1;")}),
                                el("span", {style(kVariantsValueStyle)}, {variants}),
                            }),
                         el("p",
                            {style(kHintStyle)},
                            {"Mỗi khái niệm sẽ có bấy nhiêu biến thể bài tập để ôn luyện ngắt quãng."}),
                     }),
                  el("div",
                     {},
                     {
                         el("label", {style(kGroupLabelStyle)}, {"Phong cách giảng dạy"}),
                         el("div", {style("display:flex;flex-direction:column;gap:0.4rem;")}, std::move(style_rows)),
                     }),
              });
}

}  // namespace tessaloom::views
