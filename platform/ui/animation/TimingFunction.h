#pragma once

#include <string>

namespace ui {

// A cubic Bézier timing curve from (0,0) to (1,1), as the platform's media timing functions.
class TimingFunction {
public:
    // The platform's names: "linear", "easeIn", "easeOut", "easeInEaseOut", "default".
    static TimingFunction named(const std::string& name);
    static TimingFunction linear() { return {0, 0, 1, 1, "linear"}; }
    static TimingFunction easeIn() { return {0.42, 0, 1, 1, "easeIn"}; }
    static TimingFunction easeOut() { return {0, 0, 0.58, 1, "easeOut"}; }
    static TimingFunction easeInEaseOut() { return {0.42, 0, 0.58, 1, "easeInEaseOut"}; }
    static TimingFunction defaultTiming() { return {0.25, 0.1, 0.25, 1, "default"}; }

    TimingFunction(double c1x, double c1y, double c2x, double c2y, std::string name = "custom");
    TimingFunction() : TimingFunction(defaultTiming()) {}

    // The curve's progress for elapsed fraction `t` (0..1).
    double evaluate(double t) const;
    const std::string& name() const { return name_; }
    bool operator==(const TimingFunction& other) const;

private:
    double x1_, y1_, x2_, y2_;
    std::string name_;
};

}  // namespace ui
