/*
 * Renders the live generation card. A LiveForm made once per mount holds the form's signals and is
 * shared by pointer with the handlers and with the folder-counting task. The generate button calls
 * request_generation, which builds a GenerateRequest from the form and the props, marks the link
 * busy and sends the request on daemon_link. The status line, the skeleton and the event log
 * follow daemon_status and event_log. A built-in template fills the form and lesson_json directly,
 * without the daemon. A picked source folder is counted on the pool, and a result for an older
 * pick is discarded.
 */
#include "views/sections/live.h"

#include <cstdint>
#include <functional>
#include <ranges>
#include <utility>

#include "platform/utf8.h"
#include "settings/source_stats.h"
#include "templates/lesson_template.h"
#include "views/skeletons.h"

namespace tessaloom::views {

// Starting and Progress are busy; every other status leaves the form free.
bool link_busy(const DaemonStatus& status) {
    return status.is<DaemonStatus::Starting>() || status.is<DaemonStatus::Progress>();
}

// Connected gives no line, and anything not matched earlier gives the red failure line.
// Progress{2, 5, "X"} reads "Bước 2/5: X" in blue. A status that is not Failed reaches the last
// line with an empty message.
std::optional<StatusLine> status_line(const DaemonStatus& status) {
    if (status.is<DaemonStatus::Starting>()) return StatusLine{"⏳ Đang khởi động tiến trình Python (~4s)…", "#6c757d"};
    if (status.is<DaemonStatus::Connected>()) return std::nullopt;
    if (const auto* p = status.get_if<DaemonStatus::Progress>())
        return StatusLine{
            "🔄 Bước " + std::to_string(p->step_n) + "/" + std::to_string(p->total_steps) + ": " + p->step_title,
            "#0d6efd"};
    if (status.is<DaemonStatus::Done>())
        return StatusLine{"✅ Đã tạo bài học thành công! Cuộn xuống để xem trước.", "#198754"};
    const auto* f = status.get_if<DaemonStatus::Failed>();
    return StatusLine{"❌ " + (f ? f->message : std::string()), "#dc3545"};
}

namespace {

constexpr const char* kLabelStyle =
    "display:block;font-weight:600;margin-top:0.4rem;margin-bottom:0.2rem;font-size:14px;";
constexpr const char* kFieldStyle =
    "display:block;width:100%;padding:0.4rem 0.6rem;border:1px solid #ced4da;border-radius:4px;font-size:14px;"
    "box-sizing:border-box;";
constexpr const char* kTextAreaStyle =
    "display:block;width:100%;padding:0.4rem 0.6rem;border:1px solid #ced4da;border-radius:4px;font-size:14px;"
    "box-sizing:border-box;resize:vertical;font-family:inherit;";
constexpr const char* kPrimaryButtonStyle =
    "padding:0.65rem 1.6rem;background:#0d6efd;color:white;border:none;border-radius:6px;cursor:pointer;"
    "font-size:15px;font-weight:600;align-self:flex-start;";
constexpr const char* kMutedButtonStyle =
    "padding:0.65rem 1.6rem;background:#6c757d;color:white;border:none;border-radius:6px;cursor:not-allowed;"
    "font-size:15px;font-weight:600;align-self:flex-start;";
constexpr const char* kSectionStyle = "display:flex;flex-direction:column;gap:0.75rem;";
constexpr const char* kTemplateRowStyle = "display:flex;gap:0.5rem;align-items:center;";
constexpr const char* kTemplateSelectTail = " flex:1;";
constexpr const char* kTemplateNoteStyle = "color:#6c757d;font-size:13px;margin-top:0.25rem;";
constexpr const char* kTopicRowStyle = "display:grid;grid-template-columns: 1fr 160px 160px;gap:0.75rem;";
constexpr const char* kFolderRowStyle = "display:flex;gap:0.5rem;align-items:center;flex-wrap:wrap;";
constexpr const char* kFolderHintStyle = "color:#6c757d;font-size:13px;";
constexpr const char* kFolderWarningStyle = "color:#dc3545;font-size:13px;font-weight:600;";
constexpr const char* kFolderSummaryStyle = "color:#495057;font-size:13px;";
constexpr const char* kEventLogStyle =
    "max-height:200px;overflow-y:auto;background:#212529;color:#e9ecef;border-radius:4px;"
    "padding:0.5rem 0.75rem;font-family:'JetBrains Mono','SF Mono',monospace;font-size:12px;";
constexpr const char* kEmptyLogStyle = "color:#6c757d;";
constexpr const char* kLogLineStyle = "padding:0.1rem 0;";
constexpr const char* kNoFolderHint = "Chưa chọn — tiến trình sẽ gộp tối đa 20 file.";
constexpr const char* kCountingSources = "đang đếm file…";
// The value of the placeholder option; choosing it leaves everything as it is.
constexpr const char* kNoTemplate = "__none__";

// The form's own state; it starts afresh whenever the card's body is mounted.
struct LiveForm {
    Signal<std::string> topic_slug{"churchianity"};
    Signal<std::string> difficulty{"beginner"};
    Signal<std::string> target_language{"English"};
    Signal<std::string> source_material{std::string()};
    Signal<std::string> instruction_prompt{std::string(DEFAULT_INSTRUCTION_PROMPT)};
    Signal<std::optional<std::string>> source_folder{std::nullopt};
    Signal<std::string> source_summary{std::string()};
    // Counts picks and clears of the source folder (UI thread only): a
    // summary counted for an earlier one is dropped.
    mutable std::uint64_t folder_choice = 0;
    // Folders to count, with the choice each belongs to, taken one at a time.
    ui::Channel<std::pair<std::uint64_t, std::string>> to_count;
};

Node field_label(std::string text) { return el("label", {style(kLabelStyle)}, {std::move(text)}); }

// Every input event writes the control's new text straight into the signal.
Prop bind_text(const Signal<std::string>& s) {
    return on_input([s](std::string v) { s.set(std::move(v)); });
}

// A label above a control that shows `text` and writes every input back to it.
Node bound_field(std::string label, std::string_view tag, std::vector<Prop> props, const Signal<std::string>& text) {
    // The value comes from text(), which subscribes the caller, so the control shows the signal's
    // current text.
    props.push_back(value(text()));
    props.push_back(bind_text(text));
    return el("div", {}, {field_label(std::move(label)), el(tag, std::move(props))});
}

// The same test as `generate` in LiveSection, but read with peek() so handlers can use it without
// subscribing.
bool can_generate(const LiveSectionProps& p) {
    return !link_busy(p.daemon_status.peek()) && !p.enabled_block_types.peek().empty();
}

void request_generation(const LiveSectionProps& p, const LiveForm& f) {
    // A click sent before the button was disabled may still arrive: the
    // disabled attribute alone would let it through with an empty kind list
    // or as a second request while one is in flight.
    if (!can_generate(p)) return;
    // The link has ended (its daemon never started): nothing would take the
    // request, so say so instead of claiming to send it.
    if (p.daemon_failure.peek()) {
        // The status changes to Failed and nothing is sent; the event log is left as it was.
        p.daemon_status.set(DaemonStatus::Failed{no_daemon_text(*p.daemon_failure.peek())});
        return;
    }
    const Settings settings = p.settings.peek();
    const BlockTypeSet& kinds = p.enabled_block_types.peek();
    // Each new request resets the log to this single line.
    p.event_log.set({"[client] Đang gửi yêu cầu tạo bài học…"});

    GenerateRequest request;
    request.type = "generate";
    request.schema_version = "2.0";
    request.topic_slug = f.topic_slug.peek();
    request.difficulty = f.difficulty.peek();
    request.source_material = f.source_material.peek();
    request.instruction_prompt = f.instruction_prompt.peek();
    request.target_language = f.target_language.peek();
    request.provider = ProviderConfig{settings.base_url, settings.api_key, settings.model};
    request.rotation_count = p.variants_per_concept.peek();
    // The kinds are copied in the set's iteration order.
    request.enabled_block_types = std::vector<std::string>(kinds.begin(), kinds.end());
    request.pedagogy_style = p.pedagogy_style.peek();
    // Busy from the moment the request is sent, with the status the link
    // reports when it takes it: a burst of clicks sends one request.
    p.daemon_status.set(connecting_status());
    // with_source_folder gets the folder or none; the request is moved into it.
    p.daemon_link.send(with_source_folder(std::move(request), f.source_folder.peek()));
}

// The status is set to Done, so the success line appears. The chosen template's slug and level
// replace the form's fields. An unknown id changes nothing.
void load_builtin_template(const LiveSectionProps& p, const LiveForm& f, const std::string& chosen) {
    if (chosen == kNoTemplate) return;
    const LessonTemplate* t = find_template(chosen);
    if (!t) return;
    p.lesson_json.set(parse_template(*t));
    f.topic_slug.set(std::string(t->id));
    f.difficulty.set(std::string(t->level));
    f.source_material.set("[Mẫu bài học tích hợp: " + std::string(t->title) + "]");
    p.daemon_status.set(DaemonStatus::Done{});
    p.event_log.set({"[template] Đã nạp: " + std::string(t->title)});
}

// Does nothing without a folder dialog or when the user cancels, so the previous pick stays.
void pick_source_folder(const LiveSectionProps& p, const LiveForm& f) {
    if (!p.dialogs || !p.dialogs->pick_folder) return;
    const auto chosen = p.dialogs->pick_folder();
    if (!chosen) return;
    // utf8_lossy turns the native path into text that can be shown and sent.
    const std::string folder = utf8_lossy(chosen->native());
    f.source_folder.set(folder);
    // Reading every source file may take long: it is counted on the pool,
    // and the summary follows when it is ready.
    f.source_summary.set(kCountingSources);
    // The counter is incremented before sending, so this pick's number is the one the counting
    // task compares against.
    f.to_count.send({++f.folder_choice, folder});
}

// Incrementing here makes any count still running for the cleared folder be discarded when it
// ends.
void clear_source_folder(const LiveForm& f) {
    ++f.folder_choice;
    f.source_folder.set(std::nullopt);
    f.source_summary.set(std::string());
}

// Counts the picked folders, one after another, off the UI thread.
void count_sources_later(const std::shared_ptr<const LiveForm>& f) {
    // One folder at a time: the next pick waits in the channel until the current count ends.
    use_future([f]() -> Task {
        for (;;) {
            auto [choice, folder] = co_await f->to_count.recv();
            auto summary =
                co_await blocking(std::move(folder), +[](std::string dir) { return summarize_sources(dir); });
            // A newer pick or a clear since this send makes the result stale, so it is skipped.
            if (choice != f->folder_choice) continue;
            // A failed count shows its error text in the summary's place.
            f->source_summary.set(summary ? std::move(*summary) : std::move(summary.error()));
        }
    });
}

Node template_option(const LessonTemplate& t) {
    return el("option", {key(std::string(t.id)), attr("value", std::string(t.id))}, {std::string(t.title)});
}

// The select passes its new value, or an empty string when the event has none.
Node template_picker(std::function<void(std::string)> load) {
    return el("div",
              {},
              {
                  field_label("📚 Tải mẫu bài học có sẵn (tùy chọn)"),
                  el("div",
                     {style(kTemplateRowStyle)},
                     {el("select",
                         {style(std::string(kFieldStyle) + kTemplateSelectTail),
                          on_change([load](const Event& e) { load(e.value.value_or(std::string())); })},
                         {
                             el("option", {attr("value", kNoTemplate)}, {"— chọn một mẫu bài học —"}),
                             fragment(each(BUILTIN_TEMPLATES, template_option)),
                         })}),
                  el("p",
                     {style(kTemplateNoteStyle)},
                     {"Tạo sẵn bởi ", el("code", {}, {"orvo-coder"}), " — tải tức thì, không cần gọi API."}),
              });
}

Node difficulty_option(std::string_view v, std::string_view text) {
    return el("option", {attr("value", std::string(v))}, {std::string(text)});
}

// When there is no line, an empty div is returned so the slot is still a node. The line's colour
// sets both the border and the text.
Node status_slot(const DaemonStatus& status) {
    const auto line = status_line(status);
    if (!line) return el("div");
    return el("p",
              {style("padding:0.5rem 0.75rem;background:#f8f9fa;border-left:4px solid " + line->colour +
                     ";color:" + line->colour + ";font-weight:600;border-radius:4px;")},
              {line->text});
}

// Log lines are keyed by their index.
Node event_log_view(const std::vector<std::string>& lines) {
    if (lines.empty())
        return el("span", {style(kEmptyLogStyle)}, {"Chưa có sự kiện nào — nhấn Tạo bài học để xem tiến trình."});
    return fragment(each(std::views::iota(std::size_t{0}, lines.size()), [&](std::size_t i) {
        return el("div", {key(std::to_string(i)), style(kLogLineStyle)}, {lines[i]});
    }));
}

}  // namespace

// Both the failure text and the restart note follow the fixed opening line, each on its own line.
std::string no_daemon_text(std::string_view failure) {
    // The daemon is started once per run: a Python path saved since then is
    // used only from the next start, which the author must be told.
    return "Chưa gửi yêu cầu — tiến trình Python không khởi động được:\n" + std::string(failure) +
           "\nĐường dẫn Python mới sẽ có hiệu lực khi khởi động lại chương trình.";
}

Node LiveSection(const LiveSectionProps& p) {
    // use_hook creates the form once per mount; later renders get the same pointer.
    const std::shared_ptr<const LiveForm> f =
        use_hook<std::shared_ptr<const LiveForm>>([] { return std::make_shared<const LiveForm>(); });
    // Called on every render, like the use_hook above it.
    count_sources_later(f);

    const DaemonStatus& status = p.daemon_status();
    const bool busy = link_busy(status);
    // Reads with subscription, so the button and the folder picker update when the status or the
    // kinds change.
    const bool generate = !busy && !p.enabled_block_types().empty();
    const std::optional<std::string>& folder = f->source_folder();

    Node folder_line;
    if (!folder) {
        folder_line = el("span", {style(kFolderHintStyle)}, {kNoFolderHint});
    } else {
        const std::string& summary = f->source_summary();
        // A summary containing the warning sign is shown in the red warning style, and any other
        // summary in grey.
        const bool warning = summary.find("⚠️") != std::string::npos;
        folder_line = fragment({
            el("button", {style(kMutedButtonStyle), on_click([f] { clear_source_folder(*f); })}, {"✖ Xóa chọn"}),
            el("span", {style(warning ? kFolderWarningStyle : kFolderSummaryStyle)}, {*folder + " (" + summary + ")"}),
        });
    }

    // The skeleton block is shown only while the link is busy.
    return el(
        "div",
        {style(kSectionStyle)},
        {
            template_picker([p, f](std::string v) { load_builtin_template(p, *f, v); }),
            el("div",
               {style(kTopicRowStyle)},
               {
                   bound_field("Tên chủ đề (Slug)", "input", {attr("type", "text"), style(kFieldStyle)}, f->topic_slug),
                   el("div",
                      {},
                      {field_label("Độ khó"),
                       el("select",
                          {style(kFieldStyle), value(f->difficulty()), on_change([d = f->difficulty](const Event& e) {
                               // A change event without a value sets the difficulty to an empty
                               // string.
                               d.set(e.value.value_or(std::string()));
                           })},
                          {difficulty_option("beginner", "Cơ bản"),
                           difficulty_option("intermediate", "Trung cấp"),
                           difficulty_option("advanced", "Nâng cao")})}),
                   bound_field("Ngôn ngữ", "input", {attr("type", "text"), style(kFieldStyle)}, f->target_language),
               }),
            bound_field(
                "Tài liệu nguồn (bài viết, đoạn văn, trích dẫn tài liệu)",
                "textarea",
                {attr("rows", "5"), attr("placeholder", "Dán nội dung tài liệu nguồn tại đây…"), style(kTextAreaStyle)},
                f->source_material),
            el("div",
               {},
               {field_label("Thư mục nguồn (tùy chọn) — nạp file .md/.txt/.pdf"),
                el("div",
                   {style(kFolderRowStyle)},
                   {
                       el("button",
                          {style(kPrimaryButtonStyle), bool_attr("disabled", !generate), on_click([p, f] {
                               // The folder button is disabled on the same condition as
                               // generation, so a folder cannot be picked while a request runs.
                               pick_source_folder(p, *f);
                           })},
                          {"📁 Chọn thư mục"}),
                       std::move(folder_line),
                   })}),
            bound_field("Câu lệnh hướng dẫn (ghi đè mặc định nếu nhập nội dung)",
                        "textarea",
                        {attr("rows", "3"), style(kTextAreaStyle)},
                        f->instruction_prompt),
            el("button",
               {style(generate ? kPrimaryButtonStyle : kMutedButtonStyle),
                bool_attr("disabled", !generate),
                on_click([p, f] { request_generation(p, *f); })},
               {busy ? "⏳ Đang tạo bài học…" : "⚡ Tạo bài học"}),
            status_slot(status),
            when(busy, component(BlockSkeleton, BlockSkeletonProps{BlockKind::Text})),
            el("div",
               {},
               {field_label("Dòng thời gian sự kiện"),
                el("div", {style(kEventLogStyle)}, {event_log_view(p.event_log())})}),
        });
}

}  // namespace tessaloom::views
