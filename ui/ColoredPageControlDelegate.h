#pragma once

class MCColoredPageControl;

// Told when a tap on a dot changed the page of an MCColoredPageControl (held weakly).
class ColoredPageControlDelegate {
public:
    enum class Op { PageControlPageDidChange };

    virtual ~ColoredPageControlDelegate() = default;
    virtual bool responds(Op) const { return true; }

    virtual void pageControlPageDidChange(MCColoredPageControl& /*pageControl*/) {}
};
