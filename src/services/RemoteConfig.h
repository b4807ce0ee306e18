// Remote configuration: a flat JSON object of setting keys, written into the preference
// store. Only the keys the game knows are taken, each with the type it is read with; a
// value of the wrong type is logged and its key keeps what it had (the built-in default on
// a fresh install). A document that is not a JSON object changes nothing.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Prefs;
}

namespace kegloop {

struct RemoteConfigResult {
    bool parsed = false;   // the text was a JSON object
    int written = 0;       // keys stored
    int rejected = 0;      // keys of the wrong type
    int unknown = 0;       // keys the game does not read (ignored)
    std::string version;   // the "Version" value when one was written
};

class RemoteConfig {
public:
    /// Parses `text` and writes the keys it may set into `prefs`. `origin` names the
    /// source in log lines.
    static RemoteConfigResult Apply(std::string_view text, engine::Prefs& prefs, const std::string& origin);
    /// True when `key` is a key the remote configuration writes.
    static bool IsRemoteKey(std::string_view key);
};

}  // namespace kegloop
