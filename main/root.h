#pragma once
// The root component: owns the state the whole program shares and starts
// the link to the lesson-generation daemon once.
#include <functional>
#include <memory>

#include "ui/ui.h"
#include "views/dialogs.h"

namespace tessaloom {

// Runs start-up work later, once the window has shown its first page; null
// runs it at once.
using DeferStartup = std::function<void(std::function<void()>)>;

struct RootProps {
    std::shared_ptr<const views::Dialogs> dialogs;  // the window's native dialogs
    std::shared_ptr<const DeferStartup> defer_startup;
    bool operator==(const RootProps&) const = default;
};

ui::Node Root(const RootProps& props);

}  // namespace tessaloom
