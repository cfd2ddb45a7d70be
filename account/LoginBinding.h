#pragma once

#include "account/AuthorizeManager.h"

#include <memory>

// The finish block of a platform login started by a login page: it binds the platform user
// through the page while the page lives.
template <class Page>
AuthorizeManager::FinishBlock bindingBlock(std::weak_ptr<Page> weak) {
    return [weak = std::move(weak)](const authUserInfo& info) {
        if (const auto page = weak.lock())
            page->loginWithUserName(info.infoUsername, info.infoPlantname, info.infoUid, info.infoUsericon,
                                    info.infoUnionid);
    };
}
