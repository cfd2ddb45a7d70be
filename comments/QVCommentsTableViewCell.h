#pragma once

#include "platform/ui/markup/MarkupLabel.h"
#include "ui/QVTableViewCell.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BtnCustom;
class NeiyeCommentObj;
class QVCommentsView;
class QVLabel;
namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class Label;
class TableView;
}  // namespace ui

// One top-level comment row: the author's avatar and name, the age, up and down votes with
// their counts, a reply button, the text with its markup and the replies as nested boxes. It
// sends no request: taps go to the host's handlers. The class also gives a comment's row
// height, measured as the row lays it out.
class QVCommentsTableViewCell : public QVTableViewCell, public ui::MarkupLabelDelegate {
public:
    using CommentBlock = std::function<void(const std::shared_ptr<NeiyeCommentObj>& comment)>;
    using VoteBlock = std::function<void(const std::shared_ptr<NeiyeCommentObj>& comment, ui::Button& button)>;
    using TapBlock = std::function<void(ui::GestureRecognizer& tap)>;

    static std::string reusableIdentifier() { return "QVNewsCommentsTableViewCellReusableIdentifier"; }
    static std::shared_ptr<QVCommentsTableViewCell> create(const std::string& reuseIdentifier = reusableIdentifier());
    // A reused row of the table, or a new one in the pages' cell colour that shows no selection.
    static std::shared_ptr<QVCommentsTableViewCell> dequeueOrCreate(ui::TableView& table);
    // The row height of a comment in a table `width` wide: the text measured untrimmed, plus the
    // rows' margins and the nested replies.
    static double tableViewCellHeightWithCommentObj(const NeiyeCommentObj& comment, double width);
    // The height the nested boxes of `comments` take below the text.
    static double subviewsHeightWithWidth(double width, const std::vector<std::shared_ptr<NeiyeCommentObj>>& comments);
    std::string className() const override { return "QVCommentsTableViewCell"; }

    void setCommentObj(const std::shared_ptr<NeiyeCommentObj>& comment);
    const std::shared_ptr<NeiyeCommentObj>& commentObj() const { return commentObj_; }
    void setIsHiddenReply(bool hidden);
    bool isHiddenReply() const { return isHiddenReply_; }
    void setIconTapBlock(CommentBlock block) { iconTapBlock = std::move(block); }
    void setSupportTouchBlock(VoteBlock block) { supportTouchBlock = std::move(block); }
    void setTreadTouchBlcok(VoteBlock block) { treadTouchBlcok = std::move(block); }
    void setReplyTouchBlock(CommentBlock block) { replyTouchBlock = std::move(block); }
    void setQvNewsTapViews(TapBlock block) { qvNewsTapViews = std::move(block); }

    void iconTap();
    void supportTouch();
    void treadTouch();
    void replyTouch();
    void viewsTap(ui::GestureRecognizer& tap);

    void layoutSubviews() override;
    void prepareForReuse() override;
    bool responds(MarkupLabelDelegate::Op op) const override;
    void markupLabelDidSelectLinkWithURL(ui::MarkupLabel& label, const std::string& url) override;

    CommentBlock iconTapBlock;
    VoteBlock supportTouchBlock;
    VoteBlock treadTouchBlcok;
    CommentBlock replyTouchBlock;
    TapBlock qvNewsTapViews;

    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> userNameLabel;
    std::shared_ptr<QVLabel> postDateLabel;
    // Made afresh for every comment, so that no vote mark survives a reuse.
    std::shared_ptr<ui::Button> supportButton;
    std::shared_ptr<ui::Button> treadButton;
    std::shared_ptr<ui::Button> replyButton;
    std::shared_ptr<ui::MarkupLabel> contentTextView;
    std::vector<std::shared_ptr<QVCommentsView>> subContentViews;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVCommentsTableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    std::shared_ptr<ui::Button> makeVoteButton(const char* image, const char* selectedImage, void (QVCommentsTableViewCell::*action)());
    void showAvatar(const NeiyeCommentObj& comment);
    void buildNestedViews(double width);
    void layoutButtons(double width);

    std::shared_ptr<NeiyeCommentObj> commentObj_;
    bool isHiddenReply_ = false;
};
