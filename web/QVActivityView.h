/*
 * Declares a bottom sheet of action buttons and the interface through which it reports the user's
 * choice. A sheet comes from one of the two static factories, because the constructor is
 * protected, and a separate call to show() puts it on screen. The owner sets `delegate` in between
 * and must stay alive by itself, since the sheet refers to it weakly.
 */
#pragma once

#include "platform/ui/core/View.h"

#include <memory>
#include <string>
#include <vector>

class QVActivityView;

// Receives the choice made in the sheet.
class QVActivityViewDelegate {
public:
    enum class Op { ActivityViewDidClickOnIndex, ActivityViewDidClickCancelButtton };
    virtual ~QVActivityViewDelegate() = default;
    // The default answers yes for both operations, and the cancel callback has an empty default
    // body, so a delegate that cares just about the click has to override neither.
    virtual bool responds(Op) const { return true; }
    // `index`: the position of the tapped action button.
    virtual void activityViewDidClickOnIndex(QVActivityView& sheet, long index) = 0;
    virtual void activityViewDidClickCancelButtton(QVActivityView&) {}
};

// A bottom sheet of icon buttons in rows of three with a cancel button, over a dimmed screen.
class QVActivityView : public ui::View {
public:
    // Kinds: 0 "复制链接", 1 "在Safari中打开", 2 "刷新"; other numbers are skipped.
    static std::shared_ptr<QVActivityView> initWithActivity(const std::vector<long>& kinds);
    static std::shared_ptr<QVActivityView> initWithButtonTitles(const std::vector<std::string>& titles,
                                                                const std::vector<std::string>& imageNames,
                                                                const std::vector<std::string>& highlightImageNames);
    std::string className() const override { return "QVActivityView"; }

    // Weak, so a screen that owns the sheet and is also its delegate does not form an ownership
    // cycle.
    std::weak_ptr<QVActivityViewDelegate> delegate;
    const std::shared_ptr<ui::View>& activityView() const { return activityView_; }
    double activityHeight() const { return activityHeight_; }
    long postionIndexNumber() const { return postionIndexNumber_; }

    void show();
    void handleTapToCancel();
    void handleClick(long tag);

    static constexpr const char* kCancelTitle = "取消";

protected:
    // Gives ui::View access to the protected constructor, which outside code cannot call.
    friend class ui::View;
    QVActivityView() = default;

private:
    void setupViewsWithButtonTitles(const std::vector<std::string>& titles, const std::vector<std::string>& imageNames,
                                    const std::vector<std::string>& highlightImageNames, const std::string& cancelTitle);
    void setupButtonWithColum(long column, long line, const std::string& image, const std::string& highlightImage,
                              const std::string& title);
    void setupCancelButton(const std::string& cancelTitle);

    std::shared_ptr<ui::View> activityView_;
    std::shared_ptr<ui::View> contentView_;
    double activityHeight_ = 0;
    long postionIndexNumber_ = 0;
};
