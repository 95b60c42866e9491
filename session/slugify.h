#pragma once

#include <string>
#include <string_view>

namespace tessaloom {

// The file-name-safe part of a lesson's file name: ASCII letters lowered,
// digits kept, every other character (each non-ASCII character included) a
// separator; runs of separators become one "-", none at either end. May be
// empty.
std::string slugify(std::string_view title);

}  // namespace tessaloom
