#pragma once

#include "platform/ui/collection/CollectionViewCell.h"
#include "ui/KRTCollectionViewFlowLayoutProtocols.h"

#include <memory>

class KRTCustomLabelModel;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One label of the channel editor: a bordered box for a selected label (greyed for the fixed
// forum label), a full-width row with a plus sign and lines for a recommended one.
class KRTCustomLabelCollectionViewCell : public ui::CollectionViewCell, public KRTCollectionViewTitledCell {
public:
    static constexpr const char* kIdentifier = "KRTCustomLabelCollectionViewCell";
    std::string className() const override { return "KRTCustomLabelCollectionViewCell"; }

    std::shared_ptr<ui::Label> title() const override { return title_; }
    const std::shared_ptr<KRTCustomLabelModel>& customLabelModel() const { return model_; }
    void setCustomLabelModel(const std::shared_ptr<KRTCustomLabelModel>& model);
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> imgPlus;
    std::shared_ptr<ui::View> upsideLine;
    std::shared_ptr<ui::View> underLine;

protected:
    friend class ui::View;
    KRTCustomLabelCollectionViewCell() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<KRTCustomLabelModel> model_;
};
