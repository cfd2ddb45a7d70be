#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/ui/core/View.h"

#include <memory>
#include <string>
#include <vector>

// A row of labels whose widths are given in tenths of the row's width, for table headers and
// for table rows made of columns. The labels are its subviews in the order they were added;
// their texts can be replaced afterwards.
class HeadMultiTitle : public ui::View {
public:
    static std::shared_ptr<HeadMultiTitle> create(const gfx::Rect& frame = {}) { return make<HeadMultiTitle>(frame); }

    // `titles` is a list of one-entry dictionaries, title -> width in tenths. Each entry gives
    // a label at the running x, the row's full height, tagged with the entry's position.
    // Header labels: the width read as a decimal number, a light-blue background.
    void addSubViewsWithTitlesArr(const fnd::Json& titles);
    // Row labels: the width read as a whole number, a clear background.
    void addCellSubViewsWithTitlesArr(const fnd::Json& titles);

    // The i-th text becomes the text of the i-th label (texts beyond the labels are ignored).
    void replaceShowTextWithTitlesArr(const std::vector<std::string>& titles);
    // The label at `index` takes the text; an index that names no label changes nothing.
    void replaceShowTextWithTitle(const std::string& title, long index);

protected:
    friend class ui::View;
    HeadMultiTitle() = default;

private:
    void addLabels(const fnd::Json& titles, bool header);
};
