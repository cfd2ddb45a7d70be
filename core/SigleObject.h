#pragma once

#include <concepts>
#include <functional>
#include <memory>

// Base of singletons whose one shared instance serves the whole class tree: the first call
// of sharedManager, whichever class asks, creates an instance of that class; every call
// answers that same instance.
class SigleObject {
public:
    virtual ~SigleObject() = default;

    template <std::derived_from<SigleObject> T = SigleObject>
    static std::shared_ptr<SigleObject> sharedManager() {
        return sharedSlot([] { return std::shared_ptr<SigleObject>(std::make_shared<T>()); });
    }

    // Forgets the shared instance, as a new process would.
    static void resetForTesting();

private:
    static std::shared_ptr<SigleObject> sharedSlot(const std::function<std::shared_ptr<SigleObject>()>& make);
};
