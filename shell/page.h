#pragma once
// The one page the window ever shows: constant HTML whose only script is the
// bridge, locked down by a content security policy.
#include <string>
#include <string_view>

namespace tessaloom::shell {

// bridge.js, embedded at build time.
extern const std::string_view bridge_script;

// "sha256-<base64>" of a script text, as a CSP source expression.
std::string csp_script_hash(std::string_view script);

// Allows the bridge script (by hash) and inline styles; nothing else loads.
std::string content_security_policy();

// The whole document: CSP meta, an empty body, the bridge inline.
std::string page_html();

}  // namespace tessaloom::shell
