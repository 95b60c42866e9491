/*
 * Tests the live generation section of the author page through a LivePage fixture. The fixture
 * finds nodes by their position in the "live" card, types, chooses and clicks as a user would, and
 * sets the daemon status signal. The tests then check the rendered HTML, the styles, and the
 * generate requests returned by sent(). A busy status (Starting or Progress) runs through most
 * tests: it swaps the create label and style, disables both buttons, and adds a skeleton part, so
 * the section has 9 parts instead of 8. late_click stands for a click dispatched before a
 * re-render disabled the button, so it tests the handler's own refusal. Folder picks take answers
 * from folder_answers, and the file count runs as a blocking job on the scheduler's pool, apart
 * from page tasks.
 */
#include "views/sections/live.h"

#include <gtest/gtest.h>

#include "author_page.h"
#include "templates/lesson_template.h"
#include "tests/support/temp_dir.h"

namespace tessaloom::views {
namespace {

using testing::AuthorPage;

// Style of a live button. kMuted differs only in its grey background and not-allowed cursor, and
// is also the clear-folder button's style.
constexpr const char* kPrimary =
    "padding:0.65rem 1.6rem;background:#0d6efd;color:white;border:none;border-radius:6px;cursor:pointer;"
    "font-size:15px;font-weight:600;align-self:flex-start;";
constexpr const char* kMuted =
    "padding:0.65rem 1.6rem;background:#6c757d;color:white;border:none;border-radius:6px;cursor:not-allowed;"
    "font-size:15px;font-weight:600;align-self:flex-start;";
// Shared by every label in the live card, as the label loop in StartState checks.
constexpr const char* kLabel = "display:block;font-weight:600;margin-top:0.4rem;margin-bottom:0.2rem;font-size:14px;";
// Field style for inputs and selects. The template select appends " flex:1;", with its leading
// space, to this string.
constexpr const char* kField =
    "display:block;width:100%;padding:0.4rem 0.6rem;border:1px solid #ced4da;border-radius:4px;font-size:14px;"
    "box-sizing:border-box;";
// The field style plus vertical resizing and an inherited font.
constexpr const char* kTextArea =
    "display:block;width:100%;padding:0.4rem 0.6rem;border:1px solid #ced4da;border-radius:4px;font-size:14px;"
    "box-sizing:border-box;resize:vertical;font-family:inherit;";
// Default instruction text. It fills the instruction area at start and is sent as
// instruction_prompt unless the user types over it, even with an empty string.
constexpr const char* kPrompt =
    "Tạo bài học chuẩn Lumora: từng bước có dàn ý hướng dẫn, trực quan hóa khi có thể, kèm câu hỏi dự đoán trước khi "
    "hiển thị đáp án.";
// Hint shown in the folder row while no folder is chosen. Tests expect a nonzero text_in result
// for it once the row is back in its empty state.
constexpr const char* kNoFolder = "Chưa chọn — tiến trình sẽ gộp tối đa 20 file.";
// The sole log row while the log is empty. Tests compare log_lines() with it to show that nothing
// was logged.
constexpr const char* kEmptyLog = "Chưa có sự kiện nào — nhấn Tạo bài học để xem tiến trình.";
// The single log line a press leaves: a press replaces the log rather than appending to it.
constexpr const char* kSending = "[client] Đang gửi yêu cầu tạo bài học…";
// Idle label. kCreating replaces it only while busy, not when the button is disabled because no
// block kind is ticked.
constexpr const char* kCreate = "⚡ Tạo bài học";
constexpr const char* kCreating = "⏳ Đang tạo bài học…";
// Button texts that text_in uses to find the folder buttons.
constexpr const char* kPickFolder = "📁 Chọn thư mục";
constexpr const char* kClearFolder = "✖ Xóa chọn";

// Author page with accessors for the live card. part indices are fixed: the create button is part
// 5 and the status slot is part 6, which holds only while the form parts before them keep their
// count.
struct LivePage : AuthorPage {
    using AuthorPage::AuthorPage;
    // The "live" node's second child wraps the section, and that wrapper's first child is the
    // section root, a flex column.
    ui::NodeId root() const { return doc.children(doc.children(doc.get("live"))[1]).front(); }
    std::vector<ui::NodeId> parts() const { return doc.children(root()); }
    // Inputs, selects and text areas are taken by their order within the live card, so adding an
    // earlier field with the same tag shifts every accessor for that tag.
    ui::NodeId topic() const { return in_card("live", "input")[0]; }
    ui::NodeId language() const { return in_card("live", "input")[1]; }
    ui::NodeId template_select() const { return in_card("live", "select")[0]; }
    ui::NodeId difficulty() const { return in_card("live", "select")[1]; }
    ui::NodeId source() const { return in_card("live", "textarea")[0]; }
    ui::NodeId instruction() const { return in_card("live", "textarea")[1]; }
    // Part 7 is the skeleton only while busy, so log_lines reaches the log through back() and not
    // through a fixed index.
    ui::NodeId create() const { return parts()[5]; }
    ui::NodeId status_slot() const { return parts()[6]; }
    ui::NodeId folder_button() const { return text_in("live", kPickFolder); }
    // The folder row holds the button and the hint while empty, or the button, the clear button
    // and the summary once a folder is chosen.
    ui::NodeId folder_row() const { return *doc.parent(folder_button()); }
    // Busy statuses add a part with the skeleton class, so this follows link_busy in the status
    // table test.
    bool skeleton() const { return !doc.by_class("block-skeleton").empty(); }
    std::vector<std::string> log_lines() const {
        // The log part's first child is its label and its second is the scrolling box whose
        // children are the rows.
        const auto log = doc.children(parts().back())[1];
        std::vector<std::string> out;
        for (auto c : doc.children(log)) out.push_back(doc.text_content(c));
        return out;
    }
    // Settling after the set lets the section re-render before the caller inspects the document.
    void set_status(DaemonStatus s) {
        daemon_status.set(std::move(s));
        settle();
    }
    // Unticks every kind through the scope card.
    void untick_all() {
        // Clicking only checked checkboxes makes repeat calls harmless. Other scope inputs, such
        // as the variant count, are skipped.
        for (auto box : in_card("scope", "input"))
            if (doc.attr(box, "type") == "checkbox" && doc.checked(box)) click(box);
    }
};

TEST(LiveSection, StartState) {
    // Starting counts as busy, so the first render already shows the creating label, disabled
    // buttons and the skeleton.
    LivePage pg(DaemonStatus::Starting{});
    EXPECT_EQ(pg.style(pg.root()), "display:flex;flex-direction:column;gap:0.75rem;");
    const auto parts = pg.parts();
    // The nine parts are the picker, the form row, three more form parts, the create button, the
    // status slot, the skeleton and the log.
    ASSERT_EQ(parts.size(), 9u);

    // The template picker.
    const auto picker = pg.doc.children(parts[0]);
    ASSERT_EQ(picker.size(), 3u);
    EXPECT_EQ(pg.style(picker[0]), kLabel);
    EXPECT_EQ(pg.doc.text_content(picker[0]), "📚 Tải mẫu bài học có sẵn (tùy chọn)");
    EXPECT_EQ(pg.style(picker[1]), "display:flex;gap:0.5rem;align-items:center;");
    EXPECT_EQ(pg.style(pg.template_select()), std::string(kField) + " flex:1;");
    const auto options = pg.doc.children(pg.template_select());
    // One sentinel option comes first, then one per built-in template in BUILTIN_TEMPLATES order.
    // The loop checks six templates, and with the sentinel that makes all seven options.
    ASSERT_EQ(options.size(), 7u);
    EXPECT_EQ(pg.doc.html(options[0]), "<option value=\"__none__\">— chọn một mẫu bài học —</option>");
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(pg.doc.attr(options[i + 1], "value"), BUILTIN_TEMPLATES[i].id);
        EXPECT_EQ(pg.doc.text_content(options[i + 1]), BUILTIN_TEMPLATES[i].title);
    }
    EXPECT_EQ(pg.doc.html(picker[2]),
              "<p style=\"color:#6c757d;font-size:13px;margin-top:0.25rem;\">Tạo sẵn bởi <code>orvo-coder</code> — "
              "tải tức thì, không cần gọi API.</p>");

    // The form row and its defaults.
    EXPECT_EQ(pg.style(parts[1]), "display:grid;grid-template-columns: 1fr 160px 160px;gap:0.75rem;");
    // Defaults: topic "churchianity", difficulty beginner, language English and an empty source.
    EXPECT_EQ(pg.doc.value(pg.topic()), "churchianity");
    EXPECT_EQ(pg.doc.attr(pg.topic(), "type"), "text");
    EXPECT_EQ(pg.style(pg.topic()), kField);
    EXPECT_EQ(pg.doc.value(pg.difficulty()), "beginner");
    EXPECT_EQ(pg.style(pg.difficulty()), kField);
    EXPECT_EQ(pg.doc.html(pg.difficulty()),
              std::string("<select style=\"") + kField +
                  "\"><option value=\"beginner\">Cơ bản</option><option value=\"intermediate\">Trung cấp</option>"
                  "<option value=\"advanced\">Nâng cao</option></select>");
    EXPECT_EQ(pg.doc.value(pg.language()), "English");
    EXPECT_EQ(pg.doc.value(pg.source()), "");
    EXPECT_EQ(pg.doc.attr(pg.source(), "rows"), "5");
    EXPECT_EQ(pg.doc.attr(pg.source(), "placeholder"), "Dán nội dung tài liệu nguồn tại đây…");
    EXPECT_EQ(pg.style(pg.source()), kTextArea);
    EXPECT_EQ(pg.doc.value(pg.instruction()), kPrompt);
    EXPECT_EQ(pg.doc.attr(pg.instruction(), "rows"), "3");
    EXPECT_EQ(pg.style(pg.instruction()), kTextArea);

    // Every label, in order, with the one style and no "for".
    const std::vector<std::string> labels = {"📚 Tải mẫu bài học có sẵn (tùy chọn)",
                                             "Tên chủ đề (Slug)",
                                             "Độ khó",
                                             "Ngôn ngữ",
                                             "Tài liệu nguồn (bài viết, đoạn văn, trích dẫn tài liệu)",
                                             "Thư mục nguồn (tùy chọn) — nạp file .md/.txt/.pdf",
                                             "Câu lệnh hướng dẫn (ghi đè mặc định nếu nhập nội dung)",
                                             "Dòng thời gian sự kiện"};
    const auto label_nodes = pg.in_card("live", "label");
    ASSERT_EQ(label_nodes.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(pg.doc.text_content(label_nodes[i]), labels[i]);
        EXPECT_EQ(pg.style(label_nodes[i]), kLabel);
        // No label has a for attribute, so the labels are captions and are not bound to fields.
        EXPECT_FALSE(pg.doc.attr(label_nodes[i], "for").has_value());
    }

    // The folder row.
    EXPECT_EQ(pg.style(pg.folder_row()), "display:flex;gap:0.5rem;align-items:center;flex-wrap:wrap;");
    // Before any pick, the row's second child is the grey hint span.
    EXPECT_EQ(pg.doc.html(pg.doc.children(pg.folder_row())[1]),
              std::string("<span style=\"color:#6c757d;font-size:13px;\">") + kNoFolder + "</span>");

    // Busy while starting.
    EXPECT_EQ(pg.doc.text_content(pg.create()), kCreating);
    EXPECT_EQ(pg.style(pg.create()), kMuted);
    EXPECT_TRUE(pg.disabled(pg.create()));
    EXPECT_TRUE(pg.disabled(pg.folder_button()));
    // The folder button is disabled while busy but keeps the primary style; only the create button
    // switches to kMuted.
    EXPECT_EQ(pg.style(pg.folder_button()), kPrimary);
    EXPECT_EQ(pg.doc.html(pg.status_slot()),
              "<p style=\"padding:0.5rem 0.75rem;background:#f8f9fa;border-left:4px solid #6c757d;color:#6c757d;"
              "font-weight:600;border-radius:4px;\">⏳ Đang khởi động tiến trình Python (~4s)…</p>");
    // Part 7 exists only because Starting is busy.
    EXPECT_EQ(pg.doc.text_content(parts[7]), "📄 Generating explanation…");
    EXPECT_TRUE(pg.doc.has_class(parts[7], "block-skeleton"));

    // The event log.
    const auto log = pg.doc.children(parts[8]);
    EXPECT_EQ(pg.doc.text_content(log[0]), "Dòng thời gian sự kiện");
    EXPECT_EQ(pg.style(log[1]),
              "max-height:200px;overflow-y:auto;background:#212529;color:#e9ecef;border-radius:4px;padding:0.5rem "
              "0.75rem;font-family:'JetBrains Mono','SF Mono',monospace;font-size:12px;");
    // The empty-log span must be the box's first content: its position must equal one past the
    // first '>', the end of the box's opening tag.
    EXPECT_EQ(pg.doc.html(log[1]).find(std::string("<span style=\"color:#6c757d;\">") + kEmptyLog + "</span>"),
              pg.doc.html(log[1]).find('>') + 1);
}

TEST(LiveSection, StatusLineForEveryStatus) {
    struct Case {
        DaemonStatus status;
        const char* text;  // null: the empty slot
        const char* colour;
        bool busy;
    };
    // Progress text is built without checking its numbers. A step above the total (3/0) and the
    // 32-bit maximum both print as given, and an empty message leaves "Bước 3/0: " with its
    // trailing space. A failure message containing markup is compared through text_content, so it
    // must render as literal text.
    const std::vector<Case> cases = {
        {DaemonStatus::Starting{}, "⏳ Đang khởi động tiến trình Python (~4s)…", "#6c757d", true},
        {DaemonStatus::Connected{}, nullptr, nullptr, false},
        {DaemonStatus::Progress{"Connecting…", 0, 1}, "🔄 Bước 0/1: Connecting…", "#0d6efd", true},
        {DaemonStatus::Progress{"Soạn dàn ý", 2, 5}, "🔄 Bước 2/5: Soạn dàn ý", "#0d6efd", true},
        {DaemonStatus::Progress{"", 3, 0}, "🔄 Bước 3/0: ", "#0d6efd", true},
        {DaemonStatus::Progress{"x", 4294967295u, 4294967295u}, "🔄 Bước 4294967295/4294967295: x", "#0d6efd", true},
        {DaemonStatus::Done{}, "✅ Đã tạo bài học thành công! Cuộn xuống để xem trước.", "#198754", false},
        {DaemonStatus::Failed{"daemon closed stdout"}, "❌ daemon closed stdout", "#dc3545", false},
        {DaemonStatus::Failed{""}, "❌ ", "#dc3545", false},
        {DaemonStatus::Failed{"<b>&</b>\nline"}, "❌ <b>&</b>\nline", "#dc3545", false},
    };
    for (const auto& c : cases) {
        LivePage pg(c.status);
        const auto slot = pg.status_slot();
        // Connected has no text, so its cases are labelled by the status name in failure output.
        const std::string name = c.text ? c.text : "Connected";
        if (c.text) {
            EXPECT_EQ(pg.doc.tag(slot), "p") << name;
            EXPECT_EQ(pg.doc.text_content(slot), c.text);
            EXPECT_EQ(pg.style(slot),
                      std::string("padding:0.5rem 0.75rem;background:#f8f9fa;border-left:4px solid ") + c.colour +
                          ";color:" + c.colour + ";font-weight:600;border-radius:4px;");
        } else {
            // Connected leaves an empty div in the slot instead of removing it, so the part
            // indices after it stay the same.
            EXPECT_EQ(pg.doc.html(slot), "<div></div>");
        }
        // link_busy drives every check below it. Among these cases it is true for Starting and
        // Progress only.
        EXPECT_EQ(link_busy(c.status), c.busy) << name;
        EXPECT_EQ(pg.doc.text_content(pg.create()), c.busy ? kCreating : kCreate) << name;
        EXPECT_EQ(pg.style(pg.create()), c.busy ? kMuted : kPrimary) << name;
        EXPECT_EQ(pg.disabled(pg.create()), c.busy) << name;
        EXPECT_EQ(pg.disabled(pg.folder_button()), c.busy) << name;
        EXPECT_EQ(pg.skeleton(), c.busy) << name;
        // Busy adds the skeleton, so the section has nine parts; idle leaves eight.
        EXPECT_EQ(pg.parts().size(), c.busy ? 9u : 8u) << name;
    }
}

TEST(LiveSection, NoKindDisablesBothButtonsButNotClearing) {
    LivePage pg;
    // A folder is picked first so that the clear button exists. The path need not exist on disk.
    pg.folder_answers.push_back(std::filesystem::path("/nonexistent"));
    pg.click(pg.folder_button());
    pg.untick_all();
    EXPECT_TRUE(pg.disabled(pg.create()));
    EXPECT_EQ(pg.style(pg.create()), kMuted);
    // The button is disabled for a different reason than busy, so its label stays kCreate while
    // its style is muted.
    EXPECT_EQ(pg.doc.text_content(pg.create()), kCreate) << "not busy, only nothing to make";
    EXPECT_TRUE(pg.disabled(pg.folder_button()));
    EXPECT_EQ(pg.style(pg.folder_button()), kPrimary);
    const auto clear = pg.text_in("live", kClearFolder);
    EXPECT_FALSE(pg.disabled(clear));
    // Ticking one scope input back is enough to allow a press again.
    pg.click(pg.in_card("scope", "input")[3]);
    EXPECT_FALSE(pg.disabled(pg.create()));
    pg.click(clear);
    EXPECT_NE(pg.text_in("live", kNoFolder), 0u);
}

// In each case the button is disabled, then late_click delivers a click anyway. The handler itself
// must refuse: it sends nothing and leaves the empty-log row in place.
TEST(LiveSection, ALateClickSendsNothingWhenGeneratingIsNotAllowed) {
    struct Case {
        const char* name;
        DaemonStatus status;
        bool no_kinds;
    };
    const std::vector<Case> cases = {
        {"starting", DaemonStatus::Starting{}, false},
        {"a request in flight", DaemonStatus::Progress{"Connecting…", 0, 1}, false},
        {"no kind chosen", DaemonStatus::Connected{}, true},
        {"failed, no kind chosen", DaemonStatus::Failed{"x"}, true},
    };
    for (const auto& c : cases) {
        LivePage pg;
        // The node is taken before the status change, and the assertion expects the same node id
        // to survive the re-render.
        const auto button = pg.create();
        if (c.no_kinds) pg.untick_all();
        pg.set_status(c.status);
        ASSERT_TRUE(pg.disabled(button)) << c.name;
        pg.late_click(button);
        EXPECT_TRUE(pg.sent().empty()) << c.name;
        EXPECT_EQ(pg.log_lines(), std::vector<std::string>{kEmptyLog}) << c.name;
    }
}

TEST(LiveSection, APressSendsTheDefaultsAndReplacesTheLog) {
    // Connected, Done and Failed all count as idle, so a press from each must send.
    for (DaemonStatus s : {DaemonStatus{DaemonStatus::Connected{}},
                           DaemonStatus{DaemonStatus::Done{}},
                           DaemonStatus{DaemonStatus::Failed{"earlier"}}}) {
        LivePage pg(s);
        // Choosing a template fills topic, difficulty and source but also sets the status to Done.
        // The next line puts back the case's own status before the press.
        pg.choose(pg.template_select(), "cs-recursion");
        pg.set_status(s);
        pg.click(pg.create());
        const auto sent = pg.sent();
        ASSERT_EQ(sent.size(), 1u);
        // Keys come in a fixed order, provider values come from the fixture's settings, and
        // enabled_block_types is sorted. source_folder is left out when no folder is picked.
        EXPECT_EQ(
            request_line(sent[0]),
            R"({"type":"generate","schema_version":"2.0","topic_slug":"cs-recursion","difficulty":"intermediate",)"
            R"("source_material":"[Mẫu bài học tích hợp: Recursion in Programming (CS)]","instruction_prompt":")" +
                std::string(kPrompt) +
                R"(","target_language":"English","provider":{"base_url":"https://example.test/v1",)"
                R"("api_key":"sk-test","model":"m-1"},"rotation_count":3,"enabled_block_types":["flashcard",)"
                R"("math_display","multiple_choice","reveal_ladder","slider_explore","text"],"pedagogy_style":"lumora"})");
        EXPECT_EQ(pg.log_lines(), std::vector<std::string>{kSending});
        // Busy at once, as the link will say when it takes the request.
        EXPECT_EQ(pg.daemon_status.peek(), (DaemonStatus{DaemonStatus::Progress{"Connecting…", 0, 1}}));
    }
}

TEST(LiveSection, TheRequestLineOfAFullyFilledForm) {
    LivePage pg;
    // The topic keeps its surrounding spaces, and its quotes are escaped in the request.
    pg.type(pg.topic(), " Định luật \"Newton\" ");
    pg.choose(pg.difficulty(), "advanced");
    pg.type(pg.language(), "Tiếng Việt");
    // The newline, tab and backslash come out as JSON escapes.
    pg.type(pg.source(), "dòng 1\ndòng 2\t\\");
    // An empty instruction is sent as empty and is not replaced by kPrompt.
    pg.type(pg.instruction(), "");
    // The request carries this path trimmed of its outer spaces, with its non-ASCII name kept.
    pg.folder_answers.push_back(std::filesystem::path("  /nonexistent/nguồn tài liệu  "));
    pg.click(pg.folder_button());
    // Scope: text off, drag order and match pairs on, 5 variants, spaced.
    const auto scope = pg.in_card("scope", "input");
    pg.click(scope[0]);
    pg.click(scope[7]);
    pg.click(scope[10]);
    // This count becomes rotation_count 5 in the request.
    pg.type(scope[11], "5");
    pg.click(scope[14]);
    // Settings edited in the setup card, not saved.
    const auto setup = pg.in_card("setup", "input");
    pg.type(setup[0], "http://localhost:11434/v1");
    pg.type(setup[1], "k\u00e9y\"\\");
    pg.type(setup[2], "qwen");
    // The path in this field is edited but never appears in the request.
    pg.type(setup[3], "/opt/python");

    pg.click(pg.create());
    const auto sent = pg.sent();
    ASSERT_EQ(sent.size(), 1u);
    // The sorted list gains drag_order and match_pairs in their alphabetical places and loses
    // text, which was unticked.
    EXPECT_EQ(request_line(sent[0]),
              R"({"type":"generate","schema_version":"2.0","topic_slug":" Định luật \"Newton\" ",)"
              R"("difficulty":"advanced","source_material":"dòng 1\ndòng 2\t\\","instruction_prompt":"",)"
              R"("target_language":"Tiếng Việt","provider":{"base_url":"http://localhost:11434/v1",)"
              R"("api_key":"kéy\"\\","model":"qwen"},"rotation_count":5,"enabled_block_types":["drag_order",)"
              R"("flashcard","match_pairs","math_display","multiple_choice","reveal_ladder","slider_explore"],)"
              R"("pedagogy_style":"spaced","source_folder":"/nonexistent/nguồn tài liệu"})");
}

// Values are shown and sent exactly as typed. Only the folder path is trimmed, as the previous
// test shows.
TEST(LiveSection, FieldsShowWhatIsTypedUntrimmed) {
    LivePage pg;
    pg.type(pg.topic(), "  a  ");
    pg.type(pg.language(), "");
    pg.type(pg.source(), "<b>x</b>");
    pg.choose(pg.difficulty(), "intermediate");
    EXPECT_EQ(pg.doc.value(pg.topic()), "  a  ");
    EXPECT_EQ(pg.doc.value(pg.language()), "");
    EXPECT_EQ(pg.doc.value(pg.source()), "<b>x</b>");
    EXPECT_EQ(pg.doc.value(pg.difficulty()), "intermediate");
    pg.click(pg.create());
    const auto sent = pg.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].topic_slug, "  a  ");
    EXPECT_EQ(sent[0].target_language, "");
    EXPECT_EQ(sent[0].source_material, "<b>x</b>");
    EXPECT_EQ(sent[0].difficulty, "intermediate");
}

TEST(LiveSection, APressAfterTheLinkReportedQueuesASecondRequestInOrder) {
    LivePage pg;
    // The first press makes the section busy. The Done report frees it, so the second press also
    // sends.
    pg.click(pg.create());
    pg.set_status(DaemonStatus::Done{});
    pg.type(pg.topic(), "second");
    pg.click(pg.create());
    const auto sent = pg.sent();
    // Nothing read sent() between the presses, so both requests come back in press order.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].topic_slug, "churchianity");
    EXPECT_EQ(sent[1].topic_slug, "second");
    // The second press replaces the log, so only one sending line remains.
    EXPECT_EQ(pg.log_lines(), std::vector<std::string>{kSending});
}

TEST(LiveSection, ABurstOfClicksSendsOneRequestUntilTheLinkReports) {
    // Whatever the link reports next (taking the request, its outcome)
    // ends the wait; a report that leaves the link idle lets a press send again.
    for (DaemonStatus report : {DaemonStatus{DaemonStatus::Done{}}, DaemonStatus{DaemonStatus::Failed{"lỗi"}}}) {
        LivePage pg;
        const auto button = pg.create();
        pg.click(button);
        EXPECT_TRUE(pg.disabled(button)) << "busy at once, before the link takes the request";
        EXPECT_EQ(pg.doc.text_content(button), kCreating);
        EXPECT_EQ(pg.style(button), kMuted);
        EXPECT_TRUE(pg.skeleton());
        // The clicks the page had already sent arrive all the same.
        pg.late_click(button);
        pg.late_click(button);
        // sent() returns the requests made since its last call, so the checks after this one count
        // afresh.
        EXPECT_EQ(pg.sent().size(), 1u);
        EXPECT_EQ(pg.log_lines(), std::vector<std::string>{kSending});

        // Progress keeps the section busy, so the late click below is dropped.
        pg.set_status(DaemonStatus::Progress{"Soạn dàn ý", 1, 3});
        pg.late_click(button);
        EXPECT_TRUE(pg.sent().empty()) << "still in flight";
        // Done and Failed both leave the link idle, so the button is enabled again.
        pg.set_status(report);
        EXPECT_FALSE(pg.disabled(button));
        pg.click(button);
        EXPECT_EQ(pg.sent().size(), 1u);
    }
}

TEST(LiveSection, APressWithNoDaemonToTakeItSaysSoWithTheKnownFailure) {
    const std::string failure = "Failed to start daemon: No such file or directory (os error 2)\n  python tried: /nope";
    LivePage pg(DaemonStatus::Failed{failure});
    // daemon_failure stores the start error. The status alone is Failed, which is idle, so the
    // button stays enabled.
    pg.daemon_failure.set(failure);
    pg.settle();
    const auto button = pg.create();
    ASSERT_FALSE(pg.disabled(button));
    // The stored failure text is wrapped in a line before it and one after, joined by newlines.
    const std::string said = "❌ Chưa gửi yêu cầu — tiến trình Python không khởi động được:\n" + failure +
                             "\nĐường dẫn Python mới sẽ có hiệu lực khi khởi động lại chương trình.";
    // A second press gives the same message and still sends nothing, so a press never leaves the
    // section stuck busy.
    for (int press = 0; press < 2; ++press) {
        pg.click(button);
        EXPECT_TRUE(pg.sent().empty());
        EXPECT_EQ(pg.doc.text_content(pg.status_slot()), said) << press;
        EXPECT_EQ(pg.log_lines(), std::vector<std::string>{kEmptyLog}) << "no sending line that nothing follows";
        EXPECT_FALSE(pg.disabled(button));
    }
}

TEST(LiveSection, ChoosingATemplateLoadsItWithoutTheDaemon) {
    for (const LessonTemplate& t : BUILTIN_TEMPLATES) {
        // The section starts busy to show that loading a template does not wait for the daemon.
        LivePage pg(DaemonStatus::Progress{"Connecting…", 0, 1});
        pg.type(pg.language(), "Deutsch");
        pg.type(pg.instruction(), "kept");
        pg.choose(pg.template_select(), std::string(t.id));
        // The lesson becomes parse_template(t), and the fields take the template's id, level and a
        // bracketed title.
        EXPECT_EQ(pg.lesson_json.peek(), std::optional<JsonValue>(parse_template(t))) << t.id;
        EXPECT_EQ(pg.doc.value(pg.topic()), t.id);
        EXPECT_EQ(pg.doc.value(pg.difficulty()), t.level);
        EXPECT_EQ(pg.doc.value(pg.source()), "[Mẫu bài học tích hợp: " + std::string(t.title) + "]");
        // Language and instruction are not touched by a template.
        EXPECT_EQ(pg.doc.value(pg.language()), "Deutsch");
        EXPECT_EQ(pg.doc.value(pg.instruction()), "kept");
        EXPECT_EQ(pg.daemon_status.peek(), DaemonStatus{DaemonStatus::Done{}});
        EXPECT_EQ(pg.doc.text_content(pg.status_slot()), "✅ Đã tạo bài học thành công! Cuộn xuống để xem trước.");
        EXPECT_EQ(pg.log_lines(), std::vector<std::string>{"[template] Đã nạp: " + std::string(t.title)});
        EXPECT_FALSE(pg.disabled(pg.create())) << "done: a press may queue behind the request in flight";
        EXPECT_TRUE(pg.sent().empty());
    }
}

TEST(LiveSection, ChoosingTheSameTemplateAgainRebuildsTheLesson) {
    LivePage pg;
    pg.choose(pg.template_select(), "physics-newtons-laws");
    const auto first = pg.lesson_json.peek();
    // Everything the template set is changed since.
    pg.lesson_json.set(JsonValue());
    pg.set_status(DaemonStatus::Failed{"x"});
    // Failed is idle, so this press sends and puts the sending line in the log.
    pg.click(pg.create());
    ASSERT_EQ(pg.log_lines(), std::vector<std::string>{kSending});
    pg.type(pg.topic(), "t");
    pg.choose(pg.difficulty(), "advanced");
    pg.type(pg.source(), "s");
    // Choosing the same value again still reloads, so the handler acts on every choice and not
    // only on a changed one.
    pg.choose(pg.template_select(), "physics-newtons-laws");
    EXPECT_EQ(pg.lesson_json.peek(), first);
    EXPECT_EQ(pg.doc.value(pg.topic()), "physics-newtons-laws");
    EXPECT_EQ(pg.doc.value(pg.difficulty()), "beginner");
    EXPECT_EQ(pg.doc.value(pg.source()), "[Mẫu bài học tích hợp: Newton's Three Laws of Motion (Physics)]");
    EXPECT_EQ(pg.daemon_status.peek(), DaemonStatus{DaemonStatus::Done{}});
    EXPECT_EQ(pg.log_lines(), std::vector<std::string>{"[template] Đã nạp: Newton's Three Laws of Motion (Physics)"});
}

TEST(LiveSection, NoTemplateOrAnUnknownOneChangesNothing) {
    // Ids must match exactly. A case change, a leading space, the empty string, the sentinel and
    // an unknown id all leave the whole page HTML, the lesson and the status unchanged.
    for (const char* v : {"__none__", "Cs-Recursion", " cs-recursion", "", "nonexistent"}) {
        LivePage pg(DaemonStatus::Failed{"x"});
        pg.type(pg.topic(), "mine");
        const std::string before = pg.doc.html();
        pg.choose(pg.template_select(), v);
        EXPECT_EQ(pg.doc.html(), before) << v;
        EXPECT_EQ(pg.lesson_json.peek(), std::nullopt) << v;
        EXPECT_EQ(pg.daemon_status.peek(), DaemonStatus{DaemonStatus::Failed{"x"}}) << v;
    }
}

TEST(LiveSection, APickedFolderShowsItsSummary) {
    tessaloom::testing::TempDir few("tessaloom-few");
    // a.md holds three words. b.pdf counts as a file, but its words are left to the daemon, so the
    // summary reads ~3 words.
    few.write("a.md", "one two three");
    few.write("b.pdf", "%PDF");
    tessaloom::testing::TempDir many("tessaloom-many");
    // 21 one-word .txt files exceed the 20-file limit, which triggers the red warning and ~21
    // words.
    for (int i = 0; i < 21; ++i) many.write("f" + std::to_string(i) + ".txt", "w");
    struct Case {
        std::filesystem::path folder;
        std::string shown;
        bool warning;
    };
    const std::vector<Case> cases = {
        {few.path(),
         few.path().string() + " (2 files (.md/.txt/.pdf) · gồm 1 PDF (words tính ở daemon) · ~3 words)",
         false},
        {many.path(),
         many.path().string() +
             " (21 files (.md/.txt/.pdf) · ⚠️ vượt quá 20 files — chỉ 20 files đầu được dùng · ~21 words)",
         true},
        {"/nonexistent/x", "/nonexistent/x (0 files (.md/.txt/.pdf) · ~0 words)", false},
        // Bytes that are not UTF-8 are shown as U+FFFD.
        {std::filesystem::path("/nonexistent/a\xff"
                               "b"),
         "/nonexistent/a\uFFFDb (0 files (.md/.txt/.pdf) · ~0 words)",
         false},
    };
    for (const auto& c : cases) {
        LivePage pg;
        pg.folder_answers.push_back(c.folder);
        pg.click(pg.folder_button());
        // folder_picks counts dialog openings.
        EXPECT_EQ(pg.folder_picks, 1);
        const auto row = pg.doc.children(pg.folder_row());
        ASSERT_EQ(row.size(), 3u) << c.shown;
        // The clear button uses the muted style but stays enabled.
        EXPECT_EQ(pg.doc.html(row[1]), std::string("<button style=\"") + kMuted + "\">✖ Xóa chọn</button>");
        EXPECT_FALSE(pg.disabled(row[1]));
        EXPECT_EQ(pg.doc.text_content(row[2]), c.shown);
        EXPECT_EQ(pg.style(row[2]),
                  c.warning ? "color:#dc3545;font-size:13px;font-weight:600;" : "color:#495057;font-size:13px;");
    }
}

TEST(LiveSection, TheFolderIsCountedOffTheUiThreadAndOnlyTheLastChoiceShows) {
    tessaloom::testing::TempDir a("tessaloom-a");
    a.write("a.md", "one two three");
    tessaloom::testing::TempDir b("tessaloom-b");
    b.write("b.txt", "w");
    LivePage pg;
    auto pick = [&](const std::filesystem::path& folder) {
        pg.folder_answers.push_back(folder);
        // doc.click skips the fixture's settling, and run_pending runs page tasks, so the blocking
        // count stays queued until run_blocking_jobs.
        pg.doc.click(pg.folder_button());
        pg.sched.run_pending();  // the page, but not the pool
    };
    // The summary is the folder row's last child.
    auto shown = [&] { return pg.doc.text_content(pg.doc.children(pg.folder_row()).back()); };
    const std::string b_summary = b.path().string() + " (1 files (.md/.txt/.pdf) · ~1 words)";

    // The dialog has returned; the count waits on the pool.
    pick(a.path());
    // While the count is pending, the row shows the path with a counting placeholder.
    EXPECT_EQ(shown(), a.path().string() + " (đang đếm file…)");
    EXPECT_EQ(pg.sched.pending_blocking(), 1u);
    // The page answers meanwhile.
    pg.doc.input(pg.topic(), "typed while counting");
    pg.sched.run_pending();
    EXPECT_EQ(pg.doc.value(pg.topic()), "typed while counting");
    EXPECT_EQ(pg.sched.pending_blocking(), 1u) << "handled before the count ended";

    // A later pick wins over the count of the earlier one, whenever that ends.
    pick(b.path());
    EXPECT_EQ(shown(), b.path().string() + " (đang đếm file…)");
    // The earlier count ends first, while the later one is held on the pool:
    // the later folder is still being counted, not shown with a's summary.
    EXPECT_EQ(pg.sched.run_blocking_jobs(), 1u);
    pg.sched.run_pending();
    EXPECT_EQ(shown(), b.path().string() + " (đang đếm file…)");
    EXPECT_EQ(pg.sched.pending_blocking(), 1u) << "b's own count, not yet run";
    EXPECT_EQ(pg.sched.run_blocking_jobs(), 1u);
    pg.sched.run_pending();
    // Only b's own count may replace the placeholder.
    EXPECT_EQ(shown(), b_summary);

    // A clear wins too.
    pick(a.path());
    // Clearing during a's pending count must leave the hint in place after settling.
    pg.doc.click(pg.text_in("live", kClearFolder));
    pg.settle();
    EXPECT_NE(pg.text_in("live", kNoFolder), 0u);
}

TEST(LiveSection, CancellingTheFolderDialogChangesNothing) {
    for (bool had_folder : {false, true}) {
        LivePage pg;
        if (had_folder) {
            pg.folder_answers.push_back(std::filesystem::path("/nonexistent/kept"));
            pg.click(pg.folder_button());
        }
        const std::string before = pg.doc.html();
        pg.click(pg.folder_button());  // no answer queued: cancelled
        // A cancelled dialog still counts as a pick, but it leaves the page and the chosen folder
        // as they were.
        EXPECT_EQ(pg.folder_picks, had_folder ? 2 : 1);
        EXPECT_EQ(pg.doc.html(), before);
        pg.click(pg.create());
        // After the cancel, the request still carries the earlier folder if there was one.
        EXPECT_EQ(pg.sent().at(0).source_folder,
                  had_folder ? std::optional<std::string>("/nonexistent/kept") : std::nullopt);
    }
}

TEST(LiveSection, ClearingTheFolderBringsBackTheHintAndDropsItFromTheRequest) {
    LivePage pg;
    pg.folder_answers.push_back(std::filesystem::path("/nonexistent/a"));
    pg.click(pg.folder_button());
    pg.click(pg.text_in("live", kClearFolder));
    // After clearing, the row is back to two children: the button and the hint.
    EXPECT_EQ(pg.doc.children(pg.folder_row()).size(), 2u);
    EXPECT_NE(pg.text_in("live", kNoFolder), 0u);
    pg.click(pg.create());
    EXPECT_EQ(pg.sent().at(0).source_folder, std::nullopt);
    // The first press left the section busy. Done frees it so the next press can send.
    pg.set_status(DaemonStatus::Done{});
    // A blank folder is not sent either.
    pg.folder_answers.push_back(std::filesystem::path("   "));
    pg.click(pg.folder_button());
    pg.click(pg.create());
    // The blank path trims to nothing, so the second request also has no source_folder.
    EXPECT_EQ(pg.sent().at(0).source_folder, std::nullopt);
}

TEST(LiveSection, EventLogShowsOneRowPerLine) {
    testing::FormPage pg;
    Signal<std::vector<std::string>> log(std::vector<std::string>{"first", "", "third <x>"});
    // LiveSection is mounted directly with its props and with null as the last prop. The final
    // click below shows that the pick button then changes nothing.
    pg.rt.mount(component(LiveSection,
                          LiveSectionProps{Signal<DaemonStatus>(DaemonStatus::Connected{}),
                                           log,
                                           Signal<Settings>(Settings{}),
                                           Signal<BlockTypeSet>(BlockTypeSet{"text"}),
                                           Signal<std::uint8_t>(3),
                                           Signal<std::string>("lumora"),
                                           DaemonLink{},
                                           Signal<std::optional<JsonValue>>(std::nullopt),
                                           nullptr}));
    pg.settle();
    // The path runs from the root's first child to its last part, the log, and then to that part's
    // second child, the scrolling box.
    const auto box = pg.doc.children(pg.doc.children(pg.doc.children(pg.doc.children(ui::kRootId).front()).back())[1]);
    ASSERT_EQ(box.size(), 3u);
    EXPECT_EQ(pg.doc.html(box[0]), "<div style=\"padding:0.1rem 0;\">first</div>");
    // An empty line still gets its own padded row.
    EXPECT_EQ(pg.doc.html(box[1]), "<div style=\"padding:0.1rem 0;\"></div>");
    // Row text is escaped in the HTML.
    EXPECT_EQ(pg.doc.html(box[2]), "<div style=\"padding:0.1rem 0;\">third &lt;x&gt;</div>");
    // Emptying the log signal brings back the single kEmptyLog row.
    log.set({});
    pg.settle();
    EXPECT_EQ(pg.doc.by_text(kEmptyLog).size(), 1u);
    // Without a folder dialog the button does nothing.
    pg.click(pg.doc.by_text(kPickFolder).front());
    EXPECT_EQ(pg.doc.by_text(kNoFolder).size(), 1u);
}

TEST(LiveSection, StatusLineTable) {
    // status_line gives the text and colour of the status slot; Connected has none.
    EXPECT_EQ(status_line(DaemonStatus::Connected{}), std::nullopt);
    EXPECT_EQ(status_line(DaemonStatus::Progress{"Connecting…", 0, 1}),
              (StatusLine{"🔄 Bước 0/1: Connecting…", "#0d6efd"}));
    EXPECT_EQ(status_line(DaemonStatus::Failed{"m"}), (StatusLine{"❌ m", "#dc3545"}));
}

}  // namespace
}  // namespace tessaloom::views
