/*
 * Supplies the app's fonts and picks logo settings from a match's label text. The instance getters
 * share one path: grown() settles the size, and lazyFont() builds the font into its member on the
 * first read and hands back that same object afterwards. The two static functions build a new font
 * per call and take the screen flag from the shared configuration.
 */
#include "core/AppConfig.h"

#include "platform/foundation/text/StringFunctions.h"
#include "platform/foundation/text/Unicode.h"

namespace {

// The size counts only while the slot is empty, so isiPhone6_6Plus has to be set before the first
// read; changing it later leaves built fonts as they are. A font stored through a setter
// beforehand is returned as it stands.
const gfx::Font& lazyFont(std::optional<gfx::Font>& slot, bool bold, double size) {
    if (!slot) slot = bold ? gfx::Font::boldSystemFont(size) : gfx::Font::systemFont(size);
    return *slot;
}

double grown(double size, bool large) { return large ? size + 2 : size; }

}  // namespace

const gfx::Font& AppConfig::fontSmallSystem() { return lazyFont(fontSmallSystem_, false, grown(12, isiPhone6_6Plus)); }
const gfx::Font& AppConfig::fontSmallBold() { return lazyFont(fontSmallBold_, true, grown(12, isiPhone6_6Plus)); }
const gfx::Font& AppConfig::fontNormalSystem() {
    return lazyFont(fontNormalSystem_, false, grown(14, isiPhone6_6Plus));
}
const gfx::Font& AppConfig::fontNormalBold() {
    return lazyFont(fontNormalBold_, true, grown(14, isLargePhoneScreen()));
}
const gfx::Font& AppConfig::fontBigSystem() { return lazyFont(fontBigSystem_, false, grown(16, isiPhone6_6Plus)); }
const gfx::Font& AppConfig::fontBigBold() { return lazyFont(fontBigBold_, true, grown(16, isiPhone6_6Plus)); }

gfx::Font AppConfig::fontCustomWithSize(double size) {
    return gfx::Font::systemFont(grown(size, sharedManager().isiPhone6_6Plus));
}

gfx::Font AppConfig::fontBoldCustomWithSize(double size) {
    return gfx::Font::boldSystemFont(grown(size, sharedManager().isiPhone6_6Plus));
}

std::string AppConfig::iconDomainByLabels(const std::string& labels) const {
    const std::string lower = fnd::lowercased(labels);
    const bool football = fnd::contains(lower, "足球") || fnd::contains(lower, "zuqiu") || fnd::contains(lower, "football");
    // Labels without a football word, an empty text included, fall to the NBA base.
    return football ? iconZuqiuDomain : iconNBADomain;
}

std::string AppConfig::iconTypeByLabels(const std::string& labels) const {
    const bool football = fnd::contains(labels, "足球") || fnd::contains(labels, "zuqiu");
    return football ? iconZuqiuType : iconNBAType;
}
