#include "net/RequestLayerTesting.h"

#include "net/QVAccount.h"
#include "net/RequsetManager.h"

void resetRequestLayerForTesting() {
    RequsetManager::resetForTesting();
    QVAccount::resetForTesting();
}
