#pragma once

// The day/night switch of the side menus: on is day. Night dims the window by half of what the
// screen's brightness leaves; the level is kept for this run and in the settings file.
void applyDayNightSwitch(bool dayOn);
