#include "ui/field_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tessaloom::ui {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Matches -?D*(.D*)?([eE][+-]?D+)? at the start of `s` (D a digit) and
// tells how far it got and how many mantissa digits it saw.
struct Scan {
    std::size_t end = 0;
    std::size_t digits = 0;
    bool ends_with_dot = false;
};
Scan scan_number(std::string_view s) {
    Scan r;
    std::size_t i = 0;
    const std::size_t n = s.size();
    if (i < n && s[i] == '-') ++i;
    while (i < n && is_digit(s[i])) ++i, ++r.digits;
    if (i < n && s[i] == '.') {
        ++i;
        r.ends_with_dot = true;
        while (i < n && is_digit(s[i])) ++i, ++r.digits, r.ends_with_dot = false;
    }
    if (r.digits > 0 && i < n && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (s[j] == '-' || s[j] == '+')) ++j;
        const std::size_t from = j;
        while (j < n && is_digit(s[j])) ++j;
        if (j > from) {
            i = j;
            r.ends_with_dot = false;
        }
    }
    r.end = i;
    return r;
}

// The double of a scanned text; too small to hold is zero, too large none.
std::optional<double> to_double(std::string_view text) {
    double d = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ec == std::errc::result_out_of_range && r.ptr == text.data() + text.size() &&
        (text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos))
        return 0.0;
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// A range field (and the limits of any field) reads numbers more loosely
// than a number field checks them: a lone or trailing dot is accepted.
std::optional<double> parse_range_number(std::string_view text) {
    const Scan sc = scan_number(text);
    if (text.empty() || sc.end != text.size()) return std::nullopt;
    if (sc.digits == 0) return text == "-" ? std::nullopt : std::optional<double>(0.0);
    return to_double(text);
}

// The shortest plain text of a computed step value: fifteen significant
// digits hide the binary residue of sums like 3 * 0.1, as the page's
// decimal arithmetic does.
std::string number_text(double v) {
    if (v == 0) return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

double attr_number(const std::optional<std::string>& a, double fallback) {
    if (!a) return fallback;
    return parse_range_number(*a).value_or(fallback);
}

std::string range_value(const FieldAttrs& f, std::string_view raw) {
    const double min = attr_number(f.min, 0.0);
    const double max = std::max(min, attr_number(f.max, 100.0));
    double v = parse_range_number(raw).value_or(min + (max - min) / 2);
    v = std::clamp(v, min, max);
    const bool any = f.step && f.step->size() == 3 &&
                     std::equal(f.step->begin(), f.step->end(), "any", [](char a, char b) { return (a | 0x20) == b; });
    if (!any) {
        double step = attr_number(f.step, 1.0);
        if (!(step > 0)) step = 1.0;
        double snapped = min + std::round((v - min) / step) * step;
        if (snapped > max) snapped -= step;
        v = snapped;
    }
    return number_text(v);
}

}  // namespace

std::optional<double> parse_page_number(std::string_view text) {
    // A sign, digits and an exponent, as the page's number fields check it:
    // nothing around it, no "+" in front, no dot at the end.
    const Scan sc = scan_number(text);
    if (text.empty() || sc.end != text.size() || sc.digits == 0 || sc.ends_with_dot) return std::nullopt;
    return to_double(text);
}

std::string typed_field_text(const FieldAttrs& f, std::string_view typed) {
    if (f.type != "number") return std::string(typed);
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    std::string_view s = typed;
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    if (s.empty()) return std::string();
    std::string sign;
    if (s.front() == '-') sign = "-";
    if (s.front() == '-' || s.front() == '+') s.remove_prefix(1);
    for (char c : s)
        if (!is_digit(c) && c != '.') return std::string(typed);
    std::string body(s);
    if (body.size() >= 2 && body.back() == '.') body.pop_back();
    return sign + body;
}

std::string reported_field_value(const FieldAttrs& f, std::string_view raw) {
    if (f.type == "number") return raw.empty() || parse_page_number(raw) ? std::string(raw) : std::string();
    if (f.type == "range") return range_value(f, raw);
    return std::string(raw);
}

}  // namespace tessaloom::ui
