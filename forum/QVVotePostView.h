#pragma once

#include "platform/ui/core/View.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QVTableView;
class QVVoteInfoTableViewCell;

// The poll part of the topic composer: a header "投票选项", one editable row per option (two at
// first; from the third on with a delete button), the "增加选项" row and the settings row.
// It keeps the option texts in order, grows and shrinks with its rows (30 + 46 × (n + 1) + 84)
// and tells its owner the new height. It validates nothing.
class QVVotePostView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kHeaderHeight = 30;
    static constexpr double kOptionHeight = 46;
    static constexpr double kReloadDelay = 0.25;

    static std::shared_ptr<QVVotePostView> create(const gfx::Rect& frame);
    ~QVVotePostView() override;

    const std::vector<std::string>& mArray() const { return mArray_; }
    long maxSelection() const;
    long days() const;
    void setHeightChanged(std::function<void(double height)> block) { heightChanged_ = std::move(block); }

    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<QVVoteInfoTableViewCell>& cell() const { return cell_; }

    void setupViews();
    void updateFrame();
    // The height of the header and all rows.
    double contentHeight() const;
    void addOption();
    // Acts on the option's present place: none once it is gone.
    void deleteOption(std::uint64_t optionId);
    void endEditingOption(std::uint64_t optionId, const std::string& text);

    // Table.
    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

protected:
    friend class ui::View;
    QVVotePostView() = default;

private:
    long indexOfOption(std::uint64_t optionId) const;
    void buildHeader();

    std::vector<std::string> mArray_{"", ""};
    // One id per option, so that a row's blocks find their option wherever it has moved.
    std::vector<std::uint64_t> optionIds_{1, 2};
    std::uint64_t nextOptionId_ = 3;
    std::function<void(double)> heightChanged_;
    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<QVVoteInfoTableViewCell> cell_;
};
