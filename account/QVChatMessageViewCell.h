#pragma once

#include "account/QVChatMessage.h"
#include "ui/QVTableViewCell.h"

#include <memory>

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui

class QVChatMessageViewCell;

// What a chat row reports to its screen.
class QVChatMessageViewCellDelegate {
public:
    enum class Op { DidClickedButtonOnMessageViewCell, MessageViewCellOnClickImageView };
    virtual ~QVChatMessageViewCellDelegate() = default;
    virtual bool responds(Op) const { return false; }
    virtual void didClickedButtonOnMessageViewCell(QVChatMessageViewCell&) {}
    virtual void messageViewCellOnClickImageView(QVChatMessageViewCell&, const std::shared_ptr<ui::ImageView>&) {}
};

// One message of the feedback chat: the avatar, and a bubble with the text or the picture; the
// user's own messages on the right, the service's on the left.
class QVChatMessageViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVChatMessageViewCell";

    const QVChatMessage& chatMessage() const { return chatMessage_; }
    void setChatMessage(const QVChatMessage& message);
    std::weak_ptr<QVChatMessageViewCellDelegate> delegate;

    const std::shared_ptr<ui::ImageView>& iconImageView();
    const std::shared_ptr<ui::Label>& contentLabel();
    const std::shared_ptr<ui::Button>& bubbleButton();
    const std::shared_ptr<ui::ImageView>& contentImageView();
    const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicatorView();

    void layoutSubviews() override;
    void layout();

    static double heightOfCellOnTableView(const ui::TableView& tableView, const QVChatMessage& message);
    // A picture shown as wide as the target, its aspect kept; a picture without a usable width
    // shows as a square.
    static gfx::Size imageCompressForSize(gfx::Size size, double targetWidth);
    // The widest a text or picture may be in a row of this width.
    static double maximumContentWidth(double rowWidth) { return rowWidth - 91; }

    void actionBubbleBtnPressed();
    void imageViewTapEvent();

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVChatMessageViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    QVChatMessage chatMessage_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Button> bubbleButton_;
    std::shared_ptr<ui::ImageView> contentImageView_;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicatorView_;
};
