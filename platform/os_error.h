#pragma once

#include <string>

namespace tessaloom {

// The system's description of an error number followed by " (os error N)",
// the form in which input/output failures reach the user.
std::string os_error_text(int error_number);

}  // namespace tessaloom
