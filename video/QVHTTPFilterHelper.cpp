#include "video/QVHTTPFilterHelper.h"

QVHTTPFilterHelper& QVHTTPFilterHelper::sharedInstance() {
    static QVHTTPFilterHelper helper;
    return helper;
}
