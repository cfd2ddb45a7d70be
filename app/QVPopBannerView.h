#pragma once

#include <functional>
#include <memory>

struct KRTBannerContent;

// The home pop-up banner over the key window. This form records the entry it was asked to show;
// the shell's work gives it its view.
class QVPopBannerView {
public:
    static void popWithBanner(const KRTBannerContent& banner, std::function<void()> tapAction);
    // The entry last shown and its tap action (none before the first).
    static std::shared_ptr<const KRTBannerContent> lastShownBanner();
    static void tapLastShown();
    static void resetForTesting();
};
