#pragma once

#include "net/RequsetManager.h"

#include <string>

// Requests of ad slots: the slot's list address with the device's parameters.
struct RequsetManagerBanner {
    // Requests the slot's entry list; the block gets the request's result unchanged.
    static void requestBannerWithUrl(const std::string& url, RequsetManager::FeedBackBlock block);
};
