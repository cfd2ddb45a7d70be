#pragma once

#include "mall/QVMallActivityModel.h"
#include "ui/QVTableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The promotion row of the mall home (90 points): a picture twice as wide as high and the
// promotion's name beside it.
class QVMallActivityViewCell : public QVTableViewCell {
public:
    std::string className() const override { return "QVMallActivityViewCell"; }
    static double mallActivityHeight() { return 90; }

    const QVMallActivityModel& mallActivityModel() const { return mallActivityModel_; }
    void setMallActivityModel(const QVMallActivityModel& model);

    const std::shared_ptr<ui::ImageView>& activityImageView() const { return activityImageView_; }
    const std::shared_ptr<ui::Label>& activityNameLabel() const { return activityNameLabel_; }

    void layoutSubviews() override;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVMallActivityViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    QVMallActivityModel mallActivityModel_;
    std::shared_ptr<ui::ImageView> activityImageView_;
    std::shared_ptr<ui::Label> activityNameLabel_;
};
