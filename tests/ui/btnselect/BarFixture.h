#pragma once

#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"
#include "ui/DWBtnSelectView.h"

#include <memory>
#include <string>
#include <vector>

// Records the taps the bar reports, as "index N" and "bar N"; either operation can be left
// unanswered.
class TapRecorder : public DWBtnTitleDelete {
public:
    bool responds(Op op) const override {
        return op == Op::BtnSelectIndexAction ? answersIndex : answersBar;
    }
    void btnSelectIndexAction(long index) override { calls.push_back("index " + std::to_string(index)); }
    void btnSelectIndexActionBtnsV(long index, DWBtnSelectView& bar) override {
        calls.push_back("bar " + std::to_string(index));
        lastBar = &bar;
    }

    bool answersIndex = true;
    bool answersBar = true;
    std::vector<std::string> calls;
    const DWBtnSelectView* lastBar = nullptr;
};

// A bar in a phone-sized window with a recording delegate.
class BarTest : public ::testing::Test {
protected:
    std::shared_ptr<DWBtnSelectView> addBar(const gfx::Rect& frame) {
        bar = DWBtnSelectView::create(frame, recorder);
        window->addSubview(bar);
        window->makeKeyAndVisible();
        return bar;
    }

    static std::vector<std::string> titles(int count) {
        std::vector<std::string> result;
        for (int i = 1; i <= count; ++i) result.push_back("T" + std::to_string(i));
        return result;
    }

    // Lets the highlight slide and the row scroll to their ends.
    static void settle() { qvtest::advance(1.0); }

    // Taps the button with `tag` (1-based) in the window.
    void tapButton(long tag) {
        const auto button = bar->viewWithTag(tag);
        ASSERT_TRUE(button);
        window->tap(button);
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<TapRecorder> recorder = std::make_shared<TapRecorder>();
    std::shared_ptr<DWBtnSelectView> bar;
};
