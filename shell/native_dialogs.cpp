/*
 * Runs modal GTK native file choosers, either for a folder or for a save path; run_and_take runs
 * each one and releases it. When saving, the filter's first extension is added to a bare name. If
 * that added extension lands on an existing file, run_save_dialog reopens the chooser with the
 * completed name, so the chooser's own overwrite question covers it.
 */
#include "shell/native_dialogs.h"

#include <gtk/gtk.h>

#include <system_error>

#include "platform/default_extension.h"

namespace tessaloom::shell {

namespace {

// The name the program writes: the chosen one, with the filter's first
// extension added when it has none.
std::filesystem::path completed_name(const std::filesystem::path& chosen, const std::vector<std::string>& extensions) {
    return extensions.empty() ? chosen : with_default_extension(chosen, extensions.front());
}

// Takes ownership of the dialog and unrefs it on every path, accept or cancel, so callers must not
// use it afterwards.
std::optional<std::filesystem::path> run_and_take(GtkFileChooserNative* dialog) {
    std::optional<std::filesystem::path> chosen;
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        // A null filename after accept leaves the result empty, just like a cancel.
        if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
            chosen = std::filesystem::path(name);
            g_free(name);
        }
    }
    g_object_unref(dialog);
    return chosen;
}

std::optional<std::filesystem::path> run_save_dialog_once(GtkWindow* parent, const SaveDialogOptions& options) {
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(nullptr, parent, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    // The chooser's question covers only the exact typed name, not the name after an extension is
    // added later.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (!options.extensions.empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, options.filter_name.c_str());
        for (const auto& ext : options.extensions) gtk_file_filter_add_pattern(filter, ("*." + ext).c_str());
        gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
    }
    if (options.start_folder) gtk_file_chooser_set_current_folder(chooser, options.start_folder->c_str());
    if (!options.proposed_name.empty()) gtk_file_chooser_set_current_name(chooser, options.proposed_name.c_str());
    return run_and_take(dialog);
}

}  // namespace

std::optional<std::filesystem::path> run_folder_picker(GtkWindow* parent) {
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(nullptr, parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    return run_and_take(dialog);
}

bool extension_names_existing_file(const std::filesystem::path& chosen, const std::vector<std::string>& extensions) {
    const std::filesystem::path completed = completed_name(chosen, extensions);
    // No extension was added, because the name already had one or the list is empty, so the
    // dialog's question already covered this path.
    if (completed == chosen) return false;
    std::error_code ec;
    // symlink_status makes a dangling link count as existing; an error leaves the type none, which
    // is read as absent.
    const auto type = std::filesystem::symlink_status(completed, ec).type();
    return type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
}

std::optional<std::filesystem::path> run_save_dialog(GtkWindow* parent, const SaveDialogOptions& options) {
    SaveDialogOptions current = options;
    for (;;) {
        auto chosen = run_save_dialog_once(parent, current);
        if (!chosen) return std::nullopt;
        std::filesystem::path completed = completed_name(*chosen, current.extensions);
        // Example: typing notes with extension json while notes.json exists reopens the chooser in
        // that folder, proposing notes.json.
        if (!extension_names_existing_file(*chosen, current.extensions)) return completed;
        // The dialog confirmed nothing about this name: ask again with it.
        current.start_folder = completed.parent_path();
        current.proposed_name = completed.filename().string();
    }
}

}  // namespace tessaloom::shell
