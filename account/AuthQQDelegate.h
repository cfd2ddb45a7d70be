#pragma once

#include <optional>
#include <string>

// What the older QQ web login page reports: the site's user name, avatar address, QQ open id
// and the user centre's follow-up act.
class AuthQQDelegate {
public:
    virtual ~AuthQQDelegate() = default;
    virtual void authQQdelegateWith(const std::string& username, const std::string& usericon, const std::string& openid,
                                    const std::optional<std::string>& act) = 0;
};

// Told by the login page when a login completes and when the user logs out.
class UserNameChangeDelegate {
public:
    virtual ~UserNameChangeDelegate() = default;
    virtual void userNameLoginFinish() {}
    virtual void userNameLoginOut() {}
};
