/*
 * Each wrapped promise raises the count at once and lowers it in whichever handler runs when it
 * settles.
 */
#include "net/QVNetworkActivityInterface.h"

#include "platform/ui/app/Application.h"

// The constructor is private, so make_shared cannot be used; shared_from_this below needs this
// shared owner.
std::shared_ptr<QVNetworkActivityInterface> QVNetworkActivityInterface::create() {
    return std::shared_ptr<QVNetworkActivityInterface>(new QVNetworkActivityInterface());
}

void QVNetworkActivityInterface::setActiveNetworkCalls(long long count) {
    activeNetworkCalls_ = count < 0 ? 0 : count;
    ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(activeNetworkCalls_ > 0);
}

fnd::Promise<fnd::NetworkResponse> QVNetworkActivityInterface::promiseForNetworkPromise(
    const fnd::Promise<fnd::NetworkResponse>& promise) {
    // Counted before chaining: were the decrement to run first, 0 - 1 would be held as 0 and the
    // indicator would stay on.
    setActiveNetworkCalls(activeNetworkCalls_ + 1);
    auto self = shared_from_this();
    return promise.then(
        [self](const fnd::NetworkResponse& response) {
            self->setActiveNetworkCalls(self->activeNetworkCalls_ - 1);
            return response;
        },
        [self](const fnd::Error& error) {
            self->setActiveNetworkCalls(self->activeNetworkCalls_ - 1);
            return fnd::Outcome<fnd::NetworkResponse>(error);
        });
}
