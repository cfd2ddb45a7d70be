#include "app/AppDelegate.h"

void AppDelegate::messagePushNotification(const fnd::Json& /*userInfo*/) {}
