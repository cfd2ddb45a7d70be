#include "video/DownDetailVController.h"

#include "video/DownItemInfo.h"

void DownDetailVController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("视频片段");
}

void DownDetailVController::setTableViewShowData(const std::vector<std::shared_ptr<DownItemInfo>>& records) {
    dataArr = records;
}
