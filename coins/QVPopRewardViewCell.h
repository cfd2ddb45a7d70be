#pragma once

#include "platform/ui/collection/CollectionViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}  // namespace ui

// A cell of the tipping panel's grid: the amount's text in a rounded frame, red when chosen and
// grey otherwise.
class QVPopRewardViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVPopRewardViewCell";

    std::string className() const override { return "QVPopRewardViewCell"; }
    void setTitle(const std::string& title, bool chosen);
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void layoutSubviews() override;

protected:
    friend class ui::View;
    QVPopRewardViewCell() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
};
