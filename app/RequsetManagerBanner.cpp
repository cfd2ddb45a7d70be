#include "app/RequsetManagerBanner.h"

void RequsetManagerBanner::requestBannerWithUrl(const std::string& url, RequsetManager::FeedBackBlock block) {
    RequsetManager::requestFeedBackBlock(std::move(block), url);
}
