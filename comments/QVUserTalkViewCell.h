#pragma once

#include "comments/QVUserTalkModel.h"
#include "ui/QVTableViewCell.h"

#include <memory>

class QVLabel;
namespace ui {
class Button;
class TableView;
}  // namespace ui

// A row of a user's recent or hot comments: on a card, the author and the time, a line, the
// text, a line, then the vote counts (shown only; no action) and the client line. A tap
// selects the row. The row's height comes from the record alone.
class QVUserTalkViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVUserTalkViewCell";

    const QVUserTalkModel& talkModel() const { return talkModel_; }
    virtual void setTalkModel(const QVUserTalkModel& model);

    const std::shared_ptr<ui::View>& contentInsideView();
    const std::shared_ptr<QVLabel>& userNameLabel();
    const std::shared_ptr<QVLabel>& dateLabel();
    const std::shared_ptr<ui::View>& link1View();
    const std::shared_ptr<QVLabel>& contentLabel();
    virtual std::shared_ptr<ui::View> link2View();
    const std::shared_ptr<QVLabel>& sourceLabel();
    // None on a row that shows no votes.
    virtual std::shared_ptr<ui::Button> praiseButton();
    virtual std::shared_ptr<ui::Button> disgustButton();

    void layoutSubviews() override;

    static double tableViewHeightByModel(const ui::TableView& tableView, const QVUserTalkModel& model);

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVUserTalkViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    // Lays out what stands between the text and the second line; answers the line's top.
    virtual double layoutBelowContent(double contentBottom, double cardWidth);
    // The height of a text in the system font (0 for none); `width` 0 means no wrapping limit.
    static double textHeight(const std::string& text, double fontSize, double width);

private:
    QVUserTalkModel talkModel_;
    std::shared_ptr<ui::View> contentInsideView_;
    std::shared_ptr<QVLabel> userNameLabel_;
    std::shared_ptr<QVLabel> dateLabel_;
    std::shared_ptr<ui::View> link1View_;
    std::shared_ptr<QVLabel> contentLabel_;
    std::shared_ptr<ui::View> link2View_;
    std::shared_ptr<QVLabel> sourceLabel_;
    std::shared_ptr<ui::Button> praiseButton_;
    std::shared_ptr<ui::Button> disgustButton_;
};
