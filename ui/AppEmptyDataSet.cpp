/*
 * Covers a view with a single overlay that is recognised by its tag alone. Both add functions
 * build it through makeOverlay, which declines when the tag is already present, and
 * clearEmptyDataSet finds it again by the same tag. Going from the plain overlay to the error one
 * therefore needs a clear in between.
 */
#include "ui/AppEmptyDataSet.h"

#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/View.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "ui/BaseScreenLinks.h"

namespace {

// The overlay just made, or none when the view already has one.
std::shared_ptr<ui::View> makeOverlay(ui::View& view, std::function<void()> tapBlock) {
    // The overlay in place keeps its look and its first callback; the new tapBlock is dropped.
    if (view.viewWithTag(kEmptyDataSetTag)) return nullptr;
    auto overlay = ui::View::create(view.bounds());
    overlay->setTag(kEmptyDataSetTag);
    overlay->setUserInteractionEnabled(true);
    overlay->setBackgroundColor(gfx::Color::fromHex(0xF9F9F9));
    // Pinned to the host's four edges.
    overlay->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    view.addSubview(overlay);
    overlay->addGestureRecognizer(ui::TapGestureRecognizer::create(
        overlay, [tapBlock = std::move(tapBlock)](ui::GestureRecognizer&) {
            if (tapBlock) tapBlock();
        }));
    return overlay;
}

}  // namespace

void addEmptyDataSetWithTapBlock(ui::View& view, std::function<void()> tapBlock) {
    makeOverlay(view, std::move(tapBlock));
}

void addErrorDataSetWithTapBlock(ui::View& view, std::function<void()> tapBlock) {
    const auto overlay = makeOverlay(view, std::move(tapBlock));
    if (!overlay) return;
    // Read once, so picture and message agree with each other and do not follow later network
    // changes.
    const bool offline = BaseScreenLinks::noNetwork();
    auto image = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed(offline ? "network_error_bg" : "data_error_bg"));
    image->setUserInteractionEnabled(true);
    const gfx::Size area = overlay->bounds().size;
    // Sits 30 above the middle to leave room for the message below it.
    image->setCenter({area.width / 2, area.height / 2 - 30});
    overlay->addSubview(image);

    auto label = ui::Label::create();
    label->setFont(gfx::Font::systemFont(14));
    label->setTextColor(gfx::Color::fromHex(0xA6A6A6));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setText(fnd::stringWithFormat("%@\n%@", offline ? "没有网络了！" : "出错了！", "请检查网络后点击屏幕重试！"));
    // Measured after font, line count and text are set, since the size depends on them.
    const gfx::Size size = label->sizeThatFits({area.width, 0});
    const double top = image->frame().origin.y + image->frame().size.height + 8;
    // Centred across the host: a label 200 wide in a view 320 wide starts at x = 60.
    label->setFrame({(view.bounds().size.width - size.width) / 2, top, size.width, size.height});
    overlay->addSubview(label);
}

// Does nothing when no overlay is there.
void clearEmptyDataSet(ui::View& view) {
    if (const auto overlay = view.viewWithTag(kEmptyDataSetTag)) overlay->removeFromSuperview();
}
