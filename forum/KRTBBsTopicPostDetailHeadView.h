#pragma once

#include "forum/KRTBBSPostModel.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui
class QVLabel;

// The head of a topic page: the author's avatar, name and relative time, the buttons "收藏",
// the reply order and "分享", and the topic title in bold over as many lines as it needs. Taps
// go to the handler blocks with the tapped view; the page updates the buttons it is handed.
class KRTBBsTopicPostDetailHeadView : public ui::View {
public:
    using ButtonBlock = std::function<void(const std::shared_ptr<ui::Button>& button)>;
    using IconTapBlock = std::function<void(const std::shared_ptr<ui::View>& view)>;

    std::string className() const override { return "KRTBBsTopicPostDetailHeadView"; }
    static std::shared_ptr<KRTBBsTopicPostDetailHeadView> create(const gfx::Rect& frame) {
        return make<KRTBBsTopicPostDetailHeadView>(frame);
    }

    // Fills the view from the head post, the favourite state and the reply order.
    void initHeadView(std::shared_ptr<KRTBBSPostModel> module, long isFav, const std::string& order);
    // The title's height: `subject` in the plain 16-point system font at width - 61.
    static double heightTitleWithModule(const KRTBBSPostModel* module, double titleSizeW);

    const std::shared_ptr<KRTBBSPostModel>& module() const { return module_; }
    long isFav() const { return isFav_; }

    IconTapBlock iconTapBlock;
    ButtonBlock collectTouchBlock;
    ButtonBlock ascTouchBlock;
    ButtonBlock shareTouchBlock;

    const std::shared_ptr<ui::ImageView>& iconImage() const { return iconImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<QVLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& collectionBtn() const { return collectionBtn_; }
    const std::shared_ptr<ui::Button>& ascBtn() const { return ascBtn_; }
    const std::shared_ptr<ui::Button>& shareBtn() const { return shareBtn_; }
    // The name of the order button's picture ("bbs_paixu_asc" or "bbs_paixu_desc").
    const std::string& ascImageName() const { return ascImageName_; }

    void layoutSubviews() override;

protected:
    friend class ui::View;
    KRTBBsTopicPostDetailHeadView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    std::shared_ptr<ui::Button> smallButton(const gfx::Rect& frame, const std::string& title, ButtonBlock KRTBBsTopicPostDetailHeadView::*block);

    std::shared_ptr<KRTBBSPostModel> module_;
    long isFav_ = 0;
    std::string ascImageName_;
    std::shared_ptr<ui::ImageView> iconImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<QVLabel> titleLabel_;
    std::shared_ptr<ui::Button> collectionBtn_;
    std::shared_ptr<ui::Button> ascBtn_;
    std::shared_ptr<ui::Button> shareBtn_;
};
