#pragma once

#include "ui/QVTableViewCell.h"

#include <functional>
#include <memory>
#include <string>

class NeiyeCommentObj;
namespace ui {
class Button;
class GestureRecognizer;
}  // namespace ui

// One comment row of the inside page's comment lists: the user's name and the comment's text.
// Its up, down and reply buttons and the nested replies' views come with the comment page.
class QVCommentsTableViewCell : public QVTableViewCell {
public:
    using CommentBlock = std::function<void(const std::shared_ptr<NeiyeCommentObj>& comment)>;
    using VoteBlock = std::function<void(const std::shared_ptr<NeiyeCommentObj>& comment, ui::Button& button)>;

    static std::string reusableIdentifier() { return "QVCommentsTableViewCell"; }
    static std::shared_ptr<QVCommentsTableViewCell> create(const std::string& reuseIdentifier = reusableIdentifier());
    // The row height of a comment at a width: its name line and its text, plus margins.
    static double tableViewCellHeightWithCommentObj(const NeiyeCommentObj& comment, double width);

    void setCommentObj(const std::shared_ptr<NeiyeCommentObj>& comment);
    const std::shared_ptr<NeiyeCommentObj>& commentObj() const { return commentObj_; }
    void setIsHiddenReply(bool hidden) { isHiddenReply_ = hidden; }
    bool isHiddenReply() const { return isHiddenReply_; }
    void setIconTapBlock(CommentBlock block) { iconTapBlock = std::move(block); }
    void setSupportTouchBlock(VoteBlock block) { supportTouchBlock = std::move(block); }
    void setTreadTouchBlcok(VoteBlock block) { treadTouchBlcok = std::move(block); }
    void setReplyTouchBlock(CommentBlock block) { replyTouchBlock = std::move(block); }
    void setQvNewsTapViews(std::function<void(ui::GestureRecognizer&)> block) { qvNewsTapViews = std::move(block); }
    void layoutSubviews() override;

    CommentBlock iconTapBlock;
    VoteBlock supportTouchBlock;
    VoteBlock treadTouchBlcok;
    CommentBlock replyTouchBlock;
    std::function<void(ui::GestureRecognizer&)> qvNewsTapViews;
    // The up and down vote buttons (not laid out yet).
    std::shared_ptr<ui::Button> supportButton;
    std::shared_ptr<ui::Button> treadButton;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVCommentsTableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    std::shared_ptr<NeiyeCommentObj> commentObj_;
    bool isHiddenReply_ = false;
};
