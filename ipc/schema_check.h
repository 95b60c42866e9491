#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace tessaloom {

// The one protocol version this program speaks with the daemon.
inline constexpr std::string_view kProtocolVersion = "2.0";

// Hint for a daemon that sends a bare "schema_version" and no handshake.
inline constexpr std::string_view kLegacyDaemonHint =
    "Daemon predates the v1\u2194v2 handshake. Update the Python pipeline "
    "(`pip install -U quenfold-pipeline>=0.2.0`) or run with `--features ipc_v1_compat` on the "
    "client.";

struct SchemaMismatch {
    std::vector<std::string> offered;
    std::vector<std::string> supported;
    std::optional<std::string> hint;

    friend bool operator==(const SchemaMismatch&, const SchemaMismatch&) = default;
};

// "schema version mismatch: daemon offered [..], app supports [..]" and,
// with a hint, ". " and the hint.
std::string schema_mismatch_text(const SchemaMismatch& m);

// The accepted version, or the mismatch (no hint) when no offered text is
// exactly the protocol version.
[[nodiscard]] std::expected<std::string, SchemaMismatch> check_daemon_schema(const std::vector<std::string>& offered);

}  // namespace tessaloom
