#pragma once

#include "app/KRTBannerContent.h"
#include "platform/ui/core/View.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace fnd {
class Timer;
}  // namespace fnd
namespace ui {
class ImageView;
class ViewController;
}  // namespace ui

// A pop-up advertisement over the whole window: the entry's square picture in the middle of a
// faint veil, a close mark above the picture's top right corner. It appears once the picture
// load completes, fades in, closes by itself after the entry's duration in whole seconds
// (a one-second tick) and on any tap; a tap on the picture also runs the owner's tap action.
// A container already holding a pop-up (tag 8888) gets no second one. It sends no ping.
class QVPopBannerView : public ui::View {
public:
    static constexpr long kPopBannerTag = 8888;

    static void popWithBanner(const KRTBannerContent& banner, std::function<void()> tapAction);
    // Over the page (its navigation controller's view when it has one), or the key window
    // when there is none. The caller keeps no reference: the picture load, then the container
    // keep the view alive (a pop-up dropped because one is already shown goes at once).
    static void popWithBanner(const KRTBannerContent& banner, const std::shared_ptr<ui::ViewController>& viewController,
                              std::function<void()> tapAction);
    // The entry of the last pop-up asked for (none before the first), for the owners' tests.
    static std::shared_ptr<const KRTBannerContent> lastShownBanner();
    static void resetForTesting();

    std::string className() const override { return "QVPopBannerView"; }

    KRTBannerContent banner;
    std::weak_ptr<ui::ViewController> viewController;
    std::function<void()> tapAction;
    std::shared_ptr<fnd::Timer> timer;
    // Seconds since showing.
    std::int64_t duration = 0;
    std::shared_ptr<ui::View> backgroundView;

    // Made on first read.
    const std::shared_ptr<ui::ImageView>& imageView();
    const std::shared_ptr<ui::ImageView>& closeImageView();

    void show();
    void dismiss();
    void startTimer();
    void stopTimer();
    void timerAction();
    void imgTapAction();

protected:
    QVPopBannerView() = default;
    friend class ui::View;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void createViews();
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ImageView> closeImageView_;
};
