// Opening a web address in the desktop's browser. Only http(s) addresses pass; the address
// goes to the opener as one argument, never through a shell, so it cannot run commands.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Url {
public:
    /// Hands an http(s) address to the desktop opener (xdg-open); false (logged) otherwise.
    static bool Open(const std::string& url);
    /// Replaces the desktop opener (tests, headless runs); empty restores it.
    static void SetOpener(std::function<bool(const std::string&)> opener);
};

}  // namespace engine
