/*
 * Shows picture addresses in a full-screen browser and handles its share and save buttons. The
 * public overloads end in show(), which makes one photo per address, configures the browser, sets
 * this object as its delegate and presents it from the root navigation controller. The button
 * callbacks look the photo up by index in the browser they are given, then pass its loaded image
 * to the share manager or its address to ImageManger.
 */
#include "PictureChannel/KRTPhotoBrowser.h"

#include "PictureChannel/ImageManger.h"
#include "PictureChannel/PictureShareContent.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"
#include "ui/BaseScreenLinks.h"
#include "web/QVUMengShareManager.h"

// The constructor is private, so std::make_shared cannot reach it; this friend calls new instead.
struct KRTPhotoBrowserMaker {
    static std::shared_ptr<KRTPhotoBrowser> make() { return std::shared_ptr<KRTPhotoBrowser>(new KRTPhotoBrowser()); }
};

KRTPhotoBrowser& KRTPhotoBrowser::sharedInstance() {
    // Held by a shared_ptr because show() hands out weak_from_this(), which would be empty for a
    // plain static object.
    static const std::shared_ptr<KRTPhotoBrowser> browser = KRTPhotoBrowserMaker::make();
    return *browser;
}

void KRTPhotoBrowser::showImageWithUrl(const std::string& url) { showImageWithUrl(url, nullptr, 0); }

// Goes straight to show() because the list overloads fix the source to App.
void KRTPhotoBrowser::showImageWithUrl(const std::string& url, Source source) { show({url}, nullptr, 0, source); }

void KRTPhotoBrowser::showImageWithUrl(const std::string& url, const std::shared_ptr<ui::View>& animatedFromView,
                                       long showIndex) {
    showImagesWithUrls(std::vector<std::string>{url}, animatedFromView, showIndex);
}

void KRTPhotoBrowser::showImagesWithUrls(const std::vector<std::string>& urls) { showImagesWithUrls(urls, nullptr, 0); }

void KRTPhotoBrowser::showImagesWithUrls(const std::vector<std::string>& urls,
                                         const std::shared_ptr<ui::View>& animatedFromView, long showIndex) {
    show(urls, animatedFromView, showIndex, Source::App);
}

void KRTPhotoBrowser::show(const std::vector<std::string>& urls, const std::shared_ptr<ui::View>& animatedFromView,
                           long showIndex, Source source) {
    std::vector<std::shared_ptr<ui::PhotoBrowserPhoto>> photos;
    for (const auto& url : urls)
        photos.push_back(std::make_shared<ui::PhotoBrowserPhoto>(url, source == Source::PageContent));
    auto browser = ui::PhotoBrowser::create(std::move(photos), animatedFromView);
    auto& settings = browser->settings;
    settings.useCustomShare = true;
    settings.saveFunction = true;
    settings.dismissOnTouch = true;
    settings.autoHideInterface = false;
    settings.displayActionButton = true;
    settings.displayArrowButton = false;
    settings.displayCounterLabel = false;
    settings.usePopAnimation = true;
    settings.useWhiteBackgroundColor = false;
    browser->setInitialPageIndex(showIndex);
    browser->setDelegate(weak_from_this());
    // front() must not be called on an empty list, so that case records no address.
    shownUrl_ = urls.empty() ? std::nullopt : std::optional<std::string>(urls.front());
    shownBrowser_ = browser;
    if (const auto root = BaseScreenLinks::rootNAVC()) root->presentViewController(browser, true);
}

void KRTPhotoBrowser::photoBrowserActionButtonPressedForPhotoAtIndex(ui::PhotoBrowser& browser, long index) {
    const auto photo = browser.photoAtIndex(index);
    if (!photo) return;
    const gfx::Image& picture = photo->underlyingImage();
    // Before the picture has loaded, the share goes ahead without an image.
    const QVShareImage image = picture ? QVShareImage(picture) : QVShareImage(std::monostate{});
    QVUMengShareManager::shareInstance()->handleUMSocialShareWithImage(image, std::nullopt, pictureShareContent(),
                                                                      std::nullopt, std::nullopt);
}

void KRTPhotoBrowser::photoBrowserDoneButtonPressedForPhotoAtIndex(ui::PhotoBrowser& browser, long index) {
    const auto photo = browser.photoAtIndex(index);
    if (!photo) return;
    // The block is empty because the user is told by the HUD, or by a toast on the key window when
    // the download is refused.
    ImageManger::sharedManager().imageDownWithURL(photo->url(), ui::Window::keyWindow(),
                                                  [](bool, const std::optional<fnd::Error>&) {},
                                                  !photo->isOutsideContent());
}
