/*
 * Draws one timeline row in three steps: the views are built once when the cell is set up, filled
 * when a model is set, and placed by hand on each layout pass. Layout works downwards, the ring
 * placing the time label, that label the title, and the title the picture, so the frames have to
 * be set in this order.
 */
#include "PictureChannel/QVGalleryTimelineViewCell.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/imageloader/WebImage.h"
#include "ui/QVLabel.h"

#include <algorithm>

namespace {

const gfx::Color kLineColour = gfx::Color::rgb255(209, 209, 209);
constexpr double kLineWidth = 0.5;
constexpr double kTopLinkHeight = 20;
constexpr double kRoundSide = 15;
constexpr double kRoundLeft = 8;
constexpr double kTimeGap = 8;
constexpr double kTitleIndent = 16;
constexpr double kSpacing = 8;
constexpr double kPictureRightInset = 32;

std::shared_ptr<ui::View> line() {
    auto view = ui::View::create();
    view->setBackgroundColor(kLineColour);
    return view;
}

}  // namespace

void QVGalleryTimelineViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    topLink = line();
    timelink = line();
    roundView = ui::View::create();
    roundView->setBackgroundColor(gfx::Color::clear());
    // Just under half of the 15-point side, which makes the bordered square look like a ring; it
    // has to change together with kRoundSide.
    roundView->layer()->setCornerRadius(7);
    roundView->layer()->setBorderWidth(kLineWidth);
    roundView->layer()->setBorderColor(kLineColour);
    timelineLabel = QVLabel::create();
    timelineLabel->setFont(gfx::Font::systemFont(13));
    timelineLabel->setTextColor(kLineColour);
    titleLabel = QVLabel::create();
    titleLabel->setFont(gfx::Font::systemFont(15));
    titleLabel->setTextColor(gfx::Color::darkGray());
    showImageView = ui::ImageView::create();
    showImageView->setClipsToBounds(true);
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             topLink, roundView, timelink, timelineLabel, titleLabel, showImageView})
        contentView()->addSubview(view);
}

void QVGalleryTimelineViewCell::setGalleryTimelineModel(const QVGalleryTimelineModel& model) {
    galleryTimelineModel_ = model;
    ui::setImageWithUrl(showImageView, model.imageURL);
    titleLabel->setText(model.title);
    timelineLabel->setText(model.timeline);
    // The labels are sized to their text during layout, so new text needs a new pass even when the
    // row keeps its size.
    setNeedsLayout();
}

void QVGalleryTimelineViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const gfx::Size size = contentView()->bounds().size;
    const gfx::Rect round{kRoundLeft, kTopLinkHeight, kRoundSide, kRoundSide};
    // Centres the thin line on the ring: 8 + (15 - 0.5) / 2 puts its left edge at 15.25.
    const double lineX = round.origin.x + (kRoundSide - kLineWidth) / 2;
    roundView->setFrame(round);
    topLink->setFrame({lineX, 0, kLineWidth, kTopLinkHeight});
    // Starts at the ring's bottom, 20 + 15 = 35, and fills the rest: 95 points in a row of 130.
    // The clamp keeps the height from going negative in a row shorter than 35.
    timelink->setFrame({lineX, round.maxY(), kLineWidth, std::max(0.0, size.height - round.maxY())});

    const gfx::Size time = timelineLabel->sizeThatFits({0, 0});
    timelineLabel->setFrame({round.maxX() + kTimeGap, round.midY() - time.height / 2, time.width, time.height});
    const double textLeft = round.maxX() + kTitleIndent;
    // With the text starting at 23 + 16 = 39, a row 320 wide leaves 320 - 32 - 39 = 249 points.
    // That is the picture's width and the most a title may take.
    const double textWidth = std::max(0.0, size.width - kPictureRightInset - textLeft);
    const gfx::Size title = titleLabel->sizeThatFits({0, 0});
    titleLabel->setFrame({textLeft, timelineLabel->frame().maxY() + kSpacing, std::min(title.width, textWidth), title.height});
    const double pictureTop = titleLabel->frame().maxY() + kSpacing;
    // The picture gets the height left above an 8-point bottom margin, so taller labels shrink it,
    // down to zero.
    showImageView->setFrame({textLeft, pictureTop, textWidth, std::max(0.0, size.height - kSpacing - pictureTop)});
}
