/*
 * Tests how endpoint Settings are loaded from a JSON file and the LLM_* variables, and how they
 * are saved. Loading takes a valid file whole. If the file is missing or invalid in any way, each
 * field comes from its variable when that is set, or else from Settings::default_(). Saving writes
 * one fixed layout with mode 0600 inside a 0700 folder, makes any missing folders and leaves no
 * temporary file. A failure gives the system's message in the form "text (os error N)" and leaves
 * the old file as it was.
 */
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "settings/settings.h"
#include "tests/support/child.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Builds a lookup over a fixed map. The map is moved into the lambda, so the lookup owns its own
// copy.
EnvLookup env_of(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

const std::map<std::string, std::string> kAllEnv = {
    {"LLM_BASE_URL", "https://env.example/v1"}, {"LLM_API_KEY", "env-key"}, {"LLM_MODEL", "env-model"}};

// expected lists the fields in the order base_url, api_key, model, python_path.
struct PrecedenceCase {
    const char* name;
    std::optional<std::string> file;  // absent: no file
    std::map<std::string, std::string> env;
    Settings expected;
};

TEST(LoadSettings, FileFirstThenEnvironmentThenDefaults) {
    const Settings d = Settings::default_();
    const std::string valid =
        R"({"base_url": "https://file/v1", "api_key": "fk", "model": "fm", "python_path": "/opt/py"})";
    // "env partly" shows that a variable set to "" still counts: model becomes "". A file with a
    // missing key, a repeated key, a wrong type, trailing text or a bad UTF-8 byte is dropped
    // entirely; unknown keys are skipped. A JSON null python_path reads as absent, while "" stays
    // "". The array form must have exactly four elements, and no variable ever sets python_path.
    const PrecedenceCase cases[] = {
        {"nothing", std::nullopt, {}, d},
        {"env only", std::nullopt, kAllEnv, {"https://env.example/v1", "env-key", "env-model", std::nullopt}},
        {"env partly", std::nullopt, {{"LLM_MODEL", ""}}, {d.base_url, "", "", std::nullopt}},
        {"valid file beats env", valid, kAllEnv, {"https://file/v1", "fk", "fm", "/opt/py"}},
        {"no model: file ignored",
         R"({"base_url": "b", "api_key": "k"})",
         {{"LLM_API_KEY", "e"}},
         {d.base_url, "e", d.model, std::nullopt}},
        {"repeated key", R"({"base_url": "b", "api_key": "k", "api_key": "k", "model": "m"})", {}, d},
        {"wrong type", R"({"base_url": "b", "api_key": 5, "model": "m"})", {}, d},
        {"not json", "{", kAllEnv, {"https://env.example/v1", "env-key", "env-model", std::nullopt}},
        {"trailing text", R"({"base_url": "b", "api_key": "k", "model": "m"} x)", {}, d},
        {"not utf-8", "{\"base_url\": \"\xff\", \"api_key\": \"k\", \"model\": \"m\"}", {}, d},
        {"extra key skipped",
         R"({"base_url": "b", "extra": {"deep": [1, null]}, "api_key": "k", "model": "m"})",
         kAllEnv,
         {"b", "k", "m", std::nullopt}},
        {"null python_path",
         R"({"base_url": "b", "api_key": "k", "model": "m", "python_path": null})",
         {},
         {"b", "k", "m", std::nullopt}},
        {"empty python_path",
         R"({"base_url": "b", "api_key": "k", "model": "m", "python_path": ""})",
         {},
         {"b", "k", "m", ""}},
        {"array form", R"(["b", "k", "m", null])", {}, {"b", "k", "m", std::nullopt}},
        {"array too short", R"(["b", "k", "m"])", {}, d},
        {"an array of five", R"(["b", "k", "m", null, 1])", {}, d},
        {"surrounded by blanks",
         " \n{\"base_url\": \"b\", \"api_key\": \"k\", \"model\": \"m\"}\n\n",
         {},
         {"b", "k", "m", std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // When a case has no file, even the .tessaloom folder is missing.
        TempDir dir;
        fs::path file = dir.path() / ".tessaloom" / "settings.json";
        if (c.file) dir.write(".tessaloom/settings.json", *c.file);
        EXPECT_EQ(load_settings_from(file, env_of(c.env)), c.expected);
    }
}

TEST(LoadSettings, DefaultsAreTheDocumentedOnes) {
    Settings d = Settings::default_();
    EXPECT_TRUE(d.base_url.starts_with("https://"));
    EXPECT_TRUE(d.base_url.ends_with("/v1"));
    EXPECT_EQ(d.api_key, "");
    EXPECT_EQ(d.model, "orvo-coder");
    EXPECT_EQ(d.python_path, std::nullopt);
}

TEST(SaveSettings, WritesTheExactLayout) {
    TempDir dir;
    fs::path file = dir.path() / ".tessaloom" / "settings.json";
    Settings s{"https://x/v1", "k\"\\\n\x01", "Mô hình", std::nullopt};
    ASSERT_TRUE(save_settings_to(file, s));
    const std::string expected =
        "{\n"
        "  \"base_url\": \"https://x/v1\",\n"
        "  \"api_key\": \"k\\\"\\\\\\n\\u0001\",\n"
        "  \"model\": \"Mô hình\",\n"
        "  \"python_path\": null\n"
        "}";
    EXPECT_EQ(testing::read_all(file), expected);
    ASSERT_TRUE(save_settings_to(file, s));
    EXPECT_EQ(testing::read_all(file), expected) << "saving twice gives the same bytes";

    // python_path set to a string goes through write and read and comes back equal.
    s.python_path = "/usr/bin/python3";
    ASSERT_TRUE(save_settings_to(file, s));
    EXPECT_EQ(load_settings_from(file, {}), s) << "what is written reads back";
}

TEST(SaveSettings, KeepsTheKeyPrivateAndReplacesAtomically) {
    TempDir dir;
    fs::path file = dir.path() / ".tessaloom" / "settings.json";
    ASSERT_TRUE(save_settings_to(file, Settings::default_()));
    ASSERT_TRUE(save_settings_to(file, Settings{"b", "secret", "m", std::nullopt}));
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The second save replaces the file and still leaves it readable and writable by its owner
    // only, in a folder only the owner can enter.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

TEST(SaveSettings, ReportsTheSystemMessageAndKeepsTheOldFile) {
    TempDir dir;
    dir.write("blocker", "a file where a folder should be");
    struct Case {
        fs::path file;
        const char* error;  // the system's word on the folder it could not make
    };
    // "blocker" is a file. Making a folder with that name gives error 17, while making a folder
    // inside it gives error 20.
    const Case cases[] = {
        {dir.path() / "blocker" / "settings.json", "File exists (os error 17)"},
        {dir.path() / "blocker" / ".tessaloom" / "settings.json", "Not a directory (os error 20)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        auto r = save_settings_to(c.file, Settings::default_());
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), c.error);
    }
    ASSERT_TRUE(save_settings_to(dir.path() / "a" / "b" / ".tessaloom" / "settings.json", Settings::default_()))
        << "missing ancestors are made";

    fs::path file = dir.path() / ".tessaloom" / "settings.json";
    Settings old{"b", "k", "m", std::nullopt};
    ASSERT_TRUE(save_settings_to(file, old));
    // A folder nobody may write to; under root the save runs as "nobody",
    // since root writes through any mode.
    const auto read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // The temporary root gains read and exec for everyone, so the unprivileged user can reach the
    // settings folder. The settings folder is then set to read and exec only, with no write for
    // anyone.
    fs::permissions(dir.path(), read_only, fs::perm_options::add);
    fs::permissions(file.parent_path(), read_only);
    auto denied = testing::run_unprivileged([&] {
        auto r = save_settings_to(file, Settings::default_());
        return r ? std::string("saved") : r.error();
    });
    // Write permission is given back so the temporary folder can be removed afterwards.
    fs::permissions(file.parent_path(), fs::perms::owner_all);
    EXPECT_EQ(denied, "Permission denied (os error 13)");
    // The denied save left the old file's contents in place.
    EXPECT_EQ(load_settings_from(file, {}), old);
}

TEST(SettingsPath, WithoutAHomeTheWorkingFolderTakesItsPlace) {
    // The path save_settings takes when no home folder is known.
    const fs::path relative = fs::path(".") / ".tessaloom" / "settings.json";
    TempDir dir;
    fs::path before = fs::current_path();
    fs::current_path(dir.path());
    auto saved = save_settings_to(relative, Settings{"b", "k", "m", std::nullopt});
    Settings loaded = load_settings_from(relative, {});
    // The working folder is restored before any ASSERT, so a failing check cannot leave the
    // process in the temporary folder.
    fs::current_path(before);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_TRUE(fs::is_regular_file(dir.path() / ".tessaloom" / "settings.json"));
    EXPECT_EQ(loaded, (Settings{"b", "k", "m", std::nullopt}));
}

TEST(SettingsPath, LivesInTheHomeFolder) {
    TempDir dir;
    // settings_path is built from HOME, so pointing HOME at the temporary folder keeps this test
    // off the real settings.
    testing::ScopedEnv home("HOME", dir.path().string());
    EXPECT_EQ(settings_path(), dir.path() / ".tessaloom" / "settings.json");
    ASSERT_TRUE(save_settings(Settings{"b", "k", "m", std::nullopt}));
    // LLM_MODEL is set only after the save. The valid file still beats it, so the model stays "m".
    testing::ScopedEnv model("LLM_MODEL", "ignored");
    EXPECT_EQ(load_settings(), (Settings{"b", "k", "m", std::nullopt}));
}

}  // namespace
}  // namespace tessaloom
