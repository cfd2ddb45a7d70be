/*
 * Builds the banner's views once, fills them with a board's data and lays them out from the width
 * alone. initWithFrame makes the subviews, so bannerImageViewURL can run again for new data
 * without building anything. layoutSubviews works out the height and writes it into the view's own
 * frame, whatever height the caller gave. A tap travels from the button through favoriteAction to
 * the owner's block.
 */
#include "forum/KRTBBSThreadsListBannerView.h"

#include "core/RemoteImages.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVLabel.h"

namespace {

// Height of the picture as a share of the view's width: 150 / 960 = 0.15625, so a width of 320
// gives a picture 50 high.
constexpr double kPictureWidthShare = 150.0 / 960.0;

}  // namespace

void KRTBBSThreadsListBannerView::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    bannerBackground = ui::View::create();
    ui::bindBackgroundColor(bannerBackground, "TABLEBG");
    addSubview(bannerBackground);

    bannerImageView = ui::ImageView::create();
    bannerImageView->setClipsToBounds(true);
    bannerImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    bannerBackground->addSubview(bannerImageView);

    bannerNameLabel = QVLabel::create();
    bannerNameLabel->setFont(gfx::Font::systemFont(15));
    bannerNameLabel->setTextAlignment(gfx::TextAlignment::Left);
    bannerNameLabel->setBackgroundColor(gfx::Color::clear());
    bannerBackground->addSubview(bannerNameLabel);

    bannerLogoImageView = ui::ImageView::create();
    bannerLogoImageView->setClipsToBounds(true);
    bannerBackground->addSubview(bannerLogoImageView);

    bannerFavoriteButton = ui::Button::create(ui::ButtonType::Custom);
    bannerFavoriteButton->setTitle(std::string("关注"), ui::ControlStates::Normal);
    bannerFavoriteButton->setTitle(std::string("已关注"), ui::ControlStates::Selected);
    bannerFavoriteButton->setTitleColor(gfx::Color::white(), ui::ControlStates::Normal);
    bannerFavoriteButton->setTitleColor(gfx::Color::white(), ui::ControlStates::Selected);
    bannerFavoriteButton->titleLabel()->setFont(gfx::Font::systemFont(12));
    bannerFavoriteButton->setBackgroundColor(gfx::Color::fromHexString("2192FF"));
    bannerFavoriteButton->layer()->setCornerRadius(4);
    // The view owns the button and the button keeps this closure, so a strong pointer here would
    // form a cycle and the view would never be freed.
    const std::weak_ptr<KRTBBSThreadsListBannerView> weak = sharedAs<KRTBBSThreadsListBannerView>();
    bannerFavoriteButton->addTarget(
        weak, [weak] { if (const auto self = weak.lock()) self->favoriteAction(); }, ui::ControlEvent::TouchUpInside);
    bannerBackground->addSubview(bannerFavoriteButton);
    setNeedsLayout();
}

void KRTBBSThreadsListBannerView::bannerImageViewURL(const std::string& bannerURL, const std::string& /*bannerEditInfo*/,
                                                     const std::string& bannerLogoURL, const std::string& bannerName,
                                                     bool isFavorite) {
    imageWithUrlStr(bannerImageView, bannerURL, gfx::Image());
    imageWithUrlStr(bannerLogoImageView, bannerLogoURL, gfx::ImageLibrary::shared().imageNamed("user_default1"));
    bannerNameLabel->setText(bannerName);
    bannerFavoriteButton->setSelected(isFavorite);
}

// The selected state stays as it was after a tap. The button is passed along so that the owner can
// change it, and without a block the tap does nothing.
void KRTBBSThreadsListBannerView::favoriteAction() {
    if (clickFavoriteButtonBlock) clickFavoriteButtonBlock(bannerFavoriteButton);
}

void KRTBBSThreadsListBannerView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double width = frame().size.width;
    const double pictureHeight = width * kPictureWidthShare;
    bannerImageView->setFrame({0, 0, width, pictureHeight});
    // Half of 61 is 30.5, which centres the logo on the picture's lower edge. At width 320 it
    // spans y 19.5 to 80.5.
    bannerLogoImageView->setFrame({15, pictureHeight - 30.5, 61, 61});
    bannerNameLabel->setFrame({bannerLogoImageView->frame().maxX() + 8, pictureHeight + 5, 100, 25});
    bannerFavoriteButton->setFrame({width - 50 - 10, pictureHeight + 6, 50, 23});
    // The button's lower edge sets the total height: at width 320 it ends at 50 + 6 + 23 = 79, so
    // the view becomes 87 high.
    const double height = bannerFavoriteButton->frame().maxY() + 8;
    // Compared before setFrame overwrites the old height. Once the height fits the width this is
    // false, so a further layout pass does not hand the header to the table again.
    const bool resized = frame().size.height != height;
    setFrame({frame().origin.x, frame().origin.y, width, height});
    bannerBackground->setFrame(bounds());
    // A table takes a new header height only when it is given its header again.
    if (resized) {
        if (const auto table = std::dynamic_pointer_cast<ui::TableView>(superview()))
            table->setTableHeaderView(sharedAs<KRTBBSThreadsListBannerView>());
    }
}
