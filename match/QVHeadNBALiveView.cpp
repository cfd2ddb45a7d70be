#include "match/QVHeadNBALiveView.h"

#include "platform/ui/controls/Label.h"

std::shared_ptr<QVHeadNBALiveView> QVHeadNBALiveView::create(const gfx::Rect& frame) {
    auto head = make<QVHeadNBALiveView>(frame);
    const double third = frame.size.width / 3;
    using namespace ui::Autoresizing;
    auto label = [&](double x) {
        auto made = ui::Label::create({x, 0, third, frame.size.height});
        made->setTextAlignment(gfx::TextAlignment::Center);
        made->setFont(gfx::Font::boldSystemFont(15));
        made->setAutoresizingMask(FlexibleWidth | FlexibleLeftMargin | FlexibleRightMargin);
        head->addSubview(made);
        return made;
    };
    head->leftLabel_ = label(0);
    head->midLabel_ = label(third);
    head->rightLabel_ = label(2 * third);
    return head;
}

void QVHeadNBALiveView::updateContentWithLeftIcon(const std::string& left, const std::string& right,
                                                  const std::string& leftTeam, const std::string& rightTeam,
                                                  const std::string& mid, const std::string& sub) {
    leftIcon = left;
    rightIcon = right;
    leftName = leftTeam;
    rightName = rightTeam;
    midScore = mid;
    subTitle = sub;
    showTexts();
}

void QVHeadNBALiveView::updateHostScore(const std::string& hostScore, const std::string& visitScore,
                                        const std::string& sub) {
    midScore = hostScore + " : " + visitScore;
    subTitle = sub;
    showTexts();
}

void QVHeadNBALiveView::updateMidMatchStatusWithStr(const std::string& status) {
    midStatus = status;
    showTexts();
}

void QVHeadNBALiveView::updateMidMatchStatusWithStr(const std::string& status, const std::string& homeName,
                                                    const std::string& visitName) {
    midStatus = status;
    leftName = homeName;
    rightName = visitName;
    showTexts();
}

void QVHeadNBALiveView::showTexts() {
    if (!leftLabel_) return;
    leftLabel_->setText(leftName);
    rightLabel_->setText(rightName);
    const std::string middle = midScore.empty() ? midStatus : midScore;
    midLabel_->setText(subTitle.empty() || middle == subTitle ? middle : middle + " " + subTitle);
}
