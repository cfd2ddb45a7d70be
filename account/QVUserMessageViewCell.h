#pragma once

#include "account/QVUserMessage.h"
#include "ui/QVTableViewCell.h"

#include <memory>

namespace ui {
class Label;
class TableView;
}  // namespace ui

// A row of the message list: read state and kind in a left column, the title, a line and the
// date, on a card inset in the row.
class QVUserMessageViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVUserMessageViewCell";

    const QVUserMessage& userMessage() const { return userMessage_; }
    void setUserMessage(const QVUserMessage& message);

    const std::shared_ptr<ui::View>& contentInsideView();
    const std::shared_ptr<ui::Label>& statusLabel();
    const std::shared_ptr<ui::Label>& typeLabel();
    const std::shared_ptr<ui::Label>& contentLabel();
    const std::shared_ptr<ui::View>& link();
    const std::shared_ptr<ui::Label>& dateLabel();

    void layoutSubviews() override;

    static double heightWithTableView(const ui::TableView& tableView, const QVUserMessage& message);

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVUserMessageViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    QVUserMessage userMessage_;
    std::shared_ptr<ui::View> contentInsideView_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::Label> typeLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::View> link_;
    std::shared_ptr<ui::Label> dateLabel_;
};
