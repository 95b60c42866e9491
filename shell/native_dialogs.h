#pragma once
// Modal native file dialogs. Every response other than accept counts as a
// cancel and yields nothing.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkWindow GtkWindow;

namespace tessaloom::shell {

std::optional<std::filesystem::path> run_folder_picker(GtkWindow* parent);

struct SaveDialogOptions {
    std::string filter_name;              // e.g. "JSON"
    std::vector<std::string> extensions;  // without dots; the first is added to a bare typed name
    std::optional<std::filesystem::path> start_folder;
    std::string proposed_name;
};

std::optional<std::filesystem::path> run_save_dialog(GtkWindow* parent, const SaveDialogOptions& options);

// The chosen name with the default extension added when it has none, as the
// platform save dialogs do on the system this program was first made for.
std::filesystem::path with_default_extension(std::filesystem::path chosen, const std::vector<std::string>& extensions);

// The dialog asked before replacing the name the user typed, not the one the
// default extension makes of it: when that one names an existing file, the
// dialog is shown again with it, so replacing is confirmed there.
bool extension_names_existing_file(const std::filesystem::path& chosen, const std::vector<std::string>& extensions);

}  // namespace tessaloom::shell
