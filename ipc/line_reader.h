#pragma once

#include <string>
#include <variant>

namespace tessaloom {

// Buffered reading of lines from a file descriptor that someone else owns.
class LineReader {
public:
    struct Line {
        std::string text;  // without its "\n" or "\r\n"
    };
    struct End {};
    struct Error {
        std::string message;
    };
    using Result = std::variant<Line, End, Error>;

    explicit LineReader(int fd, std::size_t buffer_size = 8192);

    // The next line as UTF-8 text. A last line without a line feed still
    // counts; a line that is not valid UTF-8 is an Error.
    Result read_line();

    // The next line's raw bytes up to and including its line feed (none at the
    // end of the stream); empty at the end of the stream. Bytes past
    // `max_bytes` are read and dropped, so one endless line cannot exhaust memory.
    std::variant<std::string, Error> read_raw_line(std::size_t max_bytes = std::string::npos);

private:
    int fd_;
    std::string buf_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
};

}  // namespace tessaloom
