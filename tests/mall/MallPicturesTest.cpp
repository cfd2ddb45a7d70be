// The mall drawn as a user sees it, by day and by night, from the sample site's own lists and
// pictures on a loopback server: the home page (carousel, section titles, every row kind) and
// the search results under the sort bar. The pictures go to the test's folder, and to the folder
// QV_E2E_PICTURES names when it is set.

#include "mall/QVMallHomeViewController.h"
#include "mall/QVMallViewController.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/mall/MallTestSupport.h"
#include "ui/QVTableView.h"

#include <cstdlib>

namespace {

// The site folder is found as a sibling of the resources folder: the last part of QV_RESOURCES_DIR
// is dropped and tools/sample-site/content added. Moving either folder breaks every file read
// below, and fileText gives "" for a file it cannot open, so the failure shows up later, as an
// empty list or picture.
const std::filesystem::path kSite = std::filesystem::path(QV_RESOURCES_DIR).parent_path() / "tools" / "sample-site" / "content";

using malltest::fileText;

// Copies a finished picture out of the test's folder for people to look at. Without the variable
// it does nothing. Errors go into `ignored`, so a folder that cannot be written does not fail the
// test, and overwriting lets a rerun replace the older pictures.
void keep(const std::filesystem::path& picture) {
    const char* folder = std::getenv("QV_E2E_PICTURES");
    if (!folder) return;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::filesystem::copy_file(picture, std::filesystem::path(folder) / picture.filename(),
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

class MallPicturesTest : public malltest::MallScreenTest {
protected:
    // The site's file with its picture addresses on the loopback server.
    std::string siteFile(const std::string& relative) const {
        std::string text = fileText(kSite / "mall.qv.quorvex.test" / relative);
        const std::string pictures = "http://img.qvcdn.quorvex.test";
        // The search resumes at the place just replaced. It ends because the loopback origin does
        // not contain the host it replaces.
        for (auto at = text.find(pictures); at != std::string::npos; at = text.find(pictures, at))
            text.replace(at, pictures.size(), server.origin());
        return text;
    }
    void SetUp() override {
        MallScreenTest::SetUp();
        serve("/api/home/list/", siteFile("api/home/list/index.json"));
        serve("/api/tuan/list/", siteFile("api/tuan/list/index.json"));
        // Held as a string and captured by value, because the handler runs long after SetUp has
        // returned.
        const std::string origin = server.origin();
        server.route("GET", "/api/search/list", [origin](const qvtest::ReceivedRequest&) {
            fnd::Json list = fnd::Json::array();
            const char* titles[] = {"青岚飞鹰2026主场球衣", "赤焰城客场球衣", "青岚飞鹰训练球衣", "复古经典球衣"};
            // Item i is built from its index: i = 0 costs 259 and sold 100, i = 3 costs 169 (259 -
            // 90) and sold 103. Its picture is product-(i + 1), so a fifth title would also need a
            // product-5 entry in the picture list below.
            for (int i = 0; i < 4; ++i)
                list.push_back({{"id", std::to_string(i)}, {"title", titles[i]}, {"type", "product"},
                                {"m_price", "¥" + std::to_string(259 - 30 * i)}, {"icon_text", "月销" + std::to_string(100 + i)},
                                {"icon_url", origin + "/mall/search-mark.png"}, {"mall_icon", origin + "/mall/source-icon.png"},
                                {"pict_url", origin + "/mall/product-" + std::to_string(i + 1) + ".png"}});
            return qvtest::Reply::json(fnd::Json{{"status", "success"}, {"data", {{"list", list}}}}.dump());
        });
        for (const char* picture : {"focus-1", "focus-2", "focus-3", "promo-1", "promo-2", "product-1", "product-2",
                                    "product-3", "product-4", "ad-tuan", "topic-banner", "source-icon", "search-mark"}) {
            const std::string path = std::string("/mall/") + picture + ".png";
            // Read once here and copied into the handler, so requests do not touch the disk.
            const std::string bytes = fileText(kSite / "img.qvcdn.quorvex.test" / ("mall/" + std::string(picture) + ".png"));
            server.route("GET", path, [bytes](const qvtest::ReceivedRequest&) {
                qvtest::Reply reply;
                reply.body = bytes;
                reply.contentType = "image/png";
                return reply;
            });
        }
    }
    // Two rounds, because settling lays the window out, and rows that first appear then can ask
    // for more pictures.
    void picturesArrive() {
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
        settle();
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
        settle();
    }
    void render(const std::string& name) {
        const auto picture = qvtest::appHome() / name;
        EXPECT_TRUE(ui::renderToPNG(window, picture));
        keep(picture);
    }
    // The theme is set before the page is created, so the whole page is built under it. The suffix
    // keeps the day and night pictures from overwriting each other in a shared folder.
    void drawMall(const std::string& theme, const std::string& suffix) {
        ui::ThemeManager::sharedManager().setCurrentTheme(theme);
        auto mall = ui::ViewController::create<QVMallViewController>();
        push(mall);
        picturesArrive();
        // Down to the products: the promotions and the first products, then the row kinds.
        render("mall-home-" + suffix + ".png");
        auto& table = *mall->mallVc()->tableView();
        // Scrolling brings in new rows, so their pictures are waited for again before drawing.
        table.setContentOffset({0, 360});
        picturesArrive();
        render("mall-home-rows-" + suffix + ".png");
        const auto& bar = mall->displayController->searchBar();
        bar->becomeFirstResponder();
        bar->searchField()->typeText("球衣");
        bar->searchField()->pressReturn();
        // Both conditions are needed: the server counts the request when it arrives, which is
        // before the page has parsed the answer into searchList.
        ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/api/search/list") > 0 && !mall->searchList.empty(); }, 20));
        picturesArrive();
        render("mall-results-" + suffix + ".png");
        EXPECT_EQ(mall->searchList.size(), 4u);
    }
};

TEST_F(MallPicturesTest, TheHomePageAndTheResultsByDay) { drawMall(ui::kThemeNormal, "day"); }

TEST_F(MallPicturesTest, TheHomePageAndTheResultsByNight) { drawMall(ui::kThemeNight, "night"); }

}  // namespace
