/*
 * Builds the box for a quoted post and keeps its layout right while inline pictures arrive. create
 * stores the post and then runs build, which makes the labels and thumbnails, starts the picture
 * downloads and places the parts. An arriving picture sets the text again, places everything anew
 * and tells the owner through heightChangedBlock. Placing and the static height functions share
 * the same text measurement, so the owner's height and the inner layout agree.
 */
#include "forum/KRTBBSReplyChildView.h"

#include "forum/ForumPictureCopies.h"
#include "forum/ForumPostViews.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVLabel.h"

#include <cmath>

std::shared_ptr<KRTBBSReplyChildView> KRTBBSReplyChildView::create(const gfx::Rect& frame,
                                                                          std::shared_ptr<KRTBBSPostModel> upost,
                                                                          bool isForBackgroundColor) {
    auto view = make<KRTBBSReplyChildView>(frame);
    // The post and the colour choice must be in place before build, which reads both.
    view->upostModule_ = std::move(upost);
    view->isForBackgroundColor_ = isForBackgroundColor;
    view->build();
    return view;
}

double KRTBBSReplyChildView::heightContentWithModule(const KRTBBSPostModel& module, double contentSizeW) {
    return forum_post_views::textHeight(module.message, contentSizeW);
}

double KRTBBSReplyChildView::heightImageViewsWithModule(const KRTBBSPostModel& module, double contentSizeW) {
    return forum_post_views::thumbnailsHeight(module.img_list.size(), contentSizeW);
}

double KRTBBSReplyChildView::heightRowWithModule(const KRTBBSPostModel& module, double contentSizeW) {
    // Of the 49 fixed points, 34 lie above the text (8, the 18-point name line and 8) and 5
    // between text and pictures. Text of 60.2 and pictures of 100 make 209.2, rounded up to 210.
    const double height =
        heightContentWithModule(module, contentSizeW) + heightImageViewsWithModule(module, contentSizeW) + 8 + 41;
    // Narrowing to float first drops tiny calculation errors, so 210.0000000001 stays 210 instead
    // of becoming 211.
    return std::ceil(static_cast<float>(height));
}

void KRTBBSReplyChildView::build() {
    const double width = frame().size.width;
    ui::bindBackgroundColor(sharedAs<KRTBBSReplyChildView>(), isForBackgroundColor_ ? "NEIYE_CELL" : "NEIYE_SUB_CELL");
    layer()->setBorderWidth(0.5);
    layer()->setBorderColor(gfx::Color::lightGray());

    nameLabel_ = QVLabel::create({8, 8, width - 16, 18});
    nameLabel_->setFont(gfx::Font::systemFont(15));
    nameLabel_->setBackgroundColor(gfx::Color::clear());
    nameLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    addSubview(nameLabel_);
    // Without a post the view remains a bordered box with an empty name line, and contentLabel_
    // stays null.
    if (!upostModule_) return;
    nameLabel_->setText(fnd::stringWithFormat("%@发表于%@", upostModule_->author,
                                              forum_post_views::relativeTime(upostModule_->dateline)));

    contentLabel_ = forum_post_views::contentLabel();
    // The height is zero for now; placeContent measures it after the text is set.
    contentLabel_->setFrame({8, nameLabel_->frame().maxY() + 8, width - 16, 0});
    contentLabel_->setDelegate(sharedAs<ui::MarkupLabelDelegate>());
    addSubview(contentLabel_);
    if (upostModule_->message.find("<img") != std::string::npos) {
        // The addresses are collected before the message is rewritten, since afterwards it names
        // the local copies.
        const auto urls = forum_pictures::quotePictureUrls(upostModule_->message);
        // This changes the post shared with the owner, so a later heightRowWithModule on that post
        // measures the same text that is shown here.
        upostModule_->message = forum_pictures::rewriteToCopies(upostModule_->message, urls);
        const std::weak_ptr<KRTBBSReplyChildView> weak = sharedAs<KRTBBSReplyChildView>();
        // The weak pointer lets the view go away while pictures are still loading.
        forum_pictures::fetchCopies(urls, weak, [weak] {
            if (const auto self = weak.lock()) self->pictureArrived();
        });
    }
    fillContent();
    contentImageViews_ = forum_post_views::thumbnails(upostModule_->img_list, nullptr);
    for (const auto& view : contentImageViews_) addSubview(view);
    placeContent();
}

// Needs the post and both labels, so it is called once build has got past its early return.
void KRTBBSReplyChildView::placeContent() {
    const double width = frame().size.width;
    contentLabel_->setFrame({8, nameLabel_->frame().maxY() + 8, width - 16, heightContentWithModule(*upostModule_, width)});
    // One side for placing and measuring: the height reserves (width - 32) / 3 per row.
    const double side = (width - 32) / 3;
    // A width of 332 gives a side of 100. Picture 4 then falls in row 1, column 1, at x 8 + 108 =
    // 116 and 5 + 108 = 113 below the text.
    for (std::size_t index = 0; index < contentImageViews_.size(); ++index) {
        // The division is done on integers before the cast, which is what yields whole row
        // numbers.
        const double row = static_cast<double>(index / 3);
        const double column = static_cast<double>(index % 3);
        contentImageViews_[index]->setFrame(
            {8 + column * (side + 8), contentLabel_->frame().maxY() + 5 + row * (side + 8), side, side});
    }
}

void KRTBBSReplyChildView::fillContent() {
    if (contentLabel_ && upostModule_) contentLabel_->setText(upostModule_->message);
}

void KRTBBSReplyChildView::pictureArrived() {
    // The message is the same as before, but setting it again lets the label pick up the copy that
    // now exists. Placing follows because the text may have grown, and the owner is told last, as
    // this view doesn't change its own frame.
    fillContent();
    placeContent();
    if (heightChangedBlock) heightChangedBlock();
}

void KRTBBSReplyChildView::markupLabelDidSelectLinkWithURL(ui::MarkupLabel&, const std::string& url) {
    forum_post_views::routeLink(url);
}
