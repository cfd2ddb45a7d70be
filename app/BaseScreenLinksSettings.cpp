// The base screens' reads of the shell's settings and network state, defined beside them: ui/
// declares the operations and does not know the shell's records.
#include "app/NetworkState.h"
#include "app/SettingValues.h"
#include "ui/BaseScreenLinks.h"

bool BaseScreenLinks::autoRotateSetting() { return SettingValues::shared().rotate == 1; }

bool BaseScreenLinks::noNetwork() { return networkLost(); }
