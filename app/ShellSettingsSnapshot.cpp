/*
 * Overwrites eleven fields of an existing statistics snapshot with the settings held in memory,
 * leaving favorite_sport and night_mode as the caller had them.
 */
#include "app/ShellSettingsSnapshot.h"

#include "app/SettingValues.h"
#include "net/QVStatisSettingsFields.h"

namespace {

std::string plusOne(long long index) { return std::to_string(index + 1); }

}  // namespace

void addShellSettings(QVStatisSettingsFields& fields) {
    const SettingValues& held = SettingValues::shared();
    fields.live_type = plusOne(held.quorvex);
    fields.news_type = plusOne(held.news);
    fields.recommend_type = plusOne(held.audio);
    fields.match_ring = plusOne(held.bell);
    fields.clock_remind = plusOne(held.notificationTime);
    fields.score_display = plusOne(held.bifeng);
    fields.headline_count = std::to_string(held.topline);
    fields.secure_connect = plusOne(held.https);
    fields.autorotation = plusOne(held.rotate);
    fields.img_display = plusOne(held.showImg);
    // The flag is turned into an index first: false is sent as "1", true as "2".
    fields.barrage = plusOne(held.danmuType ? 1 : 0);
}
