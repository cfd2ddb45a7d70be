#pragma once

#include "forum/KRTBBSPostModel.h"
#include "platform/ui/core/View.h"
#include "platform/ui/markup/MarkupLabel.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {
class ImageView;
}
class QVLabel;

// The quoted post inside a reply: a bordered box with "<author>发表于<time>", the quoted text
// from its HTML and its pictures three to a row. One level only. Built and laid out at creation,
// and again when an inline picture arrives; the reply cell puts a tap on the whole view. Inline pictures are fetched once into
// local copies that the stored message then names.
class KRTBBSReplyChildView : public ui::View, public ui::MarkupLabelDelegate {
public:
    std::string className() const override { return "KRTBBSReplyChildView"; }

    static std::shared_ptr<KRTBBSReplyChildView> create(const gfx::Rect& frame,
                                                        std::shared_ptr<KRTBBSPostModel> upost,
                                                               bool isForBackgroundColor);

    // The view's height for a post at a width, and its two measured parts.
    static double heightRowWithModule(const KRTBBSPostModel& module, double contentSizeW);
    static double heightContentWithModule(const KRTBBSPostModel& module, double contentSizeW);
    static double heightImageViewsWithModule(const KRTBBSPostModel& module, double contentSizeW);

    const std::shared_ptr<KRTBBSPostModel>& upostModule() const { return upostModule_; }
    bool isForBackgroundColor() const { return isForBackgroundColor_; }
    const std::shared_ptr<QVLabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::MarkupLabel>& contentLabel() const { return contentLabel_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& contentImageViews() const { return contentImageViews_; }

    // A picture of the quote arrived and the text is placed anew: the owner gives the view its
    // new height (heightRowWithModule).
    std::function<void()> heightChangedBlock;

    bool responds(Op op) const override { return op == Op::MarkupLabelDidSelectLinkWithURL; }
    void markupLabelDidSelectLinkWithURL(ui::MarkupLabel& label, const std::string& url) override;

protected:
    friend class ui::View;
    KRTBBSReplyChildView() = default;

private:
    void build();
    void fillContent();
    void placeContent();
    void pictureArrived();

    std::shared_ptr<KRTBBSPostModel> upostModule_;
    bool isForBackgroundColor_ = false;
    std::shared_ptr<QVLabel> nameLabel_;
    std::shared_ptr<ui::MarkupLabel> contentLabel_;
    std::vector<std::shared_ptr<ui::ImageView>> contentImageViews_;
};
