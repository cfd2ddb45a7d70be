/*
 * Clears the sign-in state held on this device by calling each store that keeps a part of it, one
 * after another. Nothing is returned and no step depends on an earlier one's result.
 */
#include "account/AccountSignOut.h"

#include "account/AuthorizeManager.h"
#include "account/KRTMessageHelper.h"
#include "account/QVLoginOpenID.h"
#include "account/UserLoginStore.h"
#include "net/QVAccount.h"
#include "platform/foundation/net/CookieStore.h"

void signOutLocally() {
    UserLoginStore::removeLogin();
    auto& cookies = fnd::CookieStore::shared();
    // Cookies are matched by name alone, so the same name under two domains is deleted twice, once
    // for each.
    for (const auto& cookie : cookies.cookies())
        if (cookie.name == QVAccount::kAuthCookieName) cookies.deleteCookie(cookie);
    setQVLoginOpenID(std::nullopt);
    AuthorizeManager::forgetPlatformTokens();
    // Runs after the login keys, cookies, open id and platform tokens have been dealt with, so
    // code reacting to the logout does not run ahead of those steps; the message centre follows
    // it.
    QVAccount::sharedInstance().logout();
    KRTMessageHelper::sharedInstacetype().signOut();
}
