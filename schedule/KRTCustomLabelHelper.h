#pragma once

#include <memory>
#include <string>
#include <vector>

class KRTCustomLabelModel;

// The channel labels of the home bar for the whole process: the selected labels (the pages the
// bar shows, the forum label first and fixed) and the labels the user has taken out.
class KRTCustomLabelHelper {
public:
    static constexpr const char* kSelectedKey = "kKRTSelectedLabelsLocalPath";
    static constexpr const char* kRecommendKey = "kKRTRecommendLabelsLocalPath";
    static constexpr const char* kDidChangeNotification = "kKRTSelectedLabelsDidChangeNotification";

    static KRTCustomLabelHelper& sharedInstance();
    // Starts again from the stored lists (tests).
    static void resetForTesting();

    std::vector<std::string> selectedLabelTitles() const;
    // Writes both lists to the user defaults.
    void storeLabels() const;

    std::vector<std::shared_ptr<KRTCustomLabelModel>> selectedLabels;
    std::vector<std::shared_ptr<KRTCustomLabelModel>> recommendLabels;

    // The movable page titles in their default order.
    static const std::vector<std::string>& movableTitles();

private:
    KRTCustomLabelHelper();
    void restoreStoredLabels();
};
