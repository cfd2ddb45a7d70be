/*
 * Lays out a knockout bracket from the views its data source supplies. A reload removes the old
 * entries and builds the stages from left to right; each stage returns the midpoints of its pairs,
 * and the next stage centres its entries on them. The stages must therefore be built in order, and
 * a stage without entries passes no midpoints on.
 */
#include "stats/GameOppositional.h"

void GameOppositional::reloadData() {
    for (const auto& entry : entries_) entry->removeFromSuperview();
    entries_.clear();
    const auto source = dataSource.lock();
    if (!source) return;
    const long stages = source->responds(GameOppositionalDataSource::Op::NumberOfSectionsInOppositionalView)
                            ? source->numberOfSectionsInOppositionalView(*this)
                            : 1;
    std::vector<double> centres;
    for (long stage = 0; stage < stages; ++stage) centres = oppositionalCreateViewsWithSection(stage, centres);
}

std::vector<double> GameOppositional::oppositionalCreateViewsWithSection(long section,
                                                                         const std::vector<double>& verticals) {
    std::vector<double> next;
    const auto source = dataSource.lock();
    if (!source) return next;
    const long count = source->oppositionalViewNumberOfRowsInSection(*this, section);
    // A stage without entries draws nothing (and must not divide the height by zero).
    if (count <= 0) return next;
    // Shares the height left over by the entries: 4 entries in a height of 400 give (400 - 160) /
    // 4 = 60, so stage 0 starts them at 10, 110, 210 and 310.
    const double gap = (bounds().size.height - kEntrySize * static_cast<double>(count)) / static_cast<double>(count);
    std::shared_ptr<ui::View> previous;
    for (long row = 0; row < count; ++row) {
        auto entry = source->oppositionalViewColumnForRowAtIndexPath(*this, {section, row});
        if (!entry) entry = ui::View::create();
        if (section == 0) {
            entry->setFrame({10, gap * static_cast<double>(row) + 10 + kEntrySize * static_cast<double>(row), kEntrySize,
                             kEntrySize});
        } else if (static_cast<std::size_t>(row) < verticals.size()) {
            // A row without a midpoint gets no frame here and keeps the one it came with.
            entry->setFrame({50 * static_cast<double>(section) + 10, 0, kEntrySize, kEntrySize});
            entry->setCenter({entry->center().x, verticals[static_cast<std::size_t>(row)]});
        }
        // Every second entry closes a pair. Entries at 10 and 110 give (10 + 110 + 40) / 2 = 80,
        // halfway between the top of the first and the bottom of the second. An odd last entry
        // adds no midpoint.
        if (row % 2 == 1 && previous) {
            next.push_back(static_cast<float>((previous->frame().origin.y + entry->frame().origin.y +
                                               entry->frame().size.height) /
                                              2));
        }
        addSubview(entry);
        entries_.push_back(entry);
        previous = entry;
    }
    return next;
}
