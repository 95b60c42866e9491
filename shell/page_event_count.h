#pragma once
// How many of the current page's event messages the host has handled. Every
// edit list carries this count as `seen`, and the bridge drops a field value
// the host made before it had seen the user's latest typing in that field.
// The bridge of a page loaded anew counts its messages from zero, and so must
// this count: left running, every later list would claim messages the new page
// never sent, and no stale value would ever be dropped again.
#include <cstdint>

namespace tessaloom::shell {

class PageEventCount {
public:
    // One page event message reached the host.
    void note_event() { ++handled_; }
    // The web process died and an empty page is loading in its place.
    void page_reloaded() { handled_ = 0; }
    // The count the next edit list carries.
    std::uint64_t seen() const { return handled_; }

private:
    std::uint64_t handled_ = 0;
};

}  // namespace tessaloom::shell
