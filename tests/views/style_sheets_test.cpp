#include "views/style_sheets.h"

#include <gtest/gtest.h>

#include <string>

#include "views/unicode_lower.h"

namespace tessaloom::views {
namespace {

// Each sheet holds its rules in this order; components rely on the names.
void expect_in_order(std::string_view sheet, const std::vector<std::string>& parts) {
  std::size_t at = 0;
  for (const auto& part : parts) {
    const auto found = sheet.find(part, at);
    ASSERT_NE(found, std::string_view::npos) << part;
    at = found + part.size();
  }
}

TEST(StyleSheets, PolishRulesInOrder) {
  expect_in_order(POLISH_STYLE_SHEET,
                  {"section[id=\"setup\"]", "transition: box-shadow 200ms ease, transform 150ms ease",
                   "section[id=\"preview\"]:hover", "box-shadow: 0 2px 8px rgba(0, 0, 0, 0.06)",
                   ".block-skeleton {", "animation: skeleton-shimmer 1400ms ease-in-out infinite",
                   ".block-skeleton-line {", ".block-skeleton-line.short { width: 30%; }", ".block {",
                   "animation: block-fade-in 250ms ease both", "section button:hover", ".mastery-row",
                   ".mastery-dot {", ".mastery-dot.mastered", ".mastery-dot.in-progress",
                   "animation: mastery-pulse 1100ms ease-in-out infinite", ".step-frame",
                   "animation: step-slide-in 280ms cubic-bezier(0.16, 1, 0.3, 1) both"});
}

TEST(StyleSheets, MotionTokensRulesAndReducedMotion) {
  expect_in_order(MOTION_STYLE_SHEET,
                  {":root {", "--lx-radius: 8px;", "--lx-dur-slow: 360ms;", "@keyframes lx-shake",
                   "@keyframes lx-overlay-ease", ".lx-shake {", "border-color: var(--lx-color-wrong) !important",
                   ".lx-pulse-correct {", ".lx-fade-slide-in {", ".lx-overlay-ease {", ".lx-block {",
                   ".lx-slider-track {", ".lx-slider-fill {", ".lx-slider-fill--in {", ".lx-slider-target {",
                   ".lx-draggable {", ".lx-dragging {", ".lx-card {", ".lx-prose {", "white-space: pre-wrap",
                   "@media (prefers-reduced-motion: reduce)", "animation: none !important",
                   "transition: none !important"});
}

TEST(StyleSheets, NeitherCanEndItsStyleElement) {
  for (auto sheet : {POLISH_STYLE_SHEET, MOTION_STYLE_SHEET}) {
    EXPECT_EQ(unicode_lower(sheet).find("</style"), std::string::npos);
    EXPECT_EQ(sheet.find('\0'), std::string_view::npos);
  }
}

TEST(UnicodeLower, FullMapping) {
  EXPECT_EQ(unicode_lower("THƯ VIỆN"), "thư viện");
  EXPECT_EQ(unicode_lower("ĐẠI"), "đại");
  EXPECT_EQ(unicode_lower("ΟΔΟΣ"), "οδος");  // final sigma
  EXPECT_EQ(unicode_lower("İ"), "i\u0307");   // one letter becomes two code points
  EXPECT_EQ(unicode_lower("E"), "e");
  EXPECT_EQ(unicode_lower(""), "");
}

}  // namespace
}  // namespace tessaloom::views
