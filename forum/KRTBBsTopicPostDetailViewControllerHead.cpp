// The head area of the topic page: the topic head view, the head post as a local web page with
// its script bridge and height, the poll and the up, down and report buttons.
#include "forum/KRTBBsTopicPostDetailViewController.h"

#include "PictureChannel/KRTPhotoBrowser.h"
#include "app/NetworkState.h"
#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "core/ViewGeometry.h"
#include "forum/BBSListSupport.h"
#include "forum/ForumCountButtons.h"
#include "forum/ForumPostViews.h"
#include "forum/KRTBBsTopicPostDetailHeadView.h"
#include "match/NewsBodyHTML.h"
#include "news/KRTNewsVoteView.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/HtmlCleaning.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/ui/web/ScriptBridge.h"
#include "platform/ui/web/WebView.h"
#include "ui/QVTableView.h"
#include "web/Router.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// Height of the web view until its page has loaded, and the first y of the buttons and the poll
// below it. observeContentSize replaces it with the measured height once `isLoadFinsh` is set.
constexpr double kHeadWebHeight = 2000;

// Ties the layout to the device width at scale 1 and turns zooming off. createNewsHTML adds it
// from system version 7.0 on.
constexpr const char* kViewport =
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1, maximum-scale=1, minimum-scale=1, "
    "user-scalable=no\" />";

// Hands the page's bridge to a callback, at once or when the bridge announces itself.
constexpr const char* kBridgeConnector =
    "<script type=\"text/javascript\">function connectQVBridge(callback){if(window.QVBridge){callback(QVBridge);}"
    "else{document.addEventListener('QVBridgeReady',function(){callback(QVBridge);},false);}}</script>";

// Pictures load on a tap, or by themselves 200 ms after the document is ready when the flag
// (the show-pictures setting or Wi-Fi, written in as 1 or 0) is on.
std::string pictureScript(bool showImg, bool wifi) {
    // Real addresses wait in `data-src`. A tap shows the waiting picture, then the real one, and
    // reports imageClick. The automatic load fetches into a separate Image first, so the visible
    // one changes only when the data is there, and then reports imageFinish. The script needs
    // jQuery and connectQVBridge, both put earlier in the page. As this is a format string, a
    // literal percent sign would have to be doubled.
    return fnd::stringWithFormat(
        "<script type=\"text/javascript\">$(function(){$('img').click(function(){var src=$(this).attr('data-src');"
        "this.src='news_activity_waiting.gif';this.src=src;imgLoaded(src);});"
        "if(%d==1||%d==1){setTimeout(function(){$('img').each(function(){var img=this;"
        "var src=$(img).attr('data-src');if(!src){return;}var loader=new Image();loader.onload=function(){"
        "img.src=src;imgFinished(src);};loader.src=src;});},200);}});"
        "function imgLoaded(src){connectQVBridge(function(bridge){bridge.callHandler('imageClick',{'foo':src});});}"
        "function imgFinished(src){connectQVBridge(function(bridge){bridge.callHandler('imageFinish',{'foo':src});});}"
        "</script>",
        showImg ? 1 : 0, wifi ? 1 : 0);
}

std::shared_ptr<ui::Button> headButton(const char* image, const std::string& title, double x, double fontSize) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    // The y is only a start value, moved by observeContentSize when the page's height is known.
    // The two flexible margins let x follow a change of width.
    button->setFrame({x, kHeadWebHeight, 60, 75});
    button->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
    button->setImage(gfx::ImageLibrary::shared().imageNamed(image), ui::ControlStates::Normal);
    button->setTitle(title, ui::ControlStates::Normal);
    button->titleLabel()->setFont(gfx::Font::systemFont(fontSize));
    return button;
}

// Measured with far more room than a title needs, so the result is its natural width and not one
// cut to the button.
double titleWidth(const ui::Button& button) { return button.titleLabel()->sizeThatFits({1000, 100}).width; }

// Picture above the title.
void placeTitleUnderPicture(ui::Button& button, double measured, double titleLeft) {
    button.setImageEdgeInsets({1, 7, 20, measured});
    // A button puts its title to the right of the picture by default, and the negative left inset
    // pulls it back. For a title 14 wide and `titleLeft` 17 it is 17 - 60 - 14 = -57. The top
    // inset of 40 pushes it below the picture.
    button.setTitleEdgeInsets({40, titleLeft - 60 - measured, 0, 0});
}

// The page's own load: the resources folder's base, or a file inside that folder once the
// address's escapes are decoded and its dot segments removed.
bool isOwnPageAddress(const fnd::Url& url) {
    // A file address may leave its host empty or name localhost, and both mean this device;
    // another host is refused.
    if (url.scheme() != "file" || !(url.host().empty() || url.host() == "localhost")) return false;
    // Decoded before the folder test, since "%2e%2e" would otherwise hide a ".." from it. A path
    // that cannot be decoded, or that holds a zero byte, is refused.
    const auto path = fnd::percentDecode(url.path());
    if (!path || path->find('\0') != std::string::npos) return false;
    // Compares the text of the paths only; links on the disk are not followed. With resources in
    // /app/res, "/app/res/js/../../x" becomes "/app/x" and then "../x", which is refused, while
    // "/app/res/js/a.js" becomes "js/a.js" and passes. The folder itself gives "." and passes too.
    const auto inside = std::filesystem::path(*path).lexically_normal().lexically_relative(
        fnd::AppFolders::resources().lexically_normal());
    // An empty result means that no relative path exists. It is tested first because an empty path
    // has no first element to read.
    return !inside.empty() && *inside.begin() != "..";
}

}  // namespace

// ---- Building the head area ----

void KRTBBsTopicPostDetailViewController::initTableViewHeadView() {
    // The flag is cleared at the end of a build, so further calls do not load the page again until
    // someone sets it, as the rotation handler does.
    if (!isRefreshHeadView || !headBbsPostModel || !mainV) return;
    const auto previous = mainV->subviews();  // a copy: removing changes the list
    for (const auto& subview : previous) subview->removeFromSuperview();
    const double width = view()->bounds().size.width;
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();

    tableHeadView = KRTBBsTopicPostDetailHeadView::create({0, 0, width, 120});
    // Favourite state and reply order come from the page's own fields, so a rebuilt head view
    // shows them as they were.
    tableHeadView->initHeadView(headBbsPostModel, static_cast<long>(isFav), orderby);
    tableHeadView->layoutIfNeeded();
    // The block keeps the post this view was built from, so the icon opens that author even if
    // `headBbsPostModel` is replaced later.
    const auto head = headBbsPostModel;
    tableHeadView->iconTapBlock = [weak, head](const std::shared_ptr<ui::View>&) {
        if (const auto self = weak.lock()) bbsOpenAuthor(*self, head->authorid);
    };
    tableHeadView->collectTouchBlock = [weak](const std::shared_ptr<ui::Button>& button) {
        if (const auto self = weak.lock()) self->collectTouch(button);
    };
    tableHeadView->ascTouchBlock = [weak](const std::shared_ptr<ui::Button>& button) {
        if (const auto self = weak.lock()) self->ascTouch(button);
    };
    tableHeadView->shareTouchBlock = [weak](const std::shared_ptr<ui::Button>&) {
        if (const auto self = weak.lock()) self->shareActionWithCutView(self->view());
    };

    // Must come before `webView` is assigned: detaching works through that member, and the old
    // page's observer and delegate could not be reached through it afterwards.
    detachHeadPage();
    webView = ui::WebView::create({8, 0, width - 16, kHeadWebHeight});
    // A stranger's post: nothing it names reaches this machine or the local network.
    webView->setShowsOutsideContent(true);
    auto tap = ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->mainViewTapAction(recognizer);
    });
    // As delegate this page allows simultaneous recognition, so the tap works beside the web
    // view's own recognizers.
    tap->setDelegate(sharedAs<ui::GestureRecognizerDelegate>());
    // The menu comes with the tap and the page still gets it: a link opens, a picture loads.
    tap->setCancelsTouchesInView(false);
    webView->addGestureRecognizer(tap);
    webView->setBackgroundColor(gfx::Color::clear());
    webView->scrollView()->setBackgroundColor(gfx::Color::clear());
    webView->setUserInteractionEnabled(true);
    // The tag is how observeContentSize and viewWillAppear find this view inside `mainV`, the
    // latter after the `webView` member has been reset.
    webView->setTag(kWebViewTag);
    // The page is stretched to its full height inside the table header, so the table does the
    // scrolling for head and replies together.
    webView->scrollView()->setScrollEnabled(false);
    webView->setOpaque(false);
    webView->setScalesPageToFit(true);
    webView->scrollView()->setContentSize({width - 61, 200});
    // Cleared before the observer is attached, so that sizes reported during the load do not count
    // as the finished page's height.
    isLoadFinsh = false;
    attachHeadPage();

    addHeadButtons(width);
    // Takes its place from the report button, so addHeadButtons has to run first. At a width of
    // 320 the button starts at 160 + 70 = 230 and the half-point line at 221.5.
    reportLine = ui::View::create({reportButton->frame().origin.x - 8 - 0.5, reportButton->frame().origin.y, 0.5,
                                   reportButton->frame().size.height});
    reportLine->setBackgroundColor(gfx::Color::lightGray());
    for (const auto& subview : std::vector<std::shared_ptr<ui::View>>{opposeButton, supportButton, reportButton,
                                                                      tableHeadView, reportLine, webView})
        mainV->addSubview(subview);

    // Dropped even when no new poll follows, since observeContentSize leaves room for as long as
    // `voteView` is set.
    voteView.reset();
    if (voteModels) {
        voteView = KRTNewsVoteView::create({0, kHeadWebHeight, realBounds(ui::Screen::mainScreen()).size.width, 0});
        voteView->setNewsVoteModels(*voteModels);
        voteView->setForumVoteAction([weak](const std::shared_ptr<ui::Button>&, const std::vector<std::string>& options) {
            if (const auto self = weak.lock()) self->forumVote(options);
        });
        mainV->addSubview(voteView);
    }
    const auto base = fnd::Url::parse(news_body_html::resourcesBase());
    // Loaded after delegate, observer and bridge are in place, so they are there for the whole
    // load. The base address is what the relative script and waiting picture names resolve
    // against.
    webView->loadHTMLString(createNewsHTML(headBbsPostModel->message), base);
    tableView->setTableHeaderView(mainV);
    isRefreshHeadView = false;
}

void KRTBBsTopicPostDetailViewController::addHeadButtons(double width) {
    // The three x positions are counted from the middle: at a width of 320 they are 30, 140 and
    // 230.
    const auto half = static_cast<float>(width / 2);
    const gfx::Color countColor = forum_count_buttons::countTitleColor();
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();

    supportButton = headButton("bbs_zan", fnd::stringWithFormat("%ld", headBbsPostModel->support), half - 130, 12);
    opposeButton = headButton("bbs_cai", fnd::stringWithFormat("%ld", headBbsPostModel->against), half - 20, 12);
    reportButton = headButton("jubao", "举报", half + 70, 14);
    supportButton->setTitleColor(countColor, ui::ControlStates::Normal);
    opposeButton->setTitleColor(countColor, ui::ControlStates::Normal);
    reportButton->setTitleColor(gfx::Color::lightGray(), ui::ControlStates::Normal);
    // Measured only after headButton has set title and font. The up button's width serves the down
    // button as well, so both get the same insets even when their counts differ in length.
    const double upWidth = titleWidth(*supportButton);
    placeTitleUnderPicture(*supportButton, upWidth, 17);
    placeTitleUnderPicture(*opposeButton, upWidth, 17);
    placeTitleUnderPicture(*reportButton, titleWidth(*reportButton), 20);

    // The actions hold their buttons weakly: a button that owned an action with a strong pointer
    // back to itself would never be freed.
    const std::weak_ptr<ui::Button> up = supportButton;
    const std::weak_ptr<ui::Button> down = opposeButton;
    supportButton->addTarget(
        weak, [weak, up] { if (const auto self = weak.lock()) self->supportTouch(up.lock()); },
        ui::ControlEvent::TouchUpInside);
    opposeButton->addTarget(
        weak, [weak, down] { if (const auto self = weak.lock()) self->opposeTouch(down.lock()); },
        ui::ControlEvent::TouchUpInside);
    reportButton->addTarget(
        weak, [weak] { if (const auto self = weak.lock()) self->reportMainPressed(); }, ui::ControlEvent::TouchUpInside);
}

// ---- The local page ----

std::string KRTBBsTopicPostDetailViewController::createNewsHTML(const std::string& message) const {
    // The post is any user's HTML and lands in a page with scripts and a bridge into the app.
    const std::string body = fnd::cleanedHtmlFragment(message);
    // With pictures turned off the page is just a style and the cleaned post, without viewport,
    // jQuery, connector or picture script. `<img style="x">` turns into `<iii style="x">`, a tag
    // browsers do not know, so nothing is fetched for it.
    if (!AppConfig::sharedManager().havePicture) {
        return "<style>*{background:#f9f9f9;}</style>" + fnd::replaceAll(body, "<img style", "<iii");
    }
    const bool night = ui::ThemeManager::sharedManager().isNight();
    const std::string colours = night ? fnd::stringWithFormat("{background:%@;color:%@;}", "#18202E", "#999999")
                                      : fnd::stringWithFormat("{background:%@;color:%@;}", "ffffff", "#000000");
    // The library is the app's own copy under the page's base, never fetched from a web host.
    std::string html = "<script type=\"text/javascript\" src=\"js/jquery.min.js\"></script>" +
                       fnd::stringWithFormat("<style>*%@img{min-width:50px}</style>%@", colours, body);
    // strtod reads up to the second dot, so "7.1.2" counts as 7.1 and "10.3" as 10.3, which a
    // comparison of texts would put below 7.
    if (std::strtod(ui::Device::currentDevice().systemVersion().c_str(), nullptr) >= 7.0) html = kViewport + html;
    html = news_body_html::deferPictures(html, news_body_html::kPlaceholderPicture, "max-width:90%;");
    // The connector goes in front so that connectQVBridge is defined before anything calls it. The
    // picture script is joined on after deferPictures has run, so its own text is not rewritten.
    return kBridgeConnector + html + pictureScript(SettingValues::shared().showImg == 1, onWiFi());
}

// ---- Bridge, observer and delegate ----

void KRTBBsTopicPostDetailViewController::addJavascriptBridge() {
    if (!webView) return;
    bridge = ui::ScriptBridge::bridgeForWebView(webView, nullptr);
    // The page owns the bridge and the bridge owns its handlers, so a strong pointer in them would
    // keep all of it alive for good.
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();
    bridge->registerHandler("imageClick", [weak](const fnd::Json& data) {
        const auto self = weak.lock();
        if (!self) return;
        // The tap that loads a picture also reaches mainViewTapAction, which opens the head menu;
        // it is closed here so that it does not stay up with the photo browser.
        if (self->popupMenu && self->popupMenu->isVisible()) self->popupMenu->dismiss(false);
        // The data comes from script in the page, so its shape is checked: without an object
        // holding a string under "foo", no picture is shown.
        const fnd::Json foo = data.is_object() ? data.value("foo", fnd::Json()) : fnd::Json();
        // The address comes from the post's text: what a stranger wrote.
        if (foo.is_string())
            KRTPhotoBrowser::sharedInstance().showImageWithUrl(foo.get<std::string>(), KRTPhotoBrowser::Source::PageContent);
    });
    bridge->registerHandler("imageFinish", [weak](const fnd::Json&) {
        const auto self = weak.lock();
        if (!self || !self->webView) return;
        const gfx::Rect frame = self->webView->frame();
        // The frame is collapsed to a height of 10 so that the page lays out anew with the loaded
        // picture. The size observer then sets the full height again, as after
        // webViewDidFinishLoad.
        self->webView->setFrame({frame.origin.x, frame.origin.y, self->view()->bounds().size.width, 10});
    });
}

void KRTBBsTopicPostDetailViewController::removeJaveScriptBridge() {
    if (!bridge) return;
    // `mainV` can keep the web view alive longer than the bridge, so the scheme's handler is taken
    // out before the bridge is let go.
    if (webView) webView->addBridgeScheme(ui::ScriptBridge::kScheme, nullptr);
    bridge.reset();
}

void KRTBBsTopicPostDetailViewController::attachHeadPage() {
    if (!webView) return;
    // Serves both a newly built page and one coming back on screen. Clearing the flag at the end
    // keeps viewWillAppear from attaching the same page a second time.
    webView->setDelegate(weakAs<ui::WebViewDelegate>());
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();
    webView->addContentSizeObserver(weak, [weak](gfx::Size) {
        if (const auto self = weak.lock()) self->observeContentSize();
    });
    addJavascriptBridge();
    headPageDetached_ = false;
}

void KRTBBsTopicPostDetailViewController::detachHeadPage() {
    // The bridge goes first, while `webView` is still there to drop its scheme. A repeated call
    // with no page set finds nothing left to do.
    removeJaveScriptBridge();
    if (!webView) return;
    webView->removeContentSizeObserver(this);
    webView->setDelegate({});
}

void KRTBBsTopicPostDetailViewController::observeContentSize() {
    if (!webView || !tableHeadView) return;
    double height = kHeadWebHeight;
    // Before the load ends the content size is not used and the fixed height stands. Afterwards a
    // size that is not a number is replaced by the body height asked of the page itself.
    if (isLoadFinsh) {
        height = webView->scrollView()->contentSize().height;
        if (std::isnan(height)) height = std::strtod(webView->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;").c_str(), nullptr);
    }
    const double width = view()->bounds().size.width;
    // Looked up in the installed table header, so nothing is resized until initTableViewHeadView
    // has set one. The page then spans the full width directly below the head view.
    if (const auto found = tableView->tableHeaderView() ? tableView->tableHeaderView()->viewWithTag(kWebViewTag) : nullptr)
        found->setFrame({0, tableHeadView->frame().size.height, width, height});
    // Everything below is stacked from this edge. With a head view of 120 and a page of 900 it is
    // 1020; a poll 200 high starts at 1028, the buttons at 1020 + 8 + 200 = 1228, and with their
    // height of 75 the area ends at 1303. Without a poll the buttons start at 1028.
    const double webBottom = webView->frame().maxY();
    double pollHeight = 0;
    if (voteView) {
        voteView->layoutIfNeeded();
        voteView->setFrame({0, webBottom + 8, mainV->bounds().size.width, voteView->frame().size.height});
        pollHeight = voteView->frame().size.height;
    }
    for (const auto& button : {supportButton, opposeButton, reportButton}) {
        gfx::Rect frame = button->frame();
        frame.origin.y = webBottom + 8 + pollHeight;
        button->setFrame(frame);
    }
    if (reportLine) {
        gfx::Rect line = reportLine->frame();
        line.origin.y = reportButton->frame().origin.y;
        reportLine->setFrame(line);
    }
    const gfx::Rect area = mainV->frame();
    const double newHeight = supportButton->frame().maxY();
    mainV->setFrame({area.origin.x, area.origin.y, area.size.width, newHeight});
    // A table takes the header's height when the header is set, so the same view is set again
    // after its frame has changed.
    tableView->setTableHeaderView(mainV);
    // Size reports that leave the height as it was do not move the list.
    if (newHeight != area.size.height) keepJumpedFloorInSight();
}

void KRTBBsTopicPostDetailViewController::webViewDidFinishLoad(ui::WebView& page) {
    page.setScalesPageToFit(false);
    fnd::UserDefaults::standard().setInteger(0, "WebKitCacheModelPreferenceKey");
    page.stringByEvaluatingJavaScriptFromString("document.body.style.webkitTextSizeAdjust= '65%'");
    // Set before the frame changes: the size report which that change brings must find the flag
    // on, or it would use the fixed height again.
    isLoadFinsh = true;
    page.setFrame({0, tableHeadView ? tableHeadView->frame().size.height : 0, view()->bounds().size.width, 10});
}

bool KRTBBsTopicPostDetailViewController::webViewShouldStartLoadWithRequestNavigationType(
    ui::WebView& page, const fnd::UrlRequest& request, ui::WebViewNavigationType type) {
    const std::string address = request.url.absoluteString();
    if (type == ui::WebViewNavigationType::LinkClicked) {
        // A post's links open web pages only: a relative link (a file: address under the page's
        // base), a file: or a loopback link opens nothing.
        if (forum_post_views::opensFromPost(address)) {
            Router::displayOutsideLinkFromViewController(sharedAs<ui::ViewController>(), address);
            // Tells the next viewDidDisappear that a link caused it, so the page behind stays
            // attached.
            isLinkClicked = true;
        }
        // Runs for each clicked link, opened or not: the head page itself never follows one, so
        // the post stays in place.
        page.stopLoading();
        return false;
    }
    // Bridge messages travel as loads of their own scheme. They must pass ahead of the address
    // test below, which accepts only file addresses in the resources folder and about:blank.
    if (request.url.scheme() == ui::ScriptBridge::kScheme) return true;
    // Only the page's own load passes: the post's script-made navigations go nowhere.
    if (!isOwnPageAddress(request.url) && address != "about:blank") return false;
    // A new load is starting, so the measured height no longer holds and the fixed one applies
    // until it finishes.
    isLoadFinsh = false;
    return true;
}

// ---- Appearing, disappearing, rotating ----

void KRTBBsTopicPostDetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // What the page let go of when it went off screen comes back with it.
    if (!headPageDetached_ || !mainV) return;
    // Only the member was reset; `mainV` still holds the view, which is found by its tag. The page
    // is not loaded again, so its content and `isLoadFinsh` are as they were.
    webView = std::dynamic_pointer_cast<ui::WebView>(mainV->viewWithTag(kWebViewTag));
    attachHeadPage();
}

void KRTBBsTopicPostDetailViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // The flag covers one disappearance: the page left through a link keeps bridge and observer,
    // and the next time it goes off screen it is detached as usual.
    if (isLinkClicked) {
        isLinkClicked = false;
        return;
    }
    // Detaching needs the `webView` pointer, so it comes before the reset.
    detachHeadPage();
    webView.reset();
    headPageDetached_ = true;
}

void KRTBBsTopicPostDetailViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    BaseViewController::didRotateFromInterfaceOrientation(from);
    // Without a head view, or with the page detached, there is nothing on screen to rebuild.
    if (!tableHeadView || !webView) return;
    // Frames in the head area are worked out from the view's width, so it is built anew after a
    // turn. Without the flag initTableViewHeadView would return at its first test.
    isRefreshHeadView = true;
    initTableViewHeadView();
}
