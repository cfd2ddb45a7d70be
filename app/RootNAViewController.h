#pragma once

#include "platform/ui/controller/NavigationController.h"

#include <memory>
#include <string>

// The root navigation controller: wraps the drawer, carries the full-screen pages and knows
// the class of the screen now on screen (its rotation rule reads it). Its bar is hidden by
// default.
class RootNAViewController : public ui::NavigationController {
public:
    static std::shared_ptr<RootNAViewController> create(const std::shared_ptr<ui::ViewController>& root = nullptr);

    const std::string& currentVCClass() const { return currentVCClass_; }
    void setCurrentVCClass(std::string className) { currentVCClass_ = std::move(className); }

protected:
    RootNAViewController() = default;
    friend class ui::ViewController;

private:
    std::string currentVCClass_;
};
