#pragma once
// The scope card: which block kinds a generated lesson may use, how many
// practice variants each concept gets, and the teaching style. It only edits
// the three page-level signals; the live card reads them when it sends.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "views/view.h"

namespace tessaloom::views {

// Block kind tags; std::string orders its bytes as unsigned, so walking the
// set gives the tags in ascending byte order.
using BlockTypeSet = std::set<std::string>;

struct Choice {
    std::string_view value;
    std::string_view label;
};

// The eleven kinds in the order of the lesson format's block tags.
extern const std::array<Choice, 11> BLOCK_TYPE_CHOICES;
extern const std::array<Choice, 4> PEDAGOGY_CHOICES;

// The range field's text as a variant count: an optional "+", then decimal
// digits only, at most 255. Anything else is not a number.
std::optional<std::uint8_t> parse_variants_per_concept(std::string_view text);

struct ScopeSectionProps {
    Signal<BlockTypeSet> enabled_block_types;
    Signal<std::uint8_t> variants_per_concept;
    Signal<std::string> pedagogy_style;
    bool operator==(const ScopeSectionProps&) const = default;
};

Node ScopeSection(const ScopeSectionProps& props);

}  // namespace tessaloom::views
