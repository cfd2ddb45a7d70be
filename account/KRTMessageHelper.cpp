#include "account/KRTMessageHelper.h"

#include "core/Common.h"
#include "core/HostTable.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "net/QVAccount.h"
#include "net/RequsetManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/files/KeyedArchive.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/kits/PushService.h"

#include <algorithm>

namespace {

constexpr const char* kReadListArchiveRoot = "root";

struct MessageSignature {
    std::string time;
    std::string sign;
};

MessageSignature messageSignature(const std::string& userName) {
    const std::string time = Common::getTimeTamp();
    return {time, fnd::md5Hex(userName + ServiceKeys::value("messageSalt") + time)};
}

bool messageReplySucceeded(const RequestResultPtr& result) {
    return result && result->data && result->data->is_object() && result->data->value("status", fnd::Json()) == "success";
}

std::vector<std::shared_ptr<KRTNoticeMessage>> storedReadMessages() {
    const auto data = fnd::UserDefaults::standard().dataForKey(KRTMessageHelper::kReadListKey);
    if (!data) return {};
    return fnd::KeyedArchive::unarchiveList<KRTNoticeMessage>(*data, kReadListArchiveRoot).value_or(
        std::vector<std::shared_ptr<KRTNoticeMessage>>{});
}

const fnd::Json* summarySectionList(const fnd::Json& data, const char* section) {
    if (!data.is_object()) return nullptr;
    const auto part = data.find(section);
    if (part == data.end() || !part->is_object()) return nullptr;
    const auto list = part->find("list");
    return list != part->end() && list->is_array() ? &*list : nullptr;
}

}  // namespace

KRTMessageHelper& KRTMessageHelper::sharedInstacetype() {
    static KRTMessageHelper helper;
    return helper;
}

KRTMessageHelper::KRTMessageHelper() : queue_(std::make_unique<fnd::WorkQueue>("message-centre", 1)) {
    observeFocusChanges();
}

void KRTMessageHelper::observeFocusChanges() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.removeObserver(this, kFocusChangeNotification);
    center.addObserver(this, kFocusChangeNotification,
                       [](const fnd::Notification&) { sharedInstacetype().focusDidChange(); });
}

KRTMessageHelper::~KRTMessageHelper() { queue_->waitUntilIdle(); }

// ---- Requests ----

void KRTMessageHelper::signRequestWithForced(bool forced) {
    const auto& userName = QVAccount::sharedInstance().userName();
    if (!userName) return;
    if (!forced && fnd::UserDefaults::standard().boolForKey(kSignedInKey)) return;
    std::string labels;
    for (const auto& team : AttentionTeamManager::sharedManager().teamCustomItem) {
        if (!labels.empty()) labels += ",";
        labels += team->infoName;
    }
    const auto signed_ = messageSignature(*userName);
    const fnd::Json fields{{"sign", signed_.sign},
                           {"time", signed_.time},
                           {"reg_id", kit::PushService::shared().registrationID().value_or("")},
                           {"label", labels}};
    RequsetManager::requestPostFeedBackBlock(
        [](const RequestResultPtr& result) {
            if (messageReplySucceeded(result)) fnd::UserDefaults::standard().setBool(true, kSignedInKey);
        },
        HostTable::shared().host("msg") + "/register/signIn", fields);
}

void KRTMessageHelper::rootRequest() {
    const auto& userName = QVAccount::sharedInstance().userName();
    if (!userName || userName->empty()) return;
    const auto signed_ = messageSignature(*userName);
    const auto generation = QVAccount::sharedInstance().signInGeneration();
    RequsetManager::requestFeedBackBlock(
        [generation](const RequestResultPtr& result) {
            // A summary of a sign-in that has ended meanwhile is not the current user's.
            if (!messageReplySucceeded(result) || QVAccount::sharedInstance().signInGeneration() != generation) return;
            auto& self = sharedInstacetype();
            const auto data = result->data->find("data");
            const fnd::Json summary = data == result->data->end() ? fnd::Json() : *data;
            const auto terms = followedTerms();
            self.queue_->async([&self, summary, terms] {
                self.setResponseData(summary);
                if (!summary.is_object()) return;
                // The server's count alone decides the private side here.
                const auto count = summary.contains("msg") && summary["msg"].is_object()
                                       ? fnd::jsonInteger(summary["msg"].value("count", fnd::Json()))
                                       : 0;
                self.setCountOfIsNeedRead(count > 0 || self.publicNeedRead(summary, terms));
            });
        },
        fnd::stringWithFormat(HostTable::shared().host("msg") + "/message?sign=%@&time=%@", signed_.sign,
                              signed_.time));
}

// ---- Unread state ----

void KRTMessageHelper::setCountOfIsNeedRead(bool needRead) {
    needRead_ = needRead;
    fnd::RunLoop::main().post(
        [] { fnd::NotificationCenter::defaultCenter().post(kMessageActivityNotification); });
}

KRTMessageHelper::FollowedTerms KRTMessageHelper::followedTerms() {
    FollowedTerms terms;
    for (const auto& team : AttentionTeamManager::sharedManager().teamCustomItem)
        for (const auto* term : {&team->infoTypeStr, &team->infoLeague, &team->infoName})
            if (!term->empty()) terms.push_back(*term);
    return terms;
}

bool KRTMessageHelper::concernsFollowed(const MessageRecord& notice, const FollowedTerms& terms) {
    return std::any_of(terms.begin(), terms.end(),
                       [&](const std::string& term) { return notice.label.find(term) != std::string::npos; });
}

bool KRTMessageHelper::privateNeedRead(const fnd::Json& data) const {
    const auto* list = summarySectionList(data, "msg");
    if (!list) return false;
    for (const auto& element : *list) {
        const auto record = fnd::modelFromJson<KRTNoticeMessage>(element);
        if (record && !readFromMessage(*record)) return true;
    }
    return false;
}

bool KRTMessageHelper::publicNeedRead(const fnd::Json& data, const FollowedTerms& terms) const {
    const auto* list = summarySectionList(data, "notice");
    if (!list) return false;
    for (const auto& element : *list) {
        const auto record = fnd::modelFromJson<KRTNoticeMessage>(element);
        if (record && concernsFollowed(*record, terms) && !readFromMessage(*record)) return true;
    }
    return false;
}

bool KRTMessageHelper::privateMessageIsNeedRead() const {
    const auto data = responseData();
    return data && privateNeedRead(*data);
}

bool KRTMessageHelper::publicMessageIsNeedRead() const {
    const auto data = responseData();
    return data && publicNeedRead(*data, followedTerms());
}

void KRTMessageHelper::recountOnQueue(const FollowedTerms& terms) {
    const auto data = responseData();
    setCountOfIsNeedRead(data && (privateNeedRead(*data) || publicNeedRead(*data, terms)));
}

void KRTMessageHelper::focusDidChange() {
    const auto terms = followedTerms();
    queue_->async([this, terms] { recountOnQueue(terms); });
}

void KRTMessageHelper::signOut() {
    queue_->async([this] {
        setResponseData(std::nullopt);
        setMessageWillRead(std::nullopt);
        setCountOfIsNeedRead(false);
    });
}

// ---- Pushes and read marks ----

void KRTMessageHelper::addToNeedReadMessageFromDictionary(const fnd::Json& message) {
    if (!message.is_object()) return;
    queue_->async([this, message] { takeInPush(message); });
}

KRTNoticeMessage KRTMessageHelper::pushedRecord(const fnd::Json& message) {
    KRTNoticeMessage record = fnd::modelFromJson<KRTNoticeMessage>(message).value_or(KRTNoticeMessage{});
    const bool isPrivate = record.type == "message";
    record.noticeMessageID = isPrivate ? record.message_id : record.notice_id;
    record.messageType = isPrivate ? 0 : 1;
    return record;
}

void KRTMessageHelper::takeInPush(const fnd::Json& message) {
    setCountOfIsNeedRead(true);
    const KRTNoticeMessage record = pushedRecord(message);
    const char* sectionKey = record.messageType == 0 ? "msg" : "notice";
    setMessageWillRead(record);

    fnd::Json data = responseData().value_or(fnd::Json::object());
    if (!data.is_object()) data = fnd::Json::object();
    fnd::Json section = data.contains(sectionKey) && data[sectionKey].is_object() ? data[sectionKey] : fnd::Json::object();
    fnd::Json list = section.contains("list") && section["list"].is_array() ? section["list"] : fnd::Json::array();
    list.push_back(record.toJson());
    section["list"] = std::move(list);
    data[sectionKey] = std::move(section);
    setResponseData(std::move(data));
}

void KRTMessageHelper::readWithMessage(const MessageRecord& message) {
    auto record = std::make_shared<KRTNoticeMessage>();
    static_cast<MessageRecord&>(*record) = message;
    const auto terms = followedTerms();
    queue_->async([this, record, terms] {
        auto list = storedReadMessages();
        const bool known = std::any_of(list.begin(), list.end(),
                                       [&](const auto& stored) { return stored->isEqual(*record); });
        if (!known) {
            list.push_back(record);
            if (const auto data = fnd::KeyedArchive::archiveList(list, kReadListArchiveRoot))
                fnd::UserDefaults::standard().setData(*data, kReadListKey);
        }
        recountOnQueue(terms);
    });
}

bool KRTMessageHelper::readFromMessage(const MessageRecord& message) const {
    const auto list = storedReadMessages();
    return std::any_of(list.begin(), list.end(), [&](const auto& stored) { return stored->isEqual(message); });
}

// ---- Plain accessors ----

std::optional<fnd::Json> KRTMessageHelper::responseData() const {
    const std::lock_guard lock(mutex_);
    return responseData_;
}

void KRTMessageHelper::setResponseData(std::optional<fnd::Json> data) {
    const std::lock_guard lock(mutex_);
    responseData_ = std::move(data);
}

std::optional<KRTNoticeMessage> KRTMessageHelper::messageWillRead() const {
    const std::lock_guard lock(mutex_);
    return messageWillRead_;
}

void KRTMessageHelper::setMessageWillRead(std::optional<KRTNoticeMessage> message) {
    const std::lock_guard lock(mutex_);
    messageWillRead_ = std::move(message);
}

void KRTMessageHelper::waitUntilIdle() { queue_->waitUntilIdle(); }

void KRTMessageHelper::resetForTesting() {
    auto& helper = sharedInstacetype();
    helper.waitUntilIdle();
    helper.needRead_ = false;
    helper.setResponseData(std::nullopt);
    helper.setMessageWillRead(std::nullopt);
    helper.observeFocusChanges();
}
