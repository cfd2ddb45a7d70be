/*
 * Fills a modal album picker when its view loads: loadItems reads the saved album into the
 * parallel lists items_ and pictures_, then buildGrid makes one cell per picture, so one index
 * names the same photo in items_, pictures_ and cells_. A tap runs toggleItem, which edits
 * selection_, a list of such indices in the order chosen, and showSelectionMarks redraws the
 * numbers from it. At the end done turns the indices back into files and pictures for the weakly
 * held delegate. The items have to be loaded before the grid is built, because the cells are made
 * from them just once.
 */
#include "platform/ui/photos/AlbumPickerController.h"

#include "platform/foundation/format/StringWithFormat.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Tag by which the layout pass and showSelectionMarks find a cell's number label, so no second
// list of labels has to be kept in step.
constexpr long kPickerMarkTag = 77;

// Whether a file of the album reads as a still picture (movies and other files do not).
gfx::Image pictureAt(const std::filesystem::path& file) {
    // Movies are turned away by extension before any decoding is tried; the null image returned
    // for them is what makes loadItems leave a file out.
    const auto kind = file.extension().string();
    static const std::vector<std::string> movieKinds = {".mov", ".mp4", ".m4v", ".avi", ".3gp"};
    if (std::find(movieKinds.begin(), movieKinds.end(), kind) != movieKinds.end()) return {};
    return gfx::Image::fromFile(file, 1);
}

// The scroll view of the cells: four square cells a row across its width, on every layout pass
// (the picker's view takes its final size only when it is presented).
class AlbumGrid : public ScrollView {
public:
    // Shares its views with the picker's cells_. Being a subview is not enough: layoutSubviews
    // places just the cells listed here.
    std::vector<std::shared_ptr<ImageView>> cells;

    void layoutSubviews() override {
        ScrollView::layoutSubviews();
        const double width = bounds().size.width;
        // Four columns have three gaps between them: a width of 320 gives floor((320 - 6) / 4) =
        // 78, and a step of 80. Rounding down keeps cells on whole points and the row within the
        // width.
        const double side = std::floor((width - AlbumPickerController::kSpacing * (AlbumPickerController::kColumns - 1)) /
                                       AlbumPickerController::kColumns);
        const double step = side + AlbumPickerController::kSpacing;
        for (std::size_t index = 0; index < cells.size(); ++index) {
            const auto column = static_cast<double>(index % AlbumPickerController::kColumns);
            const auto row = static_cast<double>(index / AlbumPickerController::kColumns);
            // With a step of 80, index 5 falls in column 1 of row 1, at (80, 80).
            cells[index]->setFrame({column * step, row * step, side, side});
            // The 20-point mark keeps 4 points from the top and right edges: in a 78-point cell it
            // spans x 54 to 74.
            if (const auto mark = cells[index]->viewWithTag(kPickerMarkTag)) mark->setFrame({side - 24, 4, 20, 20});
        }
        // Rounds up so that a part-filled row counts: 5 cells give (5 + 3) / 4 = 2 rows, 2 * 80 -
        // 2 = 158 points high. The last row has no gap below it, and the max keeps an empty album
        // from giving -2.
        const auto rows = static_cast<double>((cells.size() + AlbumPickerController::kColumns - 1) /
                                              AlbumPickerController::kColumns);
        setContentSize({width, std::max(0.0, rows * step - AlbumPickerController::kSpacing)});
    }

protected:
    friend class View;
    AlbumGrid() = default;
};

}  // namespace

const gfx::Image& PickedMediaInfo::imageForKey(const std::string& key) const {
    // Static because a reference to it is returned and has to outlive the call.
    static const gfx::Image none;
    return key == kImagePickerControllerOriginalImage ? originalImage : none;
}

std::shared_ptr<AlbumPickerController> AlbumPickerController::create(long maximumNumberOfSelection) {
    auto picker = ViewController::create<AlbumPickerController>();
    // Zero and negative limits become 1; otherwise each tap would end in the alert and nothing
    // could be chosen.
    picker->maximum_ = std::max<long>(1, maximumNumberOfSelection);
    return picker;
}

void AlbumPickerController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    loadItems();
    buildBar();
    buildGrid();
}

void AlbumPickerController::loadItems() {
    const auto saved = svc::PhotoAlbum::shared().savedItems();
    // Walking backwards puts the last saved entry at index 0, which is what makes the list newest
    // first when the album appends new files.
    for (auto file = saved.rbegin(); file != saved.rend(); ++file) {
        auto picture = pictureAt(*file);
        if (picture.isNull()) continue;
        // Both lists grow together, and only after the null check. Skipping a file in just one of
        // them would pair later files with the wrong pictures in done.
        items_.push_back(*file);
        pictures_.push_back(std::move(picture));
    }
}

void AlbumPickerController::buildBar() {
    const double width = view()->bounds().size.width;
    auto bar = View::create({0, 0, width, kBarHeight});
    bar->setBackgroundColor(gfx::Color::rgb255(248, 248, 248));
    bar->setAutoresizingMask(Autoresizing::FlexibleWidth);
    view()->addSubview(bar);
    // The picker owns the buttons and they keep these handlers, so a strong pointer here would
    // form a cycle that is never freed.
    const std::weak_ptr<AlbumPickerController> weak = sharedAs<AlbumPickerController>();
    auto barButton = [&](const char* title, const gfx::Rect& frame, std::function<void(AlbumPickerController&)> action) {
        auto button = Button::create(frame);
        button->setTitle(std::string(title), ControlStates::Normal);
        button->setTitleColor(gfx::Color::rgb255(0, 122, 255), ControlStates::Normal);
        button->addTarget(weak, [weak, action] { if (const auto self = weak.lock()) action(*self); },
                          ControlEvent::TouchUpInside);
        bar->addSubview(button);
        return button;
    };
    cancelButton_ = barButton("取消", {8, 20, 60, 44}, [](AlbumPickerController& picker) { picker.cancel(); });
    // Mirrors the cancel button: 60 wide at width - 68 leaves 8 points at the right, and the
    // flexible left margin keeps that gap when the bar widens.
    doneButton_ = barButton("完成", {width - 68, 20, 60, 44}, [](AlbumPickerController& picker) { picker.done(); });
    doneButton_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
}

void AlbumPickerController::buildGrid() {
    const auto bounds = view()->bounds();
    auto grid = View::make<AlbumGrid>({0, kBarHeight, bounds.size.width, bounds.size.height - kBarHeight});
    grid->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    const std::weak_ptr<AlbumPickerController> weak = sharedAs<AlbumPickerController>();
    for (std::size_t index = 0; index < pictures_.size(); ++index) {
        auto cell = ImageView::create();
        cell->setImage(pictures_[index]);
        cell->setContentMode(ContentMode::ScaleAspectFill);
        cell->setClipsToBounds(true);
        cell->setUserInteractionEnabled(true);
        // The index is captured by value and stays right because items_ and pictures_ are not
        // reordered once the grid is built.
        cell->addGestureRecognizer(TapGestureRecognizer::create(weak, [weak, index](GestureRecognizer&) {
            if (const auto self = weak.lock()) self->toggleItem(index);
        }));
        auto mark = Label::create();
        mark->setTag(kPickerMarkTag);
        mark->setTextAlignment(gfx::TextAlignment::Center);
        mark->setTextColor(gfx::Color::white());
        mark->setBackgroundColor(gfx::Color::rgb255(0, 122, 255));
        mark->setHidden(true);
        cell->addSubview(mark);
        grid->addSubview(cell);
        cells_.push_back(cell);
    }
    // The list has to be handed over before the layout call, which would otherwise find no cells
    // to place.
    grid->cells = cells_;
    grid->layoutIfNeeded();
    grid_ = grid;
    view()->addSubview(grid_);
}

bool AlbumPickerController::toggleItem(std::size_t index) {
    if (index >= items_.size()) return false;
    const auto chosen = std::find(selection_.begin(), selection_.end(), index);
    // Looked up before the limit is checked, so a chosen cell can still be given up when the
    // choice is full. Erasing moves later choices up: {4, 1, 7} without 1 becomes {4, 7}, and cell
    // 7 changes its number from 3 to 2.
    if (chosen != selection_.end()) {
        selection_.erase(chosen);
    } else if (static_cast<long>(selection_.size()) >= maximum_) {
        AlertView::create(fnd::stringWithFormat("Only %d photos please!", maximum_),
                          fnd::stringWithFormat("You can only send %d photos at a time.", maximum_), {},
                          std::string("Okay"))
            ->show();
        return false;
    } else {
        selection_.push_back(index);
    }
    showSelectionMarks();
    return true;
}

void AlbumPickerController::showSelectionMarks() {
    // Goes over all cells, not just the tapped one, since giving up one choice can renumber
    // others.
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        const auto mark = std::dynamic_pointer_cast<Label>(cells_[index]->viewWithTag(kPickerMarkTag));
        if (!mark) continue;
        const auto chosen = std::find(selection_.begin(), selection_.end(), index);
        mark->setHidden(chosen == selection_.end());
        if (chosen != selection_.end()) mark->setText(std::to_string(chosen - selection_.begin() + 1));
    }
}

void AlbumPickerController::done() {
    std::vector<PickedMediaInfo> info;
    info.reserve(selection_.size());
    // Follows the order of choosing, not the order in the grid. With nothing chosen the delegate
    // is still called, with an empty list.
    for (const auto index : selection_) info.push_back({items_[index], pictures_[index]});
    if (const auto listener = delegate_.lock()) listener->albumPickerDidFinishPicking(*this, info);
}

void AlbumPickerController::cancel() {
    if (const auto listener = delegate_.lock()) listener->albumPickerDidCancel(*this);
}

}  // namespace ui
