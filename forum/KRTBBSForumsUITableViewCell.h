#pragma once

#include "forum/KRTBBSTopicModel.h"
#include "ui/QVTableViewCell.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui
class QVLabel;

// A row of a board's topic list: the author's round avatar and name, the "置顶" mark of a sticky
// topic, the up-vote button with its count, the subject in full, the pictures three to a row,
// the time of the last reply and the reply count. Taps go to the owner's callbacks; the row
// asks nothing of the server. Views are made on first use and dropped on reuse.
class KRTBBSForumsUITableViewCell : public QVTableViewCell {
public:
    using SupportTouchBlock = std::function<void(const std::shared_ptr<ui::Button>& button)>;
    using ImgTapBlock = std::function<void(const std::shared_ptr<ui::ImageView>& tapped,
                                           const std::vector<std::shared_ptr<ui::ImageView>>& all)>;
    using IconTapBlock = std::function<void(const std::shared_ptr<ui::View>& view)>;

    std::string className() const override { return "KRTBBSForumsUITableViewCell"; }

    // The row height for a topic at width w, and its two measured parts.
    static double heightRowWithModule(const KRTBBSTopicModel& module, double contentSizeW);
    static double heightImageViewsWithModule(const KRTBBSTopicModel& module, double contentSizeW);
    static double heightContentWithModule(const KRTBBSTopicModel& module, double contentSizeW);

    // Fills the row (nothing for none).
    void setModule(const std::optional<KRTBBSTopicModel>& module);
    const std::optional<KRTBBSTopicModel>& module() const { return module_; }

    SupportTouchBlock supportTouchBlock;
    ImgTapBlock imgTapBlock;
    IconTapBlock iconTapBlock;

    const std::shared_ptr<ui::Button>& zhidingButton();
    const std::shared_ptr<ui::ImageView>& iconImage();
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::Button>& supportButton();
    const std::shared_ptr<QVLabel>& contentLabel();
    const std::shared_ptr<ui::Label>& timeLabel();
    const std::shared_ptr<ui::Button>& commentButton();
    const std::vector<std::shared_ptr<ui::ImageView>>& contentImageViews();

    void supportTouch();
    void imgTap(const std::shared_ptr<ui::ImageView>& tapped);
    void iconTap();
    void nameTap();

    void prepareForReuse() override;
    void layoutSubviews() override;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    KRTBBSForumsUITableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    double thumbnailSide() const;
    void styleCountButton(const std::shared_ptr<ui::Button>& button) const;

    std::optional<KRTBBSTopicModel> module_;
    std::shared_ptr<ui::Button> zhidingButton_;
    std::shared_ptr<ui::ImageView> iconImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Button> supportButton_;
    std::shared_ptr<QVLabel> contentLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Button> commentButton_;
    std::vector<std::shared_ptr<ui::ImageView>> contentImageViews_;
};
