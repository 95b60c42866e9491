#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaloom::ui {

// What a page reports as the `value` of a number or range field holding
// `raw` (the text typed or written into it), after the browser's value
// sanitization; any other field reports `raw` unchanged. The test document
// uses it so that tests only see values a real page can send.
//
// The rules are WebKit's, checked against the real view, where they are a
// little looser than the HTML standard's. A number field keeps its text
// when it is a finite number ("-5", ".5", "1e3", also "1.e1") and reports ""
// otherwise ("abc", "+5", " 4", "5.", "1e999"). A range field always holds
// a number: text that is not one ("." and "5." are) becomes the default
// (the midpoint of min and max), then the value is clamped to [min, max]
// and snapped to the nearest step counted from min, halves rounding up,
// and never above max. Missing or unreadable
// attributes mean min 0, max 100, step 1; a max below min is min; a step
// that is not positive is 1, and step "any" means no snapping.
struct FieldAttrs {
    std::optional<std::string> type{}, min{}, max{}, step{};
};
std::string reported_field_value(const FieldAttrs& field, std::string_view raw);

// The text a field holds after `typed` was typed into it. A number field
// reads what it shows as a number first: blanks around it go, a leading
// "+" goes, a trailing "." after digits goes ("+5" and " 4 " hold "5" and
// "4", "5." holds "5"); text with anything but a sign, digits and dots
// (an exponent, a comma) is kept as it is. Other fields keep `typed`.
std::string typed_field_text(const FieldAttrs& field, std::string_view typed);

// The number `text` stands for when a number field accepts it.
std::optional<double> parse_page_number(std::string_view text);

}  // namespace tessaloom::ui
