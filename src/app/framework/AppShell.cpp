/*
 * Defines the shared shell pointer, null at start, and the screen names for logs.
 */
#include "app/framework/AppShell.h"

#include <iterator>

namespace kegloop {

AppShell* AppShell::Instance = nullptr;

const char* ScreenName(screen s) {
    // Indexed by the enum's value, so the order must match it; a negative value wraps to a huge
    // index and gives "?".
    static const char* const names[] = {"shop",       "home",     "menuchap",   "menulevel", "game",    "pause",
                                        "gameover",   "win",      "quit",       "endchapter", "message", "get3star",
                                        "adsOffLine", "setting",  "adpanel",    "comingsoon"};
    auto i = size_t(s);
    return i < std::size(names) ? names[i] : "?";
}

}  // namespace kegloop
