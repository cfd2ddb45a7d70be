/*
 * Keeps the selected and recommended label lists in one lazily created object and carries them
 * across runs through the user defaults. Construction fills in the default labels first and then
 * lets any stored lists replace them. Stored labels are matched by title and rebuilt as new
 * models, so stale, repeated or unknown entries do not get into the live lists. Storing is a
 * separate step that callers must ask for after changing the lists.
 */
#include "schedule/KRTCustomLabelHelper.h"

#include "core/AppConfig.h"
#include "platform/foundation/files/KeyedArchive.h"
#include "platform/foundation/files/UserDefaults.h"
#include "schedule/KRTCustomLabelModel.h"

#include <algorithm>

namespace {

// The configured title is used when the configuration is an object with a string under "title";
// anything else falls back to the fixed text.
std::string customLabelForumTitle() {
    const auto& bbs = AppConfig::sharedManager().bbs;
    if (bbs.is_object()) {
        if (const auto it = bbs.find("title"); it != bbs.end() && it->is_string()) return it->get<std::string>();
    }
    return "论坛";
}

// Holds a pointer rather than the helper itself, so that a reset can destroy it and the next
// sharedInstance call builds a new one. References obtained before a reset are then dangling.
std::unique_ptr<KRTCustomLabelHelper>& labelHelperInstance() {
    static std::unique_ptr<KRTCustomLabelHelper> helper;
    return helper;
}

std::optional<std::vector<std::shared_ptr<KRTCustomLabelModel>>> storedLabelList(const char* key) {
    const auto data = fnd::UserDefaults::standard().dataForKey(key);
    // A missing key is kept distinct from a stored list, because the caller leaves the defaults
    // alone in the first case.
    if (!data) return std::nullopt;
    return fnd::KeyedArchive::unarchiveList<KRTCustomLabelModel>(*data, key);
}

}  // namespace

const std::vector<std::string>& KRTCustomLabelHelper::movableTitles() {
    // These titles are also the keys by which stored labels are recognised: changing one drops its
    // stored entry and puts the new title among the recommended labels.
    static const std::vector<std::string> titles = {"新闻", "关注", "重要", "全部", "完赛"};
    return titles;
}

KRTCustomLabelHelper& KRTCustomLabelHelper::sharedInstance() {
    auto& helper = labelHelperInstance();
    if (!helper) helper.reset(new KRTCustomLabelHelper());
    return *helper;
}

void KRTCustomLabelHelper::resetForTesting() { labelHelperInstance().reset(); }

KRTCustomLabelHelper::KRTCustomLabelHelper() {
    selectedLabels.push_back(KRTCustomLabelModel::make(customLabelForumTitle(), false));
    for (const auto& title : movableTitles()) selectedLabels.push_back(KRTCustomLabelModel::make(title, true));
    // Must come last, since restoring takes the forum label from the front of the default list.
    restoreStoredLabels();
}

// The lists written when the editor was last left replace the defaults: the forum label stays
// first and fixed under the configuration's current title, titles this version does not know
// are dropped and known titles missing from both lists join the recommended ones.
void KRTCustomLabelHelper::restoreStoredLabels() {
    const auto storedSelected = storedLabelList(kSelectedKey);
    if (!storedSelected) return;
    const auto storedRecommend = storedLabelList(kRecommendKey).value_or(std::vector<std::shared_ptr<KRTCustomLabelModel>>());
    const auto& known = movableTitles();
    // Shared by both take calls, so a title is placed once across the two lists.
    std::vector<std::string> placed;
    auto take = [&](const std::vector<std::shared_ptr<KRTCustomLabelModel>>& from,
                    std::vector<std::shared_ptr<KRTCustomLabelModel>>& into) {
        for (const auto& model : from) {
            // This also skips the stored forum label, whose freshly made replacement already heads
            // the new list.
            if (!model || !model->canMove) continue;
            if (std::find(known.begin(), known.end(), model->title) == known.end()) continue;
            if (std::find(placed.begin(), placed.end(), model->title) != placed.end()) continue;
            placed.push_back(model->title);
            into.push_back(KRTCustomLabelModel::make(model->title, true));
        }
    };
    std::vector<std::shared_ptr<KRTCustomLabelModel>> selected{selectedLabels.front()};
    std::vector<std::shared_ptr<KRTCustomLabelModel>> recommend;
    // Selected goes first, so a title stored in both lists stays selected. With 关注, 新闻 stored as
    // selected and 重要, 关注 as recommended, the result is forum, 关注, 新闻 and 重要, 全部, 完赛.
    take(*storedSelected, selected);
    take(storedRecommend, recommend);
    for (const auto& title : known) {
        if (std::find(placed.begin(), placed.end(), title) == placed.end()) {
            recommend.push_back(KRTCustomLabelModel::make(title, true));
        }
    }
    selectedLabels = std::move(selected);
    recommendLabels = std::move(recommend);
}

std::vector<std::string> KRTCustomLabelHelper::selectedLabelTitles() const {
    std::vector<std::string> titles;
    for (const auto& model : selectedLabels) titles.push_back(model->title);
    return titles;
}

void KRTCustomLabelHelper::storeLabels() const {
    auto& defaults = fnd::UserDefaults::standard();
    // Each list is written only if archiving it yields data; otherwise the value stored before
    // stays in place.
    if (const auto data = fnd::KeyedArchive::archiveList(selectedLabels, kSelectedKey)) defaults.setData(*data, kSelectedKey);
    if (const auto data = fnd::KeyedArchive::archiveList(recommendLabels, kRecommendKey)) {
        defaults.setData(*data, kRecommendKey);
    }
    defaults.synchronize();
}
