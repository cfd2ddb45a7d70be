#pragma once

#include "account/CityModel.h"
#include "account/CustomSearchView.h"
#include "account/CustomTopView.h"
#include "account/ResultCityController.h"
#include "platform/foundation/Json.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/QVViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QVTableView;

// The profile's city picker, presented modally: the current city, nine hot cities and every
// city of the bundled list "citydict" under the upper-case initial of its pinyin, with an
// alphabet index. A search strip filters by Chinese prefix or by pinyin prefix. A choice goes
// to `selectString` once and the picker dismisses itself; the close button dismisses it
// without a choice.
class CityViewController : public QVViewController,
                           public CustomTopViewDelegate,
                           public CustomSearchViewDelegate,
                           public ResultCityControllerDelegate,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
public:
    static constexpr const char* kIndexSearch = "{search}";

    std::string currentCityString;
    std::function<void(const std::string& city)> selectString;

    fnd::Json bigDic = fnd::Json::object();
    std::vector<std::string> sectionTitlesArray;
    std::vector<std::string> rightIndexArray;
    std::vector<std::vector<std::string>> dataArray;
    std::vector<std::vector<std::string>> searchArray;
    std::vector<std::string> currentCityArray;
    std::vector<std::string> hotCityArray;
    std::vector<CityModel> pinYinArray;

    const std::shared_ptr<CustomTopView>& navView() const { return navView_; }
    const std::shared_ptr<CustomSearchView>& searchView() const { return searchView_; }
    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& blackView() const { return blackView_; }
    const std::shared_ptr<ResultCityController>& resultController() const { return resultController_; }
    bool isSearching() const { return blackView_ != nullptr; }

    void viewDidLoad() override;
    void loadData();

    // The pinyin of a Chinese text, each syllable capitalised ("北京" -> "Bei Jing"); with
    // `firstOnly` its first letter.
    static std::string Charactor(const std::string& text, bool firstOnly);
    static bool isZimuWithstring(const std::string& text);
    // The cities a query finds, as the search shows them.
    std::vector<std::string> citiesMatching(const std::string& text);

    // CustomTopViewDelegate
    void didSelectBackButton() override;
    // CustomSearchViewDelegate
    using CustomTopViewDelegate::responds;
    void searchBeginEditing() override;
    void didSelectCancelBtn() override;
    void searchString(const std::string& text) override;
    // ResultCityControllerDelegate
    void didScroll() override;
    void didSelectedString(const std::string& city) override;

    // The table.
    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;
    using CustomSearchViewDelegate::responds;
    using ResultCityControllerDelegate::responds;
    long numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override;
    double tableViewHeightForFooterInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override;
    long tableViewSectionForSectionIndexTitleAtIndex(ui::TableView& table, const std::string& title,
                                                     long index) override;

protected:
    CityViewController() = default;
    friend class ui::ViewController;

private:
    void choose(const std::string& city);
    void chooseByCode(long code);

    std::shared_ptr<CustomTopView> navView_;
    std::shared_ptr<CustomSearchView> searchView_;
    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<ui::View> blackView_;
    std::shared_ptr<ResultCityController> resultController_;
};
