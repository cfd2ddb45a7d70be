#pragma once

#include "platform/ui/table/TableViewHeaderFooterView.h"

#include <memory>
#include <string>

// A plain section header: blue-grey 13 pt text on a clear background; not themed.
class TableHeadV : public ui::TableViewHeaderFooterView {
public:
    static std::shared_ptr<TableHeadV> create(const gfx::Rect& frame = {}) { return make<TableHeadV>(frame); }

protected:
    friend class ui::View;
    TableHeadV() = default;
    void initWithFrame(const gfx::Rect& frame) override;
};
