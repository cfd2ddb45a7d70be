#pragma once

#include "platform/ui/core/View.h"
#include "platform/ui/markup/MarkupLabel.h"

#include <functional>
#include <memory>
#include <vector>

class NeiyeCommentObj;
class QVLabel;
namespace ui {
class GestureRecognizer;
class Label;
}  // namespace ui

// One reply inside a comment row, as a bordered box: the author and the age on one line, the
// text with its markup below, and the reply's own replies as nested boxes, to any depth, the
// background alternating from level to level. The box knows its height once built. A tap on a
// nested box goes up through the boxes with the recogniser whose view is the tapped box.
class QVCommentsView : public ui::View, public ui::MarkupLabelDelegate {
public:
    // A box is never narrower than this: deeper boxes keep their parent's width.
    static constexpr double kNarrowestBox = 60;
    static constexpr double kMargin = 5;

    using ViewsTapBlock = std::function<void(ui::GestureRecognizer& tap)>;

    // The box of `comment` at the frame's origin and width; its height follows from the content.
    static std::shared_ptr<QVCommentsView> create(const gfx::Rect& frame, const std::shared_ptr<NeiyeCommentObj>& comment,
                                                  bool isForBackgroundColor);
    static std::shared_ptr<QVCommentsView> create(const gfx::Rect& frame = {}) { return make<QVCommentsView>(frame); }
    std::string className() const override { return "QVCommentsView"; }

    // The width and x of a nested box inside a box (or row) `parentWidth` wide.
    static double nestedWidth(double parentWidth);
    static double nestedX(double parentWidth);

    void setViewsTapBlock(ViewsTapBlock block) { viewsTapBlock = std::move(block); }
    void viewsTap(ui::GestureRecognizer& tap);

    bool responds(MarkupLabelDelegate::Op op) const override;
    void markupLabelDidSelectLinkWithURL(ui::MarkupLabel& label, const std::string& url) override;

    std::shared_ptr<NeiyeCommentObj> commentsObj;
    bool isForBackgroundColor = false;
    ViewsTapBlock viewsTapBlock;
    std::shared_ptr<QVLabel> userNameLabel;
    std::shared_ptr<QVLabel> postDateLabel;
    std::shared_ptr<ui::MarkupLabel> contentTextView;
    std::shared_ptr<ui::Label> plainTextLabel;
    std::vector<std::shared_ptr<QVCommentsView>> subContentViews;

protected:
    QVCommentsView() = default;
    friend class ui::View;

private:
    void build(const std::shared_ptr<NeiyeCommentObj>& comment, bool isForBackgroundColor);
    // Adds the boxes of the replies below `top`; the bottom of the last one.
    double addReplies(double top, double width);
};
