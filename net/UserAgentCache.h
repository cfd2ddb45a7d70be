#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace fnd {
class Semaphore;
}

// The web view's user agent, read once per cache from an off-screen web view on the main
// thread and kept for the process. A caller on another thread waits for the main thread, but
// only for the "userAgentWaitSeconds" setting: when the main thread does not answer in time,
// the call returns the configured base ("userAgentBase") without caching it.
class UserAgentCache {
public:
    UserAgentCache();
    ~UserAgentCache();
    UserAgentCache(const UserAgentCache&) = delete;
    UserAgentCache& operator=(const UserAgentCache&) = delete;

    std::string userAgent();
    // Forgets the agent; a caller still waiting for the main thread's answer returns the base.
    void resetForTesting();

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The request layer's own class-level cache (independent of the transfer object's).
UserAgentCache& classUserAgentCache();
