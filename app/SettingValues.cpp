/*
 * Holds the one settings record, built on first use, and beside it the night dimming level, which
 * the reset also clears.
 */
#include "app/SettingValues.h"

namespace {

float heldNightBrightness = 0;

}  // namespace

SettingValues& SettingValues::shared() {
    static SettingValues values;
    return values;
}

void SettingValues::resetForTesting() {
    shared() = SettingValues{};
    heldNightBrightness = 0;
}

float nightBrightness() { return heldNightBrightness; }

void setNightBrightness(float value) { heldNightBrightness = value; }
