/*
 * Reduces the convenience overloads to the one virtual layout() and holds the measurer shared by
 * the whole process. Measuring runs a full layout and keeps just its size and line count.
 * current() hands out a shared_ptr copy, so a measurer in use survives a later install().
 */
#include "platform/graphics/TextMeasurer.h"

#include "platform/graphics/PangoTextMeasurer.h"

#include <mutex>

namespace gfx {

namespace {

std::mutex& measurerMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<const TextMeasurer>& installed() {
    // Built on first use; both callers hold measurerMutex() while they use the returned reference.
    static std::shared_ptr<const TextMeasurer> measurer = std::make_shared<PangoTextMeasurer>();
    return measurer;
}

}  // namespace

TextLayout TextMeasurer::layout(std::string_view text, const Font& font, double maxWidth, LineBreakMode mode,
                                int maxLines) const {
    return layout(AttributedString(std::string(text)), font, maxWidth, mode, maxLines);
}

TextMeasurement TextMeasurer::measure(std::string_view text, const Font& font, double maxWidth, LineBreakMode mode,
                                      int maxLines) const {
    const TextLayout l = layout(text, font, maxWidth, mode, maxLines);
    return {l.size, l.lineCount};
}

TextMeasurement TextMeasurer::measure(const AttributedString& text, const Font& defaultFont, double maxWidth,
                                      LineBreakMode mode, int maxLines) const {
    const TextLayout l = layout(text, defaultFont, maxWidth, mode, maxLines);
    return {l.size, l.lineCount};
}

std::shared_ptr<const TextMeasurer> TextMeasurer::current() {
    const std::lock_guard lock(measurerMutex());
    return installed();
}

void TextMeasurer::install(std::shared_ptr<const TextMeasurer> measurer) {
    if (!measurer) measurer = std::make_shared<PangoTextMeasurer>();
    const std::lock_guard lock(measurerMutex());
    // A replaced measurer that nobody else holds is destroyed here under the lock, so its
    // destructor must not call current() or install().
    installed() = std::move(measurer);
}

void TextMeasurer::resetForTesting() { install(nullptr); }

}  // namespace gfx
