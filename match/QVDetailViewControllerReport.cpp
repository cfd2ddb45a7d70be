// The inside page's match report and news body: the report's head (title, time line, body in
// the news web view), the rewrite of the body HTML, and the page's answers as the delegate of
// its web views.
#include "match/QVDetailViewController.h"

#include "PictureChannel/ImageManger.h"
#include "app/NetworkState.h"
#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/StripNulls.h"
#include "match/DetailChoiceHandlers.h"
#include "match/NewsBodyHTML.h"
#include "net/RequsetManager.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/ui/web/WebView.h"
#include "ui/QVLabel.h"
#include "ui/ToastExtensions.h"

#include <cmath>

namespace {

// Space kept in the head for a body that is still loading and hasn't been measured.
constexpr double kProvisionalBodyHeight = 3000;

bool nightTheme() { return ui::ThemeManager::sharedManager().currentTheme() == "NIGHT"; }

// Returns a reference, so a missing key or a non-object gives a static null value that outlives
// the call; a found value lives as long as dic does.
const fnd::Json& reportValue(const fnd::Json& dic, const char* key) {
    static const fnd::Json kNone;
    if (!dic.is_object()) return kNone;
    const auto found = dic.find(key);
    return found == dic.end() ? kNone : *found;
}

// The page's answers to its web views.
class DetailWebAnswers : public ui::WebViewDelegate {
public:
    // The page holds this object in webAnswers_, so the pointer back has to be weak or neither
    // would be freed.
    explicit DetailWebAnswers(std::weak_ptr<QVDetailViewController> page) : page_(std::move(page)) {}

    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView& webView, const fnd::UrlRequest& request,
                                                         ui::WebViewNavigationType type) override {
        const auto page = page_.lock();
        // With the page gone nothing is left to judge the link, so the load goes ahead.
        return !page || page->webViewShouldStartLoadWithRequest(webView, request.url.absoluteString(),
                                                                static_cast<int>(type));
    }
    void webViewDidFinishLoad(ui::WebView& webView) override {
        if (const auto page = page_.lock()) page->webViewDidFinishLoad(webView.sharedAs<ui::WebView>());
    }
    void webViewDidFailLoadWithError(ui::WebView& webView, const fnd::Error&) override {
        if (const auto page = page_.lock()) page->webViewDidFailLoadWithError(webView.sharedAs<ui::WebView>());
    }

private:
    std::weak_ptr<QVDetailViewController> page_;
};

}  // namespace

void QVDetailViewController::createNewsZhanbaoWithHTML() {
    if (!HTMLContentNews) return;
    // The HTML is rewritten in place, so a second call would work on text already rewritten;
    // showNeiyeZhanbao puts in fresh content first. Theme, picture settings and Wi-Fi state are
    // fixed into the text at this moment, and a later change shows once the report is built again.
    HTMLContentNews = news_body_html::rewritten(*HTMLContentNews, AppConfig::sharedManager().havePicture, nightTheme(),
                                                onWiFi(), SettingValues::shared().showImg == 1);
}

void QVDetailViewController::requestNeiyeZhanbaoWithURL(const std::string& url) {
    const std::string address = fnd::stringWithFormat("%@/news/ios/json%@?key=%@", AppConfig::sharedManager().urlDomain(),
                                                      url, Common::getTimeIdentify());
    // The answer keeps the page until it has run.
    const auto self = sharedAs<QVDetailViewController>();
    RequsetManager::requestFeedBackBlock(
        [self](const RequestResultPtr& result) {
            // An answer without a usable object just takes down the waiting sign: the page stays
            // as it was, with no message.
            if (!result->data || !result->data->is_object()) {
                Common::hideWaitingOnViewControl(self);
                return;
            }
            self->showNeiyeZhanbao(*result->data);
        },
        address);
}

// Builds a new head view from the top down, as the place of each part depends on the title's
// height, and makes it the header of the report tab's table. The web view is made once and moves
// into each new head that has a body. The body's real height isn't known here, so the head keeps
// provisional room for it.
void QVDetailViewController::showNeiyeZhanbao(const fnd::Json& data) {
    const double width = view()->bounds().size.width;
    auto head = ui::View::create({0, 0, width, 100});
    ui::bindBackgroundColor(head, "NEIYE_CELL");
    head->setClipsToBounds(false);

    auto title = QVLabel::create();
    title->setFont(AppConfig::fontBoldCustomWithSize(20));
    title->setTextColor(nightTheme() ? gfx::Color::fromHex(0x999999) : gfx::Color::darkGray());
    title->setTextAlignment(gfx::TextAlignment::Left);
    title->setNumberOfLines(0);
    title->setAdjustsFontSizeToFitWidth(true);
    title->setText(takeHeadTitleAndDate(data));
    // Measured after the font, line count and text are set, since all three decide the height;
    // rounding up keeps the last line from being cut.
    const double titleHeight = std::ceil(title->sizeThatFits({width - 20, 2000}).height);
    title->setFrame({10, 20, width - 20, titleHeight});
    head->addSubview(title);

    auto time = QVLabel::create({10, titleHeight + 30, width, 30});
    time->setFont(AppConfig::fontBoldCustomWithSize(12));
    time->setTextColor(gfx::Color::rgb255(128, 128, 128));
    time->setAdjustsFontSizeToFitWidth(true);
    time->setText(neiyeTimeLine(data));
    head->addSubview(time);

    // A title 48 high puts the time line at 78 to 108 and the body at 118.
    const double bodyStart = titleHeight + 70;
    double height = bodyStart;
    const std::string content = stripNullWithString(reportValue(data, "content"));
    if (content.empty()) {
        // No load follows that could take down the waiting sign, so it is done here; with a body,
        // the web view's finish or failure does it.
        Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    } else {
        HTMLContentNews = content;
        createNewsZhanbaoWithHTML();
        if (!webViewNews) {
            webViewNews = ui::WebView::create();
            // The body comes from the news service: it reaches neither this machine nor the local network.
            webViewNews->setShowsOutsideContent(true);
            webViewNews->scrollView()->setScrollsToTop(false);
            ui::bindBackgroundColor(webViewNews, "NEIYE_CELL");
            ui::bindBackgroundColor(webViewNews->scrollView(), "NEIYE_CELL");
            webViewNews->setOpaque(false);
            webViewNews->setFrame({0, bodyStart, width, webViewNews->scrollView()->contentSize().height});
            addJavascriptBridge();
        }
        if (!webAnswers_) webAnswers_ = std::make_shared<DetailWebAnswers>(sharedAs<QVDetailViewController>());
        // The delegate goes on before the load, so link decisions and the finish call for this
        // body reach the page.
        webViewNews->setDelegate(webAnswers_);
        // The base address is what relative paths in the body are resolved against.
        webViewNews->loadHTMLString(*HTMLContentNews,
                                    fnd::Url::parse(news_body_html::resourcesBase()));
        webViewNews->setAutoresizingMask(ui::Autoresizing::None);
        // The body lies in the table's header, so the table does the scrolling and the web view is
        // meant to stand at its full height.
        webViewNews->scrollView()->setScrollEnabled(false);
        head->addSubview(webViewNews);
        // With the body at 118 the head is 3128 high for now.
        height = bodyStart + kProvisionalBodyHeight + 10;
    }
    head->setFrame({0, 0, std::floor(width), std::floor(height)});
    const long index = switchBtn ? switchBtn->titleIndexInBtnV("战报") : -1;
    // If the tab's view isn't a table, the head is built but not shown.
    if (const auto table = std::dynamic_pointer_cast<ui::TableView>(viewInScrollVIndex(index))) table->setTableHeaderView(head);
    reloadTableViewData();
}

void QVDetailViewController::webViewDidFinishLoad(const std::shared_ptr<ui::WebView>& webView) {
    if (!webView) return;
    webView->setScalesPageToFit(false);
    fnd::UserDefaults::standard().setInteger(0, "WebKitCacheModelPreferenceKey");
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    webView->setAutoresizingMask(ui::Autoresizing::None);
    if (webView == webViewNews) {
        // The stored number is a percentage: 110 is written as '110.000000%', the doubled sign in
        // the format printing one. It is applied before the frame is reset, because the text size
        // changes the height that is then measured.
        const float size = fnd::UserDefaults::standard().floatForKey("GetWebFontSizeConstants");
        webView->stringByEvaluatingJavaScriptFromString(fnd::stringWithFormat(
            "document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '%f%%'", static_cast<double>(size)));
        // The content-size observer measures the real height from here.
        webView->setFrame({0, webView->frame().origin.y, view()->bounds().size.width, 10});
    } else if (pullV) {
        pullV->setPullTableIsRefreshing(false);
    }
    updateRefreshTime();
}

// A failure ends the waiting and refresh signs whichever web view it came from; no retry is made
// here.
void QVDetailViewController::webViewDidFailLoadWithError(const std::shared_ptr<ui::WebView>& /*webView*/) {
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    if (pullV) pullV->setPullTableIsRefreshing(false);
}

void QVDetailViewController::loadWebPageWithString(const std::string& address) {
    const auto url = fnd::Url::parse(address);
    // An address that doesn't parse is dropped, and without a news web view nothing is loaded.
    if (webViewNews && url) webViewNews->loadRequest(fnd::UrlRequest(*url));
}

void QVDetailViewController::longtapWebview(ui::GestureRecognizer& press) {
    if (press.state() != ui::GestureRecognizerState::Began || !webViewNews) return;
    const gfx::Point at = press.locationInView(webViewNews);
    const gfx::Point offset = webViewNews->scrollView()->contentOffset();
    openContextualMenuAt({at.x + offset.x, at.y + offset.y});
}

void QVDetailViewController::openContextualMenuAt(const gfx::Point& point) {
    if (!webViewNews) return;
    // Defined afresh on each call, since a newly loaded document no longer has it. It climbs from
    // the touched element to the root and joins the tag names with commas, for example
    // ",IMG,P,BODY,HTML,".
    webViewNews->stringByEvaluatingJavaScriptFromString(
        "function MyAppGetHTMLElementsAtPoint(x,y){var tags=',';var e=document.elementFromPoint(x,y);"
        "while(e){if(e.tagName){tags+=e.tagName+',';}e=e.parentNode;}return tags;}");
    const std::string tags = webViewNews->stringByEvaluatingJavaScriptFromString(
        fnd::stringWithFormat("MyAppGetHTMLElementsAtPoint(%li,%li);", static_cast<long>(point.x), static_cast<long>(point.y)));
    // The commas on both sides make this match a whole tag name.
    if (!fnd::contains(tags, ",IMG,")) return;
    const std::string src = webViewNews->stringByEvaluatingJavaScriptFromString(
        fnd::stringWithFormat("document.elementFromPoint(%f, %f).src", point.x, point.y));
    // A src still ending in the placeholder means the real picture hasn't been put in, so there is
    // nothing worth saving yet.
    if (fnd::hasSuffix(src, news_body_html::kPlaceholderPicture)) {
        showPageToast("图片未加载完成");
        return;
    }
    webviewImageURL = src;
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    // The page holds this handler, so the handler must hold the page weakly. It reads
    // webviewImageURL when the sheet is answered, not when it opens.
    pageSheetHandler = std::make_shared<DetailSheetAnswer>([weakSelf](ui::ActionSheet& sheet, long index) {
        const auto self = weakSelf.lock();
        if (!self || index != sheet.firstOtherButtonIndex()) return;
        // The address comes from the news body: saved as outside content, like the body that names it.
        ImageManger::sharedManager().imageDownWithURL(self->webviewImageURL, self->view(), nullptr,
                                                      /*allowsLocalNetwork=*/false);
    });
    ui::ActionSheet::create(std::nullopt, pageSheetHandler, std::string("取消"), std::nullopt, {"保存图片"})
        ->showInView(view());
}
