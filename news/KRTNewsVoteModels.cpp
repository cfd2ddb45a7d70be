#include "news/KRTNewsVoteModels.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"

namespace {

// The first of the keys that the dictionary carries, as text.
std::string voteText(const fnd::Json& dic, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (const auto found = dic.find(key); found != dic.end()) return stripNullWithString(*found);
    }
    return {};
}

}  // namespace

std::optional<KRTNewsVoteModels> KRTNewsVoteModels::fromJson(const fnd::Json& json) {
    if (!json.is_object()) return std::nullopt;
    KRTNewsVoteModels models;
    models.status = voteText(json, {"status"});
    models.info = voteText(json, {"info"});
    const auto data = json.find("data");
    if (data == json.end() || !data->is_array()) return models;
    for (const auto& poll : *data) {
        if (!poll.is_object()) continue;
        KRTNewsVoteModel model{voteText(poll, {"id"}), voteText(poll, {"title"}), {}};
        if (const auto list = poll.find("list"); list != poll.end() && list->is_array()) {
            for (const auto& option : *list) {
                if (!option.is_object()) continue;
                model.list.push_back({voteText(option, {"id", "polloptionid"}), voteText(option, {"title", "polloption"}),
                                      voteText(option, {"num", "votes"})});
            }
        }
        models.data.push_back(std::move(model));
    }
    return models;
}
