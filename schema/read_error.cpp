/*
 * Turns a ReadError into display text, adding the line and column only when line is nonzero.
 */
#include "schema/read_error.h"

namespace tessaloom {

std::string ReadError::text() const {
    if (line == 0) return message;
    return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

std::string to_string(const ReadError& e) { return e.text(); }

std::ostream& operator<<(std::ostream& os, const ReadError& e) { return os << e.text(); }

}  // namespace tessaloom
