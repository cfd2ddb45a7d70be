#pragma once

#include <memory>

namespace ui {
class ViewController;
}
struct KRTBannerContent;

// Reports a banner's tap and opens its target over `from`: the shop item it names, the shopping
// kit's share page of a "baichuan" banner (its coupon address when it has one), else its link.
void openBanner(const KRTBannerContent& banner, const std::shared_ptr<ui::ViewController>& from);
