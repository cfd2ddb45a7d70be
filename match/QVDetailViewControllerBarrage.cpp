// The inside page's barrage strip.
#include "match/QVDetailViewController.h"

void QVDetailViewController::startBarrageWithDic(const fnd::Json& /*dic*/) {
    // Makes the strip and its data manager for the item's comment file; built with the barrage.
}
