/*
 * Turns the JSON of a poll answer into plain records, from the outside in: the answer gives its
 * status texts, each object in "data" becomes a poll, and each object in a poll's "list" becomes
 * an option. Missing keys turn into empty text, zero or false, so a partial answer still gives
 * usable records. Entries of another type are skipped.
 */
#include "news/KRTNewsVoteModels.h"

#include "core/StripNulls.h"
#include "platform/foundation/json/JsonReading.h"

namespace {

// The first of the keys that the dictionary carries, as text.
std::string voteText(const fnd::Json& dic, std::initializer_list<const char*> keys) {
    // The order of the keys counts: the first one present wins, even when its value is null. With
    // {"num": null, "votes": 5} the null is read and 5 is not looked at.
    for (const char* key : keys) {
        if (const auto found = dic.find(key); found != dic.end()) return stripNullWithString(*found);
    }
    return {};
}

bool voteBool(const fnd::Json& dic, const char* key) {
    const auto found = dic.find(key);
    return found != dic.end() && fnd::jsonAsBool(*found).value_or(false);
}

std::int64_t voteInteger(const fnd::Json& dic, const char* key) {
    const auto found = dic.find(key);
    return found == dic.end() ? 0 : fnd::jsonInteger(*found);
}

KRTVoteList voteOption(const fnd::Json& option) {
    KRTVoteList entry;
    entry.voteId = voteText(option, {"id", "polloptionid"});
    entry.title = voteText(option, {"title", "polloption"});
    entry.num = voteText(option, {"num", "votes"});
    entry.sid = voteText(option, {"sid"});
    // Any value but an array is ignored and the field keeps its default empty array, so readers
    // can walk it without checking its type.
    if (const auto users = option.find("voters_user"); users != option.end() && users->is_array()) {
        entry.voters_user = *users;
    }
    entry.votes_rank = voteText(option, {"votes_rank"});
    return entry;
}

KRTNewsVoteModel votePoll(const fnd::Json& poll) {
    KRTNewsVoteModel model;
    model.voteId = voteText(poll, {"id"});
    model.title = voteText(poll, {"title"});
    model.num = voteText(poll, {"num", "votes"});
    model.end_time = voteText(poll, {"end_time"});
    // Kept as raw JSON, null when the key is missing, so "not sent" stays distinct from a sent
    // false.
    model.showResult = poll.value("showResult", fnd::Json());
    if (const auto list = poll.find("list"); list != poll.end() && list->is_array()) {
        for (const auto& option : *list) {
            if (option.is_object()) model.list.push_back(voteOption(option));
        }
    }
    model.multiple = voteBool(poll, "multiple");
    model.maxchoices = voteInteger(poll, "maxchoices");
    model.is_poll = voteBool(poll, "is_poll");
    model.voters = voteInteger(poll, "voters");
    model.overt = voteBool(poll, "overt");
    return model;
}

}  // namespace

std::optional<KRTNewsVoteModels> KRTNewsVoteModels::fromJson(const fnd::Json& json) {
    if (!json.is_object()) return std::nullopt;
    KRTNewsVoteModels models;
    models.status = voteText(json, {"status"});
    models.info = voteText(json, {"info"});
    const auto data = json.find("data");
    // Without a "data" array the status and info still reach the caller, with no polls.
    if (data == json.end() || !data->is_array()) return models;
    for (const auto& poll : *data) {
        if (poll.is_object()) models.data.push_back(votePoll(poll));
    }
    return models;
}
