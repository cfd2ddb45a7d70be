#pragma once

#include "platform/foundation/Task.h"
#include "platform/ui/controller/ViewController.h"

#include <functional>
#include <memory>

namespace ui {

class PanGestureRecognizer;
class TapGestureRecognizer;

enum class DrawerSide { None = 0, Left = 1, Right = 2 };

// Which gestures open a closed drawer (combined with |).
using OpenDrawerGestureMode = unsigned;
namespace OpenDrawerGestureModes {
inline constexpr OpenDrawerGestureMode None = 0;
inline constexpr OpenDrawerGestureMode PanningNavigationBar = 1u << 1;
inline constexpr OpenDrawerGestureMode PanningCenterView = 1u << 2;
inline constexpr OpenDrawerGestureMode BezelPanningCenterView = 1u << 3;
inline constexpr OpenDrawerGestureMode All = 0xFFFFu;
}  // namespace OpenDrawerGestureModes

// Which gestures close an open drawer (combined with |).
using CloseDrawerGestureMode = unsigned;
namespace CloseDrawerGestureModes {
inline constexpr CloseDrawerGestureMode None = 0;
inline constexpr CloseDrawerGestureMode PanningNavigationBar = 1u << 1;
inline constexpr CloseDrawerGestureMode PanningCenterView = 1u << 2;
inline constexpr CloseDrawerGestureMode BezelPanningCenterView = 1u << 3;
inline constexpr CloseDrawerGestureMode TapNavigationBar = 1u << 4;
inline constexpr CloseDrawerGestureMode TapCenterView = 1u << 5;
inline constexpr CloseDrawerGestureMode PanningDrawerView = 1u << 6;
inline constexpr CloseDrawerGestureMode All = 0xFFFFu;
}  // namespace CloseDrawerGestureModes

// The side-drawer container: a centre controller that slides right to show the left drawer
// (maximumLeftDrawerWidth wide) behind it. Opening or closing takes distance / 840 points per
// second on the clock when animated (at least 0.15 s); the drawer gets viewWillAppear at the
// start of an opening and viewDidAppear at its end (disappear calls likewise on closing); the
// centre keeps its appearance. Gestures: a pan that starts over the centre (anywhere with
// PanningCenterView, within 20 points of the left edge with BezelPanningCenterView, within the
// top 64 points with PanningNavigationBar) opens when released past half the width or moving
// right; with the drawer open a tap on the centre (TapCenterView / TapNavigationBar) or a pan
// to the left (the panning modes) closes it.
class DrawerController : public ViewController {
public:
    using Completion = std::function<void(bool finished)>;

    static std::shared_ptr<DrawerController> create(const std::shared_ptr<ViewController>& center,
                                                    const std::shared_ptr<ViewController>& left);
    std::string className() const override {
        return registeredClassName().empty() ? "MMDrawerController" : registeredClassName();
    }

    static constexpr double kAnimationVelocity = 840;

    std::shared_ptr<ViewController> centerViewController() const { return center_; }
    void setCenterViewController(const std::shared_ptr<ViewController>& controller, bool closeAnimated = false,
                                 Completion completion = nullptr);
    std::shared_ptr<ViewController> leftDrawerViewController() const { return left_; }
    void setLeftDrawerViewController(const std::shared_ptr<ViewController>& controller);

    double maximumLeftDrawerWidth() const { return maximumLeftWidth_; }
    void setMaximumLeftDrawerWidth(double width);
    DrawerSide openSide() const { return openSide_; }
    // How much of the drawer shows now (the centre's offset).
    double visibleLeftDrawerWidth() const;

    void openDrawerSide(DrawerSide side, bool animated, Completion completion = nullptr);
    void closeDrawerAnimated(bool animated, Completion completion = nullptr);
    void toggleDrawerSide(DrawerSide side, bool animated, Completion completion = nullptr);
    bool isAnimating() const { return animating_; }

    OpenDrawerGestureMode openDrawerGestureModeMask() const { return openMask_; }
    void setOpenDrawerGestureModeMask(OpenDrawerGestureMode mask) { openMask_ = mask; }
    CloseDrawerGestureMode closeDrawerGestureModeMask() const { return closeMask_; }
    void setCloseDrawerGestureModeMask(CloseDrawerGestureMode mask) { closeMask_ = mask; }
    bool showsShadow() const { return showsShadow_; }
    void setShowsShadow(bool on);

    void loadView() override;
    void layoutContent();

protected:
    DrawerController() = default;
    friend class ViewController;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    void willShowChildScreens() override;

private:
    void moveCenter(double offset, bool animated, std::function<void()> done);
    bool panMayBegin() const;
    void handlePan();
    void handleTap();
    void updateShadow();

    std::shared_ptr<ViewController> center_;
    std::shared_ptr<ViewController> left_;
    std::shared_ptr<View> centerContainer_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    double maximumLeftWidth_ = 280;
    double offset_ = 0;
    double panStartOffset_ = 0;
    bool panOpening_ = false;
    bool panActive_ = false;
    DrawerSide openSide_ = DrawerSide::None;
    bool animating_ = false;
    bool showsShadow_ = true;
    OpenDrawerGestureMode openMask_ = OpenDrawerGestureModes::None;
    CloseDrawerGestureMode closeMask_ = CloseDrawerGestureModes::None;
    fnd::TaskId pending_ = 0;
};

}  // namespace ui
