#pragma once
// What the page shows, kept on the host side from the edit lists it was sent
// and the field values it reported. When the web process dies, a fresh page
// is rebuilt from it with one edit list, as if the current tree were mounted
// anew; the runtime and its components never notice.
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/document.h"
#include "ui/event.h"

namespace tessaloom::shell {

class PageMirror {
public:
    PageMirror();
    // Follows one edit list as the page applies it. Edits the page would
    // refuse (unknown ids) change nothing here either.
    void apply(std::span<const ui::Edit> edits);
    // A page event carries the target field's current value and check state.
    void note_event(const ui::PageEvent& e);
    // The edit list that builds the whole page from an empty container.
    std::vector<ui::Edit> replay() const;
    std::size_t size() const { return nodes_.size(); }

private:
    struct Listener {
        std::string event;
        bool prevent_default;
        bool stop_propagation;
    };
    struct Node {
        bool is_text = false;
        std::string tag;                                         // element tag
        std::string text;                                        // text node content
        std::vector<std::pair<std::string, std::string>> attrs;  // in page order
        std::optional<std::string> html;                         // a style sheet
        std::optional<std::string> value;
        std::optional<bool> checked;
        std::vector<Listener> listeners;
        std::optional<ui::NodeId> parent;
        std::vector<ui::NodeId> children;
    };

    void apply_one(const ui::Edit& e);
    Node* find(ui::NodeId id);
    const std::string* attr(const Node& n, std::string_view name) const;
    void set_checked(ui::NodeId id, bool checked);
    void detach(ui::NodeId id);
    void erase_subtree(ui::NodeId id);
    void emit(ui::NodeId id, std::vector<ui::Edit>& out) const;

    std::unordered_map<ui::NodeId, Node> nodes_;
};

}  // namespace tessaloom::shell
