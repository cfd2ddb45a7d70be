// The inside page's web player, the link policy of its web views, the long press on a signal
// row, links opened through the router and pictures opened from its rows.
#include "match/QVDetailViewController.h"

#include "PictureChannel/KRTPhotoBrowser.h"
#include "core/StripNulls.h"
#include "match/DetailChoiceHandlers.h"
#include "match/SignalEntry.h"
#include "platform/foundation/net/LocalHosts.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/web/WebViewDelegate.h"
#include "ui/BaseNAViewController.h"
#include "ui/QVLabel.h"
#include "video/InCellVideoPlayerView.h"
#include "web/Router.h"
#include "web/WebViewController.h"

// Opens addresses and pictures from the inside page: a web player presented modally, links tapped
// in the page's web views, a choice sheet for a long-pressed row and full-screen pictures. A
// tapped link is refused by webViewShouldStartLoadWithRequest and handed to
// clickLinkToOpenNeiyeChannelWithURL, which lets the router show it if it passes the host check.
// Both the player and the router path set isPushing before another screen takes over. The player's
// close button comes back through CloseVideoPlayer and holds the page weakly.
void QVDetailViewController::openWebPlayVideoWithDownSourceArr(const fnd::Json& /*sourceArr*/, const std::string& backURL,
                                                               bool /*isToPlayVideo*/) {
    auto web = ui::ViewController::create<WebViewController>();
    auto navigation = BaseNAViewController::create(web);
    navigation->setIsVideo(true);

    auto titleView = ui::View::create({0, 0, 500, 44});
    titleView->setBackgroundColor(gfx::Color::clear());
    auto titleLabel = QVLabel::create({-10, 0, 520, 44});
    titleLabel->setFont(gfx::Font::systemFont(9));
    titleLabel->setDayTimeTextColor(0);
    using namespace ui::Autoresizing;
    titleLabel->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    titleView->addSubview(titleLabel);

    std::string address = requestURL;
    if (!backURL.empty()) {
        // A link that parses is used as it stands; one that doesn't is escaped and tried again,
        // and if that fails too the raw text goes to the player. An empty backURL leaves
        // requestURL in place.
        const auto url = fnd::Url::parse(backURL);
        const auto escaped = url ? url : fnd::Url::parse(fnd::percentEscapeUrl(backURL));
        address = escaped ? escaped->absoluteString() : backURL;
    }
    web->data = address;
    // This cuts the schemes from the displayed title wherever they occur, also inside a query;
    // web->data keeps the full address.
    titleLabel->setText(fnd::replaceAll(fnd::replaceAll(address, "http://", ""), "https://", ""));
    web->navigationItem().setTitleView(titleView);
    if (fnd::contains(clickShareTite, "文字直播") || fnd::contains(clickShareTite, "比分直播")) web->noHaveToolBar = true;
    web->fileName = stitle;
    web->shareTitle = clickShareTite;
    web->navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withImage(
        gfx::ImageLibrary::shared().imageNamed("video_close"), ui::BarButtonItemStyle::Plain, weak_from_this(),
        [weak = weak_from_this()](ui::BarButtonItem&) {
            if (const auto self = std::static_pointer_cast<QVDetailViewController>(weak.lock())) self->CloseVideoPlayer();
        }));
    isPushing = true;
    presentViewController(navigation, true);
}

void QVDetailViewController::CloseVideoPlayer() { dismissViewControllerAnimated(true); }

bool QVDetailViewController::webViewShouldStartLoadWithRequest(ui::WebView& /*webView*/, const std::string& url,
                                                               int navigationType) {
    // Loads that aren't link taps, such as the body's own HTML, go ahead in place. A tap returns
    // false even when the link is then dropped, so it can't navigate the web view itself away.
    if (navigationType != static_cast<int>(ui::WebViewNavigationType::LinkClicked)) return true;
    clickLinkToOpenNeiyeChannelWithURL(url);
    return false;
}

void QVDetailViewController::linkLongEvent(ui::GestureRecognizer& press) {
    // A long press reports several states as it goes on; acting at Began alone gives one sheet per
    // press.
    if (press.state() != ui::GestureRecognizerState::Began) return;
    const auto pressed = press.view();
    const fnd::Json& list = currentLinkList();
    // The row's tag is its index in the current list: with three entries, tags 0 to 2 pass. The
    // sign is tested before the cast, which would turn a negative tag into a huge number.
    if (!pressed || !list.is_array() || pressed->tag() < 0 || static_cast<std::size_t>(pressed->tag()) >= list.size()) return;
    const fnd::Json& entry = list[static_cast<std::size_t>(pressed->tag())];
    if (!entry.is_object()) return;
    const std::string url = stripNullWithString(entry.value("url", fnd::Json()));
    // The address is captured by value, so the sheet opens the row that was pressed even if the
    // list changes while it is up.
    pageSheetHandler = std::make_shared<DetailSheetAnswer>([url](ui::ActionSheet& sheet, long index) {
        if (index == sheet.firstOtherButtonIndex()) openInSystemBrowser(url);
    });
    auto sheet = ui::ActionSheet::create("选择打开的方式", pageSheetHandler, std::string("取消"), std::nullopt,
                                         {"用Safari打开"});
    sheet->showInView(view());
}

// The news body's and the text-live entries' links come from the feed's writers: only web
// addresses off this machine and the private networks open, their pages as outside content.
void QVDetailViewController::clickLinkToOpenNeiyeChannelWithURL(const std::string& url) {
    // Escaped as a whole first, so that a link holding Chinese characters or spaces still parses.
    const auto address = fnd::Url::parse(fnd::percentEscapeUrl(url));
    if (!address || !address->isHttp() || fnd::isLocalNetworkHost(address->host())) return;
    isPushing = true;
    Router::displayOutsideLinkFromViewController(sharedAs<ui::ViewController>(), url);
}

void QVDetailViewController::clickImageVPopToFullScreenViewWithImageList(
    const std::vector<std::string>& imageList, const std::vector<std::shared_ptr<ui::View>>& /*clickImageV*/) {
    // front() on an empty list is undefined, so this must come first; of several pictures just the
    // first is shown.
    if (imageList.empty()) return;
    // The address comes from the text-live feed's entry: shown and saved as outside content.
    KRTPhotoBrowser::sharedInstance().showImageWithUrl(imageList.front(), KRTPhotoBrowser::Source::PageContent);
    clickedLiveTextImageShow = true;
}

void QVDetailViewController::pausePlay() {
    if (player && player->isPlaying()) player->pausePlay();
}
