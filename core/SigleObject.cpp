/*
 * Guards the single shared instance with a mutex.
 */
#include "core/SigleObject.h"

#include <mutex>

namespace {

std::mutex slotMutex;
std::shared_ptr<SigleObject> slot;

}  // namespace

std::shared_ptr<SigleObject> SigleObject::sharedSlot(const std::function<std::shared_ptr<SigleObject>()>& make) {
    const std::lock_guard lock(slotMutex);
    // make runs with the mutex held, so a constructor it reaches must not call sharedManager.
    if (!slot) slot = make();
    return slot;
}

void SigleObject::resetForTesting() {
    const std::lock_guard lock(slotMutex);
    slot.reset();
}
