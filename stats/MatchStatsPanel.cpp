/*
 * Stores the match's teams and day with weak links to the page and its table; dropping those links
 * leaves the match data in place.
 */
#include "stats/MatchStatsPanel.h"

#include "platform/ui/table/TableView.h"

void MatchStatsPanel::bind(const std::string& host, const std::string& visit, const std::string& date,
                           std::weak_ptr<ui::ViewController> owner, std::weak_ptr<ui::TableView> table) {
    hostTeam = host;
    visitTeam = visit;
    matchDate = date;
    owner_ = std::move(owner);
    table_ = std::move(table);
}

void MatchStatsPanel::dropPageAndTable() {
    owner_.reset();
    table_.reset();
}
