/*
 * Checks the two embedded style sheets in three ways: named rule fragments must occur in order,
 * the complete rule list must match after normalisation, and neither sheet may close the style
 * element it is placed in. Normalisation goes through fold, which collapses whitespace, and a
 * recursive flatten, which turns each rule into one line and prefixes rules nested in an at-rule
 * with that at-rule's prelude. The file ends with tests for unicode_lower, which the style-element
 * check uses to match a closing tag in any letter case.
 */
#include "views/style_sheets.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/unicode_lower.h"

namespace tessaloom::views {
namespace {

// Each sheet holds its rules in this order; components rely on the names.
void expect_in_order(std::string_view sheet, const std::vector<std::string>& parts) {
    // at marks the end of the previous match, so each part is searched only after it. The parts
    // must therefore appear in the given order without overlapping, and a repeated part needs a
    // repeated occurrence.
    std::size_t at = 0;
    for (const auto& part : parts) {
        const auto found = sheet.find(part, at);
        // An ASSERT inside a void helper returns from the helper only; the calling test is marked
        // failed but keeps running.
        ASSERT_NE(found, std::string_view::npos) << part;
        // Example: with parts "a" then "b" in the sheet "b a", "a" is found at 2 and at becomes 3,
        // so "b" is not found after it.
        at = found + part.size();
    }
}

TEST(StyleSheets, PolishRulesInOrder) {
    // Spot-checks selectors, transitions and animation names in sheet order; the exact rule list
    // is pinned by PolishSheetHoldsExactlyItsRules.
    expect_in_order(POLISH_STYLE_SHEET,
                    {"section[id=\"setup\"]",
                     "transition: box-shadow 200ms ease, transform 150ms ease",
                     "section[id=\"preview\"]:hover",
                     "box-shadow: 0 2px 8px rgba(0, 0, 0, 0.06)",
                     ".block-skeleton {",
                     "animation: skeleton-shimmer 1400ms ease-in-out infinite",
                     ".block-skeleton-line {",
                     ".block-skeleton-line.short { width: 30%; }",
                     ".block {",
                     "animation: block-fade-in 250ms ease both",
                     "section button:hover",
                     ".mastery-row",
                     ".mastery-dot {",
                     ".mastery-dot.mastered",
                     ".mastery-dot.in-progress",
                     "animation: mastery-pulse 1100ms ease-in-out infinite",
                     ".step-frame",
                     "animation: step-slide-in 280ms cubic-bezier(0.16, 1, 0.3, 1) both"});
}

TEST(StyleSheets, MotionTokensRulesAndReducedMotion) {
    // Custom properties in :root come first, then keyframes, then the classes that use them, with
    // the reduced-motion override last.
    expect_in_order(MOTION_STYLE_SHEET,
                    {":root {",
                     "--lx-radius: 8px;",
                     "--lx-dur-slow: 360ms;",
                     "@keyframes lx-shake",
                     "@keyframes lx-overlay-ease",
                     ".lx-shake {",
                     "border-color: var(--lx-color-wrong) !important",
                     ".lx-pulse-correct {",
                     ".lx-fade-slide-in {",
                     ".lx-overlay-ease {",
                     ".lx-block {",
                     ".lx-slider-track {",
                     ".lx-slider-fill {",
                     ".lx-slider-fill--in {",
                     ".lx-slider-target {",
                     ".lx-draggable {",
                     ".lx-dragging {",
                     ".lx-card {",
                     ".lx-prose {",
                     "white-space: pre-wrap",
                     "@media (prefers-reduced-motion: reduce)",
                     "animation: none !important",
                     "transition: none !important"});
}

// A sheet as a list of "selector { declaration; ... }" lines, whitespace
// folded, with keyframes and media rules flattened as "@keyframes name > 0%".
std::string fold(std::string_view text) {
    // Any run of space, newline, tab or CR becomes one space. A leading run is dropped because out
    // is still empty, and a trailing one is removed below. Example: "  a\n\t b  " gives "a b".
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void flatten(std::string_view sheet, std::size_t& at, const std::string& prefix, std::vector<std::string>& out) {
    while (true) {
        // The next brace decides the case: a '{' starts a rule or at-rule, while a '}' or the end
        // of text closes the block this call is reading.
        const auto open = sheet.find_first_of("{}", at);
        if (open == std::string_view::npos || sheet[open] == '}') {
            // Steps past the closing brace so the caller resumes after the nested block; at the
            // end of text, at becomes the sheet size.
            at = open == std::string_view::npos ? sheet.size() : open + 1;
            return;
        }
        const std::string prelude = fold(sheet.substr(at, open - at));
        // The prefix is empty at top level and "@... > " inside an at-rule, so a keyframe step
        // reads "@keyframes x > 0%".
        const std::string selector = prefix + prelude;
        at = open + 1;
        if (prelude.starts_with('@')) {
            // At-rule bodies hold nested rules, so they are read by a recursive call that returns
            // past their closing brace; continue then scans for the next rule at this level.
            flatten(sheet, at, selector + " > ", out);
            continue;
        }
        // Plain rule bodies are taken to contain no braces, so the first '}' ends the rule.
        const auto close = sheet.find('}', at);
        std::string line = selector + " {";
        std::string_view body = sheet.substr(at, close - at);
        while (!body.empty()) {
            const auto semi = body.find(';');
            const std::string decl = fold(body.substr(0, semi));
            // Each declaration is folded on its own, and the empty piece after a final ';' is
            // dropped. For example, ".x {\n width: 30%;\n}" becomes ".x { width: 30%; }".
            if (!decl.empty()) line += " " + decl + ";";
            // No ';' means this was the last piece, so the body is emptied to end the loop.
            body = semi == std::string_view::npos ? std::string_view() : body.substr(semi + 1);
        }
        out.push_back(line + " }");
        at = close + 1;
    }
}

std::vector<std::string> flatten(std::string_view sheet) {
    std::vector<std::string> out;
    std::size_t at = 0;
    flatten(sheet, at, "", out);
    return out;
}

TEST(StyleSheets, PolishSheetHoldsExactlyItsRules) {
    // The ids match the four cards of the author page, grouped in one selector list.
    const std::string sections =
        R"(section[id="setup"], section[id="scope"], section[id="live"], section[id="preview"])";
    const std::string hovers =
        R"(section[id="setup"]:hover, section[id="scope"]:hover, section[id="live"]:hover, section[id="preview"]:hover)";
    // This is an exact vector compare: adding, removing, reordering or changing any rule or
    // declaration fails it. Whitespace changes inside the sheet do not, because of fold.
    EXPECT_EQ(flatten(POLISH_STYLE_SHEET),
              (std::vector<std::string>{
                  sections + " { transition: box-shadow 200ms ease, transform 150ms ease; }",
                  hovers + " { box-shadow: 0 2px 8px rgba(0, 0, 0, 0.06); }",
                  "@keyframes block-fade-in > from { opacity: 0; }",
                  "@keyframes block-fade-in > to { opacity: 1; }",
                  "@keyframes skeleton-shimmer > 0% { background-position: 200% 0; }",
                  "@keyframes skeleton-shimmer > 100% { background-position: -200% 0; }",
                  ".block-skeleton { background: linear-gradient(90deg, rgba(0, 0, 0, 0.05) 0%, rgba(0, 0, 0, 0.12) "
                  "50%, rgba(0, 0, 0, 0.05) 100%); background-size: 200% 100%; animation: skeleton-shimmer 1400ms "
                  "ease-in-out infinite; border-radius: 6px; min-height: 4rem; }",
                  ".block-skeleton-line { display: block; height: 0.85rem; background: rgba(0, 0, 0, 0.08); "
                  "border-radius: 3px; margin: 0.4rem 0; }",
                  ".block-skeleton-line.short { width: 30%; }",
                  ".block-skeleton-line.medium { width: 60%; }",
                  ".block-skeleton-line.long { width: 85%; }",
                  ".block { animation: block-fade-in 250ms ease both; }",
                  "section button:hover { background-color: #e9ecef; transition: background-color 150ms ease; }",
                  ".mastery-row { display: flex; gap: 0.5rem; margin: 0.5rem 0 1rem 0; }",
                  ".mastery-dot { width: 14px; height: 14px; border-radius: 50%; border: 2px solid #ced4da; "
                  "background: transparent; transition: all 200ms ease; }",
                  ".mastery-dot.mastered { background: #2f9e44; border-color: #2f9e44; }",
                  "@keyframes mastery-pulse > 0%, 100% { transform: scale(1); opacity: 1; }",
                  "@keyframes mastery-pulse > 50% { transform: scale(1.18); opacity: 0.85; }",
                  ".mastery-dot.in-progress { background: #fcc419; border-color: #f08c00; animation: mastery-pulse "
                  "1100ms ease-in-out infinite; }",
                  "@keyframes step-slide-in > from { opacity: 0; transform: translateX(20px); }",
                  "@keyframes step-slide-in > to { opacity: 1; transform: translateX(0); }",
                  ".step-frame { animation: step-slide-in 280ms cubic-bezier(0.16, 1, 0.3, 1) both; }",
              }));
}

TEST(StyleSheets, MotionSheetHoldsExactlyItsRules) {
    // Rules inside the reduced-motion media query appear with this prefix; they switch off the
    // animations and transitions that the classes above declare.
    const std::string rm = "@media (prefers-reduced-motion: reduce) > ";
    EXPECT_EQ(
        flatten(MOTION_STYLE_SHEET),
        (std::vector<std::string>{
            ":root { --lx-radius: 8px; --lx-color-correct: #198754; --lx-color-wrong: #dc3545; --lx-color-accent: "
            "#0d6efd; --lx-color-surface: #ffffff; --lx-ease: cubic-bezier(0.16, 1, 0.3, 1); --lx-dur-fast: 120ms; "
            "--lx-dur: 220ms; --lx-dur-slow: 360ms; }",
            "@keyframes lx-shake > 0%, 100% { transform: translateX(0); }",
            "@keyframes lx-shake > 15% { transform: translateX(-8px); }",
            "@keyframes lx-shake > 30% { transform: translateX(7px); }",
            "@keyframes lx-shake > 45% { transform: translateX(-5px); }",
            "@keyframes lx-shake > 60% { transform: translateX(4px); }",
            "@keyframes lx-shake > 75% { transform: translateX(-2px); }",
            "@keyframes lx-pulse-correct > 0% { transform: scale(1); box-shadow: 0 0 0 0 rgba(25, 135, 84, 0.45); }",
            "@keyframes lx-pulse-correct > 40% { transform: scale(1.03); box-shadow: 0 0 0 8px rgba(25, 135, 84, 0); }",
            "@keyframes lx-pulse-correct > 100% { transform: scale(1); box-shadow: 0 0 0 0 rgba(25, 135, 84, 0); }",
            "@keyframes lx-fade-slide-in > 0% { opacity: 0; transform: translateY(10px); }",
            "@keyframes lx-fade-slide-in > 100% { opacity: 1; transform: translateY(0); }",
            "@keyframes lx-overlay-ease > 0% { opacity: 0; transform: scale(0.96) translateY(8px); }",
            "@keyframes lx-overlay-ease > 100% { opacity: 1; transform: scale(1) translateY(0); }",
            ".lx-shake { animation: lx-shake var(--lx-dur-slow) var(--lx-ease) both; border-color: "
            "var(--lx-color-wrong) !important; }",
            ".lx-pulse-correct { animation: lx-pulse-correct var(--lx-dur-slow) var(--lx-ease) both; border-color: "
            "var(--lx-color-correct) !important; }",
            ".lx-fade-slide-in { animation: lx-fade-slide-in var(--lx-dur) var(--lx-ease) both; }",
            ".lx-overlay-ease { animation: lx-overlay-ease var(--lx-dur) var(--lx-ease) both; }",
            ".lx-block { border-radius: var(--lx-radius); background: var(--lx-color-surface); transition: "
            "border-color var(--lx-dur-fast) var(--lx-ease), box-shadow var(--lx-dur-fast) var(--lx-ease), "
            "transform var(--lx-dur-fast) var(--lx-ease); }",
            ".lx-slider-track { position: relative; height: 10px; background: #e9ecef; border-radius: 999px; "
            "overflow: hidden; }",
            ".lx-slider-fill { position: absolute; left: 0; top: 0; height: 100%; border-radius: 999px; background: "
            "var(--lx-color-accent); transition: width var(--lx-dur-fast) linear, background var(--lx-dur) "
            "var(--lx-ease); }",
            ".lx-slider-fill--in { background: var(--lx-color-correct); }",
            ".lx-slider-target { position: absolute; top: -2px; height: 14px; background: rgba(25, 135, 84, 0.25); "
            "border: 1px solid var(--lx-color-correct); border-radius: 3px; pointer-events: none; }",
            ".lx-draggable { cursor: grab; transition: transform var(--lx-dur-fast) var(--lx-ease), box-shadow "
            "var(--lx-dur-fast) var(--lx-ease), opacity var(--lx-dur-fast) var(--lx-ease); }",
            ".lx-dragging { opacity: 0.6; cursor: grabbing; box-shadow: 0 4px 12px rgba(0, 0, 0, 0.15); }",
            ".lx-card { transition: background var(--lx-dur) var(--lx-ease), transform var(--lx-dur) var(--lx-ease); }",
            ".lx-prose { line-height: 1.6; white-space: pre-wrap; }",
            rm + ".lx-shake, .lx-pulse-correct, .lx-fade-slide-in, .lx-overlay-ease { animation: none !important; }",
            rm + ".lx-block, .lx-slider-fill, .lx-draggable, .lx-card { transition: none !important; }",
        }));
}

TEST(StyleSheets, NeitherCanEndItsStyleElement) {
    for (auto sheet : {POLISH_STYLE_SHEET, MOTION_STYLE_SHEET}) {
        // The sheets are written into a style element, and an HTML parser ends such an element at
        // "</style" in any letter case, so each sheet is lowered before the search.
        EXPECT_EQ(unicode_lower(sheet).find("</style"), std::string::npos);
        // A NUL byte is also rejected in either sheet.
        EXPECT_EQ(sheet.find('\0'), std::string_view::npos);
    }
}

TEST(UnicodeLower, FullMapping) {
    // unicode_lower maps letters beyond ASCII: Vietnamese letters with diacritics and Đ lower to
    // their small forms.
    EXPECT_EQ(unicode_lower("THƯ VIỆN"), "thư viện");
    EXPECT_EQ(unicode_lower("ĐẠI"), "đại");
    EXPECT_EQ(unicode_lower("ΟΔΟΣ"), "οδος");  // final sigma
    EXPECT_EQ(unicode_lower("İ"), "i\u0307");  // one letter becomes two code points
    EXPECT_EQ(unicode_lower("E"), "e");
    EXPECT_EQ(unicode_lower(""), "");
}

}  // namespace
}  // namespace tessaloom::views
