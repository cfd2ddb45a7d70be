#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}  // namespace ui

// Decides, for a link the user follows, whether one of the native screens shows it, and opens
// that screen or the in-app browser on the navigation stack of the screen it was followed
// from. Class operations only; keeps no state between calls. Main thread only.
//
// Page types: 0 live, 1 video, 2 news (the three kinds of the inside page), 3 forum home,
// 4 forum board, 5 forum topic, 6 special topic, 7 mall-guide home, 8 its coupon list,
// 9 a coupon item, 10 a subject item, 11 a product item, 12 a promotion item, 13 anything else.
class Router {
public:
    Router() = delete;

    enum PageType : unsigned long {
        kLive = 0,
        kVideo = 1,
        kNews = 2,
        kForumHome = 3,
        kForumBoard = 4,
        kForumTopic = 5,
        kSpecialTopic = 6,
        kMallHome = 7,
        kMallCoupons = 8,
        kMallCouponItem = 9,
        kMallSubjectItem = 10,
        kMallProductItem = 11,
        kMallPromotionItem = 12,
        kWebPage = 13,
    };

    // Opens from the first screen of the selected tab's navigation stack.
    static void displayWebViewOrNativeFromURLString(const std::string& urlString);
    static void displayWebViewOrNativeFromViewController(const std::shared_ptr<ui::ViewController>& controller,
                                                         const std::string& urlString);
    // Classifies the link and pushes its page, animated and with the bottom bar hidden, on the
    // navigation controller of `controller` (nothing when it has none). A web page whose text
    // is not a URL shows the toast "URL错误" instead.
    static void displayWebViewOrNativeFromViewController(const std::shared_ptr<ui::ViewController>& controller,
                                                         const std::string& urlString, const std::string& title);
    // A link a stranger wrote (a post's, a comment's): opened as above, its web page shown as
    // outside content (it reaches no host of this machine or a private network).
    static void displayOutsideLinkFromViewController(const std::shared_ptr<ui::ViewController>& controller,
                                                     const std::string& urlString);

    // The page type of a link (first matching rule wins).
    static unsigned long nativeTypesAsWebURL(const std::string& urlString);
    // True when the link's page type is a forum page (3 to 5) or a mall-guide page (7 to 12).
    static bool isForumOrMallPage(const std::string& urlString);

    // The value of the first query item named `key` (after the first "?", up to the next "&",
    // the last "="-piece of the item; not decoded); none when there is no such item.
    static std::optional<std::string> valueForURL(const std::string& url, const std::string& key);
    // The text before its first "?".
    static std::string removeUrlParameter(const std::string& url);
    // The text without its last path part (a floor fragment cut first); unchanged when it ends
    // in "/".
    static std::string removeItemIDOfURL(const std::string& url);

    // ---- Parts of links, shared with the opening step ----
    // The link without "http://" and "https://".
    static std::string schemeFreeURL(const std::string& url);
    // The host-less link of the inside page: scheme, own hosts and "/news/web" removed, a floor
    // fragment cut off.
    static std::string insidePageLink(const std::string& url);
    struct Floor {
        long floor = 0;
        long showId = 0;
    };
    // The "#floor_<floor>_<show id>" fragment of a link, when it has exactly those parts.
    static std::optional<Floor> floorFragment(const std::string& url);
    // The last "/"-separated part of the link, cut at its first "?" or "#".
    static std::string lastPathItem(const std::string& url);
    // The leading decimal number of a text (optional sign); 0 when there is none.
    static long integerValue(const std::optional<std::string>& text);

private:
    static void displayLink(const std::shared_ptr<ui::ViewController>& controller, const std::string& urlString,
                            const std::string& title, bool outsideContent);
};
