#pragma once

// The local sign-out every logout of the app ends with: the account's logout (cached user
// fields, the site's cookies, the logout notification), every authentication cookie whatever
// its domain, the login store's login keys (the device id stays), the QQ web login's open id,
// the platforms' kept tokens (Weibo token, QQ open id) and the user name, and the message centre's summary and red dot. Toasts, analytics, the
// platform's own sign-out and navigation stay with each page.
void signOutLocally();
