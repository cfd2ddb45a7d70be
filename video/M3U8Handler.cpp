/*
 * Fetches an HLS playlist on a worker, reads it on the main loop and tells a weakly held delegate
 * how it ended. praseUrl picks a reader by address; each reader gives fetch a callback, and
 * finished or failed closes the read. A master playlist adds a stage: its variants go to a
 * resolution sheet, and the pressed button starts a second fetch for that variant. fetch and
 * cancel both raise generation_, so a late answer or deadline that carries an older number is
 * dropped.
 */
#include "video/M3U8Handler.h"

#include "platform/ui/controller/NavigationController.h"
#include "ui/ApplicationShell.h"
#include "core/AppNamedAddresses.h"
#include "core/HostTable.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/text/TextEncoding.h"
#include "platform/ui/controller/ViewController.h"
#include "video/DownManager.h"
#include "video/M3U8Playlist.h"

#include <optional>

namespace {

// The fetched body as UTF-8: the answer's charset when it names one, else UTF-8 when the bytes
// are valid UTF-8, else GB 18030.
std::string decodedText(const fnd::UrlSession::SyncResult& result) {
    const auto& charset = result.response.textEncodingName;
    if (!charset.empty()) {
        // A named charset that does not fit the bytes is not final: the guesses below still get
        // their turn.
        if (auto text = fnd::decodeText(result.data, charset)) return *text;
    }
    if (fnd::decodeText(result.data, "UTF-8")) return result.data;
    // Bytes that fit neither guess are passed on unchanged, so the reader still gets a text.
    return fnd::decodeText(result.data, fnd::kGb18030).value_or(result.data);
}

// A playlist the app does not name itself (a page or another playlist chose it) is outside
// content.
fnd::UrlRequest playlistRequest(const fnd::Url& url) {
    fnd::UrlRequest request(url);
    request.allowsLocalNetwork = isAddressTheAppNames(url);
    return request;
}

}  // namespace

struct M3U8Handler::Fetch {
    explicit Fetch(std::size_t mostBytes) : loads(std::make_shared<fnd::UrlSession::SynchronousLoads>(mostBytes)) {}
    // Shared with the worker that runs the load.
    std::shared_ptr<fnd::UrlSession::SynchronousLoads> loads;
    // Emptied when the deadline fires, so stopFetch does not cancel a task that has already run.
    std::optional<fnd::TaskId> deadline;
};

std::string segmentedVideoOrigin() { return HostTable::shared().host("segmentedVideo"); }

std::shared_ptr<M3U8Handler> M3U8Handler::create() { return std::shared_ptr<M3U8Handler>(new M3U8Handler()); }

// The worker holds its own share of the loads, so letting go of the handler alone would not end a
// running load.
M3U8Handler::~M3U8Handler() { stopFetch(); }

void M3U8Handler::cancel() {
    // An answer already posted to the main loop can't be called back; the new number makes it fail
    // its check there.
    ++generation_;
    stopFetch();
}

void M3U8Handler::stopFetch() {
    if (!fetch_) return;
    if (fetch_->deadline) fnd::RunLoop::main().cancel(*fetch_->deadline);
    fetch_->loads->cancel();
    fetch_.reset();
}

void M3U8Handler::praseUrl(const std::string& url) {
    const auto origin = segmentedVideoOrigin();
    // An empty origin would be a prefix of every address, so it is ruled out before the prefix
    // test.
    if (origin.empty() || url.rfind(origin, 0) != 0) return praseOneM3U8Url(url);
    if (url.find("main.m3u8") != std::string::npos) {
        // Kept until a button of the sheet is pressed, when the download manager gets this master
        // address together with the chosen variant.
        oldURL_ = url;
        return praseSubM3U8Url(url);
    }
    praseCNTVWithPartURL(url);
}

void M3U8Handler::fetch(const std::string& url, std::function<void(const std::string& text)> read) {
    stopFetch();
    const auto generation = ++generation_;
    const std::weak_ptr<M3U8Handler> weak = weak_from_this();
    fetch_ = std::make_shared<Fetch>(mostPlaylistBytes_);
    // Past the deadline the load is cancelled: it ends at once and the read fails.
    fetch_->deadline = fnd::RunLoop::main().postAfter(kReadDeadline, [weak, generation] {
        const auto self = weak.lock();
        if (!self || self->generation_ != generation || !self->fetch_) return;
        self->fetch_->deadline.reset();
        // The generation stays as it is, so the answer of the cancelled load still passes the
        // check below and is reported.
        self->fetch_->loads->cancel();
    });
    fnd::WorkQueue::global().async([weak, url, generation, loads = fetch_->loads, read = std::move(read)] {
        const auto parsed = fnd::Url::parse(url);
        // An address that does not parse takes the same way back as a failed load, so the failure
        // message never comes from inside the caller's own call.
        auto result = parsed ? loads->send(playlistRequest(*parsed)) : fnd::UrlSession::SyncResult{};
        // Integer division accepts 200 to 299: 206 gives 2, while 304 gives 3 and fails.
        const bool ok = parsed && !result.error && result.response.statusCode / 100 == 2;
        auto text = ok ? decodedText(result) : std::string();
        fnd::RunLoop::main().post([weak, generation, ok, text = std::move(text), read] {
            const auto self = weak.lock();
            if (!self || self->generation_ != generation) return;
            // Comes before the callback, because a listener may start a new read from there and a
            // later stop would cancel that one.
            self->stopFetch();
            if (!ok) return self->failed();
            read(text);
        });
    });
}

void M3U8Handler::praseOneM3U8Url(const std::string& url) {
    // The bare this holds because fetch runs the callback only while it has the handler locked.
    fetch(url, [this, url](const std::string& text) { finished(readMediaPlaylist(text, url)); });
}

void M3U8Handler::praseCNTVWithPartURL(const std::string& url) {
    fetch(url, [this, url](const std::string& text) { finished(readMediaPlaylist(text, segmentedMediaBase(url))); });
}

void M3U8Handler::praseSubM3U8Url(const std::string& url) {
    fetch(url, [this, url](const std::string& text) {
        cacheDic_ = readMasterPlaylist(text, url);
        if (cacheDic_.empty()) return failed();
        std::vector<std::string> labels;
        // Labels keep the order of cacheDic_, which lets a button's position be turned back into
        // its entry.
        for (const auto& choice : cacheDic_) labels.push_back(choice.first);
        sheet_ = ui::ActionSheet::create("选择下载的分辨率", weak_from_this(), "取消", std::nullopt, labels);
        std::shared_ptr<ui::View> view;
        const auto shell = ApplicationShell::current();
        if (const auto root = shell ? shell->rootNavigationController() : nullptr) {
            if (const auto top = root->topViewController()) view = top->view();
        }
        sheet_->showInView(view);
    });
}

void M3U8Handler::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) {
    // A sheet that a newer master playlist has replaced no longer matches, and its press is
    // ignored.
    if (&sheet != sheet_.get()) return;
    sheet_.reset();
    const auto first = sheet.firstOtherButtonIndex();
    // If the first choice is button 1, button 3 gives index 2, the third variant.
    const auto index = buttonIndex - first;
    if (buttonIndex == sheet.cancelButtonIndex() || index < 0 || index >= static_cast<long>(cacheDic_.size())) {
        return failed();
    }
    const auto variant = cacheDic_[static_cast<std::size_t>(index)].second;
    DownManager::sharedDownloadManager().updateInfoNameWithDownVideoURL(oldURL_, variant);
    praseCNTVWithPartURL(variant);
}

void M3U8Handler::finished(std::shared_ptr<M3U8Playlist> result) {
    if (!result) return failed();
    // Stored before the message goes out, since the delegate receives only the handler and reads
    // the result from it.
    playlist = std::move(result);
    const auto d = delegate.lock();
    if (d && d->responds(M3U8HandlerDelegate::Op::PraseM3U8Finished)) d->praseM3U8Finished(*this);
}

void M3U8Handler::failed() {
    const auto d = delegate.lock();
    if (d && d->responds(M3U8HandlerDelegate::Op::PraseM3U8Failed)) d->praseM3U8Failed(*this);
}
