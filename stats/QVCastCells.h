#pragma once

#include "platform/ui/collection/CollectionViewCell.h"
#include "stats/QVCast.h"
#include "ui/QVTableViewCell.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A place on the pitch: the shirt of the player standing there with his number on it and his
// name under it; empty when nobody stands there.
class QVCastViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVCastViewCell";
    std::string className() const override { return "QVCastViewCell"; }
    void layoutSubviews() override;

    std::optional<QVCastItem> castItem;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> numberLabel;

protected:
    friend class ui::View;
    friend class ui::CollectionReusableView;
    QVCastViewCell() = default;
    void initWithFrame(const gfx::Rect& frame) override;
};

// A row of substitutes: the home team's on the left, the visiting team's on the right; a tap on
// a name reports its side (0 home, 1 visiting).
class QVBenchViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVBenchViewCell";
    std::string className() const override { return "QVBenchViewCell"; }
    void layoutSubviews() override;
    void hostNameTap();
    void guestNameTap();

    std::shared_ptr<ui::Label> hostBenchNameLabel;
    std::shared_ptr<ui::Label> hostBenchNumberLabel;
    std::shared_ptr<ui::Label> guestBenchNameLabel;
    std::shared_ptr<ui::Label> guestBenchNumberLabel;
    std::function<void(int side)> benchClickBlock;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVBenchViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};

// The row of the two coaches.
class QVCoachViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVCoachViewCell";
    std::string className() const override { return "QVCoachViewCell"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> hostCoachNameLabel;
    std::shared_ptr<ui::Label> guestCoachNameLabel;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVCoachViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};
