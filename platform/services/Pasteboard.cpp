/*
 * Keeps one process-wide set of strings, images and URL text behind a single mutex. Each setter
 * swaps the contents and raises the change count within one locked section, so a getter sees the
 * old state or the new one, never a half-replaced one. Getters return copies, which later changes
 * do not touch.
 */
#include "platform/services/Pasteboard.h"

namespace svc {

Pasteboard& Pasteboard::generalPasteboard() {
    static Pasteboard board;
    return board;
}

std::optional<std::string> Pasteboard::string() const {
    std::lock_guard lock(mutex_);
    if (strings_.empty()) return std::nullopt;
    return strings_.front();
}

// Takes no lock itself: setStrings() locks mutex_, which is not recursive, so locking here as well
// would deadlock.
void Pasteboard::setString(std::string text) { setStrings({std::move(text)}); }

std::vector<std::string> Pasteboard::strings() const {
    std::lock_guard lock(mutex_);
    return strings_;
}

void Pasteboard::setStrings(std::vector<std::string> texts) {
    std::lock_guard lock(mutex_);
    strings_ = std::move(texts);
    images_.clear();
    url_.reset();
    ++changeCount_;
}

std::optional<gfx::Image> Pasteboard::image() const {
    std::lock_guard lock(mutex_);
    if (images_.empty()) return std::nullopt;
    return images_.front();
}

void Pasteboard::setImage(gfx::Image image) {
    std::lock_guard lock(mutex_);
    strings_.clear();
    url_.reset();
    images_ = {std::move(image)};
    ++changeCount_;
}

std::optional<std::string> Pasteboard::url() const {
    std::lock_guard lock(mutex_);
    return url_;
}

void Pasteboard::setURL(std::string url) {
    std::lock_guard lock(mutex_);
    // The address counts as text too, so string() returns it; it is copied here because url is
    // moved from below.
    strings_ = {url};
    images_.clear();
    url_ = std::move(url);
    ++changeCount_;
}

long Pasteboard::changeCount() const {
    std::lock_guard lock(mutex_);
    return changeCount_;
}

void Pasteboard::resetForTesting() {
    std::lock_guard lock(mutex_);
    strings_.clear();
    images_.clear();
    url_.reset();
    changeCount_ = 0;
}

}  // namespace svc
