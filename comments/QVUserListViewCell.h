#pragma once

#include "comments/QVUserListModel.h"
#include "ui/QVTableViewCell.h"

#include <memory>

class QVLabel;
namespace ui {
class ImageView;
}  // namespace ui

// A row of the fans and follows lists: the round avatar (a placeholder until it loads) and the
// name, centred in the row.
class QVUserListViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVUserListViewCell";

    const QVUserListModel& userListModel() const { return userListModel_; }
    void setUserListModel(const QVUserListModel& model);

    const std::shared_ptr<ui::ImageView>& iconImageView();
    const std::shared_ptr<QVLabel>& nameLabel();

    void layoutSubviews() override;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVUserListViewCell() = default;

private:
    QVUserListModel userListModel_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<QVLabel> nameLabel_;
};
