// The program: one window whose page is rendered by Root.
#include <memory>

#include "main/e2e_fixture.h"
#include "main/root.h"
#include "shell/launch.h"
#include "shell/native_dialogs.h"

using namespace tessaloom;

namespace {

// Wraps the shell's folder picker and save dialog in the view layer's Dialogs, each given the
// window as its parent.
std::shared_ptr<const views::Dialogs> native_dialogs(GtkWindow* parent) {
    auto dialogs = std::make_shared<views::Dialogs>();
    dialogs->pick_folder = [parent] { return shell::run_folder_picker(parent); };
    dialogs->save_file = [parent](const views::SaveDialogRequest& r) {
        return shell::run_save_dialog(
            parent, shell::SaveDialogOptions{r.filter_name, r.extensions, r.start_folder, r.proposed_name});
    };
    return dialogs;
}

}  // namespace

int main() {
    shell::launch([](const shell::LaunchContext& ctx) {
        // When its environment flags are set, the test fixture replaces the whole page. Otherwise
        // Root gets the dialogs and the after-first-paint hook that defers the daemon's start.
        if (auto fixture = e2e_fixture_root()) return *fixture;
        return ui::component(Root, RootProps{native_dialogs(ctx.window), ctx.after_first_paint});
    });
}
