#pragma once

#include "platform/foundation/JsonFwd.h"
#include "video/KRTTvUploadServerParams.h"

#include <functional>
#include <vector>

// Registration of the TV-channel kit.
class KRTTvConfigHelper {
public:
    static KRTTvConfigHelper& sharedInstance();
    // Registers the kit with its application key (a setting); the result is not awaited.
    void regsiterSDK();

    // Asks for the channel list with the parameters; the completion gets the decoded answer on
    // the main loop. (So far the requests are recorded and answered by whoever holds them.)
    using TvListCompletion = std::function<void(const fnd::Json& result)>;
    void fetchTvListByParams(const KRTTvUploadServerParams& params, TvListCompletion completion) {
        tvListRequests_.push_back({params, std::move(completion)});
    }
    struct TvListRequest {
        KRTTvUploadServerParams params;
        TvListCompletion completion;
    };
    const std::vector<TvListRequest>& tvListRequests() const { return tvListRequests_; }
    void resetForTesting() { tvListRequests_.clear(); }

private:
    KRTTvConfigHelper() = default;
    std::vector<TvListRequest> tvListRequests_;
};
