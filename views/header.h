#pragma once
// The bar with the two mode tabs.
#include "ui/ui.h"
#include "views/mode.h"

namespace tessaloom::views {

struct HeaderProps {
    ui::Signal<Mode> mode;
    ui::Callback<void(Mode)> on_switch;
    bool operator==(const HeaderProps&) const = default;
};

ui::Node Header(const HeaderProps& props);

}  // namespace tessaloom::views
