#pragma once
// The endpoint settings form: four fields bound straight to the shared
// settings, a save button and its status line.
#include <string>

#include "settings/endpoint_settings.h"
#include "views/view.h"

namespace tessaloom::views {

struct ModelSetupProps {
    Signal<Settings> settings;
    Signal<std::string> settings_message;
    bool operator==(const ModelSetupProps&) const = default;
};

inline constexpr std::string_view kSettingsSavedMessage = "✅ Đã lưu cài đặt thành công.";

Node ModelSetup(const ModelSetupProps& props);

}  // namespace tessaloom::views
