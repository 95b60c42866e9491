/*
 * Gives tests a private folder that mkdtemp creates under the system temporary folder. The path is
 * stored canonical, with symlinks resolved. The destructor removes the folder with everything in
 * it, ignoring errors.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace tessaloom::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "tessaloom-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so it needs the string's writable buffer.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = fs::canonical(tmpl);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests may strip the folder's bits; adding owner bits back lets remove_all list it. The
    // error_code overloads keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

fs::path TempDir::write(std::string_view rel, std::string_view text) const {
    fs::path p = path_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

fs::path TempDir::script(std::string_view rel, std::string_view body) const {
    fs::path p = write(rel, "#!/bin/sh\n" + std::string(body) + "\n");
    fs::permissions(p, fs::perms::owner_all);
    return p;
}

fs::path TempDir::mkdir(std::string_view rel) const {
    fs::path p = path_ / rel;
    fs::create_directories(p);
    return p;
}

}  // namespace tessaloom::testing
