#include "account/QVUserViewController.h"

std::shared_ptr<QVUserViewController> QVUserViewController::initWithUserId(const std::string& userId,
                                                                           const std::string& platform, bool isOwner) {
    auto page = ui::ViewController::create<QVUserViewController>();
    page->userId_ = userId;
    page->platform_ = platform;
    page->isOwner_ = isOwner;
    return page;
}
