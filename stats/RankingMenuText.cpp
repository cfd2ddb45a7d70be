/*
 * Copies a value out only when it is a JSON string: "5" gives text, the number 5 gives none.
 */
#include "stats/RankingMenuText.h"

#include "platform/foundation/Json.h"

std::optional<std::string> rankingMenuText(const fnd::Json& dic, const char* key) {
    if (!dic.is_object()) return std::nullopt;
    const auto it = dic.find(key);
    if (it == dic.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}
