/*
 * Fills real mall table rows with models and reads back what their views show: pictures, badges,
 * ticket marks, line limits and frames. The fixture serves one blue picture from the test server
 * and turns JSON into row models; tests of loaded pictures wait in picturesArrived() before they
 * look. Two tests give one cell two models in turn, because a table reuses its cells and nothing
 * of the earlier model may stay behind.
 */
#include "mall/QVCommodityViewCell.h"
#include "mall/QVMallActivityViewCell.h"
#include "mall/QVMallProductsItem.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/mall/MallTestSupport.h"
#include "ui/QVLabel.h"


namespace {

using malltest::fileText;

class MallCellsTest : public malltest::MallServerTest {
protected:
    void SetUp() override {
        MallServerTest::SetUp();
        server.route("GET", "/blue.webp", [](const qvtest::ReceivedRequest&) {
            qvtest::Reply reply;
            reply.body = fileText(qvtest::fixturePath("imageloader/blue_4x3.webp"));
            reply.contentType = "image/webp";
            return reply;
        });
    }
    std::string picture() const { return server.url("/blue.webp"); }
    // Every picture load has ended and its picture is in its view.
    static bool picturesArrived() {
        // The result is taken before the run loop is drained and the clock moved on, so it tells
        // only whether the loads ended in time.
        const bool ended = qvtest::waitForLoadsToEnd();
        fnd::RunLoop::main().runUntilIdle();
        qvtest::advance(1);
        return ended;
    }
    // A row model of a product with every picture and mark, or of what `json` gives.
    QVCommodityModel model(fnd::Json json) const {
        return QVCommodityModel::modelWithMallProductsItem(QVMallProductsItem::fromJson(json));
    }
    QVCommodityModel fullModel() const {
        auto row = model({{"title", "青岚飞鹰主场球衣"}, {"m_price", "199"}, {"pict_url", picture()},
                          {"mall_icon", picture()}, {"corner_con", "热卖"}, {"coupon_con", "满50减10"}});
        // Set on the finished row, so that the full row has both whatever the conversion makes of
        // the JSON keys.
        row.logoURL = picture();
        row.isTicket = true;
        return row;
    }
    std::shared_ptr<QVCommodityViewCell> cell() const {
        auto made = ui::TableViewCell::create<QVCommodityViewCell>(ui::TableViewCellStyle::Default, "c");
        // No table lays this cell out, so it gets its frame here.
        made->setFrame({0, 0, 375, QVCommodityViewCell::cellHeight()});
        return made;
    }
    // Compares the pixel storage, not the look: a picture that is merely equal to the named one
    // does not count.
    static bool shows(const ui::ImageView& view, const char* name) {
        return view.image().sharesPixelsWith(gfx::ImageLibrary::shared().imageNamed(name));
    }
};

TEST_F(MallCellsTest, AReusedRowSetsOrClearsEveryView) {
    // The expected values follow from the second model alone. "FF7124" tints the badge with that
    // colour, "橙色" is no hex number and falls back to red, and a missing colour leaves the picture
    // untinted.
    const struct {
        const char* name;
        fnd::Json json;
        bool ticket;
        std::optional<gfx::Color> badgeTint;  // none: no badge; clear: the picture's own colours
    } cases[] = {
        {"plain product", {{"title", "围巾"}, {"pict_url", "x"}}, false, std::nullopt},
        {"badge, valid colour", {{"corner_con", "新品"}, {"corner_color", "FF7124"}}, false, gfx::Color::fromHex(0xFF7124)},
        {"badge, invalid colour", {{"corner_con", "新品"}, {"corner_color", "橙色"}}, false, gfx::Color::red()},
        {"badge, no colour", {{"corner_con", "新品"}}, false, gfx::Color::clear()},
        {"coupon", {{"type", "tuan"}, {"isTicket", true}, {"coupon_con", "立减5"}}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = cell();
        row->setCommodityModel(fullModel());
        ASSERT_TRUE(picturesArrived());
        // Proves that the first model's pictures were there; otherwise the null checks below would
        // pass without anything having been cleared.
        EXPECT_FALSE(row->tagImageView()->image().isNull());
        EXPECT_FALSE(row->coverImageView()->image().isNull());
        row->setCommodityModel(model(c.json));
        // The plain product has an address, "x", so the placeholder check below skips it and runs
        // for the other four cases.
        ASSERT_TRUE(picturesArrived());
        row->layoutIfNeeded();
        // No picture address: the placeholder on the cover, nothing in the icon and the mark.
        if (!c.json.contains("pict_url")) EXPECT_TRUE(shows(*row->coverImageView(), "placehold1"));
        EXPECT_TRUE(row->sourceTypeImageView()->image().isNull());
        EXPECT_TRUE(row->tagImageView()->image().isNull());
        EXPECT_EQ(row->iconTicketImgView()->isHidden(), !c.ticket);
        EXPECT_EQ(row->ticketLabel()->isHidden(), !c.ticket);
        EXPECT_EQ(row->ticketContentImageView()->isHidden(), !c.ticket);
        EXPECT_EQ(row->commodityNameLabel()->numberOfLines(), c.ticket ? 1 : 2);
        EXPECT_EQ(row->cornerLabel()->isHidden(), !c.badgeTint);
        EXPECT_EQ(row->cornerLabelImageView()->isHidden(), !c.badgeTint);
        if (!c.badgeTint) continue;
        const auto& badge = row->cornerLabelImageView()->image();
        if (c.badgeTint->isClear()) {
            EXPECT_TRUE(shows(*row->cornerLabelImageView(), "icon_recommend"));
        } else {
            // One pixel in the middle stands for the whole tint.
            const auto centre = badge.colorAt(badge.pixelWidth() / 2, badge.pixelHeight() / 2);
            EXPECT_EQ(centre.toHex(), c.badgeTint->toHex());
        }
    }
}

TEST_F(MallCellsTest, TheTicketGroundIsAsWideAsItsTextPlusTwelve) {
    auto row = cell();
    row->setCommodityModel(model({{"type", "tuan"}, {"isTicket", true}, {"coupon_con", "满50减10"}}));
    row->layoutIfNeeded();
    // The limit is far larger than the text, so this is its natural width without wrapping. A text
    // 50 wide needs a ground 62 wide.
    const double text = row->ticketLabel()->sizeThatFits({1e6, 1e6}).width;
    EXPECT_DOUBLE_EQ(row->ticketContentImageView()->frame().width(), text + 12);
    // The icon starts 8 to the right of the cover (8 + 104 + 8 = 120) and ends level with its
    // bottom edge (87 + 25 = 8 + 104 = 112).
    EXPECT_EQ(row->iconTicketImgView()->frame(), gfx::Rect(120, 87, 25, 25));
    EXPECT_EQ(row->coverImageView()->frame(), gfx::Rect(8, 8, 104, 104));
}

TEST_F(MallCellsTest, ARowMadeAtNightKeepsItsNightTicket) {
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNight);
    auto row = cell();
    // The theme changes back only after the cell exists, which shows that the cell took its look
    // when it was made.
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNormal);
    EXPECT_TRUE(shows(*row->iconTicketImgView(), "icon_ticket_mall_night"));
    EXPECT_EQ(row->ticketLabel()->textColor().toHex(), "#853D40");
}

TEST_F(MallCellsTest, TheActivityPictureIsTwiceAsWideAsHigh) {
    auto row = ui::TableViewCell::create<QVMallActivityViewCell>(ui::TableViewCellStyle::Default, "a");
    row->setFrame({0, 0, 375, QVMallActivityViewCell::mallActivityHeight()});
    QVMallActivityModel promotion;
    promotion.title = "球衣节";
    promotion.coverURL = picture();
    row->setMallActivityModel(promotion);
    ASSERT_TRUE(picturesArrived());
    EXPECT_FALSE(row->activityImageView()->image().isNull());
    // An empty model on the used cell must clear the picture and the name, while the picture's
    // view keeps its two-to-one frame.
    row->setMallActivityModel(QVMallActivityModel{});
    row->layoutIfNeeded();
    EXPECT_EQ(row->activityImageView()->frame(), gfx::Rect(8, 8, 148, 74));
    EXPECT_TRUE(row->activityImageView()->image().isNull());
    EXPECT_EQ(row->activityNameLabel()->text(), "");
}

}  // namespace
