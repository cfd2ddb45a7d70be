#pragma once

#include "platform/graphics/Image.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace svc {

// The general pasteboard: the last copied strings, images or URL text. Setting one kind
// replaces everything on it; changeCount grows with every change. Thread-safe.
class Pasteboard {
public:
    static Pasteboard& generalPasteboard();

    std::optional<std::string> string() const;
    void setString(std::string text);
    std::vector<std::string> strings() const;
    void setStrings(std::vector<std::string> texts);
    std::optional<gfx::Image> image() const;
    void setImage(gfx::Image image);
    std::optional<std::string> url() const;
    void setURL(std::string url);
    long changeCount() const;

    void resetForTesting();

private:
    Pasteboard() = default;

    mutable std::mutex mutex_;
    std::vector<std::string> strings_;
    std::vector<gfx::Image> images_;
    std::optional<std::string> url_;
    long changeCount_ = 0;
};

}  // namespace svc
