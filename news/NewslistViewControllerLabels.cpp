// The label bars of the NBA and football pages: a tapped label narrows the sport's page to its
// items with that label, and is remembered across launches.

#include "news/NewslistViewController.h"

#include "core/AppConfig.h"
#include "follow/KRTGather.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "ui/KRTSelectionLabelBar.h"

#include <algorithm>
#include <cmath>

namespace {

// The label strip sits right under a slider of width * 9 / 16, so on a view 320 wide the bar spans
// y 180 to 220.
constexpr double kBarHeight = 40;

}  // namespace

// The page is an index into tables, 0 for the NBA page and 2 for football. The bar comes back
// without a delegate, because attachLabelBar may set one only after the caller has stored the bar
// in its member.
std::shared_ptr<KRTSelectionLabelBar> NewslistViewController::makeLabelBar(int page) {
    const double width = view()->bounds().size.width;
    auto bar = KRTSelectionLabelBar::create({0, width * 9 / 16, width, kBarHeight});
    bar->setIsDisplayMenuButton(false);
    // The controller holds the bar and the bar is given this handler, so capturing the controller
    // strongly would let the two keep each other alive.
    const std::weak_ptr<NewslistViewController> weak = sharedAs<NewslistViewController>();
    bar->setOnClickedMenuHandler([weak, page](KRTSelectionLabelBar& shown) {
        const auto self = weak.lock();
        // A tap may come after the controller has gone or before this page's table exists; in both
        // cases nothing is resized.
        if (!self || self->tables.size() <= static_cast<std::size_t>(page)) return;
        const auto& table = self->tables[static_cast<std::size_t>(page)];
        const auto header = table->tableHeaderView();
        if (!header) return;
        auto frame = header->frame();
        // The header ends where the bar ends: a bar at y 180 that has grown from 40 to 200 high
        // makes the header 380 high instead of 220.
        frame.size.height = shown.frame().origin.y + shown.frame().size.height;
        header->setFrame(frame);
        // The header is handed back after its frame has changed, so that the table receives it
        // with the new height.
        table->setTableHeaderView(header);
    });
    return bar;
}

void NewslistViewController::attachLabelBar(const std::shared_ptr<KRTSelectionLabelBar>& bar,
                                            const std::optional<std::string>& selected) {
    // The bar knows its sport by identity, so it is kept before it first asks for its labels.
    const auto labels = showNewsLabelsSelectionBar(*bar);
    // The index is a position in the list the bar itself is fed from, so a remembered label found
    // third gives index 2. A label that is not found leaves the bar's own selection as it is.
    const auto found = std::find(labels.begin(), labels.end(), selected.value_or(""));
    if (found != labels.end()) bar->setSelectedIndex(found - labels.begin());
    // The delegate is set last, so selecting the remembered label above cannot come back to this
    // controller as a tap and start a refilter.
    bar->setDelegate(std::static_pointer_cast<KRTSelectionLabelBarDelegate>(sharedAs<NewslistViewController>()));
}

// The member must be assigned before attachLabelBar runs: the labels are chosen by comparing
// addresses with this member, and a bar not yet stored would be given the football labels.
const std::shared_ptr<KRTSelectionLabelBar>& NewslistViewController::nbaSelectionLabelBar() {
    if (!nbaSelectionLabelBar_) {
        nbaSelectionLabelBar_ = makeLabelBar(0);
        attachLabelBar(nbaSelectionLabelBar_, labeNBANewsSelected());
    }
    return nbaSelectionLabelBar_;
}

const std::shared_ptr<KRTSelectionLabelBar>& NewslistViewController::zuqiuSelectionLabelBar() {
    if (!zuqiuSelectionLabelBar_) {
        zuqiuSelectionLabelBar_ = makeLabelBar(2);
        attachLabelBar(zuqiuSelectionLabelBar_, labelZuqiunewsSelected());
    }
    return zuqiuSelectionLabelBar_;
}

namespace {

// The bar a question comes from: the bar itself, or its grid of all labels.
const KRTSelectionLabelBar* barOfAsking(const ui::View& asking) {
    // The walk begins with the asking view, so a bar that asks for itself matches at once, while a
    // view nested inside it is traced up through its superviews. A view outside a bar ends at
    // null.
    for (const ui::View* view = &asking; view; view = view->superview().get()) {
        if (const auto* bar = dynamic_cast<const KRTSelectionLabelBar*>(view)) return bar;
    }
    return nullptr;
}

}  // namespace

// The count is read afresh from the configuration on each call, in the same way as the cell texts,
// so both follow one list. A view outside a bar gets 0.
long NewslistViewController::numberOfItemOnSelectionLabelBar(ui::View& asking) {
    const auto* bar = barOfAsking(asking);
    return bar ? static_cast<long>(showNewsLabelsSelectionBar(*bar).size()) : 0;
}

std::shared_ptr<ui::View> NewslistViewController::selectionLabelBarCellForItemAtIndex(ui::View& asking, long index) {
    const auto* bar = barOfAsking(asking);
    const auto labels = bar ? showNewsLabelsSelectionBar(*bar) : std::vector<std::string>{};
    // An index outside the list yields an empty text, and the caller still gets a valid, 20-wide
    // cell instead of null.
    const std::string text =
        index >= 0 && static_cast<std::size_t>(index) < labels.size() ? labels[static_cast<std::size_t>(index)] : "";
    const auto font = AppConfig::fontCustomWithSize(15);
    // Rounding up keeps a fraction of a point from cutting the text: a measured 30.2 becomes 31,
    // and the cell 51 wide.
    const double textWidth = std::ceil(gfx::TextMeasurer::current()->measure(text, font).size.width);
    auto container = ui::View::create({0, 0, textWidth + 20, 25});
    auto label = ui::Label::create({0, 0, textWidth + 20, 25});
    label->setFont(font);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setText(text);
    // The highlight follows the label stored in the user defaults, not the bar's selected index,
    // so a new choice shows its colour only after it has been stored and the bar reloaded.
    const auto selected = bar == nbaSelectionLabelBar_.get() ? labeNBANewsSelected() : labelZuqiunewsSelected();
    label->setTextColor(selected && *selected == text ? gfx::Color::rgb255(103, 178, 250) : gfx::Color::lightGray());
    container->addSubview(label);
    return container;
}

long NewslistViewController::selectionLabelBarAlignmentForItemAtIndex(ui::View&, long) { return 1; }

void NewslistViewController::selectionLabelBarDidClickedButtonAtIndex(KRTSelectionLabelBar& bar, long index) {
    const bool basketball = &bar == nbaSelectionLabelBar_.get();
    bar.reloadData();
    dictBannerIsClosed[std::to_string(newsType)] = false;
    const auto labels = showNewsLabelsSelectionBar(bar);
    if (index >= 0 && static_cast<std::size_t>(index) < labels.size()) {
        auto& defaults = fnd::UserDefaults::standard();
        // The label is stored before the refilter and any load more, since succeedWithData takes
        // the label for later days from the defaults and not from the bar.
        defaults.setString(labels[static_cast<std::size_t>(index)], basketball ? kBasketballLabelKey : kFootballLabelKey);
        defaults.synchronize();
    }
    if (basketball) {
        threadBasketball();
    } else {
        threadFootball();
    }
    // The narrowed list may now be too short, so older days may be fetched to fill it. Passing
    // false also lets a short followed list ask for a day when no team is followed.
    autoLoadMoreChain(false);
    // This second reload is the one that moves the highlight, because the cells compare their text
    // with the label stored above.
    bar.reloadData();
    reportPageView();
}

void NewslistViewController::threadBasketball() { refilter(true); }

void NewslistViewController::threadFootball() { refilter(false); }

// Filtering starts from the sport's whole list, never from what is shown, so items hidden by one
// label return when another is chosen. The label is taken from the bar's selected index, which
// must already be up to date.
void NewslistViewController::refilter(bool basketball) {
    requestBannerWithType(newsType);
    const auto& bar = basketball ? nbaSelectionLabelBar() : zuqiuSelectionLabelBar();
    const auto labels = showNewsLabelsSelectionBar(*bar);
    const long index = bar->selectedIndex();
    // Without a valid selection the shown list stays as it was, though the banner has been
    // requested by then.
    if (index < 0 || static_cast<std::size_t>(index) >= labels.size()) return;
    const std::string& label = labels[static_cast<std::size_t>(index)];
    const NewsList& sport = basketball ? basketballNews : footballNews;
    NewsList shown;
    for (const auto& entry : sport) {
        const auto item = gatherOfEntry(entry);
        if (item && item->isConformLabel(label) && item->canShow()) shown.push_back(entry);
    }
    (basketball ? basketballAlreadNews : footballAlreadNews) = std::move(shown);
    postPageSettle();
}
