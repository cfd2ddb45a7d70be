#pragma once

#include "account/KRTNoticeMessage.h"
#include "platform/foundation/Json.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class WorkQueue;
}

// The message centre: signs the user in on the message server, keeps the message summary and
// the list of opened messages, and derives whether anything is still unread (the red dot).
// Posts "kKRTMessageActivtyIdentifier" on the main loop whenever the unread state is set.
//
// Every step that reads or replaces the summary or the read list runs on the centre's own
// serial queue, so two pushes or read marks at once never lose one; the unread flag and the
// pushed message may be read on any thread.
class KRTMessageHelper {
public:
    static constexpr const char* kMessageActivityNotification = "kKRTMessageActivtyIdentifier";
    static constexpr const char* kFocusChangeNotification = "ChangeFocusTeamNotifition";
    static constexpr const char* kSignedInKey = "KRTNoticeMessageLocalRequestFlag";
    static constexpr const char* kReadListKey = "KRTNoticeMessageIdentifier";

    static KRTMessageHelper& sharedInstacetype();
    ~KRTMessageHelper();

    // Signs the user in on the message server; unforced only until a sign-in succeeded once.
    void signRequestWithForced(bool forced);
    // Fetches the message summary and recounts from the server's count.
    void rootRequest();

    bool countOfIsNeedRead() const { return needRead_.load(); }
    // Stores the flag and posts the notification on the main loop (on every call).
    void setCountOfIsNeedRead(bool needRead);

    // The unread tests over the summary and the read list.
    bool privateMessageIsNeedRead() const;
    bool publicMessageIsNeedRead() const;

    // A pushed message ("type" "message" for a private message, otherwise a notice): lights the
    // red dot, becomes the message to view and joins the summary.
    void addToNeedReadMessageFromDictionary(const fnd::Json& message);
    // The record a pushed message becomes: its id and record type follow its "type".
    static KRTNoticeMessage pushedRecord(const fnd::Json& message);
    // Records a message as read (once) and recounts.
    void readWithMessage(const MessageRecord& message);
    // True when the read list holds the record (read afresh from the user defaults).
    bool readFromMessage(const MessageRecord& message) const;
    // Recounts from the read list (the followed teams changed).
    void focusDidChange();
    // The user signed out: the summary and the pushed message go and the red dot turns off
    // (notifying); summaries asked for before are dropped. The read list and the sign-in flag
    // stay.
    void signOut();

    std::optional<fnd::Json> responseData() const;
    void setResponseData(std::optional<fnd::Json> data);
    std::optional<KRTNoticeMessage> messageWillRead() const;
    void setMessageWillRead(std::optional<KRTNoticeMessage> message);

    // Waits until the queued intake, recounts and read marks are done (tests and shutdown).
    void waitUntilIdle();

    static void resetForTesting();

private:
    KRTMessageHelper();
    void observeFocusChanges();
    // What the notice test needs of the followed teams, read on the main thread.
    using FollowedTerms = std::vector<std::string>;
    static FollowedTerms followedTerms();
    static bool concernsFollowed(const MessageRecord& notice, const FollowedTerms& terms);
    bool privateNeedRead(const fnd::Json& data) const;
    bool publicNeedRead(const fnd::Json& data, const FollowedTerms& terms) const;
    void recountOnQueue(const FollowedTerms& terms);
    void takeInPush(const fnd::Json& message);

    std::atomic<bool> needRead_ = false;
    mutable std::mutex mutex_;
    std::optional<fnd::Json> responseData_;
    std::optional<KRTNoticeMessage> messageWillRead_;
    std::unique_ptr<fnd::WorkQueue> queue_;
};
