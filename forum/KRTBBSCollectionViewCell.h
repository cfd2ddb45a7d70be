#pragma once

#include "forum/KRTBBSListEntityModel.h"
#include "platform/ui/collection/CollectionViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
}
class QVLabel;

// One board of the board list: its icon, its name, and its topic and reply counts, in a
// bordered 60-point box.
class KRTBBSCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kIdentifier = "KRTBBSCollectionViewCell";
    std::string className() const override { return "KRTBBSCollectionViewCell"; }

    const std::optional<KRTBBSListEntityModel>& listEntityModel() const { return listEntityModel_; }
    void setListEntityModel(const std::optional<KRTBBSListEntityModel>& model);
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> imgIcon;
    std::shared_ptr<QVLabel> lblName;
    std::shared_ptr<QVLabel> lblTheme;
    std::shared_ptr<QVLabel> lblUserCount;

protected:
    friend class ui::View;
    KRTBBSCollectionViewCell() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    std::optional<KRTBBSListEntityModel> listEntityModel_;
};
