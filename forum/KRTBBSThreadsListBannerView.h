#pragma once

#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
}  // namespace ui
class QVLabel;

// The head of a board's topic list: the board's wide picture, its logo over the picture's lower
// edge, its name and the follow button ("关注", selected "已关注"). Its height follows its width;
// as a table's header it hands itself to the table again so the table takes the new height.
// The button only reports the tap: the owner asks the server and sets the selected state.
class KRTBBSThreadsListBannerView : public ui::View {
public:
    static std::shared_ptr<KRTBBSThreadsListBannerView> create(const gfx::Rect& frame) {
        return make<KRTBBSThreadsListBannerView>(frame);
    }
    std::string className() const override { return "KRTBBSThreadsListBannerView"; }

    // Loads the picture (no placeholder) and the logo ("user_default1" until it loads), shows
    // the name and the follow state. The edit info is not shown.
    void bannerImageViewURL(const std::string& bannerURL, const std::string& bannerEditInfo,
                            const std::string& bannerLogoURL, const std::string& bannerName, bool isFavorite);
    void favoriteAction();

    std::function<void(const std::shared_ptr<ui::Button>&)> clickFavoriteButtonBlock;
    std::shared_ptr<ui::View> bannerBackground;
    std::shared_ptr<ui::ImageView> bannerImageView;
    std::shared_ptr<QVLabel> bannerNameLabel;
    std::shared_ptr<ui::ImageView> bannerLogoImageView;
    std::shared_ptr<ui::Button> bannerFavoriteButton;

    void layoutSubviews() override;

protected:
    friend class ui::View;
    KRTBBSThreadsListBannerView() = default;
    void initWithFrame(const gfx::Rect& frame) override;
};
