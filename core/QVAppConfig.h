#pragma once

#include "core/QVAppProjectModel.h"
#include "platform/foundation/Json.h"

#include <memory>

// A process-wide holder of a configuration dictionary and the three service models built from
// it. Nothing in the app hands it a dictionary yet, so its models stay empty.
class QVAppConfig {
public:
    static QVAppConfig& sharedInstance();
    static void resetForTesting();

    const fnd::Json& originalDict() const { return originalDict_; }
    // Keeps the dictionary and builds `bbs`, `encourage` and `mall` from its entries of those
    // names; an entry that is missing or not a dictionary gives no model.
    void setOriginalDict(const fnd::Json& originalDict);

    std::shared_ptr<QVAppProjectModel> bbs;
    std::shared_ptr<QVAppEncourageProjectModel> encourage;
    std::shared_ptr<QVAppProjectModel> mall;

private:
    fnd::Json originalDict_;
};
