/*
 * Tests daemon_process_spec by spawning a shell script in place of the interpreter; the script
 * prints its arguments, its working folder and the Python variables it receives. Stage builds a
 * temporary root holding python/pipeline/pipeline/daemon.py. run hands the spec a DiscoveryContext
 * whose environment is a fixed map and whose working folder is the seed, then reads everything the
 * child writes and reaps it. The cases fix how the root is chosen and how PYTHONPATH is composed.
 */
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "daemon_fixture.h"
#include "tests/support/temp_dir.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using testing::read_all;

// A staged pipeline root and a fake interpreter that reports what the
// daemon would see: its arguments, working folder and environment.
struct Stage {
    testing::TempDir tmp{"tessaloom-daemon-env"};
    fs::path dir = tmp.path();
    fs::path fake;
    Stage() {
        fs::create_directories(dir / "root" / "python" / "pipeline" / "pipeline");
        // An empty file; the fake interpreter never runs it.
        std::ofstream(dir / "root" / "python" / "pipeline" / "pipeline" / "daemon.py") << "";
        fake = dir / "fake-python";
        // ${PYTHONPATH-<unset>} prints <unset> only when the variable is absent, so an empty value
        // and a missing one can be told apart.
        std::ofstream(fake) << "#!/bin/sh\n"
                               "printf 'args=%s\\n' \"$*\"\n"
                               "printf 'cwd=%s\\n' \"$(pwd)\"\n"
                               "printf 'PYTHONUNBUFFERED=%s\\n' \"$PYTHONUNBUFFERED\"\n"
                               "printf 'PYTHONIOENCODING=%s\\n' \"$PYTHONIOENCODING\"\n"
                               "printf 'PYTHONPATH=%s\\n' \"${PYTHONPATH-<unset>}\"\n";
        // Sets the mode to owner read, write and execute, so the script can be run.
        fs::permissions(fake, fs::perms::owner_all);
    }

    // What the fake reports when started as the daemon under `vars`.
    std::string run(std::map<std::string, std::string> vars, const fs::path& cwd_for_exe) const {
        DiscoveryContext ctx;
        ctx.working_dir = cwd_for_exe;
        // Names missing from the map are absent, so the test's own environment never reaches
        // discovery.
        ctx.env = [vars](std::string_view name) -> std::optional<std::string> {
            auto it = vars.find(std::string(name));
            if (it == vars.end()) return std::nullopt;
            return it->second;
        };
        auto child = spawn_process(daemon_process_spec(fake.string(), ctx));
        if (!child) return "spawn failed";
        child->in.reset();
        // Reads until the child closes its output.
        std::string text = read_all(child->out.get());
        (void)wait_process(child->pid);  // reaps the child; the text is what is checked
        return text;
    }
};

TEST(DaemonProcess, EnvironmentAndWorkingFolder) {
    Stage s;
    const std::string root = (s.dir / "root").string();
    const std::string py_dir = root + "/python/pipeline";
    const std::string own_cwd = fs::current_path().string();
    // Without a root the child keeps this process's own PYTHONPATH and folder, not the map's
    // value.
    const char* own_pythonpath = std::getenv("PYTHONPATH");
    struct Case {
        const char* name;
        std::map<std::string, std::string> vars;
        fs::path seed;
        std::string cwd;
        std::string pythonpath;
    };
    // PYTHONPATH is py_dir first, then ':' and any inherited value kept byte for byte, so " /a:/b"
    // gives py_dir + ": /a:/b". A whitespace-only value is dropped, and the root also becomes the
    // working folder.
    const Case cases[] = {
        {"root from the variable", {{"TESSALOOM_ROOT", root}}, s.dir, root, py_dir},
        {"root found walking up", {}, s.dir / "root" / "python", root, py_dir},
        {"inherited PYTHONPATH appended untrimmed",
         {{"TESSALOOM_ROOT", root}, {"PYTHONPATH", " /a:/b"}},
         s.dir,
         root,
         py_dir + ": /a:/b"},
        {"blank PYTHONPATH not appended", {{"TESSALOOM_ROOT", root}, {"PYTHONPATH", " \t"}}, s.dir, root, py_dir},
        {"no root: inherited folder and PYTHONPATH",
         {{"PYTHONPATH", "/ignored"}},
         s.dir,
         own_cwd,
         own_pythonpath ? own_pythonpath : "<unset>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole output is compared, so the module arguments and both fixed variables are
        // checked in every case.
        EXPECT_EQ(s.run(c.vars, c.seed),
                  "args=-m pipeline.daemon\ncwd=" + c.cwd +
                      "\nPYTHONUNBUFFERED=1\nPYTHONIOENCODING=utf-8\nPYTHONPATH=" + c.pythonpath + "\n");
    }
}

TEST(DaemonProcess, RelativeRootStillReachesThePackage) {
    Stage s;
    fs::path before = fs::current_path();
    // The process-wide folder is changed so that the relative "root" resolves under s.dir while
    // the seed points at s.dir/elsewhere; the folder is restored before the checks.
    fs::current_path(s.dir);
    std::string text = s.run({{"TESSALOOM_ROOT", "root"}}, s.dir / "elsewhere");
    fs::current_path(before);
    // The root must reach the child as an absolute path, both as its folder and in PYTHONPATH.
    EXPECT_NE(text.find("cwd=" + (s.dir / "root").string() + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PYTHONPATH=" + (s.dir / "root" / "python" / "pipeline").string() + "\n"), std::string::npos)
        << "the child starts in the root, so a relative entry would point below it\n"
        << text;
}

}  // namespace
}  // namespace tessaloom
