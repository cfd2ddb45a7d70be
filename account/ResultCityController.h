#pragma once

#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class TableView;
}

class ResultCityControllerDelegate {
public:
    enum class Op { DidScroll, DidSelectedString };
    virtual ~ResultCityControllerDelegate() = default;
    virtual bool responds(Op) const { return true; }
    virtual void didScroll() {}
    virtual void didSelectedString(const std::string& /*city*/) {}
};

// The city picker's search results: one row per city name. A tap hands the name to the
// delegate; any scroll tells it too (so it can put the keyboard away). The delegate is held
// weakly.
class ResultCityController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<std::string> dataArray;
    const std::shared_ptr<ui::TableView>& tableView();
    std::shared_ptr<ResultCityControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ResultCityControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;

    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

protected:
    ResultCityController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::weak_ptr<ResultCityControllerDelegate> delegate_;
};
