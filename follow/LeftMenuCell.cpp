/*
 * Lays out a row once from the frame it is created with and leaves later width changes to the
 * autoresizing masks. Name and arrow only display; the clear button above them receives the taps.
 * Pictures come afterwards through the two setters, the icon first from the picture store and only
 * then from the network.
 */
#include "follow/LeftMenuCell.h"

#include "PictureChannel/ImageManger.h"
#include "core/Common.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/imageloader/WebImage.h"
#include "ui/BtnCustom.h"

void LeftMenuCell::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    using namespace ui::Autoresizing;
    const gfx::Rect bounds = this->bounds();
    const double width = bounds.size.width;
    const double height = bounds.size.height;

    cellName = BtnCustom::create(bounds);
    cellName->setUserInteractionEnabled(false);
    cellName->setBackgroundColor(gfx::Color::clear());
    cellName->setTitleColor(gfx::Color::black(), ui::ControlStates::Normal);
    cellName->titleLabel()->setFont(gfx::Font::systemFont(18));
    // Icon and title share a 40-point band centred on the creation height: a 44-point row puts
    // both at y = 2.
    cellName->setRectImge({0, (height - 40) / 2, 40, 40});
    cellName->setRectTitle({70, (height - 40) / 2, width - 70, 40});
    cellName->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    cellName->setAutoresizingMask(FlexibleWidth);
    addSubview(cellName);

    const bool pad = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
    // The arrow's top is fixed per device kind and does not follow the height. At width 320 it
    // starts at x = 285 and ends 15 points before the edge.
    cellArrow = ui::Button::create(gfx::Rect{width - 35, pad ? 20.0 : 13.0, kArrowSide, kArrowSide});
    cellArrow->setUserInteractionEnabled(false);
    cellArrow->setAutoresizingMask(FlexibleLeftMargin);
    addSubview(cellArrow);

    // Added after name and arrow so that it lies over them; it is also the one part whose height
    // follows the row.
    cellBgBtn = ui::Button::create(bounds);
    cellBgBtn->setBackgroundColor(gfx::Color::clear());
    cellBgBtn->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(cellBgBtn);

    cellSeqline = ui::View::create(gfx::Rect{0, height - 1, width, 1});
    cellSeqline->setBackgroundColor(gfx::Color::rgb255(249, 249, 249));
    cellSeqline->setAutoresizingMask(FlexibleWidth);
    addSubview(cellSeqline);
}

void LeftMenuCell::setArrowImageWithLevelCell(long /*level*/) {
    auto& images = gfx::ImageLibrary::shared();
    // The arrow has no picture until this is called. Later, switching the button's selected state
    // is enough to change it.
    cellArrow->setImage(images.imageNamed("set_arrow"), ui::ControlStates::Normal);
    cellArrow->setImage(images.imageNamed("set_arrow1"), ui::ControlStates::Selected);
}

void LeftMenuCell::setIconImageShowInBtnWithImageName(const std::string& name) {
    auto& store = ImageManger::sharedManager();
    if (store.imageExitAtPathWithImageName(name)) {
        cellName->setImage(store.imageReadFromPathWithImageName(name), ui::ControlStates::Normal);
        return;
    }
    // Only the URL is rewritten; the untouched name stays the key for the store.
    const std::string url = Common::replacingCharForDomainWithURL(name);
    const gfx::Image placeholder = gfx::ImageLibrary::shared().imageNamed("其他.png");
    // The loader retries a URL that failed before: nothing remembers failures.
    ui::setImageWithUrl(cellName, ui::ControlStates::Normal, url, placeholder, ui::ImageLoadOption::None,
                        [name](const ui::ImageLoadResult& result) {
                            // Saving under the original name lets the store check above succeed
                            // next time. The callback captures the name and not the cell, so it
                            // does not depend on the row still existing.
                            if (result.image) ImageManger::sharedManager().imageSaveToPathWithImageName(name, result.image);
                        });
}
