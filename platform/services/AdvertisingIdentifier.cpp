#include "platform/services/AdvertisingIdentifier.h"

#include <cctype>

#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/StoredFile.h"
#include "platform/foundation/text/Uuid.h"

namespace svc {

namespace {

// The identifier and whether its file may be written: a file holding anything but an identifier
// (a line end aside) is set aside, one that cannot be opened now is left as it is (the run then
// goes on with a new identifier in memory).
struct StoredIdentifier {
    std::string text;
    bool mayBeWritten = true;
};

std::optional<fnd::Json> identifierIn(std::string_view bytes) {
    std::string text(bytes);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (!AdvertisingIdentifier::isCanonical(text)) return std::nullopt;
    return fnd::Json(text);
}

StoredIdentifier readStored(const std::filesystem::path& path) {
    // An identifier is 36 characters; a little room is left for line ends.
    const auto read = fnd::readStoredFile(path, {64, identifierIn});
    if (!read.wasRead()) return {{}, read.mayBeWritten()};
    return {read.value.get<std::string>(), true};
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
    const auto stored = readStored(path);
    std::string identifier = stored.text;
    if (!isCanonical(identifier)) {
        identifier = fnd::makeUuidString();
        if (stored.mayBeWritten) fnd::AtomicFile::write(path, identifier);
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
