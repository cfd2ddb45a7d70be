#pragma once

#include "schedule/LiveAllObj.h"
#include "ui/BaseViewController.h"

#include <cstdint>

// The on-device search page behind the home page's search action. Least form: the page keeps
// what its opener hands over and shows its title over an empty page; searching is not built.
class SearchViewController : public BaseViewController {
public:
    std::string className() const override { return "SearchViewController"; }

    // 0 video channel, 1 news channel, 2 live channel search; chooses the title.
    std::int64_t viewType() const { return viewType_; }
    void setViewType(std::int64_t viewType) { viewType_ = viewType; }
    // The opener's live schedule list, kept as handed over.
    const LiveDayList& liveData() const { return liveData_; }
    void setLiveData(LiveDayList liveData) { liveData_ = std::move(liveData); }

    void viewDidLoad() override;

protected:
    SearchViewController() = default;
    friend class ui::ViewController;

private:
    std::int64_t viewType_ = 0;
    LiveDayList liveData_;
};
