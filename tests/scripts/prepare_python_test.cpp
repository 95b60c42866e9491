// scripts/prepare-python.sh works on the .venv beside the folder it sits in,
// so every case runs a copy of the script in a tree of its own: the
// repository's own .venv is never touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;

fs::path source_root() {
    // ctest names the source folder; run by hand, this file's path does.
    const char* src = std::getenv("TESSALOOM_SOURCE_DIR");
    return src ? fs::path(src) : fs::path(__FILE__).parent_path() / ".." / "..";
}

// A tree holding a copy of the script, where each case builds its .venv.
struct Tree {
    testing::TempDir dir{"tessaloom-prepare"};
    Tree() {
        fs::create_directories(dir.path() / "scripts");
        fs::copy_file(source_root() / "scripts" / "prepare-python.sh", dir.path() / "scripts" / "prepare-python.sh");
    }
    fs::path venv() const { return dir.path() / ".venv"; }
};

struct ScriptRun {
    int status = -1;
    std::string out;
    std::string err;
};

ScriptRun prepare(const Tree& tree) {
    // With PYTHON set the script would not look at .venv at all.
    testing::ScopedEnv no_python("PYTHON", std::nullopt);
    ProcessSpec cmd;
    cmd.program = "bash";
    cmd.args = {(tree.dir.path() / "scripts" / "prepare-python.sh").string()};
    cmd.out = cmd.err = Stdio::Pipe;
    auto child = spawn_process(cmd);
    if (!child) return {};
    ScriptRun run;
    run.out = testing::read_all(child->out.get());
    run.err = testing::read_all(child->err.get());
    run.status = wait_process(child->pid).value_or(-1);
    return run;
}

using Snapshot = std::map<std::string, std::string>;

// Every entry below `folder` with its kind, mode and content (or link target).
Snapshot snapshot(const fs::path& folder) {
    if (fs::is_symlink(folder)) return {{".", "link to " + fs::read_symlink(folder).string()}};
    Snapshot entries;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec)) {
        const auto status = e.symlink_status();
        std::string what = std::to_string(static_cast<int>(status.permissions())) + " ";
        if (fs::is_symlink(status)) what += "link to " + fs::read_symlink(e.path()).string();
        else if (fs::is_directory(status)) what += "folder";
        else what += testing::read_all(e.path());
        entries[fs::relative(e.path(), folder).string()] = what;
    }
    return entries;
}

// The first few entries that were added, removed or changed ("" when none):
// a made environment holds thousands of files, too many to print.
std::string changes(const Snapshot& before, const Snapshot& after) {
    std::string text;
    int shown = 0;
    auto note = [&](const char* what, const std::string& name) {
        if (shown++ < 3) text += std::string(what) + " " + name + "; ";
    };
    for (const auto& [name, was] : before) {
        auto now = after.find(name);
        if (now == after.end()) note("removed", name);
        else if (now->second != was) note("changed", name);
    }
    for (const auto& [name, now] : after)
        if (!before.contains(name)) note("added", name);
    if (shown > 3) text += std::to_string(shown - 3) + " more";
    return text;
}

TEST(PreparePython, AVenvWithoutAWorkingPythonIsNeverReused) {
    struct Case {
        const char* name;
        void (*make)(const Tree&);
    };
    const Case cases[] = {
        {"python3 exits 1", [](const Tree& t) { t.dir.script(".venv/bin/python3", "exit 1"); }},
        {"python3 and python exit 1",
         [](const Tree& t) {
             t.dir.script(".venv/bin/python3", "exit 1");
             t.dir.script(".venv/bin/python", "exit 1");
         }},
        {"python3 is not executable",
         [](const Tree& t) {
             fs::permissions(t.dir.script(".venv/bin/python3", "exit 0"),
                             fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"an empty folder", [](const Tree& t) { t.dir.mkdir(".venv"); }},
        {"a link to nowhere", [](const Tree& t) { fs::create_symlink(t.dir.path() / "gone", t.venv()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        c.make(tree);
        const auto before = snapshot(tree.venv());
        const ScriptRun run = prepare(tree);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "Tessaloom: " + tree.venv().string() +
                      " exists but holds no working python3; remove it (rm -rf .venv) and run this again to have "
                      "it made anew.\n");
        EXPECT_EQ(changes(before, snapshot(tree.venv())), "") << "the folder is left as it was";
    }
}

TEST(PreparePython, AVenvWhosePythonRunsIsReusedAsItIs) {
    Tree tree;
    tree.dir.script(".venv/bin/python3", "exit 0");
    const auto before = snapshot(tree.venv());
    const ScriptRun run = prepare(tree);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(changes(before, snapshot(tree.venv())), "");
}

}  // namespace
}  // namespace tessaloom
