#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ui {
class GestureRecognizer;
class Label;
}  // namespace ui

// Told which first-column cell of a grid was tapped.
class GridTableVDelegate {
public:
    enum class Op { GridContentTitleDidTappedAndTeam };
    virtual ~GridTableVDelegate() = default;
    virtual bool responds(Op) const { return true; }
    // (the tapped cell's text, the text of the grid's first title cell)
    virtual void gridContentTitleDidTappedAndTeam(const std::string& /*title*/, const std::string& /*team*/) {}
};

// One cell value of a grid row: none (a blank cell), a text, or a list whose first text is the
// main text and whose further texts make a small sub text inside the cell. An empty main text
// makes no cell: the cell before it spans that column as well.
using GridCellValue = std::variant<std::monostate, std::string, std::vector<std::string>>;

// A small table of label cells built row by row. It grows downwards as rows are added and
// scrolls sideways when a row is wider than the grid; meanwhile the first cell of every row and
// every single-cell row (a title) stay where they are.
class GridTableV : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<GridTableV> create(const gfx::Rect& frame = {}) { return make<GridTableV>(frame); }
    std::string className() const override { return "GridTableV"; }

    // Appends a row. Widths: a non-zero entry sets the width from that column on (otherwise the
    // grid's width shared equally, at least 50 points each). Colours: per column, replaced by the
    // one-for-all colour when given; grey 249 background and grey 20 text by default. With
    // `isFix`, the row grows to the height its topmost cell's text needs plus 10.
    void addRecord(const std::vector<GridCellValue>& cells, const std::vector<std::int64_t>& columnsWidths,
                   std::int64_t rowHeight, const std::vector<gfx::Color>& columnsColor,
                   const std::vector<gfx::Color>& textColor, std::optional<gfx::Color> sameTextColor,
                   std::optional<gfx::Color> sameBackgroundColor, bool isFix = false);

    // First-column cells can be tapped; set before adding rows.
    bool isUserInteraction() const { return isUserInteraction_; }
    void setIsUserInteraction(bool on) { isUserInteraction_ = on; }
    std::shared_ptr<GridTableVDelegate> tappedDelegate() const { return tappedDelegate_.lock(); }
    void setTappedDelegate(std::weak_ptr<GridTableVDelegate> delegate) { tappedDelegate_ = std::move(delegate); }

    // The first cell of every row with two or more cells, and the cell of every single-cell row.
    const std::vector<std::shared_ptr<ui::Label>>& arrFixLeftVs() const { return arrFixLeftVs_; }
    const std::vector<std::shared_ptr<ui::Label>>& arrFixVs() const { return arrFixVs_; }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void tapped(ui::GestureRecognizer& tap);

protected:
    friend class ui::View;
    GridTableV() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    std::shared_ptr<ui::Label> topmostCell() const;
    std::shared_ptr<ui::Label> makeCell(const gfx::Rect& frame, const std::string& mainText,
                                        std::optional<gfx::Color> background, std::optional<gfx::Color> text);
    static void addSubText(ui::Label& cell, const std::string& subText);

    std::vector<std::shared_ptr<ui::Label>> arrFixLeftVs_;
    std::vector<std::shared_ptr<ui::Label>> arrFixVs_;
    bool isUserInteraction_ = false;
    std::weak_ptr<GridTableVDelegate> tappedDelegate_;
};
