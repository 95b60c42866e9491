#pragma once
// The author page on the in-memory document, with a request channel the test
// can read back and a folder picker that answers from a queue.
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "form_page.h"
#include "views/spa.h"

namespace tessaloom::views::testing {

struct AuthorPage : FormPage {
    ui::Signal<Settings> settings{Settings{"https://example.test/v1", "sk-test", "m-1", std::nullopt}};
    ui::Signal<std::string> settings_message{std::string()};
    std::pair<DaemonLink, DaemonLinkReceiver> channel = make_daemon_link();
    ui::Signal<std::optional<JsonValue>> lesson_json{std::nullopt};
    ui::Signal<DaemonStatus> daemon_status;
    // What ended the daemon task, once it has ended.
    ui::Signal<std::optional<std::string>> daemon_failure{std::nullopt};
    std::shared_ptr<Dialogs> dialogs = std::make_shared<Dialogs>();
    // What the folder picker answers, one per opening; empty means cancel.
    std::deque<std::optional<std::filesystem::path>> folder_answers;
    int folder_picks = 0;

    explicit AuthorPage(DaemonStatus start = DaemonStatus::Connected{}) : daemon_status(std::move(start)) {
        dialogs->pick_folder = [this]() -> std::optional<std::filesystem::path> {
            ++folder_picks;
            if (folder_answers.empty()) return std::nullopt;
            auto answer = folder_answers.front();
            folder_answers.pop_front();
            return answer;
        };
        rt.mount(ui::component(SpaRoot,
                               SpaRootProps{settings,
                                            settings_message,
                                            channel.first,
                                            lesson_json,
                                            daemon_status,
                                            dialogs,
                                            nullptr,
                                            daemon_failure}));
        settle();
    }

    std::vector<ui::NodeId> in_card(std::string_view card, std::string_view tag) const {
        return find(doc.get(card), tag);
    }
    // The one element of the card whose own text is `text`, or 0.
    ui::NodeId text_in(std::string_view card, std::string_view text) const {
        for (ui::NodeId n : doc.by_text(text))
            for (auto p = doc.parent(n); p; p = doc.parent(*p))
                if (*p == doc.get(card)) return n;
        return 0;
    }
    // The requests sent so far, in order: a marker sent now comes back last.
    std::vector<GenerateRequest> sent() {
        GenerateRequest marker;
        marker.type = "test-marker";
        channel.first.send(marker);
        std::vector<GenerateRequest> out;
        for (auto r = channel.second.receive(); r && r->type != "test-marker"; r = channel.second.receive())
            out.push_back(std::move(*r));
        return out;
    }
};

}  // namespace tessaloom::views::testing
