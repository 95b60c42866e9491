/*
 * Tests how the settings code picks a Python interpreter and finds the pipeline root on a staged
 * machine. Stage builds that machine in a temporary folder: its own environment map, executable
 * folder and working folder, all handed to the code under test through a DiscoveryContext.
 * resolve_python tries, in this order, the trimmed python_path from settings, then the PYTHON
 * variable, then a .venv interpreter near the seed folders, then each PATH entry that passes the
 * probe, and finally the bare name "python". python_is_usable runs a candidate with the probe
 * script under a time limit, and find_project_root looks for the daemon.py marker.
 */
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "settings/settings.h"
#include "tests/support/temp_dir.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::TempDir;

constexpr std::string_view kGood = "exit 0";  // answers the probe like 3.12+
constexpr std::string_view kOld = "exit 1";   // like 3.11
// exec turns the shell into the sleeper itself, so the process the probe started is the one that
// never exits and no shell sits in between.
constexpr std::string_view kHang = "exec /bin/sleep 30";

// A staged machine: nothing is looked up outside the fixture folder.
struct Stage {
    // Every file, folder and script a case needs is made under this folder.
    TempDir dir;
    std::map<std::string, std::string> env;
    std::optional<fs::path> exe_dir;
    std::optional<fs::path> cwd;

    // An empty PATH keeps any interpreter installed on the real machine out of reach, so only
    // scripts a case puts on PATH can be found there.
    Stage() { env["PATH"] = ""; }

    // The lambda captures a copy of env. Changing s.env afterwards does not touch a context that
    // was already built, which is why the hang case builds a new context after each PATH change.
    DiscoveryContext ctx(std::chrono::milliseconds timeout = 10'000ms) const {
        DiscoveryContext c;
        c.executable_dir = exe_dir;
        c.working_dir = cwd;
        c.env = [vars = env](std::string_view name) -> std::optional<std::string> {
            auto it = vars.find(std::string(name));
            if (it == vars.end()) return std::nullopt;
            return it->second;
        };
        c.probe_timeout = timeout;
        return c;
    }
    // Writing the daemon.py marker makes rel a pipeline root in the sense of is_pipeline_root. The
    // root folder itself is returned.
    fs::path root(std::string_view rel) const {
        dir.write(std::string(rel) + "/python/pipeline/pipeline/daemon.py", "");
        return dir.path() / rel;
    }
    // Absolute path under the stage, as a string, for comparing with what resolve_python returns.
    std::string p(std::string_view rel) const { return (dir.path() / rel).string(); }
};

// Default settings with only python_path replaced, so each case varies just that field.
Settings with_python(std::optional<std::string> python_path) {
    Settings s = Settings::default_();
    s.python_path = std::move(python_path);
    return s;
}

TEST(ResolvePython, SettingsThenPythonVariableUntested) {
    struct Case {
        const char* name;
        std::optional<std::string> python_path;
        std::optional<std::string> python_env;
        std::string expected;
    };
    // Values are trimmed and taken without any check: "  /no/such/python  " comes back as
    // "/no/such/python" even though nothing exists there. A blank or empty settings value falls
    // through to PYTHON, and " /env/python\n" yields "/env/python". A store alias is passed over
    // in either place, in any letter case. With nothing left over, the answer is "python".
    const Case cases[] = {
        {"settings trimmed, not checked", "  /no/such/python  ", "/env/python", "/no/such/python"},
        {"blank settings: PYTHON", " \t ", " /env/python\n", "/env/python"},
        {"alias in settings: PYTHON", "C:\\Users\\u\\AppData\\Local\\Microsoft\\WINDOWSAPPS\\python.exe", "py3", "py3"},
        {"empty settings: PYTHON", "", "py3", "py3"},
        {"alias in PYTHON: last resort", std::nullopt, "/x/WindowsApps/python3", "python"},
        {"blank PYTHON: last resort", std::nullopt, "   ", "python"},
        {"nothing: last resort", std::nullopt, std::nullopt, "python"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Stage for each case, so no PYTHON value carries over from one case to the next.
        Stage s;
        if (c.python_env) s.env["PYTHON"] = *c.python_env;
        EXPECT_EQ(resolve_python(with_python(c.python_path), s.ctx()), c.expected);
    }
}

TEST(ResolvePython, VirtualEnvironmentNearTheSeeds) {
    {
        SCOPED_TRACE("Scripts/python.exe before bin/python3");
        Stage s;
        s.exe_dir = s.dir.mkdir("app");
        // Both interpreters sit in the same .venv. The Scripts/python.exe name is taken before
        // bin/python3.
        s.dir.script("app/.venv/Scripts/python.exe", kOld);
        s.dir.script("app/.venv/bin/python3", kOld);
        EXPECT_EQ(resolve_python(with_python(std::nullopt), s.ctx()), s.p("app/.venv/Scripts/python.exe"));
    }
    {
        SCOPED_TRACE("bin/python3 before bin/python; not probed");
        Stage s;
        s.cwd = s.dir.mkdir("work/deep");
        // Both scripts fail the probe and one is still chosen, so interpreters inside a .venv are
        // taken without being probed.
        s.dir.script("work/.venv/bin/python", kOld);
        s.dir.script("work/.venv/bin/python3", kOld);
        EXPECT_EQ(resolve_python(with_python(std::nullopt), s.ctx()), s.p("work/.venv/bin/python3"));
    }
    {
        // The walk starts at a/b, where .venv/bin exists but is empty. It moves on and finds the
        // interpreter one folder up.
        SCOPED_TRACE("a venv folder without an interpreter is passed over");
        Stage s;
        s.exe_dir = s.dir.mkdir("a/b");
        s.dir.mkdir("a/b/.venv/bin");
        s.dir.script("a/.venv/bin/python", kOld);
        EXPECT_EQ(resolve_python(with_python(std::nullopt), s.ctx()), s.p("a/.venv/bin/python"));
    }
    {
        SCOPED_TRACE("the executable's folder comes before the working folder");
        Stage s;
        s.exe_dir = s.dir.mkdir("exe");
        s.cwd = s.dir.mkdir("cwd");
        s.dir.script("cwd/.venv/bin/python3", kOld);
        s.dir.script("exe/.venv/bin/python3", kOld);
        EXPECT_EQ(resolve_python(with_python(std::nullopt), s.ctx()), s.p("exe/.venv/bin/python3"));
    }
    {
        // The root named by TESSALOOM_ROOT is searched too, even with no executable or working
        // folder set.
        SCOPED_TRACE("the pipeline root is the third seed");
        Stage s;
        s.env["TESSALOOM_ROOT"] = s.root("proj").string();
        s.dir.script("proj/.venv/bin/python3", kOld);
        EXPECT_EQ(resolve_python(with_python(std::nullopt), s.ctx()), s.p("proj/.venv/bin/python3"));
    }
}

// The walk up from the seed finds top/.venv when top is seven folders above the seed, but not when
// it is eight; in that case the result falls back to "python".
TEST(ResolvePython, VirtualEnvironmentDepthLimit) {
    for (int levels : {7, 8}) {
        SCOPED_TRACE(levels);
        Stage s;
        std::string seed = "top";
        for (int i = 0; i < levels; ++i) seed += "/d" + std::to_string(i);
        s.exe_dir = s.dir.mkdir(seed);
        s.dir.script("top/.venv/bin/python3", kOld);
        std::string got = resolve_python(with_python(std::nullopt), s.ctx());
        EXPECT_EQ(got, levels == 7 ? s.p("top/.venv/bin/python3") : "python");
    }
}

TEST(ResolvePython, ProbesTheProgramPath) {
    {
        SCOPED_TRACE("an old interpreter is skipped for a usable one");
        Stage s;
        s.dir.script("old/python", kOld);
        s.dir.script("new/python3", kGood);
        // Entries are split on ':' and tried in order. old/python fails the probe, so the answer
        // is the first candidate in a later entry that passes it.
        s.env["PATH"] = s.p("old") + ":" + s.p("new");
        EXPECT_EQ(resolve_python(with_python(std::nullopt), s.ctx()), s.p("new/python3"));
    }
    {
        // Both the python and python3 names are probed in the one entry. Neither passes, so the
        // result is the bare name.
        SCOPED_TRACE("only old interpreters: last resort");
        Stage s;
        s.dir.script("old/python", kOld);
        s.dir.script("old/python3", kOld);
        s.env["PATH"] = s.p("old");
        EXPECT_EQ(resolve_python(with_python(std::nullopt), s.ctx()), "python");
    }
    {
        // "::rel:./rel" holds only empty and relative entries, so nothing on it is searched even
        // though the current folder would make "rel" point at a usable script.
        SCOPED_TRACE("empty and relative PATH entries are never searched");
        Stage s;
        s.dir.script("rel/python3", kGood);
        s.env["PATH"] = "::rel:./rel";
        s.cwd = s.dir.path();
        fs::path before = fs::current_path();
        fs::current_path(s.dir.path());  // "rel" would now resolve
        EXPECT_EQ(resolve_python(with_python(std::nullopt), s.ctx()), "python");
        fs::current_path(before);
    }
    {
        SCOPED_TRACE("a probe that never answers counts as unusable");
        Stage s;
        s.dir.script("hang/python", kHang);
        s.env["PATH"] = s.p("hang");
        // Whatever the time limit, this probe never answers within it.
        EXPECT_FALSE(python_is_usable(s.p("hang/python"), s.ctx(200ms)));
        s.dir.script("good/python3", kGood);
        // The hanging entry comes first, so the search only finds good/python3 if the hang is cut
        // off at the time limit.
        s.env["PATH"] = s.p("hang") + ":" + s.p("good");
        // A limit no loaded machine misses for a script that exits at once.
        EXPECT_EQ(resolve_python(with_python(std::nullopt), s.ctx(3'000ms)), s.p("good/python3"));
    }
}

TEST(PythonIsUsable, Rules) {
    Stage s;
    s.dir.script("bin/good", kGood);
    s.dir.script("bin/old", kOld);
    // This script exits 0 only when its first argument is -c and its second is exactly
    // kPythonProbeScript. A pass therefore proves how the probe is called.
    s.dir.script("bin/checks-probe", "[ \"$1\" = -c ] && [ \"$2\" = \"" + std::string(kPythonProbeScript) + "\" ]");
    s.env["PATH"] = s.p("bin");
    auto ctx = s.ctx();
    EXPECT_TRUE(python_is_usable(s.p("bin/good"), ctx));
    // The name is trimmed and then looked up through the context's PATH, not the real one.
    EXPECT_TRUE(python_is_usable("  good  ", ctx)) << "bare names go through PATH";
    EXPECT_TRUE(python_is_usable("checks-probe", ctx)) << "the probe script is passed after -c";
    EXPECT_FALSE(python_is_usable(s.p("bin/old"), ctx));
    EXPECT_FALSE(python_is_usable(s.p("bin/missing"), ctx));
    EXPECT_FALSE(python_is_usable("missing", ctx));
    // A blank name is unusable and is never looked up.
    EXPECT_FALSE(python_is_usable("   ", ctx));
    EXPECT_FALSE(python_is_usable(s.p("WindowsApps/good"), ctx));
}

// The probe script itself, run by a real interpreter that is told it is of
// another version: only 3.12 and later pass.
TEST(PythonIsUsable, TheProbeScriptAcceptsPython312AndLater) {
    const char* python = "/usr/bin/python3";
    if (!fs::exists(python)) GTEST_SKIP() << "no Python at " << python;
    const std::pair<const char*, int> cases[] = {
        {"(2, 7, 18)", 1},
        {"(3, 11, 9)", 1},
        {"(3, 12, 0)", 0},
        {"(3, 13, 1)", 0},
        {"(4, 0, 0)", 0},
    };
    for (const auto& [version, code] : cases) {
        SCOPED_TRACE(version);
        ProcessSpec cmd;
        cmd.program = python;
        // After -c, sys.argv[1] is the next argument, here the probe script. Overwriting
        // sys.version_info first makes the probe see the faked version, and its exit code is the
        // result.
        cmd.args = {"-c",
                    "import sys; sys.version_info = " + std::string(version) + "; exec(sys.argv[1])",
                    std::string(kPythonProbeScript)};
        auto child = spawn_process(cmd);
        ASSERT_TRUE(child);
        EXPECT_EQ(wait_process(child->pid), code);
    }
}

TEST(FindProjectRoot, VariableThenWalkingUp) {
    {
        SCOPED_TRACE("TESSALOOM_ROOT naming a root");
        Stage s;
        // The executable folder is itself a root, yet the root named by TESSALOOM_ROOT wins.
        s.exe_dir = s.root("other");
        s.env["TESSALOOM_ROOT"] = s.root("named").string();
        EXPECT_EQ(find_project_root(s.ctx()), s.dir.path() / "named");
        // The pipeline's Python folder is the root joined with python/pipeline.
        EXPECT_EQ(pipeline_python_dir(s.ctx()), s.dir.path() / "named" / "python" / "pipeline");
    }
    {
        SCOPED_TRACE("TESSALOOM_ROOT naming no root is ignored");
        Stage s;
        // "plain" has no daemon.py, so the variable is passed over and the walk up from exe/bin
        // finds exe.
        s.env["TESSALOOM_ROOT"] = s.dir.mkdir("plain").string();
        s.exe_dir = s.dir.mkdir("exe/bin");
        s.root("exe");
        EXPECT_EQ(find_project_root(s.ctx()), s.dir.path() / "exe");
    }
    {
        SCOPED_TRACE("nothing found");
        Stage s;
        s.exe_dir = s.dir.mkdir("a");
        s.cwd = s.dir.mkdir("b");
        EXPECT_EQ(find_project_root(s.ctx()), std::nullopt);
        EXPECT_EQ(pipeline_python_dir(s.ctx()), std::nullopt);
    }
    // From r/d0…d8 the walk still reaches r, nine folders up. From ten levels it gives nothing,
    // until a working folder one level below r finds it again.
    for (int levels : {9, 10}) {
        SCOPED_TRACE(levels);
        Stage s;
        s.root("r");
        std::string seed = "r";
        for (int i = 0; i < levels; ++i) seed += "/d" + std::to_string(i);
        s.exe_dir = s.dir.mkdir(seed);
        EXPECT_EQ(find_project_root(s.ctx()), levels == 9 ? std::optional<fs::path>(s.dir.path() / "r") : std::nullopt);
        s.cwd = s.dir.path() / "r" / "d0";
        EXPECT_EQ(find_project_root(s.ctx()), s.dir.path() / "r") << "still found from the working folder";
    }
}

TEST(IsPipelineRoot, NeedsTheDaemonFile) {
    TempDir dir;
    // mkdir makes daemon.py a folder. That is not enough; the marker has to be a file.
    dir.mkdir("folder/python/pipeline/pipeline/daemon.py");
    EXPECT_FALSE(is_pipeline_root(dir.path() / "folder"));
    dir.write("file/python/pipeline/pipeline/daemon.py", "");
    EXPECT_TRUE(is_pipeline_root(dir.path() / "file"));
    EXPECT_FALSE(is_pipeline_root(dir.path() / "missing"));
}

TEST(IsStoreAlias, AnyLetterCase) {
    // The alias is matched in any letter case, anywhere in the path and also as the whole string.
    EXPECT_TRUE(is_store_alias("C:\\Program Files\\WindowsApps\\python.exe"));
    EXPECT_TRUE(is_store_alias("windowsapps"));
    EXPECT_FALSE(is_store_alias("/usr/bin/python3"));
}

}  // namespace
}  // namespace tessaloom
