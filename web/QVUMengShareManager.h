#pragma once

#include "web/QVUMengShareModel.h"

#include <memory>
#include <optional>
#include <string>

// The one place through which screens share a web page or a picture to WeChat friends or
// moments, QQ friends, QZone or Weibo, through the outside share service. It composes the share
// texts, turns a share without an address into a picture share, and parks the app-wide
// authorisation type while the user is away in the platform's app. Main thread only.
class QVUMengShareManager : public std::enable_shared_from_this<QVUMengShareManager> {
public:
    static std::shared_ptr<QVUMengShareManager> shareInstance();

    // Shows the share service's platform menu; the chosen platform gets a share titled `title`
    // (or the content when there is no title) described as "来自 <author> <content>\n<address>".
    void handleUMSocialShareWithImage(const QVShareImage& image, const std::optional<std::string>& title,
                                      const std::optional<std::string>& content,
                                      const std::optional<std::string>& author,
                                      const std::optional<std::string>& shareURL);
    // Shares the model to one platform at once: a web page, or a picture when the model has no
    // address. The toast "分享成功" or "分享失败" tells the outcome.
    void shareWithPlatformType(int platform, const QVUMengShareModel& shareModel);
    // A URL returning from a platform: puts the recorded authorisation type back and answers
    // whether the share service took the URL.
    bool handleOpenURL(const std::string& url);

    long long authType() const { return authType_; }
    void setAuthType(long long type) { authType_ = type; }

    static constexpr const char* kDescriptionFormat = "来自 %@ %@\n%@";

    QVUMengShareManager() = default;

private:
    long long authType_ = 0;
};
