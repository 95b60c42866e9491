#include "settings/source_stats.h"

#include <unicode/uchar.h>

#include <array>
#include <istream>
#include <system_error>

#include "platform/read_file.h"
#include "settings/unicode_lower.h"

namespace tessaloom {

namespace {

constexpr std::array<std::string_view, 6> SOURCE_EXTENSIONS = {"md", "txt", "rst", "pdf", "text", "markdown"};

// The part of the name after its last dot; none without a dot or when the
// only dot opens the name (".profile").
std::optional<std::string_view> extension_of(std::string_view name) {
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return name.substr(dot + 1);
}

bool is_pdf_extension(std::string_view ext) {
    static constexpr std::string_view pdf = "pdf";
    if (ext.size() != pdf.size()) return false;
    for (std::size_t i = 0; i < ext.size(); ++i) {
        char c = ext[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != pdf[i]) return false;
    }
    return true;
}

bool is_pdf(const std::filesystem::path& path) {
    const std::filesystem::path name = path.filename();
    auto ext = extension_of(name.native());
    return ext && is_pdf_extension(*ext);
}

// A strict UTF-8 decoder that takes its input byte by byte, so a character
// split between two chunks of a file decodes like any other.
class WordCounter {
public:
    // False once the bytes have stopped being UTF-8.
    bool feed(std::string_view bytes) {
        for (unsigned char b : bytes) {
            if (!feed_byte(b)) return false;
        }
        return true;
    }
    bool finished_cleanly() const { return need_ == 0; }
    std::uint64_t words() const { return words_; }

private:
    bool feed_byte(unsigned char b) {
        if (need_ == 0) {
            if (b < 0x80) {
                emit(b);
                return true;
            }
            lo_ = 0x80;
            hi_ = 0xBF;
            if (b >= 0xC2 && b <= 0xDF) {
                need_ = 1;
                cp_ = b & 0x1F;
            } else if (b >= 0xE0 && b <= 0xEF) {
                need_ = 2;
                cp_ = b & 0x0F;
                if (b == 0xE0) lo_ = 0xA0;  // overlong
                if (b == 0xED) hi_ = 0x9F;  // surrogates
            } else if (b >= 0xF0 && b <= 0xF4) {
                need_ = 3;
                cp_ = b & 0x07;
                if (b == 0xF0) lo_ = 0x90;  // overlong
                if (b == 0xF4) hi_ = 0x8F;  // above U+10FFFF
            } else {
                return false;
            }
            return true;
        }
        if (b < lo_ || b > hi_) return false;
        cp_ = (cp_ << 6) | (b & 0x3F);
        lo_ = 0x80;
        hi_ = 0xBF;
        if (--need_ == 0) emit(static_cast<UChar32>(cp_));
        return true;
    }

    void emit(UChar32 c) {
        if (u_isUWhiteSpace(c)) {
            in_word_ = false;
        } else if (!in_word_) {
            in_word_ = true;
            ++words_;
        }
    }

    int need_ = 0;
    std::uint32_t cp_ = 0;
    unsigned char lo_ = 0x80;
    unsigned char hi_ = 0xBF;
    bool in_word_ = false;
    std::uint64_t words_ = 0;
};

}  // namespace

bool is_source_file(const std::filesystem::path& path) {
    const std::filesystem::path name = path.filename();
    auto ext = extension_of(name.native());
    if (!ext) return false;
    // An extension that is not UTF-8 lowers with U+FFFD in it and so matches
    // none of the names.
    const std::string lower = unicode_lower(*ext);
    bool listed = false;
    for (auto known : SOURCE_EXTENSIONS) listed = listed || lower == known;
    if (!listed) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::vector<std::filesystem::path> collect_source_files(std::filesystem::directory_iterator listing) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    // A failed step ends the listing (the iterator becomes the end); the
    // entries collected so far still count.
    for (auto it = std::move(listing); it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (is_source_file(it->path())) found.push_back(it->path());
    }
    return found;
}

std::optional<std::uint64_t> count_words(std::istream& in) {
    WordCounter counter;
    std::string chunk(64 * 1024, '\0');
    while (in) {
        in.read(chunk.data(), chunk.size());
        auto got = in.gcount();
        if (got > 0 && !counter.feed(std::string_view(chunk.data(), static_cast<std::size_t>(got))))
            return std::nullopt;
    }
    if (in.bad() || !counter.finished_cleanly()) return std::nullopt;
    return counter.words();
}

std::optional<std::uint64_t> count_file_words(const std::filesystem::path& file) {
    // The entry was a regular file when it was listed; by now it may be
    // gone or replaced by a folder, a pipe or a device, none of which may
    // hold the scan up.
    auto fd = open_regular_file(file);
    if (!fd) return std::nullopt;
    WordCounter counter;
    bool utf8 = true;
    auto done = read_chunks(fd->get(), [&](std::string_view bytes) {
        utf8 = counter.feed(bytes);
        return utf8;
    });
    if (!done || !utf8 || !counter.finished_cleanly()) return std::nullopt;
    return counter.words();
}

SourceStats scan_sources(std::string_view folder) {
    SourceStats stats;
    std::error_code ec;
    std::filesystem::directory_iterator listing(std::filesystem::path(std::string(folder)), ec);
    if (ec) return stats;
    for (const auto& file : collect_source_files(std::move(listing))) {
        ++stats.files;
        if (is_pdf(file)) {
            ++stats.pdfs;
            continue;
        }
        if (auto words = count_file_words(file)) stats.words += *words;
    }
    return stats;
}

std::string summarize_source_stats(const SourceStats& stats) {
    constexpr std::string_view sep = " · ";
    std::string text = std::to_string(stats.files) + " files (.md/.txt/.pdf)";
    if (stats.files > SOURCE_FILE_LIMIT) {
        text += sep;
        text += "⚠️ vượt quá 20 files — chỉ 20 files đầu được dùng";
    }
    if (stats.pdfs != 0) {
        text += sep;
        text += "gồm " + std::to_string(stats.pdfs) + " PDF (words tính ở daemon)";
    }
    text += sep;
    if (stats.words <= SOURCE_WORD_LIMIT) {
        text += "~" + std::to_string(stats.words) + " words";
    } else {
        text += "⚠️ ~" + std::to_string(stats.words) + " words vượt quá 4000 — nội dung sẽ bị cắt";
    }
    return text;
}

std::string summarize_sources(std::string_view folder) { return summarize_source_stats(scan_sources(folder)); }

}  // namespace tessaloom
