// The top sliders of the NBA and football pages: at most five headlines of the sport's top file,
// with the ads of the sport's slider slot merged in. The merge waits, through the sport's
// semaphore, until a headline answer has arrived; the waits are main-loop continuations served
// in order, so no thread ever blocks.

#include "news/NewslistViewController.h"

#include "ui/ApplicationShell.h"
#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "app/NetworkState.h"
#include "app/RequsetManagerBanner.h"
#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "core/RemoteImages.h"
#include "match/QVDetailViewController.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Semaphore.h"
#include "platform/foundation/json/ModelMap.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/table/TableView.h"
#include "ui/KRTLazyInfinitePagingView.h"
#include "ui/KRTSelectionLabelBar.h"
#include "web/RouterHosts.h"

namespace {

// Limits the headlines alone. Ads are merged in afterwards without this check, so five headlines
// and two inserted ads make seven slides.
constexpr std::size_t kMaxHeadlines = 5;
// makeSportHeader gives the bar this height, replacing the frame it was created with, and
// dealTableHeaderViewHeight reserves the same amount.
constexpr double kLabelBarHeight = 40;

std::shared_ptr<ui::ImageView> slideImageView() {
    auto view = ui::ImageView::create();
    view->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill lets a picture reach beyond the view, so without clipping it would cover its
    // surroundings.
    view->setClipsToBounds(true);
    return view;
}

std::string withoutThumbSuffix(std::string text) {
    // Searching goes on from the place of the erased text, so neighbouring suffixes go too:
    // "a_thumb_thumb.jpg" becomes "a.jpg".
    for (auto at = text.find("_thumb"); at != std::string::npos; at = text.find("_thumb", at)) text.erase(at, 6);
    return text;
}

// With showImg at 1 pictures load on any network; with another value they load on Wi-Fi alone.
bool sliderPicturesMayLoad() { return SettingValues::shared().showImg == 1 || onWiFi(); }

}  // namespace

// Puts the slider on top and the bar directly below it. At a width of 320 the slider takes 180 and
// the bar 40, which makes the header 220 high.
std::shared_ptr<ui::View> NewslistViewController::makeSportHeader(
    const std::shared_ptr<KRTLazyInfinitePagingView>& slider, const std::shared_ptr<KRTSelectionLabelBar>& bar) {
    const double width = view()->bounds().size.width;
    auto header = ui::View::create({0, 0, width, width * 9 / 16 + kLabelBarHeight});
    slider->setFrame({0, 0, width, width * 9 / 16});
    slider->style = 3;
    slider->delegate = std::static_pointer_cast<KRTLazyInfinitePagingViewDelegate>(sharedAs<NewslistViewController>());
    slider->setTag(999);
    header->addSubview(slider);
    bar->setFrame({0, width * 9 / 16, width, kLabelBarHeight});
    // The bar follows the header's width, and the flexible top margin keeps its distance from the
    // bottom edge when the header's height changes.
    bar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    header->addSubview(bar);
    return header;
}

// Works from the header's own width and sets the collapsed height again, 220 for a width of 320,
// whatever the height was before.
void NewslistViewController::dealTableHeaderViewHeight(ui::View& header) {
    const double width = header.frame().size.width;
    header.setFrame({0, 0, width, width * 9 / 16 + kLabelBarHeight});
}

// ---- Requests ----

void NewslistViewController::requestTopNewwOfNBA() { requestTopNews(true); }
void NewslistViewController::requestTopNewsOfFootball() { requestTopNews(false); }
void NewslistViewController::requestTopBannerOfNBA() { requestTopBanner(true); }
void NewslistViewController::requestTopBannerOfFootbal() { requestTopBanner(false); }

namespace {

// The slot belongs to the shared configuration and may be null, so callers check it. Changing its
// content changes it for all users of that configuration.
std::shared_ptr<KRTBannerItem> sliderSlot(bool basketball) {
    auto& config = AppConfig::sharedManager();
    return basketball ? config.bannerNBAFocusImage : config.bannerZuqiuFocusImage;
}

}  // namespace

void NewslistViewController::requestTopNews(bool basketball) {
    // The old ads must go first, because requestTopBanner sends nothing while the slot still has
    // content.
    if (const auto slot = sliderSlot(basketball)) slot->content.clear();
    // The ads are requested before the headlines, yet the answers may come in either order; the
    // semaphore makes the merge wait for the headlines.
    requestTopBanner(basketball);
    const std::string url = "http://" + RouterHosts::mobileHost() +
                            (basketball ? "/json/news/nba_top.htm" : "/json/news/zuqiu_top.htm");
    const std::weak_ptr<NewslistViewController> weak = sharedAs<NewslistViewController>();
    RequsetManager::requestFeedBackBlock(
        [weak, basketball](const RequestResultPtr& result) {
            const auto self = weak.lock();
            // An unusable answer leaves the current slides alone and gives no signal, so a waiting
            // merge keeps waiting for a later headline answer.
            if (self && result->data && result->data->is_object()) self->answerTopNews(basketball, *result->data);
        },
        url);
}

void NewslistViewController::answerTopNews(bool basketball, const fnd::Json& data) {
    // Slides and views are built in step, one view for each slide, because the slider finds both
    // by the same page number.
    TopList slides;
    std::vector<std::shared_ptr<ui::ImageView>> views;
    const auto list = data.find("toplist");
    if (list != data.end() && list->is_array()) {
        for (const auto& entry : *list) {
            // Entries that are not objects are passed over below and do not count, so the limit
            // applies to usable headlines.
            if (slides.size() >= kMaxHeadlines) break;
            if (!entry.is_object()) continue;
            fnd::Json headline = fnd::Json::object();
            for (const char* key : {"url", "lable"}) {
                if (entry.contains(key)) headline[key] = entry[key];
            }
            if (const auto thumb = entry.find("thumbnail"); thumb != entry.end()) {
                headline["thumbnail"] = thumb->is_string() ? fnd::Json(withoutThumbSuffix(thumb->get<std::string>())) : *thumb;
            }
            // The title method reads "title", so the short title is stored under that key.
            if (entry.contains("shortTitle")) headline["title"] = entry["shortTitle"];
            slides.emplace_back(std::move(headline));
            views.push_back(slideImageView());
        }
    }
    (basketball ? nbaImageViews : footballImageViews) = std::move(views);
    (basketball ? nbaTopList : footballTopList) = std::move(slides);
    // Both lists are already replaced here, since the reload takes its page count from the slides
    // and its pages from the views.
    if (const auto& slider = basketball ? nbaPagingView : zuqiuPagingView) slider->reloadData();
    const auto slot = sliderSlot(basketball);
    // Signalled just for an enabled slot, matching requestTopBanner, which sends nothing for a
    // disabled one; otherwise signals would pile up with no one to use them. A missing "toplist"
    // still signals, with an empty list.
    if (slot && slot->enable) (basketball ? nbaSemaphore : footballSemaphore)->signal();
}

void NewslistViewController::requestTopBanner(bool basketball) {
    const auto slot = sliderSlot(basketball);
    // Content already in the slot means the ads have been fetched, so a new request needs the slot
    // cleared beforehand.
    if (!slot || !slot->enable || !slot->content.empty()) return;
    const std::weak_ptr<NewslistViewController> weak = sharedAs<NewslistViewController>();
    // The semaphore is captured weakly next to the controller, so an answer that arrives after the
    // page has gone finds nothing to wait on.
    const std::weak_ptr<fnd::Semaphore> semaphore = basketball ? nbaSemaphore : footballSemaphore;
    RequsetManagerBanner::requestBannerWithUrl(slot->url, [weak, basketball, semaphore](const RequestResultPtr& result) {
        const auto waiting = semaphore.lock();
        if (!waiting) return;
        const bool entries = result->data && result->data->is_array() && !result->data->empty();
        if (!entries) {
            // Even without ads the headline signal has to be used up. Left over, it would let the
            // next merge run before its own headlines arrive, and those would then overwrite the
            // merged slides.
            waiting->whenAvailable([] {});
            return;
        }
        std::vector<KRTBannerContent> kept;
        for (auto& banner : fnd::modelsFromJson<KRTBannerContent>(*result->data)) {
            // Ads without a target address are left out before they reach the slot.
            if (!banner.url.empty()) kept.push_back(std::move(banner));
        }
        if (const auto slot = sliderSlot(basketball)) slot->content = kept;
        // If the headlines came first their signal is waiting and the merge can go ahead; if the
        // ads came first, it is held until answerTopNews signals.
        waiting->whenAvailable([weak, basketball] {
            if (const auto self = weak.lock()) self->mergeTopBannersOf(basketball);
        });
    });
}

// ---- Merge ----

void NewslistViewController::mergeTopBanners(TopList& slides, std::vector<std::shared_ptr<ui::ImageView>>& views,
                                             const std::vector<KRTBannerContent>& banners) {
    // Ads are placed one after another, each in the list the previous one left. With headlines A,
    // B, C and an ad X at position 1 the result is A, X, B, C.
    for (const auto& banner : banners) {
        // The position arrives as text, and atol turns text that is not a number into 0, which
        // places the ad first.
        const long position = std::atol(banner.position.c_str());
        const long count = static_cast<long>(slides.size());
        if (position >= 0 && position < count &&
            std::holds_alternative<std::shared_ptr<KRTBannerContent>>(slides[static_cast<std::size_t>(position)])) {
            // An ad already at this position is replaced instead of pushed along, so merging the
            // same ads again does not lengthen the list. For the same reason, the later of two ads
            // with one position wins.
            slides.erase(slides.begin() + position);
            if (static_cast<std::size_t>(position) < views.size()) views.erase(views.begin() + position);
        }
        auto slide = std::make_shared<KRTBannerContent>(banner);
        // The size is read again because the erase may have shortened the list: replacing an ad at
        // position 3 of four slides leaves three, and the new ad is appended, back at position 3.
        if (position < 0 || position >= static_cast<long>(slides.size())) {
            slides.emplace_back(slide);
            views.push_back(slideImageView());
        } else {
            slides.insert(slides.begin() + position, slide);
            // The place is capped at the number of views, which keeps the insert valid if there
            // are fewer views than slides.
            views.insert(views.begin() + std::min<long>(position, static_cast<long>(views.size())), slideImageView());
        }
    }
}

void NewslistViewController::mergeTopBannersOf(bool basketball) {
    const auto slot = sliderSlot(basketball);
    // The merge works on copies and writes both back before the reload. Without a headline list it
    // starts from an empty one, so the ads alone can fill the slider.
    TopList slides = (basketball ? nbaTopList : footballTopList).value_or(TopList{});
    auto views = basketball ? nbaImageViews : footballImageViews;
    mergeTopBanners(slides, views, slot ? slot->content : std::vector<KRTBannerContent>{});
    (basketball ? nbaImageViews : footballImageViews) = std::move(views);
    (basketball ? nbaTopList : footballTopList) = std::move(slides);
    if (const auto& slider = basketball ? nbaPagingView : zuqiuPagingView) slider->reloadData();
}

// ---- Slides ----

namespace {

// The pointer leads into the list itself and holds until that list is changed, so callers use it
// at once and do not keep it.
const TopSlide* slideAt(const std::optional<TopList>& slides, long page) {
    if (!slides || page < 0 || static_cast<std::size_t>(page) >= slides->size()) return nullptr;
    return &(*slides)[static_cast<std::size_t>(page)];
}

// Null stands for a missing slide as well as for a headline, so callers that must tell them apart
// check the slide first.
std::shared_ptr<KRTBannerContent> bannerOfSlide(const TopSlide* slide) {
    const auto* banner = slide ? std::get_if<std::shared_ptr<KRTBannerContent>>(slide) : nullptr;
    return banner ? *banner : nullptr;
}

// A missing key or a value that is not a string gives an empty text, so odd server data does not
// throw here.
std::string headlineText(const TopSlide* slide, const char* key) {
    const auto* headline = slide ? std::get_if<fnd::Json>(slide) : nullptr;
    if (!headline) return {};
    const auto found = headline->find(key);
    return found != headline->end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

long NewslistViewController::numberOfPageInKRTLazyInfinitePagingView(KRTLazyInfinitePagingView& pagingView) {
    // A slider that is not the stored NBA one counts as football, here and in the other slider
    // callbacks.
    const auto& slides = &pagingView == nbaPagingView.get() ? nbaTopList : footballTopList;
    return slides ? static_cast<long>(slides->size()) : 0;
}

std::shared_ptr<ui::View> NewslistViewController::KRTLazyInfinitePagingViewViewInPage(
    KRTLazyInfinitePagingView& pagingView, long page) {
    const bool basketball = &pagingView == nbaPagingView.get();
    const auto& views = basketball ? nbaImageViews : footballImageViews;
    if (page < 0 || static_cast<std::size_t>(page) >= views.size()) return nullptr;
    const auto& view = views[static_cast<std::size_t>(page)];
    const auto* slide = slideAt(basketball ? nbaTopList : footballTopList, page);
    const auto banner = bannerOfSlide(slide);
    std::string url;
    if (banner) {
        url = banner->img;
        // The slider may ask for a page that is not the current one, so an ad counts as shown only
        // on the current page and while canShowTopScrollAd is set.
        if (canShowTopScrollAd && page == pagingView.currPageIndex) banner->didShow();
    } else {
        url = headlineText(slide, "thumbnail");
    }
    const auto placeholder = gfx::ImageLibrary::shared().imageNamed("placehold1");
    // When pictures may not load, the page still gets its view with the placeholder, and no
    // request is made.
    if (!sliderPicturesMayLoad()) {
        view->setImage(placeholder);
        return view;
    }
    // The load may outlast the slides, so the ad and the slider are held weakly. For a headline
    // the pointer is empty and the callback below does nothing.
    const std::weak_ptr<KRTBannerContent> weakBanner = banner;
    const std::weak_ptr<KRTLazyInfinitePagingView> weakSlider =
        pagingView.sharedAs<KRTLazyInfinitePagingView>();
    imageWithUrlStr(view, url, placeholder, nullptr, [weakBanner, weakSlider, page](const ui::ImageLoadResult& result) {
        const auto shown = weakBanner.lock();
        const auto slider = weakSlider.lock();
        // A picture that came from a cache is not reported; just a fresh download counts.
        if (!shown || !slider || result.image.isNull() || result.cacheType != ui::ImageCacheType::none) return;
        // The user may have moved on while the picture loaded, so the page is compared again on
        // arrival.
        if (slider->currPageIndex == page) shown->didFinishDownLoadImage();
    });
    return view;
}

std::string NewslistViewController::KRTLazyInfinitePagingViewTitleInPage(KRTLazyInfinitePagingView& pagingView,
                                                                          long page) {
    const auto* slide = slideAt(&pagingView == nbaPagingView.get() ? nbaTopList : footballTopList, page);
    if (const auto banner = bannerOfSlide(slide)) return banner->content;
    return headlineText(slide, "title");
}

bool NewslistViewController::KRTLazyInfinitePagingViewShouldShowBanner(KRTLazyInfinitePagingView& pagingView,
                                                                       long page) {
    return bannerOfSlide(slideAt(&pagingView == nbaPagingView.get() ? nbaTopList : footballTopList, page)) != nullptr;
}

void NewslistViewController::KRTLazyInfinitePagingViewDidSelectedPage(KRTLazyInfinitePagingView& pagingView,
                                                                      long page) {
    const auto* slide = slideAt(&pagingView == nbaPagingView.get() ? nbaTopList : footballTopList, page);
    if (!slide) return;
    // An ad goes to the shared banner click handling, while a headline opens the detail page
    // below.
    if (const auto banner = bannerOfSlide(slide)) {
        clickBannerEventWithItem(banner, nullptr, std::nullopt);
        return;
    }
    const auto navigation = navigationController();
    if (!navigation) return;
    auto detail = ui::ViewController::create<QVDetailViewController>();
    // Has to be set before the push, which is when the navigation controller looks at it.
    detail->setHidesBottomBarWhenPushed(true);
    detail->setNeiyeLinkURL(headlineText(slide, "url"), 3);
    navigation->pushViewController(detail, true);
}

// ---- App-wide events ----

void NewslistViewController::shouldRefreshBannerAction() {
    auto& config = AppConfig::sharedManager();
    // Emptying the slots lets the ads be fetched again, since a slot with content stops
    // requestTopBanner.
    for (const auto& slot : {config.bannerFocusNewsList, config.bannerZuqiuNewsList, config.bannerNbaNewsList,
                             config.bannerZuqiuFocusImage, config.bannerNBAFocusImage}) {
        if (slot) slot->content.clear();
    }
    // The headlines are already here and will not signal again by themselves, so this signal lets
    // the next ad answer merge into them.
    if (nbaTopList && !nbaTopList->empty()) nbaSemaphore->signal();
    if (footballTopList && !footballTopList->empty()) footballSemaphore->signal();
    scrollEndUpdateTable();
}

void NewslistViewController::activeFormBackGround() {
    const auto shell = ApplicationShell::current();
    const auto tabs = shell ? shell->tabBarController() : nullptr;
    const auto selected = tabs ? tabs->selectedViewController() : nullptr;
    // Coming back to the foreground refreshes only when this controller's navigation is the
    // selected tab and viewShow is set.
    if (!selected || selected != navigationController() || !viewShow) return;
    // A wait taken here only uses up a signal that is free at this moment; it never queues,
    // so it cannot take the signal that a banner merge waiting behind it needs.
    if (nbaTopList && !nbaTopList->empty()) nbaSemaphore->tryWait();
    if (footballTopList && !footballTopList->empty()) footballSemaphore->tryWait();
    pullRefreshEvent();
}
