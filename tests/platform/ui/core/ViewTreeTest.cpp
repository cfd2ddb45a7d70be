/*
 * Checks the view tree: lookup by tag, sibling order, moves between parents, hook order, tint
 * inheritance, lifetime and the description text. A view subclass writes the hooks it receives
 * into a log owned by the test, so one vector shows the order across several views. The hook tests
 * clear that log between steps and compare it whole, which means a missing, extra or swapped call
 * fails them. Lifetime is checked through weak pointers and through a child that outlives its
 * parent.
 */
#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using ui::View;

// Records the hierarchy hooks it receives.
class HookView : public View {
public:
    // The log is attached after make returns, so a hook running before that finds a null log_ and
    // is dropped by add(). The pointer is not owned: the log has to outlive the view, which the
    // tests ensure by declaring it first.
    static std::shared_ptr<HookView> create(std::vector<std::string>* log, std::string name) {
        auto v = View::make<HookView>();
        v->log_ = log;
        v->name_ = std::move(name);
        return v;
    }
    void willMoveToSuperview(const std::shared_ptr<View>& s) override { add("willMoveToSuperview", s != nullptr); }
    // Reads superview() at the time of the call, so the entry also tells whether the link has
    // already changed.
    void didMoveToSuperview() override { add("didMoveToSuperview", superview() != nullptr); }
    void willMoveToWindow(const std::shared_ptr<ui::Window>& w) override { add("willMoveToWindow", w != nullptr); }
    void didMoveToWindow() override { add("didMoveToWindow", window() != nullptr); }
    void didAddSubview(const std::shared_ptr<View>&) override { add("didAddSubview", true); }
    void willRemoveSubview(const std::shared_ptr<View>&) override { add("willRemoveSubview", true); }
    void tintColorDidChange() override { add("tintColorDidChange", true); }

private:
    // The suffix marks a null argument or link: leaving a parent logs
    // child.willMoveToSuperview(none), joining one logs the bare name.
    void add(const char* what, bool on) {
        if (log_) log_->push_back(name_ + "." + what + (on ? "" : "(none)"));
    }
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

// Lists from back to front, as subviews() does: index 0 is the rearmost view.
std::vector<long> tags(const View& v) {
    std::vector<long> out;
    for (const auto& s : v.subviews()) out.push_back(s->tag());
    return out;
}

std::shared_ptr<View> tagged(long tag) {
    auto v = View::create();
    v->setTag(tag);
    return v;
}

TEST(ViewTree, ViewWithTagFindsSelfFirstThenDepthFirstInSubviewOrder) {
    auto root = tagged(7);
    // Tags 7 and 2 each occur twice in the tree, so the result shows which match the search meets
    // first.
    auto a = tagged(1), b = tagged(2), a1 = tagged(7), a2 = tagged(2);
    root->addSubview(a);
    root->addSubview(b);
    a->addSubview(a1);
    a->addSubview(a2);
    EXPECT_EQ(root->viewWithTag(7), root);  // self before a descendant with the same tag
    EXPECT_EQ(root->viewWithTag(2), a2);    // a's subtree is searched before b
    EXPECT_EQ(a->viewWithTag(2), a2);
    EXPECT_EQ(root->viewWithTag(99), nullptr);
}

TEST(ViewTree, OrderingOperations) {
    auto root = View::create();
    for (long t : {1, 2, 3}) root->addSubview(tagged(t));
    // Held by pointer because indexes shift with the operations below.
    const auto v1 = root->subviews()[0], v2 = root->subviews()[1], v3 = root->subviews()[2];

    root->insertSubview(tagged(4), 1);
    EXPECT_EQ(tags(*root), (std::vector<long>{1, 4, 2, 3}));
    root->insertSubview(tagged(5), 99);  // clamped to the end
    root->insertSubview(tagged(6), -3);  // clamped to the front
    EXPECT_EQ(tags(*root), (std::vector<long>{6, 1, 4, 2, 3, 5}));
    root->insertSubviewBelowSubview(tagged(7), v2);
    root->insertSubviewAboveSubview(tagged(8), v3);
    EXPECT_EQ(tags(*root), (std::vector<long>{6, 1, 4, 7, 2, 3, 8, 5}));
    // Front is the end of the list and back is index 0, so v1 goes last and v3 first.
    root->bringSubviewToFront(v1);
    root->sendSubviewToBack(v3);
    EXPECT_EQ(tags(*root), (std::vector<long>{3, 6, 4, 7, 2, 8, 5, 1}));
    // Swaps the two ends, 3 and 1, and leaves the six views between them in place.
    root->exchangeSubviewAtIndex(0, 7);
    root->exchangeSubviewAtIndex(0, 42);  // out of range: nothing
    EXPECT_EQ(tags(*root), (std::vector<long>{1, 6, 4, 7, 2, 8, 5, 3}));
    root->addSubview(v2);  // re-adding brings it to the front without leaving
    // Still eight entries: the view was moved, not listed twice.
    EXPECT_EQ(tags(*root), (std::vector<long>{1, 6, 4, 7, 8, 5, 3, 2}));
    v2->removeFromSuperview();
    EXPECT_EQ(v2->superview(), nullptr);
    EXPECT_EQ(tags(*root), (std::vector<long>{1, 6, 4, 7, 8, 5, 3}));
}

TEST(ViewTree, MovingBetweenParentsAndRefusingCycles) {
    auto p1 = View::create(), p2 = View::create(), child = View::create();
    p1->addSubview(child);
    // Needs no explicit removal from p1: the add takes the child out of its old parent, so a view
    // has one superview at a time.
    p2->addSubview(child);
    EXPECT_TRUE(p1->subviews().empty());
    EXPECT_EQ(child->superview(), p2);
    child->addSubview(p2);  // p2 is child's ancestor
    // The refused call changes nothing: p2 stays a root and child stays under it, which the
    // descendant checks below rely on.
    EXPECT_EQ(p2->superview(), nullptr);
    EXPECT_TRUE(child->subviews().empty());
    child->addSubview(child);
    EXPECT_TRUE(child->subviews().empty());
    child->addSubview(nullptr);
    EXPECT_TRUE(child->isDescendantOfView(p2));
    // A view counts as its own descendant.
    EXPECT_TRUE(child->isDescendantOfView(child));
    EXPECT_FALSE(p2->isDescendantOfView(child));
    EXPECT_FALSE(child->isDescendantOfView(nullptr));
}

TEST(ViewTree, HookOrderWhenAddingToAWindowAndRemoving) {
    std::vector<std::string> log;
    auto window = ui::Window::create();
    auto parent = HookView::create(&log, "parent");
    auto child = HookView::create(&log, "child");
    // Neither view is in a window yet, so no window hooks are logged. The parent hears of its new
    // subview last.
    parent->addSubview(child);
    EXPECT_EQ(log, (std::vector<std::string>{"child.willMoveToSuperview", "child.didMoveToSuperview",
                                             "parent.didAddSubview"}));
    log.clear();
    // The window hooks run between the two superview hooks and reach the whole subtree, parent
    // before child: willMoveToWindow for both views, then didMoveToWindow for both. The window is
    // a plain one, so its own didAddSubview does not show in the log.
    window->addSubview(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"parent.willMoveToSuperview", "parent.willMoveToWindow",
                                             "child.willMoveToWindow", "parent.didMoveToWindow",
                                             "child.didMoveToWindow", "parent.didMoveToSuperview"}));
    EXPECT_EQ(child->window(), window);
    log.clear();
    // The parent is told first, then the child's window hooks run nested inside its superview
    // hooks. The child alone leaves the window, so the parent logs no window hook.
    child->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string>{"parent.willRemoveSubview", "child.willMoveToSuperview(none)",
                                             "child.willMoveToWindow(none)", "child.didMoveToWindow(none)",
                                             "child.didMoveToSuperview(none)"}));
    EXPECT_EQ(child->window(), nullptr);
}

TEST(ViewTree, TintIsInheritedAndChangesAreAnnounced) {
    std::vector<std::string> log;
    auto root = HookView::create(&log, "root");
    auto child = HookView::create(&log, "child");
    auto own = HookView::create(&log, "own");
    root->addSubview(child);
    child->addSubview(own);
    own->setTintColor(gfx::Color::green());
    // Drops the entries logged while the tree was built and own's tint was set.
    log.clear();
    EXPECT_EQ(child->tintColor(), gfx::Color::rgb255(0, 122, 255));  // the system tint
    root->setTintColor(gfx::Color::red());
    EXPECT_EQ(child->tintColor(), gfx::Color::red());
    EXPECT_EQ(own->tintColor(), gfx::Color::green());
    // own has a tint of its own, so nothing changes for it and it is not told.
    EXPECT_EQ(log, (std::vector<std::string>{"root.tintColorDidChange", "child.tintColorDidChange"}));
    log.clear();
    // The child had inherited red from root. The tree is in no window, so the tint announcement
    // follows straight after the superview hooks.
    child->removeFromSuperview();  // back to the system tint
    EXPECT_EQ(log, (std::vector<std::string>{"root.willRemoveSubview", "child.willMoveToSuperview(none)",
                                             "child.didMoveToSuperview(none)", "child.tintColorDidChange"}));
}

TEST(ViewTree, DroppingTheRootFreesTheWholeTree) {
    // Declared outside the block so they can be asked after the strong pointers are gone; an
    // ownership cycle or a stray reference would keep a view from expiring.
    std::weak_ptr<View> weakRoot, weakChild, weakGrandchild;
    {
        auto window = ui::Window::create();
        auto root = View::create({0, 0, 100, 100});
        auto child = View::create({0, 0, 50, 50});
        auto grandchild = View::create({0, 0, 10, 10});
        root->addSubview(child);
        child->addSubview(grandchild);
        window->addSubview(root);
        // (5, 5) falls inside all three nested views, so a reference left behind by touch handling
        // would also show up as a leak.
        window->tap(gfx::Point{5, 5});
        weakRoot = root;
        weakChild = child;
        weakGrandchild = grandchild;
        EXPECT_EQ(grandchild->superview(), child);
    }
    EXPECT_TRUE(weakRoot.expired());
    EXPECT_TRUE(weakChild.expired());
    EXPECT_TRUE(weakGrandchild.expired());
}

TEST(ViewTree, ASubviewOutlivingItsParentSeesNoSuperview) {
    auto child = View::create();
    {
        auto parent = View::create();
        parent->addSubview(child);
    }
    // The parent went away at the end of the block while the child lives on; its link upwards must
    // read as null and not dangle.
    EXPECT_EQ(child->superview(), nullptr);
}

TEST(ViewTree, DescriptionUsesThePlatformClassName) {
    auto v = View::create({1, 2, 30, 40});
    v->setTag(5);
    v->setHidden(true);
    const std::string d = v->description();
    // rfind with position 0 matches at the start or not at all, so this is a prefix test that
    // leaves the address after 0x unchecked.
    EXPECT_EQ(d.rfind("<UIView: 0x", 0), 0u);
    EXPECT_NE(d.find("frame = (1 2; 30 40)"), std::string::npos);
    EXPECT_NE(d.find("tag = 5"), std::string::npos);
    EXPECT_NE(d.find("hidden = YES"), std::string::npos);
    EXPECT_EQ(ui::Window::create()->description().rfind("<UIWindow", 0), 0u);
}

}  // namespace
