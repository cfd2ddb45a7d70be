#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace fnd {

// A value or an error: what a promise settles with, and what a callback may return.
template <typename T>
class Outcome {
public:
    using ValueType = T;
    Outcome(T value) : content_(std::in_place_index<0>, std::move(value)) {}
    Outcome(Error error) : content_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return content_.index() == 0; }
    const T& value() const { return std::get<0>(content_); }
    const Error& error() const { return std::get<1>(content_); }

private:
    std::variant<T, Error> content_;
};

template <typename T>
class Promise;

namespace promise_detail {

template <typename T>
class State {
public:
    using Callback = std::function<void(const Outcome<T>&)>;

    bool settle(Outcome<T> outcome) {
        std::vector<Callback> callbacks;
        {
            std::lock_guard lock(mutex_);
            if (outcome_) return false;
            outcome_ = std::move(outcome);
            callbacks.swap(callbacks_);
        }
        for (auto& callback : callbacks) run(std::move(callback), *outcome_);
        return true;
    }

    void subscribe(Callback callback) {
        {
            std::lock_guard lock(mutex_);
            if (!outcome_) {
                callbacks_.push_back(std::move(callback));
                return;
            }
        }
        run(std::move(callback), *outcome_);
    }

    std::optional<Outcome<T>> outcome() const {
        std::lock_guard lock(mutex_);
        return outcome_;
    }

private:
    // Callbacks run on the main loop: at once when already on it, else posted to it.
    static void run(Callback callback, const Outcome<T>& outcome) {
        if (RunLoop::isMainThread()) {
            callback(outcome);
        } else {
            RunLoop::main().post([callback = std::move(callback), outcome] { callback(outcome); });
        }
    }

    mutable std::mutex mutex_;
    std::optional<Outcome<T>> outcome_;
    std::vector<Callback> callbacks_;
};

// The value type of the promise that a callback returning R leads to.
template <typename R>
struct ChainValue {
    using Type = R;
};
template <>
struct ChainValue<void> {
    using Type = std::monostate;
};
template <typename U>
struct ChainValue<Outcome<U>> {
    using Type = U;
};
template <typename U>
struct ChainValue<Promise<U>> {
    using Type = U;
};

}  // namespace promise_detail

// The settling side of a promise: resolved or rejected once; later calls are ignored.
template <typename T>
class Deferred {
public:
    Deferred() : state_(std::make_shared<promise_detail::State<T>>()) {}

    bool resolve(T value) const { return state_->settle(Outcome<T>(std::move(value))); }
    bool reject(Error error) const { return state_->settle(Outcome<T>(std::move(error))); }
    bool settle(Outcome<T> outcome) const { return state_->settle(std::move(outcome)); }
    Promise<T> promise() const { return Promise<T>(state_); }

private:
    std::shared_ptr<promise_detail::State<T>> state_;
};

// A result that comes later. then() attaches a success and an error callback, which run on
// the main loop (at once when the promise is already settled and then() is called on the
// main thread, so a rejection made before the callbacks were attached still reaches them).
// What a callback returns settles the next promise: a value (or an Outcome holding one)
// resolves it, an Error (or an Outcome holding one) rejects it, a Promise passes its own
// result on, and a callback returning nothing resolves it with a default value
// (std::monostate when the success callback returns nothing).
template <typename T>
class Promise {
public:
    using ValueType = T;

    static Promise resolved(T value) {
        Deferred<T> deferred;
        deferred.resolve(std::move(value));
        return deferred.promise();
    }
    static Promise rejected(Error error) {
        Deferred<T> deferred;
        deferred.reject(std::move(error));
        return deferred.promise();
    }

    template <typename OnSuccess, typename OnError>
    auto then(OnSuccess onSuccess, OnError onError) const {
        using Result = std::invoke_result_t<OnSuccess, const T&>;
        using U = typename promise_detail::ChainValue<Result>::Type;
        Deferred<U> next;
        state_->subscribe([next, onSuccess = std::move(onSuccess), onError = std::move(onError)](const Outcome<T>& outcome) {
            if (outcome.ok()) {
                settleFrom<U>(next, [&] { return onSuccess(outcome.value()); });
            } else {
                settleFrom<U>(next, [&] { return onError(outcome.error()); });
            }
        });
        return next.promise();
    }

    // Errors pass on to the next promise unchanged.
    template <typename OnSuccess>
    auto then(OnSuccess onSuccess) const {
        using Result = std::invoke_result_t<OnSuccess, const T&>;
        using U = typename promise_detail::ChainValue<Result>::Type;
        return then(std::move(onSuccess), [](const Error& error) { return Outcome<U>(error); });
    }

    bool isSettled() const { return state_->outcome().has_value(); }
    std::optional<Outcome<T>> outcome() const { return state_->outcome(); }

private:
    template <typename>
    friend class Deferred;
    template <typename>
    friend class Promise;

    explicit Promise(std::shared_ptr<promise_detail::State<T>> state) : state_(std::move(state)) {}

    template <typename U, typename Call>
    static void settleFrom(const Deferred<U>& next, Call call) {
        using R = std::invoke_result_t<Call>;
        if constexpr (std::is_void_v<R>) {
            call();
            next.settle(Outcome<U>(U{}));
        } else if constexpr (std::is_same_v<R, Error>) {
            next.reject(call());
        } else if constexpr (std::is_same_v<R, Promise<U>>) {
            call().state_->subscribe([next](const Outcome<U>& outcome) { next.settle(outcome); });
        } else {
            next.settle(Outcome<U>(call()));
        }
    }

    std::shared_ptr<promise_detail::State<T>> state_;
};

}  // namespace fnd
