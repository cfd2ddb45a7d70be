// A plain table of many rows in a phone-sized view (375 x 667, rows 44 high): creating and
// loading it, scrolling from the top to the bottom one row at a time, reloading. The counters
// show that the cells made stay near the number of visible rows whatever the row count.
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times one table three ways: built and laid out from nothing, scrolled row by row, and reloaded
// halfway down. Rows gives the same count for whatever section is asked and sets the text of each
// dequeued cell anew, since a reused one may still hold another row's. It counts every cell
// request, new or reused, so the scroll benchmark can set requests beside cells really created.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit Rows(long count) : count_(count) {}
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return count_; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& p) override {
        ++requests;
        auto cell = table.dequeueReusableCellWithIdentifier("Row", p);
        cell->textLabel()->setText("Row " + std::to_string(p.row));
        return cell;
    }
    long requests = 0;

private:
    long count_;
};

struct Fixture {
    explicit Fixture(long rows) : source(std::make_shared<Rows>(rows)), table(ui::TableView::create({0, 0, 375, 667})) {
        // The cell class is registered before the data source is set, so "Row" is known by the
        // time a row is asked for.
        table->registerCellClass<ui::TableViewCell>("Row", ui::TableViewCellStyle::Default);
        table->setDataSource(source);
        table->setDelegate(source);
    }
    std::shared_ptr<Rows> source;
    std::shared_ptr<ui::TableView> table;
};

void BM_TableCreateAndLoad(benchmark::State& state) {
    std::size_t cells = 0;
    for (auto _ : state) {
        Fixture f(state.range(0));
        f.table->layoutIfNeeded();
        cells = f.table->registeredCellsCreated();
        benchmark::DoNotOptimize(f.table->contentSize());
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.SetComplexityN(state.range(0));
}

void BM_TableScrollTopToBottom(benchmark::State& state) {
    std::size_t cells = 0;
    long requests = 0;
    for (auto _ : state) {
        // Building and the first layout stay off the clock; the teardown of `f` at the end of the
        // body is on it.
        state.PauseTiming();
        Fixture f(state.range(0));
        f.table->layoutIfNeeded();
        state.ResumeTiming();
        const double bottom = f.table->maximumContentOffset().y;
        // With 1000 rows the content is 44000 high and `bottom` is 43333, so this makes 985 calls;
        // the last, at 43296, already shows row 999.
        for (double y = 0; y <= bottom; y += 44) f.table->setContentOffset({0, y});
        cells = f.table->registeredCellsCreated();
        requests = f.source->requests;
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["cellRequests"] = static_cast<double>(requests);
    state.SetComplexityN(state.range(0));
}

void BM_TableReload(benchmark::State& state) {
    Fixture f(state.range(0));
    f.table->layoutIfNeeded();
    // Halfway down, rows lie on both sides of the view: with 1000 rows the offset is 21666.5 and
    // rows 492 to 507 show.
    f.table->setContentOffset({0, f.table->maximumContentOffset().y / 2});
    for (auto _ : state) f.table->reloadData();
    state.counters["cells"] = static_cast<double>(f.table->registeredCellsCreated());
    state.SetComplexityN(state.range(0));
}

}  // namespace

// Complexity() fits the times against the N that each function sets from its row count.
BENCHMARK(BM_TableCreateAndLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TableScrollTopToBottom)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TableReload)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
