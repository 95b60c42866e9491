#include "shell/page.h"

#include <glib.h>

#include <array>
#include <cstdlib>

namespace tessaloom::shell {

std::string csp_script_hash(std::string_view script) {
    std::array<guint8, 32> digest{};
    gsize length = digest.size();
    GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(sum, reinterpret_cast<const guchar*>(script.data()), static_cast<gssize>(script.size()));
    g_checksum_get_digest(sum, digest.data(), &length);
    g_checksum_free(sum);
    gchar* b64 = g_base64_encode(digest.data(), length);
    std::string out = "sha256-";
    out += b64;
    g_free(b64);
    return out;
}

std::string content_security_policy() {
    // 'unsafe-inline' for styles only: components style elements inline and the
    // two constant sheets arrive as style elements. Scripts: the bridge alone.
    return "default-src 'none'; script-src '" + csp_script_hash(bridge_script) +
           "'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; frame-src 'none'; object-src 'none'";
}

std::string page_html() {
    // The bridge text is trusted and constant, but a "</script" inside it would
    // end the element early and leave the rest as page text; refuse to run.
    if (bridge_script.find("</script") != std::string_view::npos) std::abort();
    std::string html;
    html.reserve(bridge_script.size() + 512);
    html +=
        "<!DOCTYPE html>\n<html lang=\"vi\" style=\"height:100%;overflow:hidden;\"><head><meta charset=\"utf-8\">\n<meta "
        "http-equiv=\"Content-Security-Policy\" content=\"";
    html += content_security_policy();
    // The app fills the window exactly: no default body margin, and the
    // window itself never scrolls (the page scrolls inside its own area).
    html += "\">\n</head><body style=\"margin:0;height:100%;overflow:hidden;\"><script>";
    html += bridge_script;
    html += "</script></body></html>\n";
    return html;
}

}  // namespace tessaloom::shell
