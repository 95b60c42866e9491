/*
 * A form whose four inputs write into the shared Settings signal on every keystroke. Nothing is
 * written to disk until Save. Save takes a snapshot of the settings, passes it to save_settings
 * and puts either the saved message or the error into settings_message. The form shows that
 * message below while it is not empty.
 */
#include "views/model_setup.h"

#include <functional>
#include <optional>
#include <vector>

namespace tessaloom::views {

namespace {

constexpr const char* kLabelStyle = "display:block;margin-top:1rem;font-weight:600;";
constexpr const char* kFieldStyle =
    "display:block;width:100%;padding:0.4rem 0.6rem;margin-top:0.25rem;border:1px solid #ced4da;border-radius:4px;"
    "font-size:14px;box-sizing:border-box;";
constexpr const char* kSaveButtonStyle =
    "margin-top:1.5rem;padding:0.5rem 1.2rem;background:#0d6efd;color:white;border:none;border-radius:6px;"
    "cursor:pointer;font-size:15px;";

// One label above its field. The key travels only as the field's value
// property, never as an attribute, so it is not in the page's markup.
Node field(std::string label, std::string type, std::string shown, std::optional<std::string> placeholder,
           std::function<void(std::string)> set) {
    // The value is pushed after the other props and the input handler last; every field gets the
    // same style.
    std::vector<Prop> props = {attr("type", std::move(type))};
    if (placeholder) props.push_back(attr("placeholder", std::move(*placeholder)));
    props.push_back(style(kFieldStyle));
    props.push_back(value(std::move(shown)));
    props.push_back(on_input([set = std::move(set)](std::string v) { set(std::move(v)); }));
    return fragment({el("label", {style(kLabelStyle)}, {std::move(label)}), el("input", std::move(props))});
}

}  // namespace

Node ModelSetup(const ModelSetupProps& p) {
    // Both reads subscribe the form, so typing and saving re-render it.
    const Settings& current = p.settings();
    const std::string& message = p.settings_message();
    auto settings = p.settings;
    auto settings_message = p.settings_message;

    // Each setter captures its own copy of the signal handle, because the handlers outlive `p`.
    auto set_base_url = [settings](std::string v) {
        settings.with_mut([&](Settings& s) { s.base_url = std::move(v); });
    };
    auto set_api_key = [settings](std::string v) { settings.with_mut([&](Settings& s) { s.api_key = std::move(v); }); };
    auto set_model = [settings](std::string v) { settings.with_mut([&](Settings& s) { s.model = std::move(v); }); };
    auto set_python_path = [settings](std::string v) {
        // An emptied field means "discover one"; anything else is kept as typed.
        settings.with_mut(
            [&](Settings& s) { s.python_path = v.empty() ? std::nullopt : std::optional<std::string>(std::move(v)); });
    };
    auto save_model_settings = [settings, settings_message] {
        // peek() reads without subscribing, and the copy gives save_settings one fixed value even
        // if the settings change meanwhile.
        const Settings copy = settings.peek();
        // On failure the error text is shown behind a cross mark. Each save replaces the previous
        // message.
        if (auto saved = save_settings(copy)) {
            settings_message.set(std::string(kSettingsSavedMessage));
        } else {
            settings_message.set("❌ " + saved.error());
        }
    };

    // A python_path of none is shown as an empty field, so its placeholder appears. The status
    // paragraph is left out while the message is empty.
    return el("div",
              {style("padding:1.5rem;max-width:600px;")},
              {
                  el("h2", {}, {"⚙️ Cấu hình Mô hình"}),
                  el("p",
                     {style("color:#6c757d;")},
                     {"Cấu hình điểm cuối LLM. Cài đặt được lưu tại ~/.tessaloom/settings.json"}),
                  field("URL gốc LLM (Base URL)", "text", current.base_url, std::nullopt, set_base_url),
                  field("Khóa API (API Key)", "password", current.api_key, std::nullopt, set_api_key),
                  field("Tên mô hình (Model Name)", "text", current.model, std::nullopt, set_model),
                  field("Đường dẫn Python (tùy chọn)",
                        "text",
                        current.python_path.value_or(""),
                        "Để trống để tự động phát hiện (python3)",
                        set_python_path),
                  el("button", {style(kSaveButtonStyle), on_click(save_model_settings)}, {"💾 Lưu Cài đặt"}),
                  when(!message.empty(), el("p", {style("margin-top:0.75rem;")}, {message})),
              });
}

}  // namespace tessaloom::views
