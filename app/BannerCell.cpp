/*
 * Lays out a list row once in initWithStyle and then switches it between a text form and a picture
 * form for each entry. Both forms' views exist from the start, and creatCellContentViewWith only
 * fills them and flips their hidden flags. A tap on the button goes through btnCloseEvent to the
 * block stored with the entry.
 */
#include "app/BannerCell.h"

#include "app/BannerItem.h"
#include "core/AppConfig.h"
#include "core/RemoteImages.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"

void BannerCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, reuseIdentifier);
    const gfx::Rect bounds = this->bounds();
    const double width = bounds.size.width;
    const double height = bounds.size.height;
    using namespace ui::Autoresizing;

    cellIcon = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("message"));
    // Centred vertically: in a row 44 high the icon's top is (44 - 14) / 2 = 15. The flexible top
    // and bottom margins keep it centred when the height changes.
    cellIcon->setFrame(gfx::Rect{7, (height - 14) / 2, 14, 14});
    cellIcon->setAutoresizingMask(FlexibleTopMargin | FlexibleBottomMargin);
    addSubview(cellIcon);

    cellImageV = ui::ImageView::create(bounds);
    cellImageV->setHidden(true);
    cellImageV->setContentMode(ui::ContentMode::ScaleAspectFill);
    cellImageV->setClipsToBounds(true);
    cellImageV->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(cellImageV);

    cellTitle = ui::Label::create(gfx::Rect{21, 0, width - 21, height});
    cellTitle->setHidden(true);
    cellTitle->setFont(AppConfig::sharedManager().fontNormalSystem());
    cellTitle->setTextColor(gfx::Color::rgb255(58, 58, 58));
    cellTitle->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(cellTitle);

    const gfx::Color blue = gfx::Color::rgb255(103, 178, 250);
    // In a row 320 wide the button spans 260 to 310, leaving 10 points at the right edge, which
    // the flexible left margin preserves.
    cellBtnState = ui::Button::create(gfx::Rect{width - 60, (height - 34) / 2, 50, 34});
    cellBtnState->setTitle("下载", ui::ControlStates::Normal);
    cellBtnState->setTitle("打开", ui::ControlStates::Selected);
    cellBtnState->setTitleColor(blue, ui::ControlStates::Normal);
    cellBtnState->layer()->setBorderWidth(1);
    cellBtnState->layer()->setBorderColor(blue);
    cellBtnState->layer()->setCornerRadius(5);
    cellBtnState->setAutoresizingMask(FlexibleLeftMargin | FlexibleTopMargin | FlexibleBottomMargin);
    // A strong capture would form a cycle from cell to button to closure and back, and the cell
    // would never be freed.
    const std::weak_ptr<BannerCell> weak = sharedAs<BannerCell>();
    cellBtnState->addTarget(
        weak,
        [weak](ui::Control&) {
            if (const auto self = weak.lock()) self->btnCloseEvent();
        },
        ui::ControlEvent::TouchUpInside);
    // Added last, so the button lies above the picture that fills the row.
    addSubview(cellBtnState);
}

void BannerCell::creatCellContentViewWith(const std::shared_ptr<BannerItem>& item, ClickBlock block) {
    cellItem = item;
    clickBlcok = std::move(block);
    // The item and block are already stored here, so a tap after a null item calls the block with
    // null.
    if (!item) return;
    // Each form sets all three hidden flags, because a reused row may still show the other form.
    if (item->itemType == "text") {
        cellIcon->setHidden(false);
        cellTitle->setHidden(false);
        cellTitle->setText("  " + item->itemContent);
        cellImageV->setHidden(true);
    } else if (item->itemType == "image") {
        cellIcon->setHidden(true);
        cellTitle->setHidden(true);
        cellImageV->setHidden(false);
        imageWithUrlStr(cellImageV, item->itemContent, gfx::ImageLibrary::shared().imageNamed("placehold1"));
    }
}

void BannerCell::btnCloseEvent() {
    // The flag is true while the button is not selected, that is, while it reads "下载".
    if (clickBlcok) clickBlcok(cellItem, !cellBtnState->isSelected());
}
