#pragma once

#include "platform/ui/controller/NavigationController.h"

#include <memory>

// The themed navigation controller of the tabs and presented stacks: opaque bar coloured by
// "BAR", buttons by "TINT", a bold 18 pt title (white by day, "#999999" at night after a theme
// change), and rotation only when the rotation setting is on or the stack shows a video.
class BaseNAViewController : public ui::NavigationController {
public:
    static std::shared_ptr<BaseNAViewController> create(const std::shared_ptr<ui::ViewController>& root = nullptr);
    ~BaseNAViewController() override;

    void viewDidLoad() override;
    void changeMode();

    bool shouldAutorotate() const override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const;

    bool isVideo() const { return isVideo_; }
    void setIsVideo(bool isVideo) { isVideo_ = isVideo; }

protected:
    BaseNAViewController() = default;
    friend class ui::ViewController;

private:
    bool isVideo_ = false;
};
