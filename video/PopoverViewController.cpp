/*
 * Fills one scroll view with a column of buttons and reports the pressed one through the caller's
 * block. downPathShowArr stores that block, so it has to run before presses can be reported;
 * setQulitySelectVWithArr then swaps the buttons, keeps the block and sets the flag that marks
 * later presses as a resolution choice. Each button's tag is the index of its entry, which
 * btnClick passes on with title and flag.
 */
#include "video/PopoverViewController.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Color.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/scroll/ScrollView.h"

void PopoverViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setContentSizeForViewInPopover({kWidth, kHeight});
}

void PopoverViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Also releases what the block captured; presses report nothing until downPathShowArr sets a
    // new one.
    _selectBlock = nullptr;
}

double PopoverViewController::addButtons(const fnd::Json& entries, const char* key) {
    double y = 0;
    if (!entries.is_array()) return y;
    // The buttons keep their handlers, so a strong pointer there would make the page own itself
    // through its views.
    const std::weak_ptr<PopoverViewController> weak = sharedAs<PopoverViewController>();
    long index = 0;
    for (const auto& entry : entries) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundColor(gfx::Color::clear());
        button->setTitleColor(gfx::Color::black(), ui::ControlStates::Normal);
        const auto found = entry.is_object() ? entry.find(key) : entry.end();
        // An entry without the key still gets a button, untitled, so the tags keep matching
        // positions in the array.
        button->setTitle(entry.is_object() && found != entry.end() ? stripNullWithString(*found) : std::string(),
                         ui::ControlStates::Normal);
        // Three entries land at y 0, 44 and 88, and the returned height is 132.
        button->setFrame({0, y, kWidth, kButtonHeight});
        button->setTag(index++);
        button->addTarget(
            weak,
            [weak](ui::Control& control) {
                const auto self = weak.lock();
                if (auto* pressed = dynamic_cast<ui::Button*>(&control); self && pressed) self->btnClick(*pressed);
            },
            ui::ControlEvent::TouchUpInside);
        _scrollV->addSubview(button);
        y += kButtonHeight;
    }
    return y;
}

void PopoverViewController::downPathShowArr(const fnd::Json& paths, SelectBlock block) {
    if (!_scrollV) {
        _scrollV = ui::ScrollView::create({0, 0, kWidth, kHeight});
        _scrollV->setScrollEnabled(true);
    }
    const double height = addButtons(paths, "name");
    view()->addSubview(_scrollV);
    _scrollV->setContentSize({kWidth, height});
    _selectBlock = std::move(block);
}

void PopoverViewController::setQulitySelectVWithArr(const fnd::Json& qualities) {
    setTitle("选择视频下载的分辨率");
    _qulitySelet = true;
    if (!_scrollV) _scrollV = ui::ScrollView::create({0, 0, kWidth, kHeight});
    // A copy of the list, because each removal changes the scroll view's own children.
    const auto children = _scrollV->subviews();
    for (const auto& child : children) child->removeFromSuperview();
    const double height = addButtons(qualities, "quality");
    // Four entries need 176 and get the short frame of 200; five need 220 and get the full 540.
    _scrollV->setFrame({0, 0, kWidth, height > kShortListHeight ? kHeight : kShortListHeight});
    view()->addSubview(_scrollV);
    _scrollV->setContentSize({kWidth, height});
}

void PopoverViewController::btnClick(ui::Button& button) {
    const auto title = button.titleForState(ui::ControlStates::Normal).value_or("");
    fnd::log(title);
    if (_selectBlock) _selectBlock(title, _qulitySelet, button.tag());
}

float PopoverViewController::heightForScrollV() const {
    // The frame's height plus 50: 250 for a short list, 590 for a full one, 50 before there is a
    // scroll view.
    return static_cast<float>((_scrollV ? _scrollV->frame().size.height : 0) + 50);
}
