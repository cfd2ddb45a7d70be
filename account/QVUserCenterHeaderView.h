#pragma once

#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>

class QVLabel;
class QVUserInfo;
struct QVUserMoney;
namespace ui {
class Button;
class ImageView;
}  // namespace ui

// The coloured band at the top of the user centre: avatar, nickname, follow and fan counts,
// coins and coin ranking, registration time and, on another user's centre, a follow button.
// It shows two records and reports taps; what a tap does is its owner's choice. A tap whose
// callback is not set does nothing.
class QVUserCenterHeaderView : public ui::View {
public:
    using Callback = std::function<void(const std::shared_ptr<QVUserInfo>&, const std::shared_ptr<QVUserMoney>&)>;

    static constexpr double kHeight = 115;

    static std::shared_ptr<QVUserCenterHeaderView> create(const gfx::Rect& frame = {}) {
        return make<QVUserCenterHeaderView>(frame);
    }

    const std::shared_ptr<QVUserInfo>& userInfo() const { return userInfo_; }
    void setUserInfo(const std::shared_ptr<QVUserInfo>& userInfo);
    const std::shared_ptr<QVUserMoney>& userMoney() const { return userMoney_; }
    void setUserMoney(const std::shared_ptr<QVUserMoney>& userMoney);
    // Creates the follow button on first use (hiding the follow count) and shows it.
    void showFocusActionButton();

    void setClickFocusWithCallback(Callback callback) { clickFocus_ = std::move(callback); }
    void setClickFansWithCallback(Callback callback) { clickFans_ = std::move(callback); }
    void setClickCoinWithCallback(Callback callback) { clickCoin_ = std::move(callback); }
    void setClickRankWithCallback(Callback callback) { clickRank_ = std::move(callback); }
    void setClickFocusActionWithCallback(Callback callback) { clickFocusAction_ = std::move(callback); }

    const std::shared_ptr<ui::ImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<QVLabel>& userNameLabel() const { return userNameLabel_; }
    const std::shared_ptr<ui::Button>& focusButton() const { return focusButton_; }
    const std::shared_ptr<ui::Button>& fansButton() const { return fansButton_; }
    const std::shared_ptr<ui::Button>& coinButton() const { return coinButton_; }
    const std::shared_ptr<ui::Button>& rankButton() const { return rankButton_; }
    const std::shared_ptr<QVLabel>& regTimeLabel() const { return regTimeLabel_; }
    // None until showFocusActionButton.
    const std::shared_ptr<ui::Button>& focusActionButton() const { return focusActionButton_; }

    void layoutSubviews() override;

protected:
    friend class ui::View;
    QVUserCenterHeaderView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    std::shared_ptr<ui::Button> countButton(Callback QVUserCenterHeaderView::*callback);
    void readTextColour();
    void setCountTitle(ui::Button& button, const std::string& prefix, const std::string& number);

    std::shared_ptr<QVUserInfo> userInfo_;
    std::shared_ptr<QVUserMoney> userMoney_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<QVLabel> userNameLabel_;
    std::shared_ptr<ui::Button> focusButton_;
    std::shared_ptr<ui::Button> fansButton_;
    std::shared_ptr<ui::Button> coinButton_;
    std::shared_ptr<ui::Button> rankButton_;
    std::shared_ptr<QVLabel> regTimeLabel_;
    std::shared_ptr<ui::Button> focusActionButton_;
    gfx::Color textColor_ = gfx::Color::white(1);
    Callback clickFocus_;
    Callback clickFans_;
    Callback clickCoin_;
    Callback clickRank_;
    Callback clickFocusAction_;
};
