#pragma once

#include "coins/QVTopUpGoldCoinModel.h"
#include "platform/ui/collection/CollectionViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}  // namespace ui

// A user row of the top-up centre: a title at the left, its content at the right.
class QVTopUpUserInfoCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVTopUpUserInfoCollectionViewCell";
    std::string className() const override { return "QVTopUpUserInfoCollectionViewCell"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> contentLabel;

protected:
    friend class ui::View;
    QVTopUpUserInfoCollectionViewCell() = default;
    void initWithFrame(const gfx::Rect& frame) override;
};

// A coin package: its name over its price, in a rounded box.
class QVTopUpMainCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVTopUpMainCollectionViewCell";
    std::string className() const override { return "QVTopUpMainCollectionViewCell"; }
    void setItem(const QVGoldCoinItem& item);
    const QVGoldCoinItem& item() const { return item_; }
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> goldCoinLabel;
    std::shared_ptr<ui::Label> priceLabel;

protected:
    friend class ui::View;
    QVTopUpMainCollectionViewCell() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    QVGoldCoinItem item_;
};

// The header of the package section: a caption on a clear background.
class QVTopUpHeaderView : public ui::CollectionReusableView {
public:
    static constexpr const char* kReuseIdentifier = "QVTopUpHeaderView";
    std::string className() const override { return "QVTopUpHeaderView"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> captionLabel;

protected:
    friend class ui::View;
    QVTopUpHeaderView() = default;
    void initWithFrame(const gfx::Rect& frame) override;
};
