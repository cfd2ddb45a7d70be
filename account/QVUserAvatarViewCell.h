/*
 * Declares a table row whose content is set through setAvatarModel and whose picture is placed at
 * layout.
 */
#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>

// Declared only, as the members are shared pointers, so users of the row need not include the
// model.
struct QVUserAvatarModel;
namespace ui {
class ImageView;
}

// A row with a title on the left and an avatar picture on the right.
class QVUserAvatarViewCell : public QVTableViewCell {
public:
    const std::shared_ptr<QVUserAvatarModel>& avatarModel() const { return avatarModel_; }
    void setAvatarModel(const std::shared_ptr<QVUserAvatarModel>& model);
    const std::shared_ptr<ui::ImageView>& avatarImageView() const { return avatarImageView_; }
    void layoutSubviews() override;

protected:
    // The constructor and initWithStyle are protected; friendship lets the base classes reach
    // them.
    friend class ui::View;
    friend class ui::TableViewCell;
    QVUserAvatarViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    std::shared_ptr<QVUserAvatarModel> avatarModel_;
    std::shared_ptr<ui::ImageView> avatarImageView_;
};
