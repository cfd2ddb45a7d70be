#pragma once

#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

class ActivityIndicatorView;
class Label;

enum class ProgressHUDMode {
    Indeterminate = 0,  // a spinning indicator
    Determinate = 1,    // a pie filled by `progress`
    CustomView = 2,     // the caller's view
    Text = 3,           // labels only
};

// A progress overlay covering a view: a dark rounded bezel in its centre holding an indicator
// (by mode), a label and a details label. It takes the touches of the view it covers unless
// setBlocksTouches(false). Showing and hiding fade (0.3 s when animated, on the clock); a hide
// may be delayed. After hiding it runs its completion and, when removeFromSuperViewOnHide is
// set, leaves its superview. Main thread only.
class ProgressHUD : public View {
public:
    static constexpr double kFadeDuration = 0.3;

    // A HUD covering `view`, added to it and shown (removeFromSuperViewOnHide set).
    static std::shared_ptr<ProgressHUD> showHUDAddedTo(const std::shared_ptr<View>& view, bool animated);
    // Hides the topmost HUD of `view`; false when there is none.
    static bool hideHUDForView(const std::shared_ptr<View>& view, bool animated);
    // The topmost HUD among `view`'s subviews.
    static std::shared_ptr<ProgressHUD> HUDForView(const std::shared_ptr<View>& view);

    // The app-wide status HUD over the key window: shows `status` (replacing the text of the
    // one already shown), letting touches through to the screen or blocking them.
    static std::shared_ptr<ProgressHUD> showWithStatus(const std::string& status, bool blockTouches = false);
    // Hides the app-wide status HUD, if shown.
    static void dismiss();
    static std::shared_ptr<ProgressHUD> statusHUD();

    static std::shared_ptr<ProgressHUD> create(const std::shared_ptr<View>& view);
    std::string className() const override { return "QVProgressHUD"; }

    ProgressHUDMode mode() const { return mode_; }
    void setMode(ProgressHUDMode mode);
    const std::string& labelText() const { return labelText_; }
    void setLabelText(std::string text);
    const std::string& detailsLabelText() const { return detailsText_; }
    void setDetailsLabelText(std::string text);
    double progress() const { return progress_; }
    void setProgress(double progress);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    bool dimBackground() const { return dimBackground_; }
    void setDimBackground(bool dim);
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }
    bool blocksTouches() const { return isUserInteractionEnabled(); }
    void setBlocksTouches(bool block) { setUserInteractionEnabled(block); }
    void setCompletionBlock(std::function<void()> completion) { completion_ = std::move(completion); }

    void show(bool animated);
    void hide(bool animated);
    // Hides after `delay` seconds on the clock (a later show cancels it).
    void hide(bool animated, double delay);
    // True from show until the hide has finished.
    bool isShowing() const { return showing_; }

    const std::shared_ptr<Label>& label() const { return label_; }
    const std::shared_ptr<Label>& detailsLabel() const { return detailsLabel_; }
    const std::shared_ptr<View>& bezel() const { return bezel_; }
    const std::shared_ptr<ActivityIndicatorView>& indicator() const { return indicator_; }

    void layoutSubviews() override;

    static void resetForTesting();

protected:
    friend class View;
    ProgressHUD() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void updateIndicator();
    void finishHide();

    ProgressHUDMode mode_ = ProgressHUDMode::Indeterminate;
    std::string labelText_;
    std::string detailsText_;
    double progress_ = 0;
    bool dimBackground_ = false;
    bool removeOnHide_ = false;
    bool showing_ = false;
    std::uint64_t hideGeneration_ = 0;
    std::function<void()> completion_;
    std::shared_ptr<View> bezel_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<Label> detailsLabel_;
    std::shared_ptr<ActivityIndicatorView> indicator_;
    std::shared_ptr<View> pie_;
    std::shared_ptr<View> customView_;
};

}  // namespace ui
