/*
 * Checks how mall replies become the values that rows display, with no server or screen involved.
 * JSON is parsed into page and item models, and the row models are then built from single items.
 * Several tests set flags on a parsed item by hand before the conversion, so that a rule can be
 * tried apart from the parsing. The current theme is shared by all of them and affects price
 * colours, so a test that changes it has to set it back.
 */
#include "mall/QVCommodityModel.h"
#include "mall/QVMallActivityModel.h"
#include "mall/QVMallModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns a separate item by value, which lets a test change its flags or clear a field before
// building a row from it.
QVMallProductsItem item(const fnd::Json& json) { return QVMallProductsItem::fromJson(json); }

gfx::Color nightPrice() { return gfx::Color::fromHexString("853d40"); }

// The input mixes types on purpose. Numbers become strings (301 to "301"), the string "4" becomes
// a number and 1 becomes true. The exception is "id", which lands in itemId.
TEST(MallModelsTest, RepliesMapByKeyWithTheIdException) {
    const auto page = QVMallModel::modelWithDictionary(fnd::Json::parse(R"({
        "focus": {"second": "4", "list": [{"image": "http://p/1.png", "type": "topic", "topic_id": 301}]},
        "promotion": {"list": [{"id": 501, "title": "球衣节", "adwords": "满减", "image": "http://p/a.png",
                                "url": "http://m/501", "has_detail": 1, "promotion_type": "baichuan", "filename": "f"}]},
        "products": {"title_h1": "热卖", "list": [{"id": "9001", "title": "球衣", "m_price": 199, "isTicket": true},
                                                   {"id": null, "title": ["bad"]}, "not an item"]},
        "tuan": {"list": []},
        "next_id": 2})"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->next_id, "2");
    ASSERT_TRUE(page->focus && page->focus->list);
    EXPECT_EQ(page->focus->second, 4);
    EXPECT_EQ(page->focus->list->at(0).topic_id, "301");
    ASSERT_TRUE(page->promotion);
    const auto& promotion = page->promotion->list.at(0);
    EXPECT_EQ(promotion.itemId, "501");
    EXPECT_TRUE(promotion.has_detail);
    EXPECT_EQ(promotion.promotion_type, "baichuan");
    ASSERT_TRUE(page->products);
    EXPECT_EQ(page->products->title_h1, "热卖");
    EXPECT_EQ(page->products->title_h2, "");
    // The list holds three entries, but the bare string is dropped. The object with a null id and
    // an array for a title stays, with both fields empty.
    ASSERT_EQ(page->products->list.size(), 2u);
    EXPECT_EQ(page->products->list[0].itemId, "9001");
    EXPECT_EQ(page->products->list[0].m_price, "199");
    EXPECT_TRUE(page->products->list[0].isTicket);
    EXPECT_EQ(page->products->list[1].itemId, "");
    EXPECT_EQ(page->products->list[1].title, "");
    // A top-level value that is not an object gives no model at all, so callers must test the
    // result before using it.
    EXPECT_FALSE(QVMallModel::modelWithDictionary(fnd::Json::array()));

    const auto topic = QVMallTopicModel::modelWithDictionary(
        fnd::Json{{"topic_title", "冬季杯"}, {"list", {{{"id", "1"}, {"type", "tuan"}}}}});
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->topic_title, "冬季杯");
    EXPECT_EQ(topic->list.at(0).type, "tuan");

    // The row renames its sources: id becomes activityID, image becomes coverURL and adwords
    // becomes subtitle. The promotion is a reference into page, which therefore has to outlive
    // this call.
    const auto row = QVMallActivityModel::modelWithMallPromotionItem(promotion);
    EXPECT_EQ(row.activityID, "501");
    EXPECT_EQ(row.coverURL, "http://p/a.png");
    EXPECT_EQ(row.subtitle, "满减");
    EXPECT_EQ(row.url, "http://m/501");
    EXPECT_TRUE(row.has_detail);
}

// An explicit ticket flag is enough whatever the type, while isTicket counts only together with
// type "tuan". So a product with isTicket alone is no ticket, and a "tuan" item with neither flag
// is none either.
TEST(MallModelsTest, TheTicketRule) {
    const struct {
        const char* type;
        bool isTicket;
        bool explicitlyTicket;
        bool row;
    } cases[] = {
        {"tuan", true, false, true},      {"product", true, false, false}, {"product", false, true, true},
        {"topic", false, true, true},     {"tuan", false, false, false},
    };
    for (const auto& c : cases) {
        auto source = item({{"type", c.type}});
        source.isTicket = c.isTicket;
        source.explicitlyTicket = c.explicitlyTicket;
        EXPECT_EQ(QVCommodityModel::modelWithMallProductsItem(source).isTicket, c.row)
            << c.type << " " << c.isTicket << " " << c.explicitlyTicket;
    }
}

// With both prices present the text has three runs: the price, a separator and the old price,
// which alone is struck through.
TEST(MallModelsTest, PriceRuns) {
    auto ticket = item({{"type", "tuan"}, {"m_price", "9.9"}, {"old_price", "39.9"}, {"isTicket", true}});
    const auto runs = QVCommodityModel::modelWithMallProductsItem(ticket).priceAttStirng.runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "9.9");
    EXPECT_EQ(runs[0].attributes.color, gfx::Color::red());
    EXPECT_EQ(runs[0].attributes.font, gfx::Font::systemFont(16));
    EXPECT_EQ(runs[1].text, " | ");
    EXPECT_EQ(runs[1].attributes.font, gfx::Font::systemFont(11));
    EXPECT_EQ(runs[1].attributes.color, gfx::Color::lightGray());
    EXPECT_EQ(runs[2].text, "39.9");
    EXPECT_TRUE(runs[2].attributes.strikethrough);
    EXPECT_EQ(runs[2].attributes.font, gfx::Font::systemFont(12));
    EXPECT_FALSE(runs[0].attributes.strikethrough);

    // Without an old price the separator goes too, leaving one run with no font set. An item with
    // no price at all gives an empty text.
    ticket.old_price.clear();
    const auto alone = QVCommodityModel::modelWithMallProductsItem(ticket).priceAttStirng.runs();
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].text, "9.9");
    EXPECT_FALSE(alone[0].attributes.font);

    EXPECT_TRUE(QVCommodityModel::modelWithMallProductsItem(item(fnd::Json::object())).priceAttStirng.empty());
}

TEST(MallModelsTest, APriceBuiltAtNightKeepsTheNightColour) {
    auto& theme = ui::ThemeManager::sharedManager();
    theme.setCurrentTheme(ui::kThemeNight);
    const auto night = QVCommodityModel::modelWithMallProductsItem(item({{"m_price", "199"}}));
    // Switched back before the colour is read, which shows that the colour is fixed when the row
    // is built. Rows made under one theme must be rebuilt to follow another. It also leaves the
    // shared theme normal for the tests that expect red.
    theme.setCurrentTheme(ui::kThemeNormal);
    EXPECT_EQ(night.priceAttStirng.runs().at(0).attributes.color, nightPrice());
    const auto day = QVCommodityModel::modelWithMallProductsItem(item({{"m_price", "199"}}));
    EXPECT_EQ(day.priceAttStirng.runs().at(0).attributes.color, gfx::Color::red());
}

// The icon text and icon image replace the sales count only if the item is a search result and its
// type is "product" or "tuan". A topic in a search keeps "已售3件" and has no logo, as does a product
// outside one.
TEST(MallModelsTest, TheCountTextOfSearchResults) {
    const struct {
        const char* type;
        bool search;
        const char* peoples;
        const char* logo;
    } cases[] = {
        {"product", true, "月销88", "http://m/mark.png"},
        {"tuan", true, "月销88", "http://m/mark.png"},
        {"topic", true, "已售3件", ""},
        {"product", false, "已售3件", ""},
    };
    for (const auto& c : cases) {
        auto source = item({{"type", c.type}, {"sale_num", "已售3件"}, {"icon_text", "月销88"}, {"icon_url", "http://m/mark.png"}});
        // Set by hand after parsing, so the same JSON serves the search and non-search cases.
        source.isSearch = c.search;
        const auto row = QVCommodityModel::modelWithMallProductsItem(source);
        EXPECT_EQ(row.peoples, c.peoples) << c.type << c.search;
        EXPECT_EQ(row.logoURL, c.logo) << c.type << c.search;
        EXPECT_EQ(row.isSearch, c.search);
    }
}

}  // namespace
