// The mall's product list: a 2,000-product answer parsed, mapped to the page model and turned
// into product rows, against a bare JSON parse of the same text (the ratio is the cost of the
// mapping); and a table of those rows scrolled from the top to the bottom one row at a time, the
// product cells filled as they come into view (per row; the cells made stay near the visible
// rows).
#include "mall/QVCommodityModel.h"
#include "mall/QVCommodityViewCell.h"
#include "mall/QVMallModel.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Takes one generated answer through three timings: a bare parse, the parse with mapping, and a
// scrolled table. answerText() builds the text on its first call and returns the same string
// afterwards. rowsOf() is the timed work of the second benchmark and the untimed setup of the
// third, where ProductRows keeps the rows and serves them to the table. The count below sets the
// list's length and the items reported, so the rates are per product.
constexpr int kProducts = 2000;

// The remainders mix the kinds of product: every fifth is a "tuan" with an old price and coupon,
// every seventh has a corner label, so number 35 has them all. Prices run from ¥99 to ¥298,
// staying below the old price of ¥299.
const std::string& answerText() {
    static const std::string text = [] {
        fnd::Json list = fnd::Json::array();
        for (int i = 0; i < kProducts; ++i) {
            list.push_back({{"id", std::to_string(9000 + i)},
                            {"title", "第" + std::to_string(i) + "款 青岚飞鹰主场球衣 2026赛季"},
                            {"type", i % 5 == 0 ? "tuan" : "product"},
                            {"pict_url", ""},
                            {"m_price", "¥" + std::to_string(99 + i % 200)},
                            {"old_price", i % 5 == 0 ? "¥299" : ""},
                            {"sale_num", "已售" + std::to_string(i * 3) + "件"},
                            {"coupon_con", i % 5 == 0 ? "满100减30" : ""},
                            {"corner_con", i % 7 == 0 ? "热卖" : ""},
                            {"corner_color", i % 7 == 0 ? "FF7124" : ""},
                            {"mall_icon", ""},
                            {"product_url", "http://shop.quorvex.test/item/" + std::to_string(i)},
                            {"isTicket", i % 5 == 0},
                            {"filename", "daogou_product_" + std::to_string(i)}});
        }
        // The nesting data, products, list is the path rowsOf() follows, so both must change
        // together.
        return fnd::Json{{"status", "success"}, {"data", {{"products", {{"title_h1", "热卖"}, {"list", list}}}, {"next_id", "2"}}}}
            .dump();
    }();
    return text;
}

std::vector<QVCommodityModel> rowsOf(const std::string& text) {
    const auto reply = fnd::Json::parse(text);
    std::vector<QVCommodityModel> rows;
    const auto page = QVMallModel::modelWithDictionary(reply["data"]);
    // An answer without a page or products gives no rows rather than a null dereference.
    if (!page || !page->products) return rows;
    rows.reserve(page->products->list.size());
    for (const auto& item : page->products->list) rows.push_back(QVCommodityModel::modelWithMallProductsItem(item));
    return rows;
}

void BM_MallProductsBareParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fnd::Json::parse(answerText()));
    state.SetItemsProcessed(state.iterations() * kProducts);
}
BENCHMARK(BM_MallProductsBareParse)->Unit(benchmark::kMillisecond);

void BM_MallProductsParseMapAndRows(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rowsOf(answerText()));
    state.SetItemsProcessed(state.iterations() * kProducts);
}
BENCHMARK(BM_MallProductsParseMapAndRows)->Unit(benchmark::kMillisecond);

// One object is both data source and delegate. It owns the rows and never changes them, so the
// same instance serves the new table of each iteration.
class ProductRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit ProductRows(std::vector<QVCommodityModel> rows) : rows_(std::move(rows)) {}
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(rows_.size()); }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& path) override {
        // "Product" must be registered with QVCommodityViewCell before the table asks for cells:
        // the cast gives null for another type, and the next line uses the result unchecked.
        auto cell = std::dynamic_pointer_cast<QVCommodityViewCell>(table.dequeueReusableCellWithIdentifier("Product", path));
        cell->setCommodityModel(rows_[static_cast<std::size_t>(path.row)]);
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return QVCommodityViewCell::cellHeight();
    }

private:
    std::vector<QVCommodityModel> rows_;
};

void BM_MallProductsScrollTopToBottom(benchmark::State& state) {
    const auto source = std::make_shared<ProductRows>(rowsOf(answerText()));
    std::size_t cells = 0;
    for (auto _ : state) {
        // A new table per iteration makes each scroll start without cells from the previous one.
        // Its creation and first layout are done with the clock stopped.
        state.PauseTiming();
        auto table = ui::TableView::create({0, 0, 375, 667});
        table->registerCellClass<QVCommodityViewCell>("Product");
        table->setDataSource(source);
        table->setDelegate(source);
        table->layoutIfNeeded();
        state.ResumeTiming();
        const double bottom = table->maximumContentOffset().y;
        // Steps by one row height, which suits rows of equal height. If rows were 100 points high
        // and filled the content, bottom would be 200,000 - 667 = 199,333, and y would run from 0
        // to 199,300 in 1,994 layouts.
        for (double y = 0; y <= bottom; y += QVCommodityViewCell::cellHeight()) {
            table->setContentOffset({0, y});
            table->layoutIfNeeded();
        }
        // Assigned, not added up, so the counter shows the last table's cells rather than a total
        // over the iterations.
        cells = table->registeredCellsCreated();
    }
    // Runs work still waiting on the main run loop after the timing has ended, so that it isn't
    // left for the next benchmark.
    fnd::RunLoop::main().runUntilIdle();
    state.counters["cells"] = static_cast<double>(cells);
    state.SetItemsProcessed(state.iterations() * kProducts);
}
BENCHMARK(BM_MallProductsScrollTopToBottom)->Unit(benchmark::kMillisecond);

}  // namespace
