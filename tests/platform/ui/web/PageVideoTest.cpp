/*
 * Checks how a page's video address is found, once from markup alone and once by a script call in
 * a loaded web view. The first case hands HTML and the page's address to firstVideoOfPage. The
 * second loads a page in a WebView and compares getVideo() before and after a script supplies that
 * function's text.
 */
#include "platform/ui/web/PageVideo.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnvironment.h"

TEST(PageVideoTest, TheFirstVideoElementOrItsSourceElement) {
    const std::string page = "http://vod.quorvex.test/play/x.html";
    struct Row {
        const char* html;
        const char* source;
        bool fromVideo;
    };
    // Relative sources resolve against the page's address: 'm.mp4' on /play/x.html becomes
    // /play/m.mp4, while '/hls/a.m3u8' replaces the whole path.
    const std::vector<Row> rows = {
        {"<video src='/hls/a.m3u8'></video><video src='b.mp4'></video>", "http://vod.quorvex.test/hls/a.m3u8", true},
        {"<VIDEO><source src=\"m.mp4\" type=\"video/mp4\"></VIDEO>", "http://vod.quorvex.test/play/m.mp4", false},
        {"<video src=''></video><source src='http://cdn.test/s.mp4'>", "http://cdn.test/s.mp4", false},
        {"<source src='alone.mp4'><p>no video</p>", "", false},
        {"<p>nothing</p>", "", false},
        {"<video src='unclosed.mp4'<div>", "http://vod.quorvex.test/play/unclosed.mp4", true},
        {"", "", false},
    };
    for (const auto& row : rows) {
        const auto video = ui::firstVideoOfPage(row.html, page);
        EXPECT_EQ(video.source, row.source) << row.html;
        EXPECT_EQ(video.fromVideoElement, row.fromVideo) << row.html;
    }
}

TEST(PageVideoTest, TheWebViewAnswersOnceThePageDefinesTheFunction) {
    const auto webView = ui::WebView::create({0, 0, 10, 10});
    webView->loadHTMLString("<html><head></head><body><video src='a.mp4'></video></body></html>",
                            fnd::Url::parse("http://vod.quorvex.test/play/"));
    ASSERT_TRUE(qvtest::runUntil([&] { return !webView->isLoading(); }));
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("getVideo();"), "");
    // The script merely assigns a string holding the text of a definition; that is enough for
    // getVideo() to answer below.
    webView->stringByEvaluatingJavaScriptFromString("var s = 'function getVideo(){return 1;}';");
    // Read on both sides of the getVideo() call, because that call is what turns the answer true.
    EXPECT_FALSE(webView->pageVideoPaused());
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("getVideo();"), "http://vod.quorvex.test/play/a.mp4");
    EXPECT_TRUE(webView->pageVideoPaused());
}
