#pragma once

#include "platform/ui/core/Event.h"
#include "platform/ui/core/Touch.h"

#include <memory>

namespace ui {

class View;

// The base of everything that receives touches: views, the window, and (later) controllers.
//
// The responder chain: view -> its controller (when one manages it) -> superview -> ... ->
// window -> the application's responder. nextResponder() is virtual so that controllers can
// take their place in it. The default touch handlers pass the touches up the chain.
class Responder : public std::enable_shared_from_this<Responder> {
public:
    virtual ~Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    // First responder (one per process: the key window's). becomeFirstResponder asks the
    // current one to resign first and fails when it refuses.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<Responder> currentFirstResponder();

    // For controllers: the view that a window installs when this responder becomes its root
    // view controller. Plain responders and views have none.
    virtual std::shared_ptr<View> viewForRootInstallation() { return nullptr; }
    // Told once that view has been added to the window as its root view.
    virtual void rootViewDidMoveToWindow() {}

    // shared_from_this / weak_from_this as a subclass type (null when it is not one).
    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }
    template <class T>
    std::shared_ptr<const T> sharedAs() const {
        return std::dynamic_pointer_cast<const T>(weak_from_this().lock());
    }
    template <class T>
    std::weak_ptr<T> weakAs() {
        return sharedAs<T>();
    }

    static void resetForTesting();

protected:
    Responder() = default;
};

}  // namespace ui
