/*
 * Lets the user pick a city from a sectioned table, from buttons for the current and the hot
 * cities, or by a search over names and pinyin. loadData() fills parallel arrays:
 * sectionTitlesArray and dataArray share their index and begin with the two fixed sections, while
 * searchArray holds only the cities of the dictionary. Search mode slides the top bar away, lays a
 * dark view over the table and, once text is searched, adds a result list; cancelling takes these
 * down again. Rows, buttons and results all end in choose(), which reports the city and dismisses
 * the screen.
 */
#include "account/CityViewController.h"

#include "account/CityTableViewCell.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/PropertyList.h"
#include "platform/foundation/text/Pinyin.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/table/TableViewHeaderFooterView.h"
#include "ui/QVTableView.h"
#include "ui/QVTableViewCell.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr double kTopHeight = 64;
constexpr double kStatusBarHeight = 20;
constexpr double kSearchAnimation = 0.15;
constexpr long kStatusStripTag = 333;
constexpr long kHeaderLabelTag = 1;
constexpr long kFixedSections = 2;  // the current city and the hot cities

gfx::Rect screenBounds() { return ui::Screen::mainScreen().bounds(); }

std::string lowered(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for most negative values,
    // which the bytes of Chinese text become where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A case-insensitive prefix test of ASCII letters (Chinese names compare byte for byte).
bool beginsWith(const std::string& text, const std::string& prefix) {
    // The length test comes first, so a text shorter than the prefix fails at once. "Bei Jing"
    // with the prefix "bei" compares "bei" with "bei" and matches; an empty prefix matches every
    // text.
    return text.size() >= prefix.size() && lowered(text.substr(0, prefix.size())) == lowered(prefix);
}

std::vector<std::string> citiesOf(const fnd::Json& list) {
    std::vector<std::string> cities;
    // A value that is no array yields no cities, and entries that are not strings are skipped, so
    // a malformed list does not throw.
    if (!list.is_array()) return cities;
    for (const auto& city : list)
        if (city.is_string()) cities.push_back(city.get<std::string>());
    return cities;
}

}  // namespace

void CityViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    // The arrays have to be filled before the table gets its data source, which answers from them.
    loadData();
    const auto screen = screenBounds();
    const double width = screen.width();
    const double height = screen.height();

    navView_ = CustomTopView::create({0, 0, width, kTopHeight});
    navView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    navView_->setDelegate(sharedAs<CustomTopViewDelegate>());
    view()->addSubview(navView_);

    searchView_ = CustomSearchView::create(width);
    searchView_->setDelegate(sharedAs<CustomSearchViewDelegate>());

    tableView_ = QVTableView::create({0, kTopHeight, width, height - kTopHeight});
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setSectionIndexColor(gfx::Color::rgb255(103, 178, 250));
    tableView_->setTableHeaderView(searchView_);
    tableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(tableView_);
}

void CityViewController::loadData() {
    const auto list = fnd::PropertyList::readDictionary(fnd::AppFolders::resources() / "citydict.plist");
    // Without a readable dictionary the object is empty, and the table still shows its two fixed
    // sections.
    bigDic = list && list->is_object() ? *list : fnd::Json::object();
    sectionTitlesArray.clear();
    dataArray.clear();
    searchArray.clear();
    for (const auto& [key, cities] : bigDic.items()) sectionTitlesArray.push_back(key);
    std::sort(sectionTitlesArray.begin(), sectionTitlesArray.end());
    for (const auto& key : sectionTitlesArray) {
        dataArray.push_back(citiesOf(bigDic[key]));
        // Copied before the fixed sections are added, so the hot cities do not turn up a second
        // time in a name search.
        searchArray.push_back(dataArray.back());
    }
    // Taken while the titles are still just the dictionary keys. With keys A and B the index
    // becomes search, A, B, while the titles become the two fixed ones, A, B. The section lookup
    // at the end relies on this difference of one.
    rightIndexArray = sectionTitlesArray;
    rightIndexArray.insert(rightIndexArray.begin(), kIndexSearch);
    sectionTitlesArray.insert(sectionTitlesArray.begin(), {"当前城市", "热门城市"});
    // Read at this point, so currentCityString has to be set before the view loads to appear in
    // the first section.
    currentCityArray = {currentCityString};
    hotCityArray = {"上海", "北京", "广州", "深圳", "武汉", "天津", "西安", "南京", "杭州"};
    // Keeps dataArray in step with the two titles just added, as cells, headers and selection look
    // up both by section number.
    dataArray.insert(dataArray.begin(), {currentCityArray, hotCityArray});
}

// ---- Pinyin and the search ----

std::string CityViewController::Charactor(const std::string& text, bool firstOnly) {
    std::string spelled = fnd::pinyin(text);
    // Each word gets a capital first letter and small ones after it: "bei jing" becomes "Bei
    // Jing". Only a space starts a new word, so a letter after an apostrophe stays small.
    bool wordStart = true;
    for (auto& c : spelled) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte)) {
            c = static_cast<char>(wordStart ? std::toupper(byte) : std::tolower(byte));
            wordStart = false;
        } else {
            wordStart = byte == ' ';
        }
    }
    return firstOnly ? spelled.substr(0, 1) : spelled;
}

bool CityViewController::isZimuWithstring(const std::string& text) {
    // Empty text is refused, which lets citiesMatching() read text[0] without a check of its own.
    // A space, a digit or a Chinese character also gives false.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

std::vector<std::string> CityViewController::citiesMatching(const std::string& text) {
    std::vector<std::string> results;
    if (isZimuWithstring(text)) {
        // Only the cities listed under the query's first letter, by their spaced pinyin.
        pinYinArray.clear();
        // Keys are looked up as capital letters: "be" searches under "B" alone, and a letter
        // without a section gives no results.
        const std::string key(1, static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
        const auto list = bigDic.find(key);
        if (list != bigDic.end())
            for (const auto& city : citiesOf(*list)) pinYinArray.push_back({city, Charactor(city, false)});
        for (const auto& model : pinYinArray)
            if (beginsWith(model.pinYinName, text)) results.push_back(model.name);
        return results;
    }
    // Other input is compared with the names themselves. Empty text comes here too and, as an
    // empty prefix, returns every city of the dictionary.
    for (const auto& section : searchArray)
        for (const auto& city : section)
            if (beginsWith(city, text)) results.push_back(city);
    return results;
}

void CityViewController::searchString(const std::string& text) {
    auto results = citiesMatching(text);
    // Created on the first search and reused until didSelectCancelBtn() drops it; later searches
    // only swap its data and reload.
    if (!resultController_) {
        const auto screen = screenBounds();
        resultController_ = ui::ViewController::create<ResultCityController>();
        resultController_->view()->setFrame({0, kTopHeight, screen.width(), screen.height() - kTopHeight});
        resultController_->view()->setBackgroundColor(gfx::Color::white(1));
        resultController_->setDelegate(sharedAs<ResultCityControllerDelegate>());
        view()->addSubview(resultController_->view());
    }
    resultController_->dataArray = std::move(results);
    resultController_->tableView()->reloadData();
}

// ---- Search mode ----

void CityViewController::searchBeginEditing() {
    searchView_->searchBar()->setShowsCancelButton(true, true);
    // One dark view serves the whole search: when editing begins again it is found here, and no
    // second one is stacked on top.
    if (!blackView_) {
        const auto screen = screenBounds();
        blackView_ = ui::View::create({0, kTopHeight, screen.width(), screen.height() - kTopHeight});
        blackView_->setBackgroundColor(gfx::Color::rgb255(60, 60, 60, 0.6));
        // Invisible at first, for the fade-in. The colour's own 0.6 and the final view alpha of
        // 0.6 multiply, so the table ends up covered to about 0.36.
        blackView_->setAlpha(0);
        // The controller owns the view and the view its recogniser, so a strong capture would keep
        // the controller alive.
        const std::weak_ptr<CityViewController> weak = sharedAs<CityViewController>();
        blackView_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
            if (const auto self = weak.lock()) self->didSelectCancelBtn();
        }));
        view()->addSubview(blackView_);
    }
    const std::weak_ptr<CityViewController> weak = sharedAs<CityViewController>();
    const auto screen = screenBounds();
    ui::View::animate(
        kSearchAnimation, 0, ui::AnimationOption::CurveLinear,
        [weak, screen] {
            const auto self = weak.lock();
            if (!self) return;
            self->navView_->setFrame({0, -kTopHeight, screen.width(), kTopHeight});
            self->tableView_->setFrame({0, kStatusBarHeight, screen.width(), screen.height()});
            if (self->blackView_) self->blackView_->setAlpha(0.6);
        },
        [weak, screen](bool) {
            const auto self = weak.lock();
            // The search may have been cancelled while the animation ran, and editing may begin
            // more than once; without these tests a stray or a second strip would be added.
            if (!self || !self->isSearching() || self->view()->viewWithTag(kStatusStripTag)) return;
            auto strip = ui::View::create({0, 0, screen.width(), kStatusBarHeight});
            strip->setTag(kStatusStripTag);
            strip->setBackgroundColor(gfx::Color::rgb255(220, 220, 220));
            self->view()->addSubview(strip);
        });
    // Makes the table ask again for its index titles, which are left out during a search.
    tableView_->reloadData();
}

void CityViewController::didSelectCancelBtn() {
    if (const auto strip = view()->viewWithTag(kStatusStripTag)) strip->removeFromSuperview();
    if (blackView_) blackView_->removeFromSuperview();
    // Released as well as removed, like the result controller below, so the next search builds
    // both anew.
    blackView_.reset();
    if (resultController_) resultController_->view()->removeFromSuperview();
    resultController_.reset();
    const std::weak_ptr<CityViewController> weak = sharedAs<CityViewController>();
    const auto screen = screenBounds();
    // Undoes the frames set by searchBeginEditing(): the top bar returns from -64 to 0 and the
    // table from 20 to 64.
    ui::View::animate(kSearchAnimation, 0, ui::AnimationOption::CurveLinear, [weak, screen] {
        const auto self = weak.lock();
        if (!self) return;
        self->navView_->setFrame({0, 0, screen.width(), kTopHeight});
        self->tableView_->setFrame({0, kTopHeight, screen.width(), screen.height() - kTopHeight});
        self->searchView_->searchBar()->setShowsCancelButton(false, true);
        self->searchView_->searchBar()->resignFirstResponder();
    });
    tableView_->reloadData();
}

// ---- Choosing ----

void CityViewController::choose(const std::string& city) {
    // The callback runs before the dismissal starts; without one the screen just closes.
    if (selectString) selectString(city);
    dismissViewControllerAnimated(true);
}

void CityViewController::chooseByCode(long code) {
    // The one-city row reports 1111, far outside the hot city positions. Any other code is an
    // index into hotCityArray, so 3 chooses 深圳; a code outside the list is ignored.
    if (code == CityTableViewCell::kSingleCityCode) return choose(currentCityString);
    if (code >= 0 && code < static_cast<long>(hotCityArray.size())) choose(hotCityArray[static_cast<std::size_t>(code)]);
}

void CityViewController::didSelectBackButton() { dismissViewControllerAnimated(true); }

// Only gives up the keyboard: the dark view, the results and the moved top bar stay.
void CityViewController::didScroll() { searchView_->searchBar()->resignFirstResponder(); }

void CityViewController::didSelectedString(const std::string& city) { choose(city); }

// ---- The table ----

long CityViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(sectionTitlesArray.size());
}

long CityViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    // All buttons of a fixed section sit in one cell, so nine hot cities still make a single row.
    if (section < kFixedSections) return 1;
    const auto index = static_cast<std::size_t>(section);
    return index < dataArray.size() ? static_cast<long>(dataArray[index].size()) : 0;
}

std::shared_ptr<ui::TableViewCell> CityViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& indexPath) {
    const auto& cities = dataArray[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.section < kFixedSections) {
        // Each holds its own buttons, so it is made for its section.
        auto cell = CityTableViewCell::initWithStyle(ui::TableViewCellStyle::Default, "cityCell", cities);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        // The controller holds the table and the table its cells, so the callback keeps just a
        // weak pointer.
        const std::weak_ptr<CityViewController> weak = sharedAs<CityViewController>();
        cell->didSelectedBtn = [weak](long code) {
            if (const auto self = weak.lock()) self->chooseByCode(code);
        };
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier("cell");
    if (!cell) cell = QVTableViewCell::create(ui::TableViewCellStyle::Default, "cell");
    // Font, colour and text are set on each use, since a dequeued cell may still carry those of
    // its former row.
    cell->textLabel()->setFont(gfx::Font::systemFont(16));
    cell->textLabel()->setTextColor(gfx::Color::rgb255(54, 54, 54));
    cell->textLabel()->setText(cities[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

double CityViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Both heights fit the button grid: a single line ends at 47.5, and nine cities in three lines
    // end at 30 + 90 + 17.5 = 137.5.
    if (indexPath.section == 0) return 60;
    if (indexPath.section == 1) return 150;
    return 44;
}

double CityViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) { return 25; }

double CityViewController::tableViewHeightForFooterInSection(ui::TableView&, long) { return 0.000001; }

std::shared_ptr<ui::View> CityViewController::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    auto header = table.dequeueReusableHeaderFooterViewWithIdentifier("header");
    if (!header) {
        header = ui::TableViewHeaderFooterView::create("header");
        header->contentView()->setBackgroundColor(gfx::Color::rgb255(235, 235, 235));
        // The label is made only with a new header. A reused header already has one, and the tag
        // finds it in either case, so the title is replaced and labels do not pile up.
        auto label = ui::Label::create({10, 0, 80, 25});
        label->setTag(kHeaderLabelTag);
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextColor(gfx::Color::rgb255(100, 100, 100));
        header->contentView()->addSubview(label);
    }
    if (const auto label = std::dynamic_pointer_cast<ui::Label>(header->contentView()->viewWithTag(kHeaderLabelTag)))
        label->setText(sectionTitlesArray[static_cast<std::size_t>(section)]);
    return header;
}

void CityViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Taps on the fixed rows themselves do nothing; their buttons report through chooseByCode().
    if (indexPath.section < kFixedSections) return;
    choose(dataArray[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)]);
}

std::vector<std::string> CityViewController::sectionIndexTitlesForTableView(ui::TableView&) {
    return isSearching() ? std::vector<std::string>{} : rightIndexArray;
}

long CityViewController::tableViewSectionForSectionIndexTitleAtIndex(ui::TableView& table, const std::string&,
                                                                     long index) {
    // Entry 0 is the search sign: it scrolls to the top, where the search field is the table's
    // header, and -1 names no section. After it, one search entry stands against two fixed
    // sections, so entry 1, the first letter, is section 2.
    if (index == 0) {
        table.setContentOffset({0, 0}, true);
        return -1;
    }
    return index + 1;
}
