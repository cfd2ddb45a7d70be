/*
 * Keeps the entries and a set of their infoID texts under one mutex; a repeated id lengthens the
 * list but not the set.
 */
#include "schedule/KRTScoreActivityDump.h"

#include "schedule/MatchLinkInfo.h"

void KRTScoreActivityDump::add(const std::shared_ptr<MatchLinkInfo>& entry) {
    const std::lock_guard lock(mutex_);
    dump_.push_back(entry);
    ids_.insert(entry->infoID);
}

bool KRTScoreActivityDump::containsToMatch(const MatchLinkInfo& entry) const {
    const std::lock_guard lock(mutex_);
    return ids_.count(entry.infoID) > 0;
}

std::size_t KRTScoreActivityDump::count() const {
    const std::lock_guard lock(mutex_);
    return dump_.size();
}
