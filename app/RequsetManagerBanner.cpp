/*
 * Describes the device in the query of an ad address and hands the finished address to the shared
 * request layer. The object built by bannerParameters goes straight into appendPara, which copies
 * keys and values as they are, so any escaping has to happen while the object is built. Nothing is
 * kept between calls: each request reads the device, carrier and screen afresh.
 */
#include "app/RequsetManagerBanner.h"

#include "app/KRTBannerItem.h"
#include "core/AppConfig.h"
#include "core/DateExtensions.h"
#include "core/DeviceIdentity.h"
#include "core/DeviceTypeManager.h"
#include "core/StringExtensions.h"
#include "net/QVAccount.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/services/Carrier.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"

#include <cmath>

namespace {

// The two codes are joined as text, so "460" and "01" give "46001", while a device with neither
// sends an escaped "(null)(null)" and not an empty value.
std::string carrierCodeOrNull(const std::optional<std::string>& code) { return code ? *code : "(null)"; }

// A device or configuration value as a query value.
std::string bannerQueryValue(const std::string& text) { return stringByURLEncode(text); }

}  // namespace

// Types 1, 2 and 3 become "4", "5" and "6", and 5 becomes "2"; a type without a case, such as 0 or
// 4, is sent as "0".
std::string RequsetManagerBanner::netWorkCodeForType(int type) {
    switch (type) {
        case 1: return "4";
        case 2: return "5";
        case 3: return "6";
        case 5: return "2";
        default: return "0";
    }
}

// No type at all gives an empty text, which appendPara still writes as "net=", so it stays
// distinct from the "0" of an unlisted type.
std::string RequsetManagerBanner::getNetWorkStates() {
    const auto type = ui::Application::sharedApplication().statusBarDataNetworkType();
    return type ? netWorkCodeForType(*type) : std::string();
}

fnd::Json RequsetManagerBanner::bannerParameters(const std::string& url) {
    const auto& device = ui::Device::currentDevice();
    const auto& screen = ui::Screen::mainScreen();
    const auto pixels = screen.currentMode().size;
    // Pixels along the diagonal divided by the inches of the diagonal give pixels per inch: 1170
    // by 2532 is about 2789, and over 6.1 inches about 457.2, which is sent as "458" after
    // rounding up.
    const double diagonal = std::sqrt(pixels.width * pixels.width + pixels.height * pixels.height);
    const auto density = static_cast<float>(diagonal / DeviceTypeManager::deviceInch());
    const auto carrier = svc::Carrier::shared().current();
    const auto& startup = AppConfig::sharedManager().startupScreen;
    // The comparison is exact and needs the bare address, before parameters are appended; without
    // a startup entry the answer is "0".
    const bool isBoot = startup && startup->url == url;
    const bool portrait =
        ui::Application::sharedApplication().statusBarOrientation() == ui::InterfaceOrientation::Portrait;
    // Values are put in as texts, numbers included, so appendPara takes them unquoted. With 1170
    // pixels of width and a scale of 3, "adw" is "1138" and "adh" is "282".
    return fnd::Json{
        {"idfa", bannerQueryValue(stringWithIDFA())},
        {"openudid", bannerQueryValue(QVAccount::sharedInstance().udid())},
        {"devicetype", device.userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? "1" : "0"},
        {"os", "iOS"},
        {"osv", bannerQueryValue(device.systemVersion())},
        {"net", getNetWorkStates()},
        {"operator", bannerQueryValue(carrierCodeOrNull(carrier.mobileCountryCode) +
                                      carrierCodeOrNull(carrier.mobileNetworkCode))},
        {"ip", bannerQueryValue(getIPAddress())},
        {"ts", dateString()},
        {"model", bannerQueryValue(DeviceTypeManager::getRealDevicePlatform())},
        {"lan", "zh-CN"},
        {"isboot", isBoot ? "1" : "0"},
        {"density", fnd::stringWithFormat("%.0f", std::ceil(static_cast<double>(density)))},
        {"dvw", fnd::stringWithFormat("%.0f", pixels.width)},
        {"dvh", fnd::stringWithFormat("%.0f", pixels.height)},
        {"adw", fnd::stringWithFormat("%.0f", pixels.width - 32)},
        {"adh", fnd::stringWithFormat("%.0f", screen.scale() * 94)},
        {"orientation", portrait ? "0" : "1"},
        {"vendor", "Apple"},
    };
}

std::string RequsetManagerBanner::appendPara(const fnd::Json& parameters, const std::string& url) {
    std::string result = url;
    result += url.find('?') == std::string::npos ? "?" : "&";
    if (parameters.is_object()) {
        for (const auto& [key, value] : parameters.items()) {
            result += key;
            result += '=';
            // A string is taken by its content because dump would put quotes round it; other
            // values go in as their JSON text, so 2 becomes "2".
            result += value.is_string() ? value.get<std::string>() : value.dump();
            result += '&';
        }
    }
    // Drops the "&" after the last pair or, with no pairs, the separator added at the start, so
    // the text is never empty here. "page" with a=1 and b=2 ends as "page?a=1&b=2".
    result.pop_back();
    return result;
}

void RequsetManagerBanner::requestBannerWithUrl(const std::string& url, RequsetManager::FeedBackBlock block) {
    const std::string address = appendPara(bannerParameters(url), url);
    // The wrapper owns the block and checks it, so a caller may pass an empty one and ignore the
    // result.
    RequsetManager::requestFeedBackBlock(
        [block = std::move(block)](const RequestResultPtr& result) {
            if (block) block(result);
        },
        address);
}
