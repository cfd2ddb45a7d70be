#pragma once

#include "platform/graphics/Image.h"

#include <string>

struct QVTopUpOrderList;

// A top-up order as its history row shows it.
struct QVTopUpListModel {
    std::string date;
    std::string time;
    std::string sum;
    std::string orderNo;
    std::string status;  // the state as the user reads it
    std::string productNo;
    gfx::Image statusImg;  // by the state's code; none for an unknown code
    bool isCompleted = false;

    static QVTopUpListModel modelWithOrderList(const QVTopUpOrderList& order);
};

// The picture of an order's state code: "1" "icon_issue", "2" "icon_wait", "3" "icon_correct";
// "" for any other code.
std::string topUpStatusImageName(const std::string& status);
gfx::Image topUpStatusImage(const std::string& status);
