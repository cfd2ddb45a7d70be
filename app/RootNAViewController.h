#pragma once

#include "platform/ui/controller/NavigationController.h"

#include <memory>
#include <string>

// The root navigation stack: its root is the drawer container and full-screen pages are pushed
// on it. It is its own navigation delegate: its bar hides over the drawer and shows for every
// other page. It rotates only when the rotation setting is on, applies the iPad first-run
// rotation default once, and colours its title for the day or night theme.
class RootNAViewController : public ui::NavigationController,
                             public ui::NavigationControllerDelegate {
public:
    static std::shared_ptr<RootNAViewController> create(const std::shared_ptr<ui::ViewController>& root = nullptr);
    ~RootNAViewController() override;
    std::string className() const override { return "RootNAViewController"; }

    // The class name of the screen that last appeared (base screens set it).
    const std::string& currentVCClass() const { return currentVCClass_; }
    void setCurrentVCClass(std::string className) { currentVCClass_ = std::move(className); }

    void viewDidLoad() override;
    // The title colours of the theme now on (white by day, "#999999" at night).
    void changeMode();
    void navigationControllerWillShowViewControllerAnimated(ui::NavigationController& navigationController,
                                                            ui::ViewController& viewController,
                                                            bool animated) override;

    bool shouldAutorotate() const override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const;
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;

protected:
    RootNAViewController() = default;
    friend class ui::ViewController;

private:
    void applyPadFirstRunRotation();
    std::string currentVCClass_;
};
