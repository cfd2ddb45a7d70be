#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>

class PictureChannelModule;
class QVLabel;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// An album's row in the picture channel (80 points): the cover at the left at 4:3, the title
// beside it in up to two lines, "发布时间…" below it in grey.
class PictureChannelTableViewCell : public QVTableViewCell {
public:
    static constexpr double kRowHeight = 80;
    static constexpr const char* kReuseIdentifier = "PictureChannelTableViewCell";

    std::string className() const override { return "PictureChannelTableViewCell"; }
    // Shows the album: its cover from the picture file host, its title and publication time.
    void setModule(std::shared_ptr<PictureChannelModule> module);
    const std::shared_ptr<PictureChannelModule>& module() const { return module_; }
    void layoutSubviews() override;

    std::weak_ptr<ui::ImageView> iconImageView;
    std::weak_ptr<QVLabel> titleLabel;
    std::weak_ptr<ui::Label> addTimeLabel;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    PictureChannelTableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    std::shared_ptr<PictureChannelModule> module_;
};
