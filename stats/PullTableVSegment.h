#pragma once

#include "ui/DWBtnSelectView.h"
#include "ui/PullTableView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The page of a native league in the data tab: a pull table whose header is a bar of segment
// buttons, one per ranking of the league.
class PullTableVSegment : public PullTableView, public DWBtnTitleDelete {
public:
    // Receives the 0-based segment to show.
    using SegmentBlock = std::function<void(long)>;
    // Receives the 1-based tapped segment.
    using SelectBlock = std::function<void(long)>;

    static std::shared_ptr<PullTableVSegment> create(const gfx::Rect& frame = {}) {
        return make<PullTableVSegment>(frame);
    }
    std::string className() const override { return "PullTableVSegment"; }

    // Builds the segment bar once (later calls keep the first names) and makes it the header;
    // a given block is called at once with the selected segment (not kept).
    void creatPullTableVHeadVWithNameList(const std::vector<std::string>& names, const SegmentBlock& block);
    void btnSelectIndexAction(long index) override;
    void creatSubContentViewWith(const void* /*object*/) {}

    const std::shared_ptr<DWBtnSelectView>& switchBtn() const { return switchBtn_; }
    void setSwitchBtn(std::shared_ptr<DWBtnSelectView> bar) { switchBtn_ = std::move(bar); }
    const SelectBlock& switchBtnSelectBlock() const { return switchBtnSelectBlock_; }
    void setSwitchBtnSelectBlock(SelectBlock block) { switchBtnSelectBlock_ = std::move(block); }

    static constexpr double kBarHeight = 40;

protected:
    friend class ui::View;
    PullTableVSegment() = default;

private:
    void buildBar(const std::vector<std::string>& names);

    std::shared_ptr<DWBtnSelectView> switchBtn_;
    SelectBlock switchBtnSelectBlock_;
};
