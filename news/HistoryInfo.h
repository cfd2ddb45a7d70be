#pragma once

#include <optional>
#include <string>

// One record of the viewing history: an inside page the user opened and when.
class HistoryInfo {
public:
    // A missing title or replay link becomes "", a missing time "now" (local wall-clock
    // "yyyy-MM-dd HH:mm:ss"), a missing match id or labels "".
    static HistoryInfo initWithFilename(const std::string& filename, const std::optional<std::string>& stitle,
                                        const std::optional<std::string>& luxiangURL,
                                        const std::optional<std::string>& time,
                                        const std::optional<std::string>& matchID,
                                        const std::optional<std::string>& labels);

    std::string infoTime;
    std::string infoFilename;
    std::string infoTitle;
    std::string infoLuxiang;
    std::string infoMatchID;
    std::string infoLabels;
};
