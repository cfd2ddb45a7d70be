#include "app/SettingValues.h"

SettingValues& SettingValues::shared() {
    static SettingValues values;
    return values;
}
