#include "views/sections/live.h"

#include <functional>

#include "platform/utf8.h"
#include "settings/source_stats.h"
#include "templates/lesson_template.h"
#include "views/skeletons.h"

namespace tessaloom::views {

bool link_busy(const DaemonStatus& status) {
    return status.is<DaemonStatus::Starting>() || status.is<DaemonStatus::Progress>();
}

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
constexpr const char* kEventLogStyle =
    "max-height:200px;overflow-y:auto;background:#212529;color:#e9ecef;border-radius:4px;padding:0.5rem "
    "0.75rem;font-family:'JetBrains Mono','SF Mono',monospace;font-size:12px;";
constexpr const char* kNoFolderHint = "Chưa chọn — tiến trình sẽ gộp tối đa 20 file.";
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
};

Node field_label(std::string text) { return el("label", {style(kLabelStyle)}, {std::move(text)}); }

Prop bind_text(const Signal<std::string>& s) {
    return on_input([s](std::string v) { s.set(std::move(v)); });
}

bool can_generate(const LiveSectionProps& p) {
    return !link_busy(p.daemon_status.peek()) && !p.enabled_block_types.peek().empty();
}

void request_generation(const LiveSectionProps& p, const LiveForm& f) {
    // A click sent before the button was disabled may still arrive: the
    // disabled attribute alone would let it through with an empty kind list
    // or as a second request while one is in flight.
    if (!can_generate(p)) return;
    const Settings settings = p.settings.peek();
    const BlockTypeSet& kinds = p.enabled_block_types.peek();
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
    request.enabled_block_types = std::vector<std::string>(kinds.begin(), kinds.end());
    request.pedagogy_style = p.pedagogy_style.peek();
    p.daemon_link.send(with_source_folder(std::move(request), f.source_folder.peek()));
}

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

void pick_source_folder(const LiveSectionProps& p, const LiveForm& f) {
    if (!p.dialogs || !p.dialogs->pick_folder) return;
    const auto chosen = p.dialogs->pick_folder();
    if (!chosen) return;
    const std::string folder = utf8_lossy(chosen->native());
    f.source_folder.set(folder);
    f.source_summary.set(summarize_sources(folder));
}

void clear_source_folder(const LiveForm& f) {
    f.source_folder.set(std::nullopt);
    f.source_summary.set(std::string());
}

Node template_picker(std::function<void(std::string)> load) {
    std::vector<Node> options;
    options.push_back(el("option", {attr("value", kNoTemplate)}, {"— chọn một mẫu bài học —"}));
    for (const LessonTemplate& t : BUILTIN_TEMPLATES)
        options.push_back(
            el("option", {key(std::string(t.id)), attr("value", std::string(t.id))}, {std::string(t.title)}));
    return el("div",
              {},
              {
                  field_label("📚 Tải mẫu bài học có sẵn (tùy chọn)"),
                  el("div",
                     {style("display:flex;gap:0.5rem;align-items:center;")},
                     {el("select",
                         {style(std::string(kFieldStyle) + " flex:1;"),
                          on_change([load](const Event& e) { load(e.value.value_or(std::string())); })},
                         std::move(options))}),
                  el("p",
                     {style("color:#6c757d;font-size:13px;margin-top:0.25rem;")},
                     {"Tạo sẵn bởi ", el("code", {}, {"orvo-coder"}), " — tải tức thì, không cần gọi API."}),
              });
}

Node difficulty_option(std::string_view v, std::string_view text) {
    return el("option", {attr("value", std::string(v))}, {std::string(text)});
}

Node status_slot(const DaemonStatus& status) {
    const auto line = status_line(status);
    if (!line) return el("div");
    return el("p",
              {style("padding:0.5rem 0.75rem;background:#f8f9fa;border-left:4px solid " + line->colour +
                     ";color:" + line->colour + ";font-weight:600;border-radius:4px;")},
              {line->text});
}

Node event_log_view(const std::vector<std::string>& lines) {
    if (lines.empty())
        return el("span", {style("color:#6c757d;")}, {"Chưa có sự kiện nào — nhấn Tạo bài học để xem tiến trình."});
    std::vector<Node> rows;
    for (std::size_t i = 0; i < lines.size(); ++i)
        rows.push_back(el("div", {key(std::to_string(i)), style("padding:0.1rem 0;")}, {lines[i]}));
    return fragment(std::move(rows));
}

}  // namespace

Node LiveSection(const LiveSectionProps& p) {
    const std::shared_ptr<const LiveForm> f =
        use_hook<std::shared_ptr<const LiveForm>>([] { return std::make_shared<const LiveForm>(); });

    const DaemonStatus& status = p.daemon_status();
    const bool busy = link_busy(status);
    const bool generate = !busy && !p.enabled_block_types().empty();
    const std::optional<std::string>& folder = f->source_folder();

    Node folder_line;
    if (!folder) {
        folder_line = el("span", {style("color:#6c757d;font-size:13px;")}, {kNoFolderHint});
    } else {
        const std::string& summary = f->source_summary();
        const bool warning = summary.find("⚠️") != std::string::npos;
        folder_line = fragment({
            el("button", {style(kMutedButtonStyle), on_click([f] { clear_source_folder(*f); })}, {"✖ Xóa chọn"}),
            el("span",
               {style(warning ? "color:#dc3545;font-size:13px;font-weight:600;" : "color:#495057;font-size:13px;")},
               {*folder + " (" + summary + ")"}),
        });
    }

    return el(
        "div",
        {style("display:flex;flex-direction:column;gap:0.75rem;")},
        {
            template_picker([p, f](std::string v) { load_builtin_template(p, *f, v); }),
            el("div",
               {style("display:grid;grid-template-columns: 1fr 160px 160px;gap:0.75rem;")},
               {
                   el("div",
                      {},
                      {field_label("Tên chủ đề (Slug)"),
                       el("input",
                          {attr("type", "text"),
                           style(kFieldStyle),
                           value(f->topic_slug()),
                           bind_text(f->topic_slug)})}),
                   el("div",
                      {},
                      {field_label("Độ khó"),
                       el("select",
                          {style(kFieldStyle), value(f->difficulty()), on_change([d = f->difficulty](const Event& e) {
                               d.set(e.value.value_or(std::string()));
                           })},
                          {difficulty_option("beginner", "Cơ bản"),
                           difficulty_option("intermediate", "Trung cấp"),
                           difficulty_option("advanced", "Nâng cao")})}),
                   el("div",
                      {},
                      {field_label("Ngôn ngữ"),
                       el("input",
                          {attr("type", "text"),
                           style(kFieldStyle),
                           value(f->target_language()),
                           bind_text(f->target_language)})}),
               }),
            el("div",
               {},
               {field_label("Tài liệu nguồn (bài viết, đoạn văn, trích dẫn tài liệu)"),
                el("textarea",
                   {attr("rows", "5"),
                    attr("placeholder", "Dán nội dung tài liệu nguồn tại đây…"),
                    style(kTextAreaStyle),
                    value(f->source_material()),
                    bind_text(f->source_material)})}),
            el("div",
               {},
               {field_label("Thư mục nguồn (tùy chọn) — nạp file .md/.txt/.pdf"),
                el("div",
                   {style("display:flex;gap:0.5rem;align-items:center;flex-wrap:wrap;")},
                   {
                       el("button",
                          {style(kPrimaryButtonStyle), bool_attr("disabled", !generate), on_click([p, f] {
                               pick_source_folder(p, *f);
                           })},
                          {"📁 Chọn thư mục"}),
                       std::move(folder_line),
                   })}),
            el("div",
               {},
               {field_label("Câu lệnh hướng dẫn (ghi đè mặc định nếu nhập nội dung)"),
                el("textarea",
                   {attr("rows", "3"),
                    style(kTextAreaStyle),
                    value(f->instruction_prompt()),
                    bind_text(f->instruction_prompt)})}),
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
