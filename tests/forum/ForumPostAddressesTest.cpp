// What a post's addresses may reach: which inline pictures are fetched into copies, which files
// the post text shows, which links open, which loads the head post's page makes, and the head
// page's base in a resources folder whose name needs escaping.

#include "PictureChannel/ImageManger.h"
#include "PictureChannel/KRTPhotoBrowser.h"
#include "forum/ForumPictureCopies.h"
#include "forum/ForumPostViews.h"
#include "forum/KRTBBSForumDetailViewController.h"
#include "forum/KRTBBSTopicPostDetailUITableViewCell.h"
#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/net/FilePathUrl.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/markup/MarkupLabel.h"
#include "platform/ui/web/ScriptBridge.h"
#include "platform/ui/web/WebView.h"
#include "tests/core/ScopedEnvironment.h"
#include "tests/forum/ForumTestSupport.h"
#include "web/WebViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using forumtest::Json;
using forumtest::replyPost;
using forum_pictures::copyPath;
using Page = KRTBBsTopicPostDetailViewController;

// The host of this address leads to the plain test server, so a fetch of it is counted there under
// the path /forum/a.png.
constexpr const char* kPicture = "http://img.qvcdn.quorvex.test/forum/a.png";

// A topic of one page whose list holds the head post alone, so the caller's message is the only
// part that differs between tests. The tid of 5001 is the one openTopic sets on its page.
Json topicAnswer(const std::string& headMessage) {
    Json head{{"pid", 500101},         {"fid", 12},           {"tid", 5001},      {"author", "蓝湾老球迷"},
              {"authorid", "200"},     {"dateline", "1765000000"}, {"message", headMessage}, {"position", "1"},
              {"subject", "主题标题"}, {"support", 1},        {"against", 0},     {"img_list", Json::array()}};
    return {{"status", 1},
            {"mesg", ""},
            {"data", {{"cur_page", 1}, {"max_page", 1}, {"name", "篮球讨论区"}, {"icon", ""}, {"fav", 0},
                      {"order", "asc"}, {"list", Json::array({head})}}}};
}

// The pictures a label's current layout shows.
std::size_t shownPictures(ui::MarkupLabel& label) {
    // An image atom whose picture is still null adds 0, so an address that was laid out but has
    // nothing to show is not counted.
    std::size_t shown = 0;
    for (const auto& atom : label.currentLayout().atoms) shown += atom.isImage && !atom.image.isNull();
    return shown;
}

// Gives each test four pictures on the plain server and a way to open a topic around a chosen head
// message. The tests then judge an address by its effects: requests counted by path, copies found
// on disk, pictures in the layout, or screens pushed.
class ForumPostAddressesTest : public forumtest::ForumTest {
protected:
    void SetUp() override {
        ForumTest::SetUp();
        servePicture("/forum/a.png");
        // Taller than a line of text, so a row's height tells whether this picture was there when
        // the row was measured.
        servePicture("/forum/tall.png", {40, 90});
        // The server does answer this path, so a missing copy or a count of 0 comes from the
        // address being refused and not from a picture that could not be had.
        servePicture("/forum/loop.png");
        servePicture("/forum/kept.png");
    }
    void TearDown() override {
        // Loads still under way must end while the fixture's servers and window exist, hence
        // before the base class takes them down.
        settleLoads();
        ForumTest::TearDown();
    }
    // Both answers are routed before the page is created, since pushing it starts the requests. On
    // return the topic's list was asked for, but the head page may still be loading: tests that
    // depend on its content wait for isLoadFinsh themselves.
    std::shared_ptr<Page> openTopic(const std::string& headMessage = "<p>正文</p>") {
        serveJson("/forum/post_list", topicAnswer(headMessage));
        serveJson("/forum/hot_post", {{"status", 1}, {"mesg", ""}, {"data", {{"list", Json::array()}}}});
        auto page = ui::ViewController::create<Page>();
        page->setTid(5001);
        push(page);
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this
        // function has to return the page.
        EXPECT_TRUE(waitForRequests("/forum/post_list", 1));
        settleLoads();
        return page;
    }
};

// One message mixes the cases: the same web picture three times, one on this machine, one on a
// private network and one whose copy already exists. Only the first may cause a request, and just
// one.
TEST_F(ForumPostAddressesTest, CopiesAreFetchedOnceAndNeverFromThisMachineOrAPrivateNetwork) {
    const std::string loopback = plain.url("/forum/loop.png");
    const std::string privateNetwork = "http://192.168.1.1/forum/a.png";
    const std::string kept = "http://img.qvcdn.quorvex.test/forum/kept.png";
    // The copy is written before the cell exists; finding it on disk is what spares the request
    // for kept.png.
    ASSERT_TRUE(gfx::Image::filled(gfx::Color::blue(), {4, 4}).writePng(copyPath(kept)));
    const auto post = replyPost("三张 <img src=\"" + std::string(kPicture) + "\"> <img src=\"" + kPicture + "\"> <img src=\"" +
                            kPicture + "\"> 本机 <img src=\"" + loopback + "\"> 内网 <img src=\"" + privateNetwork +
                            "\"> 已有 <img src=\"" + kept + "\">");
    const auto cell = postCellFor(post);
    ASSERT_TRUE(qvtest::runUntil([&] { return std::filesystem::exists(copyPath(kPicture)); }));
    // The first copy's arrival does not end the wait: a second request for the same picture, or
    // one for a refused address, would need this time to show up in the counts.
    settleLoads();
    EXPECT_EQ(requestsFor("/forum/a.png"), 1u);
    EXPECT_EQ(requestsFor("/forum/loop.png"), 0u);
    EXPECT_EQ(requestsFor("/forum/kept.png"), 0u);
    EXPECT_FALSE(std::filesystem::exists(copyPath(loopback)));
    // Every address the message names points at its copy: the text itself loads nothing.
    EXPECT_EQ(post->message.find("http://"), std::string::npos) << post->message;
    // 3 places for a.png plus 1 for kept.png make 4; the loopback and private addresses have no
    // copy and add 0.
    EXPECT_EQ(shownPictures(*cell->contentLabel()), 4u) << "three of the first picture and the kept copy";
}

// The address is judged where the copy's download connects: a web host that sends it on to
// this machine gets nothing from here.
TEST_F(ForumPostAddressesTest, ACopyIsNotFetchedThroughARedirectToThisMachine) {
    // The first hop is an ordinary web address that passes a check of the text alone. Only a check
    // repeated for the redirect's target can keep loop.png from being requested.
    plain.route("GET", "/forum/hop.png", [this](const auto&) { return qvtest::Reply::redirect(plain.url("/forum/loop.png")); });
    const std::string hop = "http://img.qvcdn.quorvex.test/forum/hop.png";
    forum_pictures::fetchCopies({hop}, std::make_shared<int>(), nullptr);
    // Waiting for the hop's own request proves that the download started; without it the zero
    // below could mean that nothing was tried.
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/forum/hop.png") == 1; }));
    settleLoads();
    EXPECT_EQ(requestsFor("/forum/loop.png"), 0u);
    EXPECT_FALSE(std::filesystem::exists(copyPath(hop)));
}

// The 2000 addresses all differ, so it is the limit and not the removal of duplicates that holds
// the number of requests down.
TEST_F(ForumPostAddressesTest, AMessageNamingThousandsOfPicturesFetchesTheLimit) {
    std::string message = "很多图";
    for (int index = 0; index < 2000; ++index)
        message += " <img src=\"http://img.qvcdn.quorvex.test/forum/flood-" + std::to_string(index) + ".png\">";
    const auto post = replyPost(message);
    const auto cell = postCellFor(post);
    settleLoads();
    // Shown again, as a row scrolled away and back is, with its first copies named in it by then.
    const auto again = postCellFor(post);
    settleLoads();
    std::size_t asked = 0;
    // rfind with position 0 matches only at the start of the path, and the resulting bool adds 1
    // or 0.
    for (const auto& request : plain.requests()) asked += request.path.rfind("/forum/flood-", 0) == 0;
    // The sum covers both showings. If the second one started a fresh batch with the addresses
    // left over from the first, the count would exceed the limit.
    EXPECT_EQ(asked, forum_pictures::kMostPicturesPerMessage);
}

// A height measured while the copy is absent must not be kept once the copy is there, or the row
// would stay too short for its picture.
TEST_F(ForumPostAddressesTest, ARowMeasuredBeforeItsCopyArrivesIsMeasuredAgain) {
    const std::string tall = "http://img.qvcdn.quorvex.test/forum/tall.png";
    const auto post = replyPost("<img src=\"" + tall + "\">");
    // The message is pointed at the copy by hand, so the measuring can be done before fetchCopies
    // is called.
    post->message = forum_pictures::rewriteToCopies(post->message, {tall});
    const double before = KRTBBSTopicPostDetailUITableViewCell::heightContentWithModule(*post, 375);
    forum_pictures::fetchCopies({tall}, std::make_shared<int>(), nullptr);
    ASSERT_TRUE(qvtest::runUntil([&] { return std::filesystem::exists(copyPath(tall)); }));
    settleLoads();
    EXPECT_LT(before, 90);
    // The picture is the row's only content and, at 40 by 90, fits the width of 375 unscaled, so
    // the height is exactly 90.
    EXPECT_EQ(KRTBBSTopicPostDetailUITableViewCell::heightContentWithModule(*post, 375), 90);
}

TEST_F(ForumPostAddressesTest, PostTextShowsOnlyTheForumsOwnCopies) {
    // A real picture at a place outside the copy folder. As it would decode like the copy does,
    // its absence from the text can only come from where it lies.
    const auto outside = fnd::AppFolders::home() / "outside.png";
    ASSERT_TRUE(gfx::Image::filled(gfx::Color::green(), {6, 6}).writePng(outside));
    const auto copy = copyPath(kPicture);
    ASSERT_TRUE(gfx::Image::filled(gfx::Color::green(), {6, 6}).writePng(copy));
    const std::string folder = forum_pictures::copyFolder().string();
    struct Case {
        std::string src;
        std::size_t shown;
    };
    // Paths and file addresses are tried in pairs. The entries with dots begin with the copy
    // folder's own name, so comparing the beginning of the text would let them pass; the second of
    // them hides its dots as %2e%2e.
    const std::vector<Case> cases = {
        {copy.string(), 1},
        {fnd::filePathUrl(copy), 1},
        {outside.string(), 0},
        {fnd::filePathUrl(outside), 0},
        {folder + "/../outside.png", 0},
        {fnd::filePathUrl(forum_pictures::copyFolder()) + "/%2e%2e/outside.png", 0},
        {"http://img.qvcdn.quorvex.test/forum/tall.png", 0},  // the text itself loads nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.src);
        const auto cell = postCellFor(replyPost("图 <img src=\"" + c.src + "\" /> 完"));
        EXPECT_EQ(shownPictures(*cell->contentLabel()), c.shown);
    }
    settleLoads();
    EXPECT_EQ(requestsFor("/forum/tall.png"), 1u) << "the reply's own address was fetched into its copy, once";
}

// The rule is checked first on the address alone, then through the two ways a link arrives:
// routeLink, and a click inside the head post's web view.
TEST_F(ForumPostAddressesTest, PostLinksOpenWebPagesOnly) {
    // Accepted are absolute web addresses, with the scheme in either case and with unescaped
    // Chinese or spaces. Refused are other schemes, this machine by name, IPv4 or IPv6, a private
    // network, and addresses without a scheme.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"http://bbs.qv.quorvex.test/list.html?fid=12", true},
        {"HTTPS://www.qv.quorvex.test/news/1.htm", true},
        {"http://www.qv.quorvex.test/搜索 结果", true},
        {"file:///etc/passwd", false},
        {"file:///tmp/%2e%2e/etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://127.0.0.1:12345/videos/movie.m3u8", false},
        {"http://localhost/", false},
        {"http://[::1]/", false},
        {"http://10.0.0.8/admin", false},
        {"list.html?fid=12", false},
        {"", false},
    };
    for (const auto& [url, opens] : cases) EXPECT_EQ(forum_post_views::opensFromPost(url), opens) << url;

    const auto page = openTopic();
    // A refused link must leave the number of screens as it is, so this is taken with the topic
    // page already open.
    const std::size_t before = depth();
    // The quotes are part of the text handed over, so the address has to be refused with them
    // around it as well.
    forum_post_views::routeLink("\"file:///etc/passwd\"");
    settle();
    EXPECT_EQ(depth(), before);
    auto& web = *page->webView;
    for (const char* link : {"file:///etc/passwd", "http://127.0.0.1:12345/videos/x/movie.m3u8"}) {
        const auto request = fnd::UrlRequest(*fnd::Url::parse(link));
        EXPECT_FALSE(page->webViewShouldStartLoadWithRequestNavigationType(web, request, ui::WebViewNavigationType::LinkClicked));
        EXPECT_FALSE(page->isLinkClicked) << link;
    }
    settle();
    EXPECT_EQ(depth(), before);
    const auto link = fnd::UrlRequest(*fnd::Url::parse("http://bbs.qv.quorvex.test/list.html?fid=12"));
    // False here too, though the link is allowed: the web view stays on the post, and the board
    // opens as a screen of its own.
    EXPECT_FALSE(page->webViewShouldStartLoadWithRequestNavigationType(web, link, ui::WebViewNavigationType::LinkClicked));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<KRTBBSForumDetailViewController>(top()));
    // A web page a post links to is outside content.
    forum_post_views::routeLink("http://pages.quorvex.test/a.html");
    settle();
    const auto browser = std::dynamic_pointer_cast<WebViewController>(top());
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->showsOutsideContent);
}

// The head page is a local page showing a stranger's post: its pictures and backgrounds load
// nothing from this machine.
TEST_F(ForumPostAddressesTest, TheHeadPageLoadsNothingFromThisMachine) {
    // Two kinds of load are tried, an image element and a style's background, because a rule for
    // one need not cover the other.
    const auto page = openTopic("<p>正文<img src=\"" + plain.url("/forum/loop.png") + "\"></p><div style=\"height:20px;"
                                "background:url(" + plain.url("/forum/kept.png") + ")\">背景</div>");
    // Without a finished page the zero counts below would prove nothing.
    ASSERT_TRUE(qvtest::runUntil([&] { return page->isLoadFinsh; }));
    ASSERT_TRUE(page->webView->showsOutsideContent());
    settleLoads();
    EXPECT_EQ(requestsFor("/forum/loop.png"), 0u);
    EXPECT_EQ(requestsFor("/forum/kept.png"), 0u);
}

// A picture tapped in the head post is what a stranger named: shown full screen and saved, it
// reaches nothing on this machine, not by its address and not by a web host's redirect there.
// The same address as one of the app's own pictures still loads.
TEST_F(ForumPostAddressesTest, AHeadPostPictureOpensAndSavesNothingFromThisMachine) {
    // A server of its own, so that requestCount covers this one picture and none of the fixture's
    // traffic.
    qvtest::LoopbackServer target;
    const auto png = gfx::Image::filled(gfx::Color::red(), {4, 4}).pngData();
    target.route("GET", "/probe.png", [png](const auto&) {
        qvtest::Reply answer;
        answer.body.assign(png.begin(), png.end());
        answer.contentType = "image/png";
        return answer;
    });
    const std::string direct = target.url("/probe.png");
    plain.route("GET", "/forum/hop.png", [direct](const auto&) { return qvtest::Reply::redirect(direct); });
    const auto page = openTopic();
    ASSERT_TRUE(qvtest::runUntil([&] { return page->isLoadFinsh; }));
    auto& entry = KRTPhotoBrowser::sharedInstance();
    for (const std::string& address : {direct, std::string("http://img.qvcdn.quorvex.test/forum/hop.png")}) {
        SCOPED_TRACE(address);
        // The browser entry is a shared instance; cleared, it cannot hand this round the browser
        // of the one before.
        entry.reset();
        // Takes the route a tap in the page takes: a call address named imageClick that carries
        // the picture's address.
        page->webView->navigateFromScript(ui::ScriptBridge::callURL("imageClick", {{"foo", address}}));
        settleLoads();
        const auto browser = entry.shownBrowser();
        ASSERT_TRUE(browser);
        // The browser did open for this address, so the missing image below means a refused load
        // and not a tap that went nowhere.
        ASSERT_EQ(entry.shownUrl(), address);
        EXPECT_FALSE(browser->photoAtIndex(0)->underlyingImage());
        shell->window->tap(browser->doneButton());
        settleLoads();
        EXPECT_EQ(target.requestCount(), 0u);
        EXPECT_FALSE(std::filesystem::exists(fnd::AppFolders::documents() / "imgAlbum" /
                                             ImageManger::albumNameForURL(address)));
        browser->dismissViewControllerAnimated(false);
        settle();
    }
    // The counterpart: opened by the app itself, the same address loads. The total of 1 request
    // also shows that the server was reachable throughout and that the two rounds above sent
    // nothing.
    entry.showImageWithUrl(direct);
    settleLoads();
    ASSERT_TRUE(entry.shownBrowser());
    EXPECT_TRUE(entry.shownBrowser()->photoAtIndex(0)->underlyingImage());
    EXPECT_EQ(target.requestCount(), 1u);
    entry.shownBrowser()->dismissViewControllerAnimated(false);
    settle();
}

TEST_F(ForumPostAddressesTest, TheHeadPagesOwnLoadIsComparedWithoutDotSegments) {
    const auto page = openTopic();
    auto& web = *page->webView;
    // Appending an empty name ends the path with a slash, so the relative parts below can be
    // joined to it directly.
    const std::string base = fnd::filePathUrl(fnd::AppFolders::resources() / "");
    // The refused entries under the base begin with its exact text and leave it only once dots are
    // resolved: js/..%2f..%2f..%2fetc/passwd goes into js, back to the base, then two folders
    // above it.
    const std::vector<std::pair<std::string, bool>> cases = {
        {base, true},
        {base + "js/jquery.min.js", true},
        {base + "../../../../etc/passwd", false},
        {base + "%2e%2e/%2e%2e/%2e%2e/etc/passwd", false},
        {base + "js/..%2f..%2f..%2fetc/passwd", false},
        {"file:///etc/passwd", false},
        {"about:blank", true},
    };
    for (const auto& [address, passes] : cases) {
        const auto url = fnd::Url::parse(address);
        ASSERT_TRUE(url) << address;
        // The type Other stands for a load that no click caused, so the answer here depends on the
        // address and true lets the web view go on.
        EXPECT_EQ(page->webViewShouldStartLoadWithRequestNavigationType(web, fnd::UrlRequest(*url),
                                                                         ui::WebViewNavigationType::Other),
                  passes)
            << address;
    }
}

TEST_F(ForumPostAddressesTest, TheHeadPageLoadsFromAResourcesFolderNamedWithASpaceAndChinese) {
    // Read before the environment is changed below, as afterwards the same call names the new
    // folder.
    const std::filesystem::path bundled = fnd::AppFolders::resources();
    const auto renamed = fnd::AppFolders::home() / "资源 文件夹";
    // A copy, not links: a local page reads only files that lie inside its folder.
    std::filesystem::copy(bundled, renamed, std::filesystem::copy_options::recursive);
    // Has to be in place before the topic opens, and lasts until the test ends, so the page takes
    // its base from the renamed folder.
    ScopedEnvironment resources("QUORVEX_RESOURCES", renamed.string());
    const auto page = openTopic("<p>正文</p>");
    ASSERT_TRUE(page->webView);
    ASSERT_TRUE(qvtest::runUntil([&] { return page->isLoadFinsh; }));
    ASSERT_TRUE(page->webView->request());
    // Both sides are in escaped form. A base built by joining raw text would differ at the space
    // and at the Chinese characters.
    EXPECT_EQ(page->webView->request()->url.absoluteString(), fnd::filePathUrl(renamed / ""));
    EXPECT_EQ(page->webView->stringByEvaluatingJavaScriptFromString("typeof $"), "function")
        << "the page's own helper script loads from under its base";
}

}  // namespace
