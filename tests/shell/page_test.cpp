/*
 * Tests for the page the shell shows and for the save dialog's file check. They cover the script
 * hash format, the content security policy built around that hash, the HTML that carries both, and
 * the check for a file that the added extension would replace. The policy test splits the policy
 * at each ';' and expects every directive other than script-src and style-src to end in 'none'.
 * The page test requires the markup to hold the same policy string and the same bridge text that
 * the policy's hash was computed from.
 */
#include "shell/page.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/native_dialogs.h"

namespace tessaloom::shell {
namespace {

// Counts matches that may overlap, because each search restarts one byte past the last hit: "aa"
// is found twice in "aaa", at 0 and at 1.
std::size_t count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(Page, ScriptHashIsBase64Sha256) {
    // Fixed expected values for an empty and a three-byte input; the result keeps the 'sha256-'
    // prefix that CSP puts before a base64 digest.
    EXPECT_EQ(csp_script_hash(""), "sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
    EXPECT_EQ(csp_script_hash("abc"), "sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

TEST(Page, PolicyAllowsOnlyTheBridgeAndInlineStyles) {
    const std::string csp = content_security_policy();
    EXPECT_NE(csp.find("default-src 'none'"), std::string::npos);
    // The bridge is admitted only by its quoted hash followed by ';', so the policy must be
    // computed from exactly the bridge_script text that the page embeds.
    EXPECT_NE(csp.find("script-src '" + csp_script_hash(bridge_script) + "';"), std::string::npos);
    EXPECT_NE(csp.find("style-src 'unsafe-inline'"), std::string::npos);
    EXPECT_EQ(count(csp, "script-src"), 1u);
    EXPECT_EQ(csp.find("unsafe-eval"), std::string::npos);
    // With style-src 'unsafe-inline' found above and only one 'unsafe-inline' in all, scripts get
    // no inline allowance.
    EXPECT_EQ(count(csp, "unsafe-inline"), 1u);
    // Every other directive allows nothing.
    std::string_view rest = csp;
    // Splits at each ';' and strips leading spaces; the last piece has no ';' and takes the rest
    // of the text.
    while (!rest.empty()) {
        const auto semi = rest.find(';');
        std::string_view directive = rest.substr(0, semi);
        rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
        while (directive.starts_with(' ')) directive.remove_prefix(1);
        // script-src and style-src were checked above; every other directive, such as "default-src
        // 'none'", must end in " 'none'".
        if (directive.starts_with("script-src ") || directive.starts_with("style-src ")) continue;
        EXPECT_TRUE(directive.ends_with(" 'none'")) << directive;
    }
}

TEST(Page, TheBridgeIsTheOnlyScript) {
    const std::string html = page_html();
    EXPECT_EQ(count(html, "<script"), 1u);
    EXPECT_EQ(count(html, "</script>"), 1u);
    // The bridge must sit verbatim between bare script tags, so the hash in the policy matches the
    // script the browser hashes.
    EXPECT_NE(html.find("<script>" + std::string(bridge_script) + "</script>"), std::string::npos);
    EXPECT_NE(html.find("http-equiv=\"Content-Security-Policy\" content=\"" + content_security_policy() + "\""),
              std::string::npos);
    // The policy sits in an attribute: it must not close it.
    EXPECT_EQ(content_security_policy().find('"'), std::string::npos);
    // The bridge never parses markup.
    EXPECT_EQ(bridge_script.find("innerHTML"), std::string_view::npos);
    EXPECT_EQ(bridge_script.find("insertAdjacentHTML"), std::string_view::npos);
    // eval( is ruled out too, matching the policy's lack of unsafe-eval.
    EXPECT_EQ(bridge_script.find("eval("), std::string_view::npos);
}

TEST(SaveDialog, AskedAgainWhenTheAddedExtensionNamesAnExistingFile) {
    const std::vector<std::string> json{"json"};
    // The pid in the folder name keeps test processes running side by side from sharing one
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("save-dialog-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "bai-hoc.json") << "{}"; }
    // The bare name plus the json extension names bai-hoc.json, which exists, so the dialog has to
    // ask again.
    EXPECT_TRUE(extension_names_existing_file(dir / "bai-hoc", json)) << "typed bare, would replace bai-hoc.json";
    EXPECT_FALSE(extension_names_existing_file(dir / "bai-hoc.json", json)) << "the dialog itself confirmed this";
    EXPECT_FALSE(extension_names_existing_file(dir / "khac", json));
    // With no extensions to add, nothing is added, so no existing file can be named this way.
    EXPECT_FALSE(extension_names_existing_file(dir / "bai-hoc", {}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tessaloom::shell
