/*
 * Builds small team catalogues as JSON, puts them into the shared followed-teams store, and reads
 * or writes the file that holds the stored choice. A test loads a catalogue first and then reaches
 * its items by position. The fixture at the end redirects HTTP traffic to a loopback server for
 * the length of one test.
 */
#include "tests/follow/FollowTestSupport.h"

#include "core/Common.h"
#include "follow/FocusTeamElement.h"
#include "follow/TeamItem.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/PropertyList.h"

#include <cstdlib>

namespace followtest {

fnd::Json teamObject(const std::string& name, const std::string& key, const std::string& type,
                     const std::string& league, const std::string& alias) {
    return {{"name", name}, {"logo", ""}, {"key", key}, {"type", type}, {"league", league}, {"alias", alias}};
}

fnd::Json groupObject(const std::string& name, std::vector<fnd::Json> list) {
    return {{"name", name}, {"logo", ""}, {"list", fnd::Json(std::move(list))}};
}

fnd::Json smallCatalogue() {
    return fnd::Json::array({
        groupObject("篮球", {teamObject("全部", "g1", "篮球"), teamObject("海城飞鲨", "t1", "篮球", "星河联赛", "飞鲨"),
                             teamObject("云岭雪豹", "t2", "篮球", "星河联赛")}),
        groupObject("银河超级联赛", {teamObject("全部", "g2", "足球", "银河超级联赛"),
                                     teamObject("江东流星", "t3", "足球", "银河超级联赛", "流星")}),
        groupObject("其他", {teamObject("篮球视界", "t5", "综合"), teamObject("海城飞鲨", "t1", "篮球", "星河联赛", "飞鲨")}),
    });
}

void loadCatalogue(const fnd::Json& catalogue) {
    auto& store = AttentionTeamManager::sharedManager();
    store.teamList = FocusTeamElement::groupsFromCatalogue(catalogue);
    // The stored keys are read before the update, which marks the items of the new list from them.
    store.teamCustomKey = store.getLocalUserCustomTeam();
    store.updateAllTeamStateWithKeys();
}

AttentionTeamManager::TeamItemPtr child(std::size_t group, std::size_t index) {
    // In the small catalogue child(0, 1) is 海城飞鲨, because index 0 of that group holds 全部.
    return AttentionTeamManager::sharedManager().teamList.at(group)->infoList.at(index);
}

std::vector<std::string> namesOf(const AttentionTeamManager::TeamList& items) {
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item->infoName);
    return names;
}

fnd::Json storedFile() {
    // If the reader returns no dictionary, the result is a default Json, so callers need not
    // unwrap an optional.
    return fnd::PropertyList::readDictionary(fnd::AppFolders::documents() / AttentionTeamManager::kFileName)
        .value_or(fnd::Json());
}

void writeStoredFile(const fnd::Json& value) {
    Common::plistWriteDicToFile({{AttentionTeamManager::kTeamKey, value}}, AttentionTeamManager::kFileName);
}

}  // namespace followtest

void FollowServerTest::SetUp() {
    const std::string entry = ":80:127.0.0.1:" + std::to_string(server.port());
    setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
}

void FollowServerTest::TearDown() {
    server.stop();
    unsetenv("QUORVEX_CONNECT_TO");
}
