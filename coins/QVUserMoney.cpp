/*
 * Reads a coin balance from a reply dictionary into a shared record, using one key table built on
 * first use.
 */
#include "coins/QVUserMoney.h"

const fnd::ModelMap<QVUserMoney>& QVUserMoney::map() {
    static const fnd::ModelMap<QVUserMoney> map{
        fnd::field("gold", &QVUserMoney::gold),           fnd::field("bet_gold", &QVUserMoney::bet_gold),
        fnd::field("bet_times", &QVUserMoney::bet_times), fnd::field("win_gold", &QVUserMoney::win_gold),
        fnd::field("win_times", &QVUserMoney::win_times), fnd::field("usercode", &QVUserMoney::usercode),
        fnd::field("gold_rank", &QVUserMoney::gold_rank),
    };
    return map;
}

std::shared_ptr<QVUserMoney> QVUserMoney::fromDictionary(const fnd::Json& dictionary) {
    auto record = fnd::modelFromJson<QVUserMoney>(dictionary);
    // The parsed value is moved into the shared record; without one the caller gets nullptr and
    // must test for it.
    return record ? std::make_shared<QVUserMoney>(std::move(*record)) : nullptr;
}
