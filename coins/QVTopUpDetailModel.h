#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Image.h"

#include <string>

struct QVTopUpOrderDetail;

// The head row of an order's detail: its state, the coins and what was paid.
struct QVTopUpDetailModel {
    gfx::Image statusImg;
    std::string status;
    std::string sum;
    // The paid amount's caption followed directly by the amount, in plain text.
    gfx::AttributedString cost;

    static QVTopUpDetailModel modelWithTopUpOrderDetail(const QVTopUpOrderDetail& detail);
};
