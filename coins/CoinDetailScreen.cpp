/*
 * Builds the grouped table of a coin detail screen, with its cell class, data source and delegate
 * in place before it joins the view, and picks the message for a failed load.
 */
#include "coins/CoinDetailScreen.h"

#include "platform/ui/table/TableView.h"
#include "ui/ToastExtensions.h"

std::shared_ptr<ui::TableView> makeCoinDetailTable(ui::View& view, const std::shared_ptr<ui::TableViewDataSource>& dataSource,
                                                   const std::shared_ptr<ui::TableViewDelegate>& delegate,
                                                   const std::string& plainCellIdentifier) {
    auto table = ui::TableView::create(view.bounds(), ui::TableViewStyle::Grouped);
    // The bounds are read once, at creation; the flexible width and height keep the table filling
    // the view when that is resized.
    table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    table->setSeparatorInset({});
    table->setTableFooterView(ui::View::create());
    table->registerCellClass<ui::TableViewCell>(plainCellIdentifier);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    view.addSubview(table);
    return table;
}

void showCoinDetailFailure(ui::ViewController& screen, const fnd::Error* error) {
    if (error) {
        QVAPIHelper::sharedInstance().handleApiError(*error);
    } else {
        showToast(screen, "数据格式无法解析");
    }
}
