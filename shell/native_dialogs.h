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

// The chosen path, with the first of `options.extensions` added to a bare
// name (see with_default_extension). The dialog has asked before replacing
// the file that this completed path names: where only the completed name is
// taken, the chooser is shown again with it, so its own question covers it.
std::optional<std::filesystem::path> run_save_dialog(GtkWindow* parent, const SaveDialogOptions& options);

// Whether the first extension, added to the bare name `chosen`, names an
// existing file, which the dialog did not ask about.
bool extension_names_existing_file(const std::filesystem::path& chosen, const std::vector<std::string>& extensions);

}  // namespace tessaloom::shell
