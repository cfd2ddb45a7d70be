#pragma once

#include "platform/foundation/JsonFwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TeamItem;
class KRTNoticeMessage;

// The followed sports kind, read by the video tab: 0 only basketball teams followed, 1 only
// football, 2 both, 3 neither. Written only by AttentionTeamManager::focusTypeJudgeWithArr.
extern long long focusType;

// The owner of the user's followed teams (main thread). It holds the team catalogue, marks in
// it the items the user follows (recomputed from the key set `teamCustomKey`), derives the flat
// lists the rest of the program reads, keeps the choice in the Documents file
// "com.quorvex.client.type", and keeps the device's push tags in step with it.
class AttentionTeamManager {
public:
    using TeamItemPtr = std::shared_ptr<TeamItem>;
    using TeamList = std::vector<TeamItemPtr>;

    static AttentionTeamManager& sharedManager();
    static void resetForTesting();

    // ---- Catalogue load and marks ----
    // Loads the catalogue, applies the stored choice, calls the finish block, refreshes the push
    // labels and sends a first-time upload that was held until now.
    void teamPushLabelUpdate();
    // The keys of the catalogue items that the stored choice names (converting an old file).
    std::set<std::string> getLocalUserCustomTeam();
    // Whether a stored item names the item: by key when the stored key is not empty, else by
    // name and sport.
    static bool teamSelectState(const TeamItem& item, const TeamList& stored);
    // Flips one child item's mark; "全部" carries its whole group with it.
    void setFocusElememtStateWithTeamInfo(const TeamItemPtr& item);
    // Recomputes every mark from teamCustomKey, then the derived lists.
    void updateAllTeamStateWithKeys();
    // True when the group has teams and every child not named "全部" is marked; a group without
    // teams takes the mark of its "全部" item (none: not followed).
    static bool leagueAllTeamIsSelect(const TeamItem& group);
    // Rebuilds teamCustomItem, teamCustomLabels and focusType from the marks.
    void filterUserCustomFocus();
    // Sets focusType from the followed sports ("0", "1", ...) and reports it to analytics.
    void focusTypeJudgeWithArr(const std::vector<std::string>& sports);
    bool teamCutomHavingKey(const std::string& key) const;
    // True when the text equals the name, league or sport text of a followed team.
    bool teamCutomHavingCluster(const std::string& text) const;
    static bool havingSameKey(const TeamItem& item, const TeamList& list);

    // ---- Commit and the followed-teams file ----
    // Clears the push-label choice, writes the file, then refreshes the push tags.
    void attentionTeamChangeEvent();
    void saveFoucsToLocalPlist() const;
    // The file entries of the marked items, in catalogue order, one per key.
    fnd::Json getWillSavePlist() const;
    static bool isAlreadySaveTeam(const TeamItem& item, const fnd::Json& entries);
    static TeamList getDataFormLocalPlistWithDic(const fnd::Json& entries);
    // The old dictionary format converted to marked items.
    static TeamList getDataFormOldWithDic(const fnd::Json& old);
    // Sport number of an old-format entry (group name, team name).
    static long long focusTypeWithKey(const std::string& group, const std::string& team);
    // True when the file holds at least one entry.
    bool isHaveFocus() const;
    // The stored entries as marked items, in stored order.
    TeamList getUserCustomFocusItems() const;

    // ---- Message-centre notices ----
    bool isFocusWithMessage(const KRTNoticeMessage& message) const;
    bool isFocusFromMessageArray(const fnd::Json& notices) const;

    // ---- Push tags and hot labels ----
    // Fetches the hot labels when none have arrived yet, else recomputes the hot tags.
    void setUserPushLabels();
    void requestHotLabel();
    // Recomputes teamHotLabels from the followed teams, then the push tags.
    void updateUserHotPushState();
    // Hands the tag set (empty tags left out) and the push registration id to the push service.
    void pushAPServiceUpdate() const;
    static void tagsAliasCallback(int rescode, const std::set<std::string>& tags, const std::string& alias);
    void saveUserCustomFocusTeamWithArr(const std::vector<std::string>& labels);
    void removeUserCustomFocusTeam();
    std::vector<std::string> getUserCustomFouceTeam() const;
    // Every hot label of a hot-label answer, a node before its children; empty names left out.
    static std::vector<std::string> flattenHotLabels(const fnd::Json& nodes);
    const std::string& hotString() const { return hotString_; }

    // ---- The held first-time upload ----
    // True once a catalogue load has finished in this process.
    bool isCatalogueLoaded() const { return catalogueLoaded_; }
    // Keeps one first-time upload to be sent when the running catalogue load finishes.
    void holdFirstTimeUpload() { firstTimeUploadHeld_ = true; }
    bool isFirstTimeUploadHeld() const { return firstTimeUploadHeld_; }

    // ---- The finish block ----
    using FinishBlock = std::function<void()>;
    const FinishBlock& GetCustomFinishBlcok() const { return finishBlock_; }
    // Replaces the block; the answer identifies this setting for clearGetCustomFinishBlcok.
    std::uint64_t setGetCustomFinishBlcok(FinishBlock block);
    // Clears the block only while it is still the one that `token` set.
    void clearGetCustomFinishBlcok(std::uint64_t token);

    // ---- State ----
    // The catalogue: top-level groups in catalogue order.
    TeamList teamList;
    std::set<std::string> teamCustomKey;
    // Followed teams (no whole-group items), one per key, in catalogue order.
    TeamList teamCustomItem;
    // Followed child items: marked whole-group items and the followed teams.
    TeamList teamCustomLabels;
    // Hot labels that concern the user: name, league and sport text of hot followed teams.
    std::set<std::string> teamHotLabels;
    // Every hot label.
    std::vector<std::string> teamALlHotLabel;

    const std::set<std::string>& getTeamCustomKey() const { return teamCustomKey; }
    void setTeamCustomKey(std::set<std::string> keys) { teamCustomKey = std::move(keys); }

    static constexpr const char* kFileName = "com.quorvex.client.type";
    static constexpr const char* kTeamKey = "com.quorvex.client.team";
    static constexpr const char* kUserCustomHotFlag = "userCustomHotFlag";
    static constexpr const char* kWholeGroupName = "全部";

private:
    void applyCatalogue(const TeamList& groups);
    // The stored entries as items; an old-format file is converted and rewritten first.
    TeamList readStoredItems() const;
    void takeHotLabelAnswer(const fnd::Json& data);

    bool catalogueLoaded_ = false;
    bool firstTimeUploadHeld_ = false;
    // The file could not be opened when read: nothing is written over it while this run lasts.
    mutable bool fileHeldForTheRun_ = false;
    std::string hotString_;
    FinishBlock finishBlock_;
    std::uint64_t finishBlockToken_ = 0;
};
