/*
 * Declares the reply row, which is filled through its model setter and sized through a static
 * function that needs no cell. The setter keeps the model and the measured width of the board
 * label, and layoutSubviews reads that width back.
 */
#pragma once

#include "forum/KRTBBSUserRecords.h"
#include "ui/QVTableViewCell.h"

#include <memory>
#include <optional>

namespace ui {
class Label;
class View;
}  // namespace ui
class QVLabel;

// A row of the user's replies: the reply's text, "回复主题:%@", "来自%@" with the board in the
// theme blue, and how long ago.
class KRTBBSMyReplyTableViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "KRTBBSMyReplyTableViewCell";
    // All of the row's height except the reply text: 8 above it, 6 to the topic line, 24 for that
    // line, 5 of space and 22 for the bottom line. Keep it in step with layoutSubviews.
    static constexpr double kFixedHeight = 65;

    const std::optional<KRTBBSReplyModel>& replyModel() const { return replyModel_; }
    void setReplyModel(const KRTBBSReplyModel& model);
    static double heightFromReplyModel(const KRTBBSReplyModel& model);

    const std::shared_ptr<QVLabel>& replyContent() const { return replyContent_; }
    const std::shared_ptr<ui::Label>& replyTheme() const { return replyTheme_; }
    const std::shared_ptr<QVLabel>& replyFrom() const { return replyFrom_; }
    const std::shared_ptr<QVLabel>& replyTime() const { return replyTime_; }
    double replyFromWidth() const { return replyFromWidth_; }

    void layoutSubviews() override;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    KRTBBSMyReplyTableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    std::optional<KRTBBSReplyModel> replyModel_;
    std::shared_ptr<QVLabel> replyContent_;
    std::shared_ptr<ui::Label> replyTheme_;
    std::shared_ptr<QVLabel> replyFrom_;
    std::shared_ptr<QVLabel> replyTime_;
    // Zero until a model is set, so the board label has no width before then.
    double replyFromWidth_ = 0;
};
