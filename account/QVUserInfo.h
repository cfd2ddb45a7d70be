#pragma once

#include "platform/foundation/files/Archivable.h"
#include "platform/foundation/json/ModelMap.h"

#include <memory>
#include <string>

// The member record the user centre sends for a user: built from the reply dictionary (member
// names are the reply's keys; counts come as numbers or texts, the two flags from true, 1 or
// "1") and kept in keyed archives by the same names. Missing members read as empty texts.
class QVUserInfo : public fnd::Archivable {
public:
    std::string uid;
    std::string userid;  // the "usercode" of user-centre requests
    std::string username;
    std::string logo;  // avatar address
    std::string platform;
    std::string regtime;
    std::string lasttime;
    std::string follownum;
    std::string fansnum;
    std::string fansincre;
    bool isfollow = false;  // the signed-in user follows this member
    std::string isauth;     // verified when its boolean reading is true
    std::string authinfo;
    std::string authop;
    std::string authtime;
    std::string gender;
    std::string city;
    std::string birthday;  // yyyy-MM-dd
    std::string phone;
    bool change = false;  // the nickname may still be changed
    std::string title;
    std::string appName;

    // The boolean reading of `isauth` ("1", "true", "yes" are verified; "0", "" are not).
    bool isAuthenticated() const;

    static const fnd::ModelMap<QVUserInfo>& map();
    // A record from a reply dictionary; nullptr when the reply is not a dictionary.
    static std::shared_ptr<QVUserInfo> fromDictionary(const fnd::Json& dictionary);

    fnd::Json encode() const override;
    static std::shared_ptr<QVUserInfo> decode(const fnd::Json& dictionary);
};
