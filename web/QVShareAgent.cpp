/*
 * Shows a two-button panel and sends the stored record to WeChat as a web page message. Presenting
 * stores the record and then shows the panel, whose views are built when absent and released again
 * after hiding. Both buttons end in shareToWechatScene(), which differs between the two targets in
 * the scene number and the title.
 */
#include "web/QVShareAgent.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/WeChatKit.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "web/SlidingSheet.h"

std::shared_ptr<QVShareAgent> QVShareAgent::sharedInstance() {
    static const auto instance = std::make_shared<QVShareAgent>();
    return instance;
}

void QVShareAgent::presentSnsController(const std::shared_ptr<ui::ViewController>&, const QVShareModel& shareInfo) {
    shareInfo_ = shareInfo;
    showShareView();
}

void QVShareAgent::buildViews() {
    const gfx::Size screen = slidingsheet::orientedScreenSize();
    shareView_ = ui::View::create({0, screen.height - kPanelHeight, screen.width, kPanelHeight});
    shareView_->setBackgroundColor(gfx::Color::white());
    shareView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    auto title = ui::Label::create({20, 18, 240, 20});
    title->setFont(gfx::Font::systemFont(14));
    title->setText("分享给好友");
    shareView_->addSubview(title);
    // The panel's callbacks hold the agent weakly, because the agent owns the panel and strong
    // captures would form a cycle.
    const std::weak_ptr<QVShareAgent> weak = weak_from_this();
    const auto friendButton = slidingsheet::addIconButton(
        *shareView_, 25, 48, "icon_share_wechat_friends", "微信好友",
        [weak] { if (const auto self = weak.lock()) self->shareToWechatFriend(); }, weak);
    // Starts 38 to the right of the first button's actual edge, so the gap stays the same if that
    // button's width changes.
    slidingsheet::addIconButton(
        *shareView_, friendButton->frame().maxX() + 38, 48, "icon_share_wechat_moment", "朋友圈",
        [weak] { if (const auto self = weak.lock()) self->shareToWechatFriends(); }, weak);
    sharePlaceView_ = slidingsheet::makeDimmingLayer(shareView_, [weak] {
        if (const auto self = weak.lock()) self->hideShareView();
    });
}

void QVShareAgent::showShareView() {
    if (!sharePlaceView_ || !shareView_) buildViews();
    slidingsheet::show(sharePlaceView_, shareView_);
}

void QVShareAgent::hideShareView() {
    if (!sharePlaceView_ || !shareView_) return;
    const std::weak_ptr<QVShareAgent> weak = weak_from_this();
    // Both members are cleared together in the callback, which keeps the views owned while they
    // are being hidden and makes the next show rebuild them.
    slidingsheet::hide(sharePlaceView_, shareView_, [weak] {
        if (const auto self = weak.lock()) {
            self->sharePlaceView_.reset();
            self->shareView_.reset();
        }
    });
}

void QVShareAgent::shareToWechatFriend() { shareToWechatScene(0); }
void QVShareAgent::shareToWechatFriends() { shareToWechatScene(1); }

void QVShareAgent::shareToWechatScene(int scene) {
    // With no stored record the request is still sent, with empty texts and an empty address.
    const QVShareModel info = shareInfo_.value_or(QVShareModel{});
    kit::WeChatSendMessageRequest request;
    request.bText = false;
    // Scene 1 uses the content as its title. A record with title "Sale" and content "Half price"
    // is titled "Half price" in moments and "Sale" for a friend; the description is "Half price"
    // in both.
    request.message.title = scene == 1 ? info.content : info.title;
    request.message.description = info.content;
    request.message.thumbImage = gfx::ImageLibrary::shared().imageNamed("Icon-120");
    request.message.webpageUrl = info.link;
    request.scene = scene;
    kit::WeChatKit::shared().sendReq(request);
}
