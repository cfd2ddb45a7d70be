#pragma once

#include "forum/KRTBBSUserRecords.h"
#include "ui/QVTableViewCell.h"

#include <memory>
#include <optional>

namespace ui {
class ImageView;
class TableView;
class View;
}  // namespace ui
class QVLabel;

// One forum message: the sender's round avatar, name and time, the message, and the board it
// came from ("来自：%@", the board in blue; "系统消息" for a system message).
class KRTBBSMyNoticeUITableViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "KRTBBSMyNoticeUITableViewCell";

    const std::optional<KRTBBSNoticeModel>& bbsNoticeModel() const { return bbsNoticeModel_; }
    void setBbsNoticeModel(const KRTBBSNoticeModel& model);
    static double _configuretionHeightWithTableView(const ui::TableView& tableView, const KRTBBSNoticeModel& model);

    const std::shared_ptr<ui::ImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<QVLabel>& userNameLabel() const { return userNameLabel_; }
    const std::shared_ptr<QVLabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<QVLabel>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<QVLabel>& comeFromLabel() const { return comeFromLabel_; }

    void layoutSubviews() override;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    KRTBBSMyNoticeUITableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    std::optional<KRTBBSNoticeModel> bbsNoticeModel_;
    std::shared_ptr<ui::ImageView> avatarView_;
    std::shared_ptr<QVLabel> userNameLabel_;
    std::shared_ptr<QVLabel> timeLabel_;
    std::shared_ptr<QVLabel> contentLabel_;
    std::shared_ptr<QVLabel> comeFromLabel_;
    std::shared_ptr<ui::View> splitView_;
};

// A label of a forum row in the system font of `size`, added to `content`.
std::shared_ptr<QVLabel> bbsRowLabel(ui::View& content, const gfx::Rect& frame, double size);
// The forum's time of a row: Unix seconds as "yyyy-MM-dd HH:mm", told relative to now.
std::string bbsRowTime(const std::string& dateline);
// The height of a text in the system font of `size` within `width` (one line when width is 0).
double bbsTextHeight(const std::string& text, double size, double width = 0);
