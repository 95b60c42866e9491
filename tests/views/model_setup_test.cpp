/*
 * Exercises the model setup card against a real settings file in a throwaway home folder.
 * SetupPage points HOME at a fresh temporary folder, seeds the settings signal and settles before
 * any test reads the page, then puts HOME back when it is destroyed. The tests check the form's
 * exact layout, that every keystroke writes its field into the settings signal, that only the save
 * button writes the file and sets the status line, and that a failed save shows an error and keeps
 * the edits. The last test mounts SetupSection on its own with signals it owns.
 */
#include "views/model_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "author_page.h"
#include "tests/support/temp_dir.h"
#include "views/sections/setup.h"

namespace tessaloom::views {
namespace {

using testing::AuthorPage;

// Every one of the four labels must carry exactly this style string.
constexpr const char* kLabelStyle = "display:block;margin-top:1rem;font-weight:600;";
// All four inputs, the password field included, share this one style string.
constexpr const char* kFieldStyle =
    "display:block;width:100%;padding:0.4rem 0.6rem;margin-top:0.25rem;border:1px solid #ced4da;border-radius:4px;"
    "font-size:14px;box-sizing:border-box;";
// The key holds quotes and the word "very", so any copy of it in the page's html, escaped or not,
// turns up in a search for "very".
constexpr const char* kKey = "sk-live-\"very\"-secret";

// The settings file goes to $HOME/.tessaloom: each test gets its own home.
struct SetupPage : AuthorPage {
    // Declared before old_home, so the folder exists before HOME is read. The destructor body
    // restores HOME before the members are destroyed and the folder is removed.
    tessaloom::testing::TempDir home{"tessaloom-setup"};
    // When HOME is unset this holds an empty string, and the destructor then sets HOME to empty
    // rather than unsetting it.
    std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    SetupPage() {
        ::setenv("HOME", home.path().c_str(), 1);
        // The fields go in the order base URL, key, model name, Python path, which is the order of
        // the form's rows.
        settings.set(Settings{"https://example.test/v1", kKey, "m-1", std::nullopt});
        settle();
    }
    ~SetupPage() { ::setenv("HOME", old_home.c_str(), 1); }
    // The card's inputs in form order, so index 1 is the key and index 3 the Python path.
    std::vector<ui::NodeId> fields() const { return in_card("setup", "input"); }
    // Found by its label; the card keeps the button at the end of the form.
    ui::NodeId save() const { return text_in("setup", "💾 Lưu Cài đặt"); }
    // Reads the settings file as raw bytes. When the file is missing, nothing is copied and the
    // result is an empty string.
    std::string file() const {
        std::ifstream in(home.path() / ".tessaloom" / "settings.json", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST(ModelSetup, StartState) {
    SetupPage pg;
    // The card's second child is its body; the first is the header that the closing test clicks.
    const auto body = pg.doc.children(pg.doc.children(pg.doc.get("setup"))[1]);
    ASSERT_EQ(body.size(), 1u);
    const auto form = body.front();
    EXPECT_EQ(pg.style(form), "padding:1.5rem;max-width:600px;");
    const auto parts = pg.doc.children(form);
    // h2, p, four label/field pairs, the button; no status line yet.
    ASSERT_EQ(parts.size(), 11u);
    EXPECT_EQ(pg.doc.html(parts[0]), "<h2>⚙️ Cấu hình Mô hình</h2>");
    EXPECT_EQ(
        pg.doc.html(parts[1]),
        "<p style=\"color:#6c757d;\">Cấu hình điểm cuối LLM. Cài đặt được lưu tại ~/.tessaloom/settings.json</p>");
    struct Row {
        const char* label;
        const char* type;
        const char* shown;
        std::optional<std::string> placeholder;
    };
    // Only the Python path row has a placeholder. For the other rows, attr must return nullopt,
    // meaning the attribute is absent and not merely empty.
    const Row rows[] = {
        {"URL gốc LLM (Base URL)", "text", "https://example.test/v1", std::nullopt},
        {"Khóa API (API Key)", "password", kKey, std::nullopt},
        {"Tên mô hình (Model Name)", "text", "m-1", std::nullopt},
        {"Đường dẫn Python (tùy chọn)", "text", "", "Để trống để tự động phát hiện (python3)"},
    };
    // Row i has its label at 2 + 2i and its input at 3 + 2i. For i = 3 that is parts 8 and 9,
    // which leaves part 10 for the button.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto label = parts[2 + 2 * i];
        const auto input = parts[3 + 2 * i];
        EXPECT_EQ(pg.doc.tag(label), "label");
        EXPECT_EQ(pg.style(label), kLabelStyle);
        EXPECT_EQ(pg.doc.text_content(label), rows[i].label);
        EXPECT_EQ(pg.doc.tag(input), "input");
        EXPECT_EQ(pg.doc.attr(input, "type"), rows[i].type);
        EXPECT_EQ(pg.style(input), kFieldStyle);
        EXPECT_EQ(pg.doc.value(input), rows[i].shown);
        EXPECT_EQ(pg.doc.attr(input, "placeholder"), rows[i].placeholder);
        // Each field listens for input events; this listener is what writes the setting on every
        // keystroke.
        EXPECT_TRUE(pg.doc.listens(input, "input"));
    }
    EXPECT_EQ(pg.doc.html(parts[10]),
              "<button style=\"margin-top:1.5rem;padding:0.5rem 1.2rem;background:#0d6efd;color:white;border:none;"
              "border-radius:6px;cursor:pointer;font-size:15px;\">💾 Lưu Cài đặt</button>");
}

// The key may live only in the field's value property, never in an attribute. The check runs again
// after saving, since a re-render could put it back into the markup.
TEST(ModelSetup, TheKeyIsOnlyTheFieldsValue) {
    SetupPage pg;
    const auto key_field = pg.fields()[1];
    EXPECT_EQ(pg.doc.value(key_field), kKey);
    // No attribute anywhere on the page carries it.
    EXPECT_EQ(pg.doc.html().find("very"), std::string::npos);
    pg.click(pg.save());
    EXPECT_EQ(pg.doc.html().find("very"), std::string::npos);
}

// Each case builds a fresh page, so edits never carry over between cases. Empty or padded text is
// stored exactly as typed, even "   " for the Python path; only an empty Python path becomes
// absent, which the next test covers.
TEST(ModelSetup, EachFieldWritesItsSettingOnEveryInput) {
    struct Case {
        std::size_t field;
        std::string typed;
        Settings expected;
    };
    const std::vector<Case> cases = {
        {0, "http://localhost:8080/v1", {"http://localhost:8080/v1", kKey, "m-1", std::nullopt}},
        {1, "", {"https://example.test/v1", "", "m-1", std::nullopt}},
        {1, " new key ", {"https://example.test/v1", " new key ", "m-1", std::nullopt}},
        {2, "", {"https://example.test/v1", kKey, "", std::nullopt}},
        {3, "/usr/bin/python3", {"https://example.test/v1", kKey, "m-1", "/usr/bin/python3"}},
        {3, "   ", {"https://example.test/v1", kKey, "m-1", "   "}},
    };
    for (const auto& c : cases) {
        SetupPage pg;
        pg.type(pg.fields()[c.field], c.typed);
        // On failure, the message names the field index and the typed text.
        EXPECT_EQ(pg.settings.peek(), c.expected) << c.field << " '" << c.typed << "'";
        EXPECT_EQ(pg.doc.value(pg.fields()[c.field]), c.typed);
    }
}

TEST(ModelSetup, ClearingThePythonPathMakesItAbsent) {
    SetupPage pg;
    pg.type(pg.fields()[3], "python3.12");
    EXPECT_EQ(pg.settings.peek().python_path, "python3.12");
    pg.type(pg.fields()[3], "");
    // Typing an empty path turns the optional back into nullopt rather than keeping an empty
    // string.
    EXPECT_EQ(pg.settings.peek().python_path, std::nullopt);
    EXPECT_EQ(pg.doc.value(pg.fields()[3]), "");
}

TEST(ModelSetup, SaveWritesTheFileAndTheMessageStaysWhileEditing) {
    SetupPage pg;
    pg.type(pg.fields()[2], "m-2");
    pg.click(pg.save());
    EXPECT_EQ(pg.settings_message.peek(), "✅ Đã lưu cài đặt thành công.");
    const auto line = pg.text_in("setup", "✅ Đã lưu cài đặt thành công.");
    ASSERT_NE(line, 0u);
    EXPECT_EQ(pg.doc.html(line), "<p style=\"margin-top:0.75rem;\">✅ Đã lưu cài đặt thành công.</p>");
    // The expected bytes come from settings_file_text, so this test holds for whatever file format
    // that function produces.
    EXPECT_EQ(pg.file(), settings_file_text(Settings{"https://example.test/v1", kKey, "m-2", std::nullopt}));
    pg.type(pg.fields()[0], "edited");
    EXPECT_NE(pg.text_in("setup", "✅ Đã lưu cài đặt thành công."), 0u);
    // Typing after a save keeps the success line on the page and leaves the saved file as it was.
    EXPECT_EQ(pg.file(), settings_file_text(Settings{"https://example.test/v1", kKey, "m-2", std::nullopt}))
        << "edits reach the file only through the button";
}

TEST(ModelSetup, AFailedSaveShowsTheErrorAndKeepsTheEdits) {
    SetupPage pg;
    // A file where the settings folder should be: the folder cannot be made.
    pg.home.write(".tessaloom", "in the way");
    pg.type(pg.fields()[2], "kept");
    pg.click(pg.save());
    const std::string first = pg.settings_message.peek();
    ASSERT_TRUE(first.starts_with("❌ ")) << first;
    // The message must hold more than the "❌ " marker, so the error's own text is shown.
    EXPECT_GT(first.size(), std::string("❌ ").size());
    EXPECT_NE(pg.text_in("setup", first), 0u);
    EXPECT_EQ(pg.settings.peek().model, "kept");
    // A second failure replaces the first line with its own.
    pg.settings_message.set("older");
    pg.settle();
    pg.click(pg.save());
    EXPECT_EQ(pg.settings_message.peek(), first);
    EXPECT_EQ(pg.text_in("setup", "older"), 0u);
}

TEST(ModelSetup, ClosingTheCardKeepsTheSettingsAndTheMessage) {
    SetupPage pg;
    pg.type(pg.fields()[0], "https://other.test/v1");
    pg.click(pg.save());
    const auto header = pg.doc.children(pg.doc.get("setup")).front();
    // The first click closes the card and the second reopens it, so both the field values and the
    // message must survive a remount of the body.
    pg.click(header);
    pg.click(header);
    EXPECT_EQ(pg.doc.value(pg.fields()[0]), "https://other.test/v1");
    EXPECT_NE(pg.text_in("setup", "✅ Đã lưu cài đặt thành công."), 0u);
}

TEST(SetupSection, RendersTheFormWithTheSameHandles) {
    testing::Page pg;
    ui::Signal<Settings> settings(Settings{"u", "k", "m", "p"});
    ui::Signal<std::string> message(std::string("earlier"));
    // Mounted directly on a bare Page, with no author page around it, to show the section renders
    // from its props alone.
    pg.rt.mount(ui::component(SetupSection, SetupSectionProps{settings, message}));
    pg.settle();
    EXPECT_EQ(pg.doc.by_text("earlier").size(), 1u);
    EXPECT_EQ(pg.doc.by_tag("input").size(), 4u);
    // The fourth input shows the Python path "p" from the signal.
    EXPECT_EQ(pg.doc.value(pg.doc.by_tag("input")[3]), "p");
}

}  // namespace
}  // namespace tessaloom::views
