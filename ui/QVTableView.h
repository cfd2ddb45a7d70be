#pragma once

#include "platform/ui/table/TableView.h"

#include <memory>

// The table of all lists: separators and background follow the day/night theme ("SEPERATE",
// "TABLEBG"), and an empty footer keeps separators from being drawn below the last row.
class QVTableView : public ui::TableView {
public:
    // The plain style (the one the lists use).
    static std::shared_ptr<QVTableView> create(const gfx::Rect& frame = {}) { return make<QVTableView>(frame); }
    static std::shared_ptr<QVTableView> create(const gfx::Rect& frame, ui::TableViewStyle style) {
        auto table = make<QVTableView>(frame);
        table->applyStyle(style);
        return table;
    }

    void awakeFromNib();
    void fitDisplayMode();

protected:
    friend class ui::View;
    QVTableView() = default;
    void initWithFrame(const gfx::Rect& frame) override;
};
