// The inside page's local pages (the report and the news body) load with the resources folder as
// their base even when the folder's name holds a space and Chinese characters.
#include "match/NewsBodyHTML.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/net/FilePathUrl.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/ui/web/WebView.h"
#include "tests/core/ScopedEnvironment.h"
#include "tests/match/DetailPageFixture.h"

#include <filesystem>

using detailtest::DetailPageTest;

TEST_F(DetailPageTest, TheReportLoadsFromAResourcesFolderNamedWithASpaceAndChinese) {
    const std::filesystem::path bundled = fnd::AppFolders::resources();
    const auto renamed = fnd::AppFolders::home() / "资源 文件夹";
    // A copy, not links: a local page reads only files that lie inside its folder.
    std::filesystem::copy(bundled, renamed, std::filesystem::copy_options::recursive);
    ScopedEnvironment resources("QUORVEX_RESOURCES", renamed.string());
    const auto base = fnd::Url::parse(news_body_html::resourcesBase());
    ASSERT_TRUE(base);
    EXPECT_EQ(fnd::percentDecode(base->path()), (renamed / "").string());

    serveJson("/news/ios/json/zhanbao/77.htm", {{"title", "新闻"}, {"createtime", "2001-01-02 10:00"}, {"content", "<p>正文</p>"}});
    auto page = loadedPage(QVDetailViewController::kNews, "/news/2026/12-1-2.htm");
    window->addSubview(page->view());
    page->requestNeiyeZhanbaoWithURL("/zhanbao/77.htm");
    ASSERT_TRUE(qvtest::runUntil([&] { return page->webViewNews && !page->webViewNews->pageContent().empty(); }));
    ASSERT_TRUE(page->webViewNews->request());
    EXPECT_EQ(page->webViewNews->request()->url, *base);
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    fnd::RunLoop::main().advance(1);
}
