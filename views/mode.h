#pragma once
#include <cstdint>

namespace tessaloom::views {

// The application mode; held in memory only.
enum class Mode : std::uint8_t { Author, Learner };

}  // namespace tessaloom::views
