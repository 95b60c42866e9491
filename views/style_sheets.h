#pragma once
// The two constant sheets the author page injects, first polish then motion
// (the second wins over equally specific rules of the first). Their texts are
// assets/polish.css and assets/motion.css, embedded at build time.
#include <string_view>

namespace tessaloom::views {

extern const std::string_view POLISH_STYLE_SHEET;
extern const std::string_view MOTION_STYLE_SHEET;

}  // namespace tessaloom::views
