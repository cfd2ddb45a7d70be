/*
 * Resets the process-wide state of several core classes in one call, so a test can begin without
 * what an earlier one left.
 */
#include "core/CoreTesting.h"

#include "core/AppConfig.h"
#include "core/HostTable.h"
#include "core/KRTOnlyCara.h"
#include "core/QVAppConfig.h"
#include "core/RemoteImages.h"
#include "core/SigleObject.h"

void resetCoreForTesting() {
    AppConfig::resetForTesting();
    QVAppConfig::resetForTesting();
    HostTable::shared().resetForTesting();
    SigleObject::resetForTesting();
    KRTOnlyCara::resetForTesting();
    resetAvatarImageManagerForTesting();
}
