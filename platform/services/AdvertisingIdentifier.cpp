#include "platform/services/AdvertisingIdentifier.h"

#include <cctype>

#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/text/Uuid.h"

namespace svc {

namespace {

std::string readStored(const std::filesystem::path& path) {
    const auto bytes = fnd::FileSystem::readFile(path);
    if (!bytes) return {};
    std::string text(bytes->begin(), bytes->end());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

}  // namespace

AdvertisingIdentifier& AdvertisingIdentifier::shared() {
    static AdvertisingIdentifier instance;
    return instance;
}

std::filesystem::path AdvertisingIdentifier::storePath() {
    return fnd::AppFolders::library() / "AdvertisingIdentifier";
}

bool AdvertisingIdentifier::isCanonical(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'F')) {
            return false;
        }
    }
    return true;
}

std::string AdvertisingIdentifier::advertisingIdentifier() {
    std::lock_guard lock(mutex_);
    const auto path = storePath();
    if (!identifier_.empty() && loadedFrom_ == path) return identifier_;
    std::string identifier = readStored(path);
    if (!isCanonical(identifier)) {
        identifier = fnd::makeUuidString();
        fnd::AtomicFile::write(path, identifier);
    }
    identifier_ = identifier;
    loadedFrom_ = path;
    return identifier_;
}

bool AdvertisingIdentifier::isAdvertisingTrackingEnabled() const {
    std::lock_guard lock(mutex_);
    return trackingEnabled_;
}

void AdvertisingIdentifier::setAdvertisingTrackingEnabledForTesting(bool enabled) {
    std::lock_guard lock(mutex_);
    trackingEnabled_ = enabled;
}

void AdvertisingIdentifier::resetForTesting() {
    std::lock_guard lock(mutex_);
    identifier_.clear();
    loadedFrom_.clear();
    trackingEnabled_ = true;
}

}  // namespace svc
