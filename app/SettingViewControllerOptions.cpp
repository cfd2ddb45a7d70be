// The option sections of the settings page: their choices and keys, reading the marked choice
// when a section unfolds, and saving it when the section folds up.
#include "app/SettingViewController.h"

#include "app/PageServices.h"
#include "app/SettingValues.h"
#include "core/SettingsFile.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/services/AudioPlayer.h"
#include "ui/QVTableView.h"

#include <cstdlib>
#include <string_view>

namespace {

// One row per section that unfolds into choices. A null field marks sections 4, 9, 12 and 20:
// applyToSettingValues converts 4 and 9 itself, toSaveDataType handles 12, and 20 holds a
// brightness instead of an index.
struct SettingOption {
    std::int32_t section;
    const char* key;
    std::vector<std::string> choices;
    std::int32_t SettingValues::*field;  // nullptr: a field with its own rule
};

// The position of a label is what gets stored, so reordering or inserting labels changes the
// meaning of values already saved: in section 8 "4条" is stored as 2. The table is built on the
// first call and never changes, which keeps the pointers handed out by settingOptionOf valid.
const std::vector<SettingOption>& settingOptions() {
    static const std::vector<SettingOption> options{
        {4, "com.quorvex.client.quorvex", {"新闻", "关注", "重要", "全部"}, nullptr},
        {5, "com.quorvex.client.news", {"关注新闻(视频)", "NBA新闻(视频)", "足球新闻(视频)"}, &SettingValues::news},
        {6, "com.quorvex.client.audio", {"推荐视频", "最新视频", "录像回放"}, &SettingValues::audio},
        {7, "com.quorvex.client.bifeng", {"显示比分", "不显示比分"}, &SettingValues::bifeng},
        {8, "com.quorvex.client.topline", {"0条", "2条", "4条", "6条", "8条", "10条"}, &SettingValues::topline},
        {9, "com.quorvex.client.danmuType", {"开启弹幕", "关闭弹幕"}, nullptr},
        {11, "com.quorvex.client.bell", {"激情", "柔和", "无声"}, &SettingValues::bell},
        {12, "com.quorvex.client.notificationTime",
         {"提前5分钟", "提前10分钟", "提前15分钟", "提前30分钟", "提前45分钟", "提前1小时"}, nullptr},
        {13, "com.quorvex.client.calendar", {"不添加到日历", "添加到日历中"}, &SettingValues::calendar},
        {14, "com.quorvex.client.rotate", {"不旋转", "自动旋转"}, &SettingValues::rotate},
        {15, "com.quorvex.client.showImg", {"不显示", "显示"}, &SettingValues::showImg},
        {16, "com.quorvex.client.downVideo", {"仅WIFI", "WIFI/3G"}, &SettingValues::downVideo},
        {17, "com.quorvex.client.downBackgroung", {"后台可下载", "后台不允许下载"}, &SettingValues::downBackgroung},
        {18, "com.quorvex.client.https", {"不使用安全连接", "使用安全连接"}, &SettingValues::https},
        {20, "com.quorvex.client.night", {"夜间模式"}, nullptr},
    };
    return options;
}

// Null for sections that have no row here, such as 10 or 19; callers use that as the test for an
// option section.
const SettingOption* settingOptionOf(long section) {
    for (const auto& option : settingOptions()) {
        if (option.section == section) return &option;
    }
    return nullptr;
}

// A stored value read as a number: texts by their leading digits, numbers as they are.
double storedSettingNumber(const fnd::Json& settings, const char* key) {
    if (!settings.is_object() || !settings.contains(key)) return 0;
    const auto& value = settings[key];
    // Text without leading digits gives 0, the same result as a missing key, so both end up on the
    // default choice.
    if (value.is_string()) return std::strtod(value.get<std::string>().c_str(), nullptr);
    if (value.is_number()) return value.get<double>();
    return 0;
}

}  // namespace

bool SettingViewController::isOptionSection(long section) { return settingOptionOf(section) != nullptr; }

std::vector<std::string> SettingViewController::choicesOfSection(long section) {
    const auto* option = settingOptionOf(section);
    return option ? option->choices : std::vector<std::string>{};
}

std::string SettingViewController::keyOfSection(long section) {
    const auto* option = settingOptionOf(section);
    return option ? option->key : "";
}

// The night section fills only the brightness and leaves singleSelectIndex as it was; the others
// fill only the index.
void SettingViewController::readStoredChoice(std::int32_t section) {
    const auto* option = settingOptionOf(section);
    if (!option) return;
    const double stored = storedSettingNumber(SettingsFile::read(), option->key);
    if (section == kNightSection) {
        setNightBrightness(static_cast<float>(stored));
        return;
    }
    // The cast drops any fraction. In section 4 a stored "3" becomes index 2, undoing the + 1 that
    // toSaveDataType adds when saving.
    const auto index = static_cast<std::int64_t>(stored);
    // The home page's value counts from 1; nothing stored means "关注".
    if (section == 4) singleSelectIndex = index <= 0 ? 1 : index - 1;
    else singleSelectIndex = index;
}

void SettingViewController::toSaveDataType(std::int32_t type, FinishBlock finish) {
    const auto* option = settingOptionOf(type);
    if (!option) return;
    if (type == kBellSection) stopRingPreview();
    // Has to precede the reload further down, because only an unfolded section may have an entry.
    dataDic.erase(std::to_string(type));
    std::string value;
    // Six decimals, so a brightness of 0.45 is stored as "0.450000" and storedSettingNumber can
    // parse it back.
    if (type == kNightSection) value = fnd::stringWithFormat("%f", static_cast<double>(nightBrightness()));
    else if (type == 4) value = fnd::stringWithFormat("%ld", static_cast<long>(singleSelectIndex + 1));
    else value = fnd::stringWithFormat("%ld", static_cast<long>(singleSelectIndex));
    // Also switches the running configuration at once; any index other than 1 selects http.
    if (type == 18) AppConfig::sharedManager().protocol = singleSelectIndex == 1 ? "https" : "http";
    writeChoice(type, value);
    applyToSettingValues(type);

    if (type == kLeadSection) {
        auto& values = SettingValues::shared();
        // This comparison still sees the old lead time because row 12 has a null field, so
        // applyToSettingValues did not touch it. With a field set there, the two would always be
        // equal and the reminders would never be rescheduled.
        if (singleSelectIndex != values.notificationTime) {
            values.notificationTime = static_cast<std::int32_t>(singleSelectIndex);
            Common::showWaitingOnViewControl(sharedAs<SettingViewController>());
            // The queued work holds the page only weakly. If the page is gone when the main loop
            // runs the last step, neither the reload nor finish happens, but the rescheduling has
            // been done.
            const std::weak_ptr<SettingViewController> weak = sharedAs<SettingViewController>();
            fnd::WorkQueue::global().async([weak, finish, reschedule = PageServices::shared().rescheduleReminders] {
                if (reschedule) reschedule();
                fnd::RunLoop::main().post([weak, finish] {
                    if (const auto self = weak.lock()) self->finishLeadChange(finish);
                });
            });
            // Leaves before the common ending below, since finishLeadChange reloads the section
            // and runs finish once the worker is done.
            return;
        }
    }
    reloadSection(type, true);
    // Posted after the new count is in the file and in SettingValues, so an observer that reads
    // either one gets the new choice. It is sent even when the choice did not change.
    if (type == kToplineSection) {
        fnd::Notification notification{kToplineNotification, nullptr, true, nullptr};
        fnd::NotificationCenter::defaultCenter().post(std::move(notification));
    }
    if (finish) finish();
}

void SettingViewController::finishLeadChange(const FinishBlock& finish) {
    Common::hideWaitingOnViewControl(sharedAs<SettingViewController>());
    reloadSection(kLeadSection, true);
    if (finish) finish();
}

void SettingViewController::writeChoice(std::int32_t section, const std::string& value) {
    const std::string key = keyOfSection(section);
    // rfind with position 0 tests only the start of the key. The prefix is cut off because
    // setValues passes each name through key(), which takes the suffix alone.
    if (key.rfind(SettingsFile::kKeyPrefix, 0) != 0) return;
    SettingsFile::setValue(key.substr(std::string_view(SettingsFile::kKeyPrefix).size()), value);
}

// Section 4 counts from 1 here as in the file, so index 0 gives 1. Section 9 becomes a flag that
// is true for index 1, "关闭弹幕". Sections 12 and 20 change nothing.
void SettingViewController::applyToSettingValues(std::int32_t section) {
    auto& values = SettingValues::shared();
    const auto index = static_cast<std::int32_t>(singleSelectIndex);
    if (section == 4) values.quorvex = index + 1;
    else if (section == 9) values.danmuType = index != 0;
    else if (const auto* option = settingOptionOf(section); option && option->field) values.*(option->field) = index;
}

// Does nothing when no preview is held, so it can be called before every new preview and again on
// folding.
void SettingViewController::stopRingPreview() {
    if (!playerAudio) return;
    playerAudio->pause();
    playerAudio->stop();
    playerAudio.reset();
}

// The previous sound stops first, even for index 2, "无声", which has no file to play. Index 0 plays
// alarm0.caf and index 1 alarm1.caf.
void SettingViewController::previewRing(std::int64_t index) {
    stopRingPreview();
    if (index == 2) return;
    const std::string name = fnd::stringWithFormat("alarm%ld.caf", static_cast<long>(index));
    const auto folder = gfx::ImageLibrary::resourceFolder();
    // The "sounds" subfolder is tried first, then the resource folder itself; if neither gives a
    // player, the preview stays silent.
    auto player = svc::AudioPlayer::createWithContentsOfFile(folder / "sounds" / name);
    if (!player) player = svc::AudioPlayer::createWithContentsOfFile(folder / name);
    if (!player) return;
    // Kept in the member so that the player outlives this call and stopRingPreview can reach it.
    playerAudio = player;
    if (playerAudio->prepareToPlay()) playerAudio->play();
}
