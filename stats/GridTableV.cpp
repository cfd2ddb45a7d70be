/*
 * Builds a table of bordered labels inside a scroll view, one row per addRecord call. The grid's
 * own frame height serves as the running total: a new row starts at the current bottom, and the
 * frame then grows by the row's height. Rows also collect their first cell, or their only cell, in
 * two lists. The grid is its own scroll delegate and shifts the cells of these lists against the
 * sideways scroll, so that they seem to stand still. Taps on first cells are passed to a separate
 * delegate together with the first title's text.
 */
#include "stats/GridTableV.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {

// Applies to equally shared widths only; a width given for a column may be smaller.
constexpr double kMinimumColumnWidth = 50;
const gfx::Color kCellBackground = gfx::Color::rgb255(249, 249, 249);
const gfx::Color kCellText = gfx::Color::rgb255(20, 20, 20);
const gfx::Color kSubText = gfx::Color::rgb255(150, 150, 150);

// A missing main text means a blank cell, while an empty one means no cell at all; addRecord
// relies on this difference.
struct CellTexts {
    std::optional<std::string> main;
    std::string sub;
};

// A list of "12", "a" and "b" gives the main text "12" and the sub text "ab", joined without a
// separator. An empty list gives an empty main text, so it makes no cell, whereas a value of no
// kind gives a blank one.
CellTexts textsOf(const GridCellValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return {*text, {}};
    const auto* list = std::get_if<std::vector<std::string>>(&value);
    if (!list || list->empty()) return {list ? std::optional<std::string>(std::string()) : std::nullopt, {}};
    CellTexts texts{stripNullWithString(fnd::Json(list->front())), {}};
    for (std::size_t i = 1; i < list->size(); ++i) texts.sub += (*list)[i];
    return texts;
}

// A colour list may be shorter than the row; makeCell then falls back to its default.
std::optional<gfx::Color> entryOf(const std::vector<gfx::Color>& colors, std::size_t index) {
    if (index < colors.size()) return colors[index];
    return std::nullopt;
}

}  // namespace

void GridTableV::initWithFrame(const gfx::Rect& frame) {
    ui::ScrollView::initWithFrame(frame);
    setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<GridTableV>()));
}

// Later subviews lie on top, so the search runs backwards. Sub texts are children of their cells
// and are not found here.
std::shared_ptr<ui::Label> GridTableV::topmostCell() const {
    for (auto it = subviews().rbegin(); it != subviews().rend(); ++it) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(*it)) return label;
    }
    return nullptr;
}

void GridTableV::addRecord(const std::vector<GridCellValue>& cells, const std::vector<std::int64_t>& columnsWidths,
                           std::int64_t rowHeight, const std::vector<gfx::Color>& columnsColor,
                           const std::vector<gfx::Color>& textColor, std::optional<gfx::Color> sameTextColor,
                           std::optional<gfx::Color> sameBackgroundColor, bool isFix) {
    // A grid created with height 0 puts three rows of 30 at 0, 30 and 60 and ends 90 high. Any
    // height it has at the start stays as empty space above the first row.
    const double y = std::trunc(frame().size.height);
    layer()->setBorderWidth(1);
    layer()->setBorderColor(gfx::Color::rgba(0, 0, 0, 0.1));
    const auto gridWidth = static_cast<std::int64_t>(std::trunc(frame().size.width));
    // Whole-number division: 3 cells in a width of 320 get 106 each; 7 cells would get 45 and are
    // raised to 50, which makes the row 350 wide and lets it scroll.
    double width = cells.empty() ? 0 : static_cast<double>(gridWidth / static_cast<std::int64_t>(cells.size()));
    width = std::max(width, kMinimumColumnWidth);
    float x = 0;
    std::vector<std::shared_ptr<ui::Label>> leftCells;
    std::vector<std::shared_ptr<ui::Label>> titleCells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The width carries over to the columns after it: widths of 80, 0 and 60 give columns of
        // 80, 80 and 60.
        if (i < columnsWidths.size() && columnsWidths[i] != 0) width = static_cast<double>(columnsWidths[i]);
        const auto background = sameBackgroundColor ? sameBackgroundColor : entryOf(columnsColor, i);
        const auto text = sameTextColor ? sameTextColor : entryOf(textColor, i);
        const auto texts = textsOf(cells[i]);
        if (texts.main && texts.main->empty()) {
            // No cell: the cell before it spans this column too.
            if (const auto previous = topmostCell()) {
                auto widened = previous->frame();
                widened.size.width += width;
                previous->setFrame(widened);
            }
            // The position moves on although no cell was made, so the following cells stay in
            // their own columns.
            x += static_cast<float>(width);
            continue;
        }
        auto cell = makeCell({x, y, width, static_cast<double>(rowHeight)}, texts.main.value_or(""), background, text);
        addSubview(cell);
        // The only cell of a row counts as a title and gets no tap, even when taps are switched
        // on.
        if (cells.size() == 1) {
            titleCells.push_back(cell);
        } else if (i == 0) {
            leftCells.push_back(cell);
            // The heading "球员" (player) is no entry of the table, so it is not made tappable.
            if (isUserInteraction_ && texts.main.value_or("") != "球员") {
                cell->setUserInteractionEnabled(true);
                // The grid owns the cell and the cell its recognizer; a strong capture would close
                // that circle and keep the grid alive.
                const std::weak_ptr<GridTableV> weakSelf = sharedAs<GridTableV>();
                cell->addGestureRecognizer(ui::TapGestureRecognizer::create(weakSelf, [weakSelf](ui::GestureRecognizer& tap) {
                    if (const auto self = weakSelf.lock()) self->tapped(tap);
                }));
            }
        }
        if (!texts.sub.empty()) addSubText(*cell, texts.sub);
        x += static_cast<float>(width);
    }
    arrFixLeftVs_.insert(arrFixLeftVs_.end(), leftCells.begin(), leftCells.end());
    arrFixVs_.insert(arrFixVs_.end(), titleCells.begin(), titleCells.end());
    // Brings the held cells above the ones that slide beneath them. Titles come last and so lie
    // over the first-column cells.
    for (const auto& cell : arrFixLeftVs_) bringSubviewToFront(cell);
    for (const auto& cell : arrFixVs_) bringSubviewToFront(cell);

    double height = static_cast<double>(rowHeight);
    if (isFix) {
        if (const auto cell = titleCells.empty() ? topmostCell() : titleCells.front()) {
            auto fitted = cell->frame();
            // For a title in a row of 30, a text needing 42 makes the cell and the row 52 high. A
            // text needing 15 gives a cell of 25, while the row keeps its 30.
            fitted.size.height = cell->sizeThatFits({fitted.size.width, 0}).height + 10;
            cell->setFrame(fitted);
            height = std::max(height, fitted.size.height);
        }
    }
    auto grown = frame();
    grown.size.height += height;
    setFrame(grown);
    // The content is as wide as the widest row so far and as high as the frame, so there is
    // nothing to scroll vertically.
    setContentSize({std::max(contentSize().width, static_cast<double>(x)), grown.size.height});
}

std::shared_ptr<ui::Label> GridTableV::makeCell(const gfx::Rect& frame, const std::string& mainText,
                                                std::optional<gfx::Color> background, std::optional<gfx::Color> text) {
    auto cell = ui::Label::create(frame);
    cell->setText(mainText);
    cell->setTextAlignment(gfx::TextAlignment::Center);
    cell->setBackgroundColor(background.value_or(kCellBackground));
    cell->setTextColor(text.value_or(kCellText));
    cell->setFont(gfx::Font(gfx::Font::drawingFamily(), 12));
    // A long text can shrink to half the font size; zero lines below means no limit, so it can
    // wrap as well.
    cell->setAdjustsFontSizeToFitWidth(true);
    cell->setMinimumScaleFactor(0.5);
    cell->setNumberOfLines(0);
    cell->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    cell->layer()->setBorderWidth(0.5);
    cell->layer()->setBorderColor(gfx::Color::lightGray());
    cell->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleBottomMargin);
    return cell;
}

// As a child of the cell, the sub text moves along when scrolling shifts the cell. It is inset by
// 5 on both sides, and the width stops at 0 for cells narrower than 10.
void GridTableV::addSubText(ui::Label& cell, const std::string& subText) {
    const auto bounds = cell.bounds();
    auto sub = ui::Label::create({5, 0, std::max(0.0, bounds.size.width - 10), bounds.size.height});
    sub->setText(subText);
    sub->setTextAlignment(gfx::TextAlignment::Right);
    sub->setTextColor(kSubText);
    sub->setFont(gfx::Font::systemFont(10));
    sub->setNumberOfLines(0);
    sub->setBackgroundColor(gfx::Color::clear());
    sub->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleWidth |
                             ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleTopMargin |
                             ui::Autoresizing::FlexibleHeight | ui::Autoresizing::FlexibleBottomMargin);
    cell.setClipsToBounds(true);
    cell.addSubview(sub);
}

void GridTableV::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double offset = scrollView.contentOffset().x;
    const auto moveTo = [](const std::shared_ptr<ui::Label>& cell, double x) {
        auto frame = cell->frame();
        frame.origin.x = x;
        cell->setFrame(frame);
    };
    for (const auto& cell : arrFixVs_) moveTo(cell, offset);
    // Titles follow the offset both ways, first-column cells only to the right. At 35 both stand
    // at x = 35; when the content is pulled to -20, titles go to -20 and first-column cells stay
    // at 0, moving with their rows.
    for (const auto& cell : arrFixLeftVs_) moveTo(cell, offset > 0 ? offset : 0);
}

void GridTableV::tapped(ui::GestureRecognizer& tap) {
    const auto delegate = tappedDelegate();
    if (!delegate || !delegate->responds(GridTableVDelegate::Op::GridContentTitleDidTappedAndTeam)) return;
    const auto cell = std::dynamic_pointer_cast<ui::Label>(tap.view());
    if (!cell) return;
    // A grid without a title row passes an empty team text.
    delegate->gridContentTitleDidTappedAndTeam(cell->text(), arrFixVs_.empty() ? std::string() : arrFixVs_.front()->text());
}
