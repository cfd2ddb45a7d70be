#pragma once

#include "forum/KRTBBSPostModel.h"
#include "platform/ui/markup/MarkupLabel.h"
#include "ui/QVTableViewCell.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class Label;
class View;
}  // namespace ui
class KRTBBSReplyChildView;

// One reply of a topic: avatar, name and relative time, the up, down and reply buttons, the
// quoted post, the text from the post's HTML and the pictures three to a row. Taps go to the
// handler blocks; the topic page decides what they do. Inline pictures of the text are fetched
// once into local copies named by the stored message; when one arrives the cell tells its owner
// that its height changed. Views are made on first use and dropped on reuse.
class KRTBBSTopicPostDetailUITableViewCell : public QVTableViewCell, public ui::MarkupLabelDelegate {
public:
    using ButtonBlock = std::function<void(const std::shared_ptr<ui::Button>& button)>;
    using IconTapBlock = std::function<void(const std::shared_ptr<ui::View>& view)>;
    using ImgTapBlock = std::function<void(const std::shared_ptr<ui::ImageView>& tapped,
                                           const std::vector<std::shared_ptr<ui::ImageView>>& all)>;
    using ChildViewsTapBlock = std::function<void(ui::GestureRecognizer& tap)>;

    std::string className() const override { return "KRTBBSTopicPostDetailUITableViewCell"; }

    static double heightRowWithModule(const KRTBBSPostModel& module, double contentSizeW);
    static double heightContentWithModule(const KRTBBSPostModel& module, double contentSizeW);
    static double heightImageViewsWithModule(const KRTBBSPostModel& module, double contentSizeW);

    // Stores the post (shared with the page: the rewritten message goes back into it) and fills.
    void setModule(std::shared_ptr<KRTBBSPostModel> module);
    const std::shared_ptr<KRTBBSPostModel>& module() const { return module_; }

    ButtonBlock supportTouchBlock;
    ButtonBlock opposeTouchBlock;
    ButtonBlock replyTouchBlock;
    IconTapBlock iconTapBlock;
    ImgTapBlock imgTapBlock;
    ChildViewsTapBlock childViewsTapBlock;
    // A picture of the text or of the quote arrived: the row measures anew.
    std::function<void()> heightChangedBlock;

    const std::shared_ptr<ui::ImageView>& iconImage();
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::Label>& timeLabel();
    const std::shared_ptr<ui::MarkupLabel>& contentLabel();
    const std::vector<std::shared_ptr<ui::ImageView>>& contentImageViews();
    const std::shared_ptr<ui::Button>& supportButton();
    const std::shared_ptr<ui::Button>& opposeButton();
    const std::shared_ptr<ui::Button>& replyButton();
    // The quote view; none when the post quotes nothing.
    const std::shared_ptr<KRTBBSReplyChildView>& childView();

    void prepareForReuse() override;
    void layoutSubviews() override;
    bool responds(Op op) const override { return op == Op::MarkupLabelDidSelectLinkWithURL; }
    void markupLabelDidSelectLinkWithURL(ui::MarkupLabel& label, const std::string& url) override;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    KRTBBSTopicPostDetailUITableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    std::shared_ptr<ui::Button> countButton(const char* image, const char* highlighted, void (KRTBBSTopicPostDetailUITableViewCell::*touch)());
    void fillContent();
    void pictureArrived();
    void supportTouch();
    void opposeTouch();
    void replyTouch();
    void popImage(const std::shared_ptr<ui::Button>& button);

    std::shared_ptr<KRTBBSPostModel> module_;
    std::shared_ptr<ui::ImageView> iconImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::MarkupLabel> contentLabel_;
    std::vector<std::shared_ptr<ui::ImageView>> contentImageViews_;
    std::shared_ptr<ui::Button> supportButton_;
    std::shared_ptr<ui::Button> opposeButton_;
    std::shared_ptr<ui::Button> replyButton_;
    std::shared_ptr<KRTBBSReplyChildView> childView_;
};
