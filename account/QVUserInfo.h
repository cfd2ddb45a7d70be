#pragma once

#include "platform/foundation/files/Archivable.h"
#include "platform/foundation/json/ModelMap.h"

#include <memory>
#include <string>

// The member record the user centre sends for a user: built from the reply dictionary and
// kept in keyed archives by its field names.
class QVUserInfo : public fnd::Archivable {
public:
    std::string username;
    std::string phone;
    std::string title;

    static const fnd::ModelMap<QVUserInfo>& map();
    // A record from a reply dictionary; nullptr when the reply is not a dictionary.
    static std::shared_ptr<QVUserInfo> fromDictionary(const fnd::Json& dictionary);

    fnd::Json encode() const override;
    static std::shared_ptr<QVUserInfo> decode(const fnd::Json& dictionary);
};
