/*
 * Chooses which news labels are offered and remembers the selected one for each sport filter. The
 * labels come from the news configuration, and the same callbacks serve the label bar and any
 * other view that asks, told apart by the asking view. A tap stores the label and refreshes, and
 * the news loader then reads it back through labelNewsSelectedString to decide which items to
 * keep.
 */
#include "schedule/RootViewController.h"

#include "core/AppConfig.h"
#include "core/KRTOnlyCara.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/table/TableView.h"
#include "schedule/HomeTableSource.h"
#include "ui/KRTSelectionLabelBar.h"

#include <algorithm>

namespace {

// An unknown filter gives null, which leaves the label list empty and the selection empty;
// isFocusNewsMeeageWithLabel then lets no item through.
const char* newsSportKey(long long filter) {
    switch (filter) {
    case 0: return "all";
    case 1: return "basketball";
    case 2: return "football";
    case 3: return "nba";
    default: return nullptr;
    }
}

// A missing key or a value that is not an array adds nothing, and entries that are not strings are
// skipped, so a faulty section only shortens the list.
void appendNewsLabels(const fnd::Json& section, const char* key, std::vector<std::string>& labels) {
    const auto it = section.find(key);
    if (it == section.end() || !it->is_array()) return;
    for (const auto& label : *it) {
        if (label.is_string()) labels.push_back(label.get<std::string>());
    }
}

// The filter is part of the key, so each sport keeps its own choice: filter 2 is stored under a
// key ending in ":2".
std::string newsLabelKey(long long filter) { return "com.home-news.label.selected:" + std::to_string(filter); }

}  // namespace

std::vector<std::string> RootViewController::showNewsLabelsByAll(bool all) const {
    std::vector<std::string> labels;
    const char* sport = newsSportKey(KRTOnlyCara::sharedInstance().currentLiveNavType);
    const auto& news = AppConfig::sharedManager().news;
    if (!sport || !news.is_object()) return labels;
    const auto sections = news.find("sections");
    if (sections == news.end() || !sections->is_object()) return labels;
    const auto section = sections->find(sport);
    if (section == sections->end() || !section->is_object()) return labels;
    // The shown labels must come first. The short list is then the beginning of the full one, and
    // an index means the same label in both: with 3 shown and 2 hidden, 0 to 2 agree and 3 to 4
    // exist only in the full list. The cell and click callbacks rely on this.
    appendNewsLabels(*section, "show", labels);
    if (all) appendNewsLabels(*section, "hide", labels);
    return labels;
}

std::string RootViewController::labelNewsSelectedString() const {
    const auto labels = showNewsLabelsByAll(true);
    const auto stored =
        fnd::UserDefaults::standard().stringForKey(newsLabelKey(KRTOnlyCara::sharedInstance().currentLiveNavType));
    // A stored label that the configuration no longer offers is passed over, and the first label
    // is used instead.
    if (stored && std::find(labels.begin(), labels.end(), *stored) != labels.end()) return *stored;
    return labels.empty() ? std::string() : labels.front();
}

const std::shared_ptr<KRTSelectionLabelBar>& RootViewController::selectionLabelBar() {
    if (!selectionLabelBar_) {
        selectionLabelBar_ = KRTSelectionLabelBar::create(gfx::Rect{0, 0, view()->bounds().size.width, 40});
        selectionLabelBar_->setDelegate(std::static_pointer_cast<KRTSelectionLabelBarDelegate>(tableSource_));
        selectionLabelBar_->setIsDisplayMenuButton(true);
        // The screen owns the bar and the bar owns this handler, so a strong reference here would
        // keep both alive.
        const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
        selectionLabelBar_->setOnClickedMenuHandler([weakSelf](KRTSelectionLabelBar& bar) {
            const auto self = weakSelf.lock();
            if (!self) return;
            const long index = self->indexForBtnTitle("新闻");
            // Button indexes start at 1 and 0 means there is no such button, hence the index - 1
            // for the page's view.
            if (index == 0) return;
            // The table takes the header again so that it follows the bar's new height.
            if (auto table = std::dynamic_pointer_cast<ui::TableView>(self->viewInScrollVIndex(index - 1))) {
                table->setTableHeaderView(std::static_pointer_cast<ui::View>(bar.shared_from_this()));
            }
        });
    }
    return selectionLabelBar_;
}

// The bar offers only the shown labels; another asking view gets the hidden ones too.
long RootViewController::numberOfItemOnSelectionLabelBar(ui::View& asking) {
    const bool isBar = selectionLabelBar_ && &asking == selectionLabelBar_.get();
    return static_cast<long>(showNewsLabelsByAll(!isBar).size());
}

std::shared_ptr<ui::View> RootViewController::selectionLabelBarCellForItemAtIndex(ui::View& asking, long index) {
    const auto labels = showNewsLabelsByAll(true);
    const std::string text =
        index >= 0 && static_cast<std::size_t>(index) < labels.size() ? labels[static_cast<std::size_t>(index)] : "";
    const auto font = AppConfig::fontCustomWithSize(15);
    // Measured against a very large width so that the text stays on one line, then widened by 20:
    // a text 60 wide gives a cell of 80.
    const double width = gfx::TextMeasurer::current()->measure(text, font, 1e6).size.width + 20;
    auto cell = ui::View::create(gfx::Rect{0, 0, width, 25});
    auto label = ui::Label::create(gfx::Rect{0, 0, width, 25});
    label->setFont(font);
    label->setText(text);
    label->setTextAlignment(gfx::TextAlignment::Center);
    const gfx::Color colour =
        text == labelNewsSelectedString() ? gfx::Color::rgb255(103, 178, 250) : gfx::Color::lightGray();
    label->setTextColor(colour);
    cell->addSubview(label);
    const bool isBar = selectionLabelBar_ && &asking == selectionLabelBar_.get();
    if (!isBar) {
        cell->layer()->setCornerRadius(12);
        cell->layer()->setBorderWidth(0.5);
        cell->layer()->setBorderColor(colour);
    }
    return cell;
}

long RootViewController::selectionLabelBarAlignmentForItemAtIndex(ui::View&, long) { return 1; }

void RootViewController::selectionLabelBarDidClickedButtonAtIndex(ui::View& asking, long index) {
    const auto labels = showNewsLabelsByAll(true);
    if (index < 0 || static_cast<std::size_t>(index) >= labels.size()) return;
    // Stored before the refresh, because the filter reads the selection from the defaults when the
    // reply is taken.
    fnd::UserDefaults::standard().setObject(labels[static_cast<std::size_t>(index)],
                                            newsLabelKey(KRTOnlyCara::sharedInstance().currentLiveNavType));
    if (auto* bar = dynamic_cast<KRTSelectionLabelBar*>(&asking)) bar->reloadData();
    dictBannerIsClosed[std::to_string(currentShow)] = false;
    refreshAction();
    setStatisNameForCurrentPage();
}
