#pragma once

#include "comments/QVUserTalkViewCell.h"

namespace ui {
class Label;
}  // namespace ui

// A row of the replies to a user's comments: the reply, then the quoted comment in a grey box,
// the client line below it and, when the notice has one, a red note. No vote counts.
class QVUserTalkNoticeViewCell : public QVUserTalkViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVUserTalkNoticeViewCell";

    void setTalkModel(const QVUserTalkModel& model) override;

    const std::shared_ptr<QVLabel>& contentNoticeLabel();
    const std::shared_ptr<ui::View>& contentNoticeBackgroundView();
    const std::shared_ptr<ui::View>& contentNoticeLinkView() const { return contentNoticeLinkView_; }
    const std::shared_ptr<ui::Label>& lockedLabel();
    std::shared_ptr<ui::View> link2View() override;
    std::shared_ptr<ui::Button> praiseButton() override { return nullptr; }
    std::shared_ptr<ui::Button> disgustButton() override { return nullptr; }

    void layoutSubviews() override;

    static double tableViewHeightByModel(const ui::TableView& tableView, const QVUserTalkModel& model);

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVUserTalkNoticeViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    double layoutBelowContent(double contentBottom, double cardWidth) override;

private:
    std::shared_ptr<QVLabel> contentNoticeLabel_;
    std::shared_ptr<ui::View> contentNoticeBackgroundView_;
    std::shared_ptr<ui::View> contentNoticeLinkView_;
    std::shared_ptr<ui::Label> lockedLabel_;
};
