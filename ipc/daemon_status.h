#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace tessaloom {

// The generation status shown by the live section.
struct DaemonStatus {
    struct Starting {
        friend bool operator==(const Starting&, const Starting&) = default;
    };
    struct Connected {
        friend bool operator==(const Connected&, const Connected&) = default;
    };
    struct Progress {
        std::string step_title;
        std::uint32_t step_n = 0;
        std::uint32_t total_steps = 1;
        friend bool operator==(const Progress&, const Progress&) = default;
    };
    struct Done {
        friend bool operator==(const Done&, const Done&) = default;
    };
    struct Failed {
        std::string message;
        friend bool operator==(const Failed&, const Failed&) = default;
    };

    std::variant<Starting, Connected, Progress, Done, Failed> value;

    DaemonStatus() = default;
    template <typename T>
        requires std::is_constructible_v<decltype(value), T&&>
    DaemonStatus(T&& v) : value(std::forward<T>(v)) {}

    template <typename T>
    bool is() const {
        return std::holds_alternative<T>(value);
    }
    template <typename T>
    const T* get_if() const {
        return std::get_if<T>(&value);
    }

    friend bool operator==(const DaemonStatus&, const DaemonStatus&) = default;
};

// What the link reports when it takes a request, before any reply: the page
// shows it from the moment the request is sent.
inline DaemonStatus connecting_status() { return DaemonStatus::Progress{"Connecting\u2026", 0, 1}; }

}  // namespace tessaloom
