#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessaloom::testing {

// A fresh folder under the temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to path()/rel, creating folders; returns the full path.
    std::filesystem::path write(std::string_view rel, std::string_view text) const;
    // A shell script at path()/rel that runs `body`; returns the full path.
    std::filesystem::path script(std::string_view rel, std::string_view body) const;
    std::filesystem::path mkdir(std::string_view rel) const;

private:
    std::filesystem::path path_;
};

}  // namespace tessaloom::testing
