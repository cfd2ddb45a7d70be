/*
 * Holds one process-wide Info under a mutex; current() copies it whole, so its values belong
 * together.
 */
#include "platform/services/Carrier.h"

namespace svc {

Carrier& Carrier::shared() {
    static Carrier instance;
    return instance;
}

Carrier::Info Carrier::current() const {
    std::lock_guard lock(mutex_);
    return info_;
}

void Carrier::setCurrent(Info info) {
    std::lock_guard lock(mutex_);
    info_ = std::move(info);
}

}  // namespace svc
