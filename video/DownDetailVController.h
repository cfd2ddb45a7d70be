#pragma once

#include "ui/BaseViewController.h"

#include <memory>
#include <vector>

class DownItemInfo;

// The parts page ("视频片段"): the downloaded parts of one multi-part video.
class DownDetailVController : public BaseViewController {
public:
    std::string className() const override { return "DownDetailVController"; }

    void viewDidLoad() override;
    // Keeps its own copy of the group's records.
    void setTableViewShowData(const std::vector<std::shared_ptr<DownItemInfo>>& records);

    std::vector<std::shared_ptr<DownItemInfo>> dataArr;

protected:
    DownDetailVController() = default;
    friend class ui::ViewController;
};
