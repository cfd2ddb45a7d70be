#include "schedule/RootViewController.h"

#include "core/AppConfig.h"
#include "core/KRTOnlyCara.h"
#include "platform/foundation/files/UserDefaults.h"

#include <algorithm>

namespace {

const char* newsSportKey(long long filter) {
    switch (filter) {
    case 0: return "all";
    case 1: return "basketball";
    case 2: return "football";
    case 3: return "nba";
    default: return nullptr;
    }
}

void appendNewsLabels(const fnd::Json& section, const char* key, std::vector<std::string>& labels) {
    const auto it = section.find(key);
    if (it == section.end() || !it->is_array()) return;
    for (const auto& label : *it) {
        if (label.is_string()) labels.push_back(label.get<std::string>());
    }
}

std::string newsLabelKey(long long filter) { return "com.home-news.label.selected:" + std::to_string(filter); }

}  // namespace

std::vector<std::string> RootViewController::showNewsLabelsByAll(bool all) const {
    std::vector<std::string> labels;
    const char* sport = newsSportKey(KRTOnlyCara::sharedInstance().currentLiveNavType);
    const auto& news = AppConfig::sharedManager().news;
    if (!sport || !news.is_object()) return labels;
    const auto sections = news.find("sections");
    if (sections == news.end() || !sections->is_object()) return labels;
    const auto section = sections->find(sport);
    if (section == sections->end() || !section->is_object()) return labels;
    appendNewsLabels(*section, "show", labels);
    if (all) appendNewsLabels(*section, "hide", labels);
    return labels;
}

std::string RootViewController::labelNewsSelectedString() const {
    const auto labels = showNewsLabelsByAll(true);
    const auto stored =
        fnd::UserDefaults::standard().stringForKey(newsLabelKey(KRTOnlyCara::sharedInstance().currentLiveNavType));
    if (stored && std::find(labels.begin(), labels.end(), *stored) != labels.end()) return *stored;
    return labels.empty() ? std::string() : labels.front();
}
