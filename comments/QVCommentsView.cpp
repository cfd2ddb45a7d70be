/*
 * Builds one reply as a bordered box and, inside it, the boxes of its own replies. build() places
 * everything once, from top to bottom, and sets the box's height last. Because a nested box is
 * finished when create() returns, its parent can read its bottom edge and go on below it. Nothing
 * here lays the parts out again, so another width needs a new box. Taps climb from box to box
 * through viewsTapBlock until they reach the block set by the outermost box's owner.
 */
#include "comments/QVCommentsView.h"

#include "comments/CommentMarkup.h"
#include "comments/NeiyeCommentObj.h"
#include "core/AppConfig.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVLabel.h"

#include <algorithm>

std::shared_ptr<QVCommentsView> QVCommentsView::create(const gfx::Rect& frame,
                                                       const std::shared_ptr<NeiyeCommentObj>& comment,
                                                       bool isForBackgroundColor) {
    // build() takes shared and weak pointers to the box, so it can only run once make() has put it
    // under shared ownership.
    auto box = make<QVCommentsView>(frame);
    box->build(comment, isForBackgroundColor);
    return box;
}

// Takes 5 points off each side down to a floor of 60: 320 gives 310, and 60 stays 60. A parent
// already narrower than that passes on its own width, so 40 gives 40.
double QVCommentsView::nestedWidth(double parentWidth) {
    return std::max(std::min(kNarrowestBox, parentWidth), parentWidth - 2 * kMargin);
}

// A box as wide as its parent starts at 0, since an indent would push it out on the right.
double QVCommentsView::nestedX(double parentWidth) { return nestedWidth(parentWidth) < parentWidth ? kMargin : 0; }

void QVCommentsView::build(const std::shared_ptr<NeiyeCommentObj>& comment, bool backgroundFlag) {
    isForBackgroundColor = backgroundFlag;
    ui::bindBackgroundColor(sharedAs<ui::View>(), backgroundFlag ? "NEIYE_CELL" : "NEIYE_SUB_CELL");
    commentsObj = comment;
    layer()->setBorderWidth(0.5);
    layer()->setBorderColor(gfx::Color::black());
    const double width = frame().size.width;

    userNameLabel = QVLabel::create();
    userNameLabel->setFont(AppConfig::fontCustomWithSize(15));
    // Without a comment the texts are empty, yet the box is still built and gets a height.
    userNameLabel->setText(comment ? comment->commentUsername.value_or("") : "");
    const gfx::Size name = userNameLabel->sizeThatFits({1e6, 1e6});
    userNameLabel->setFrame({kMargin, kMargin, name.width, name.height});
    addSubview(userNameLabel);

    postDateLabel = QVLabel::create();
    postDateLabel->setFont(AppConfig::fontCustomWithSize(12));
    postDateLabel->setText(comment ? comment->commentShowTime : "");
    const double dateWidth = postDateLabel->sizeThatFits({1e6, 1e6}).width;
    postDateLabel->setFrame({kMargin + name.width + kMargin, kMargin, dateWidth, name.height});
    addSubview(postDateLabel);

    const std::string content = comment ? comment->commentContent : std::string();
    contentTextView = comment_markup::makeLabel();
    contentTextView->setFrame({kMargin, kMargin + name.height + kMargin, width - 2 * kMargin, 0});
    contentTextView->setText(comment_markup::safeSource(content));
    contentTextView->setDelegate(std::static_pointer_cast<ui::MarkupLabelDelegate>(sharedAs<QVCommentsView>()));
    // With a name 18 high and a text 40 high, the text runs from 5 + 18 + 5 = 28 to 68, and a box
    // without replies becomes 73 high.
    const gfx::Rect textFrame{kMargin, kMargin + name.height + kMargin, width - 2 * kMargin,
                              contentTextView->optimumSize().height};
    contentTextView->setFrame(textFrame);
    addSubview(contentTextView);

    plainTextLabel = ui::Label::create({0, 0, textFrame.size.width, textFrame.size.height});
    plainTextLabel->setTextColor(gfx::Color::clear());
    plainTextLabel->setBackgroundColor(gfx::Color::clear());
    plainTextLabel->setText(comment_markup::plainText(content));
    addSubview(plainTextLabel);

    double bottom = textFrame.maxY();
    if (comment && comment->commentChildlist && !comment->commentChildlist->empty()) bottom = addReplies(bottom, width);
    const gfx::Rect box = frame();
    setFrame({box.origin.x, box.origin.y, box.size.width, bottom + kMargin});
}

double QVCommentsView::addReplies(double top, double width) {
    const std::weak_ptr<QVCommentsView> weakSelf = sharedAs<QVCommentsView>();
    double bottom = top;
    for (const auto& reply : *commentsObj->commentChildlist) {
        auto box = create({nestedX(width), bottom + kMargin, nestedWidth(width), 0}, reply, !isForBackgroundColor);
        // Reads the block at tap time, since the owner can set it only after create() has already
        // built the nested boxes.
        box->setViewsTapBlock([weakSelf](ui::GestureRecognizer& tap) {
            const auto self = weakSelf.lock();
            if (self && self->viewsTapBlock) self->viewsTapBlock(tap);
        });
        box->addGestureRecognizer(ui::TapGestureRecognizer::create(weakSelf, [weakSelf](ui::GestureRecognizer& tap) {
            if (const auto self = weakSelf.lock()) self->viewsTap(tap);
        }));
        addSubview(box);
        subContentViews.push_back(box);
        bottom = box->frame().maxY();
    }
    return bottom;
}

void QVCommentsView::viewsTap(ui::GestureRecognizer& tap) {
    if (const auto block = viewsTapBlock) block(tap);
}

bool QVCommentsView::responds(MarkupLabelDelegate::Op op) const {
    return op == MarkupLabelDelegate::Op::MarkupLabelDidSelectLinkWithURL;
}

void QVCommentsView::markupLabelDidSelectLinkWithURL(ui::MarkupLabel& /*label*/, const std::string& url) {
    comment_markup::openLink(url);
}
