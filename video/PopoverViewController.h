#pragma once

#include "platform/foundation/JsonFwd.h"
#include "ui/BaseViewController.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class ScrollView;
}  // namespace ui

// A small chooser meant for a popover: a column of plain text buttons, first the download paths
// of a video ("name" of each entry), then, when the caller asks, the resolutions of the chosen
// path ("quality"). The choice goes back through the block with the button's title, whether it
// was a resolution and the entry's index. The block is dropped when the chooser disappears.
class PopoverViewController : public BaseViewController {
public:
    using SelectBlock = std::function<void(const std::string& title, bool quality, long index)>;
    static constexpr double kWidth = 420;
    static constexpr double kHeight = 540;
    static constexpr double kButtonHeight = 44;
    static constexpr double kShortListHeight = 200;

    std::string className() const override { return "PopoverViewController"; }
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void downPathShowArr(const fnd::Json& paths, SelectBlock block);
    void setQulitySelectVWithArr(const fnd::Json& qualities);
    void btnClick(ui::Button& button);
    float heightForScrollV() const;

    std::shared_ptr<ui::ScrollView> _scrollV;
    bool _qulitySelet = false;
    bool hasSelectBlock() const { return static_cast<bool>(_selectBlock); }

protected:
    PopoverViewController() = default;
    friend class ui::ViewController;

private:
    // One button per entry, titled with its `key` text, from y 0 down; returns the total height.
    double addButtons(const fnd::Json& entries, const char* key);
    SelectBlock _selectBlock;
};
