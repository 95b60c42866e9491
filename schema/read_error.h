#pragma once

#include <cstddef>
#include <expected>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/try.h"

namespace tessaloom {

// The error of every content reader. Line 0 means "no position yet": on the
// value and buffered paths it stays so; on the text path the reader of the
// innermost container that is still open fills it in on the way out.
struct ReadError {
    std::string message;
    std::size_t line = 0;
    std::size_t column = 0;

    bool has_position() const { return line != 0; }
    // "{message} at line {L} column {C}", or the bare message when line is 0.
    std::string text() const;

    friend bool operator==(const ReadError&, const ReadError&) = default;
};

std::string to_string(const ReadError& e);
std::ostream& operator<<(std::ostream& os, const ReadError& e);

template <class T>
using ReadResult = std::expected<T, ReadError>;

inline std::unexpected<ReadError> read_failure(std::string message) {
    return std::unexpected(ReadError{std::move(message), 0, 0});
}

}  // namespace tessaloom
