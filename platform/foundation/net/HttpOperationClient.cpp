/*
 * Turns a method, a path and JSON parameters into an HTTP operation and sorts its outcome into a
 * success or a failure callback. The public request methods go through makeRequest, which builds
 * URL, headers and body, and then enqueue, which attaches the completion that checks and decodes
 * the reply. A request that could not be built travels as an empty optional, so a bad URL is
 * reported in enqueue. A download with a destination takes two more hops: the write on a file
 * queue, then the callback on the main loop. Settings are read at each call, so changing them
 * affects later requests only.
 */
#include "platform/foundation/net/HttpOperationClient.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/net/FormEncoding.h"
#include "platform/foundation/net/UrlError.h"

#include <system_error>

namespace fnd {

namespace {

// The code is a URL error code, not the HTTP status, which callers find in userInfo: a 404 arrives
// as kUrlErrorBadServerResponse with "statusCode" 404.
Error responseError(long code, const std::string& description, const UrlResponse& response) {
    Error error;
    error.domain = kHttpResponseErrorDomain;
    error.code = code;
    error.localizedDescription = description;
    error.userInfo = {{kErrorFailingUrlStringKey, response.url.absoluteString()},
                      {kLocalizedDescriptionKey, description},
                      {"statusCode", response.statusCode}};
    return error;
}

Error jsonError(const UrlResponse& response) {
    Error error;
    error.domain = kJsonReadingErrorDomain;
    error.code = kJsonReadingErrorCode;
    error.localizedDescription = "The data couldn't be read because it isn't in the correct format.";
    // Reads localizedDescription back, so it has to follow the assignment above.
    error.userInfo = {{kErrorFailingUrlStringKey, response.url.absoluteString()},
                      {kLocalizedDescriptionKey, error.localizedDescription}};
    return error;
}

bool isBlank(const std::string& data) { return data.find_first_not_of(" \t\r\n") == std::string::npos; }

// The parent directory comes first because the target folder may not exist yet; a bare file name
// has no parent and skips that step. The result is that of the write alone.
bool writeDownloadAtomically(const std::filesystem::path& file, const std::string& data) {
    if (file.has_parent_path()) FileSystem::createDirectory(file.parent_path());
    return AtomicFile::write(file, data);
}

// Created on first use and shared by all clients in the process, so file writes stay off the main
// loop.
WorkQueue& fileQueue() {
    static WorkQueue queue("fnd.http.files", 1);
    return queue;
}

}  // namespace

// The queue is borrowed, not owned: one passed in must outlive the client. Null selects the shared
// queue.
HttpOperationClient::HttpOperationClient(std::string baseUrl, HttpOperationQueue* queue)
    : baseUrl_(std::move(baseUrl)), queue_(queue ? queue : &HttpOperationQueue::shared()) {}

std::optional<Url> HttpOperationClient::urlForPath(const std::string& path) const {
    // A path that parses as a full URL wins before the base is looked at, so it works even when
    // baseUrl_ is not a valid URL.
    if (auto absolute = Url::parse(path)) return absolute;
    const auto base = Url::parse(baseUrl_);
    if (!base) return std::nullopt;
    return Url::resolve(path, *base);
}

std::optional<UrlRequest> HttpOperationClient::makeRequest(const std::string& method, const std::string& path,
                                                           const Json& parameters) const {
    auto url = urlForPath(path);
    if (!url) return std::nullopt;
    const std::string query = formEncode(parameters);
    const bool inQuery = method == "GET" || method == "HEAD" || method == "DELETE";
    if (inQuery && !query.empty()) {
        const std::string text = url->withoutFragment();
        url = Url::parse(text + (url->query() ? "&" : "?") + query);
        if (!url) return std::nullopt;
    }
    UrlRequest request(*url, cachePolicy, timeoutInterval);
    request.method = method;
    // Default headers go in before the Content-Type check below, so a client-wide Content-Type is
    // kept and the form type only fills a gap.
    for (const auto& [name, value] : defaultHeaders.fields()) request.headers.set(name, value);
    if (!inQuery) {
        request.body = query;
        if (!request.headers.has("Content-Type"))
            request.headers.set("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
    }
    return request;
}

std::optional<Error> HttpOperationClient::validate(const UrlResponse& response, const std::string& data) const {
    return validateReply(acceptableContentTypes, response, data);
}

// Static, with the types passed in, so that a completion can call it without a client. The status
// is judged first: a 500 with an HTML body is reported as a bad status, not as a bad type.
std::optional<Error> HttpOperationClient::validateReply(const std::set<std::string>& acceptableContentTypes,
                                                        const UrlResponse& response, const std::string& data) {
    if (response.statusCode < 200 || response.statusCode > 299) {
        const std::string text = "Request failed: " + UrlResponse::localizedStringForStatusCode(response.statusCode) +
                                 " (" + std::to_string(response.statusCode) + ")";
        return responseError(kUrlErrorBadServerResponse, text, response);
    }
    // An empty set accepts every type. Otherwise the type must equal an entry exactly. Downloads
    // pass through here too, so with the default set a non-empty image/png body fails.
    if (!data.empty() && !acceptableContentTypes.empty() && !acceptableContentTypes.count(response.mimeType)) {
        const std::string text = "Request failed: unacceptable content-type: " + response.mimeType;
        return responseError(kUrlErrorCannotDecodeContentData, text, response);
    }
    return std::nullopt;
}

std::shared_ptr<HttpOperation> HttpOperationClient::enqueue(std::optional<UrlRequest> request, const std::string& path,
                                                            Reply reply, JsonSuccess jsonSuccess,
                                                            DataSuccess dataSuccess, Failure failure,
                                                            std::optional<std::filesystem::path> destination) {
    // Captures copies and not the client, so an operation may finish after the client is gone, and
    // it is judged by the types that were acceptable when it was enqueued.
    auto completion = [acceptable = acceptableContentTypes, reply, jsonSuccess, dataSuccess, failure, destination](
                          HttpOperation& operation, const UrlResponse& response, const std::string& data,
                          const std::optional<Error>& error) {
        auto fail = [&](const Error& e) {
            if (failure) failure(operation, e);
        };
        // A transport error ends the matter before the reply is looked at, as there may be no
        // usable status or body to judge.
        if (error) return fail(*error);
        if (auto invalid = validateReply(acceptable, response, data)) return fail(*invalid);
        if (reply == Reply::Json) {
            Json value = nullptr;
            // A body of whitespace alone, such as "\r\n", counts as empty and succeeds with null
            // instead of failing to parse.
            if (!isBlank(data)) {
                auto parsed = parseJson(data);
                if (!parsed) return fail(jsonError(response));
                value = std::move(*parsed);
            }
            if (jsonSuccess) jsonSuccess(operation, value);
            return;
        }
        if (!destination) {
            if (dataSuccess) dataSuccess(operation, data);
            return;
        }
        // The callbacks take the operation by reference but run after this completion has
        // returned. The shared pointer keeps it alive across both hops, and the body is copied
        // into the lambda for the same reason.
        auto self = operation.shared_from_this();
        fileQueue().async([self, data, destination, dataSuccess, failure, url = response.url.absoluteString()] {
            const bool written = writeDownloadAtomically(*destination, data);
            // Back to the main loop, where callers expect their callbacks. Success is reported
            // only after the write succeeded, so the file is in place by then.
            RunLoop::main().post([self, data, written, dataSuccess, failure, url] {
                if (!written) {
                    if (failure) failure(*self, makeUrlError(kUrlErrorCannotWriteToFile, url));
                } else if (dataSuccess) {
                    dataSuccess(*self, data);
                }
            });
        });
    };
    if (!request) {
        // The path forms no URL: fail like the transport does for a bad URL.
        UrlRequest empty;
        // This operation is not added to the queue. It gives the caller a handle and the failure
        // callback an operation to receive; the error is posted instead of being delivered through
        // the completion.
        auto operation = HttpOperation::create(empty, completion);
        const Error error = makeUrlError(kUrlErrorBadUrl, path);
        RunLoop::main().post([operation, failure, error] {
            if (failure) failure(*operation, error);
        });
        return operation;
    }
    auto operation = HttpOperation::create(std::move(*request), completion);
    // May start the operation before returning, if the queue has a free place.
    queue_->addOperation(operation);
    return operation;
}

std::shared_ptr<HttpOperation> HttpOperationClient::GET(const std::string& path, const Json& parameters,
                                                        JsonSuccess success, Failure failure) {
    return enqueue(makeRequest("GET", path, parameters), path, Reply::Json, std::move(success), nullptr,
                   std::move(failure));
}

std::shared_ptr<HttpOperation> HttpOperationClient::POST(const std::string& path, const Json& parameters,
                                                         JsonSuccess success, Failure failure) {
    return enqueue(makeRequest("POST", path, parameters), path, Reply::Json, std::move(success), nullptr,
                   std::move(failure));
}

std::shared_ptr<HttpOperation> HttpOperationClient::PUT(const std::string& path, const Json& parameters,
                                                        JsonSuccess success, Failure failure) {
    return enqueue(makeRequest("PUT", path, parameters), path, Reply::Json, std::move(success), nullptr,
                   std::move(failure));
}

std::shared_ptr<HttpOperation> HttpOperationClient::multipartPOST(const std::string& path, const Json& parameters,
                                                                  const std::vector<UploadPart>& parts,
                                                                  JsonSuccess success, Failure failure) {
    // Built with no parameters, because they become parts of the form below instead of a
    // urlencoded body. If the URL is bad, no file is read and enqueue reports the error.
    auto request = makeRequest("POST", path, Json::object());
    if (request) {
        MultipartForm form;
        if (parameters.is_object())
            for (const auto& [key, value] : parameters.items()) form.addField(key, parameterText(value));
        for (const auto& part : parts) {
            if (part.file) {
                // The first file that cannot be read stops the whole request: nothing is sent, and
                // failure gets the file's error through the main loop.
                if (auto error = form.addFile(part.name, *part.file, part.fileName, part.mimeType)) {
                    auto operation = HttpOperation::create(*request, nullptr);
                    RunLoop::main().post([operation, failure, error = *error] {
                        if (failure) failure(*operation, error);
                    });
                    return operation;
                }
            } else {
                form.addData(part.name, part.data, part.fileName, part.mimeType);
            }
        }
        request->body = form.body();
        // Must replace the Content-Type that makeRequest left, whether form type or client
        // default, since the receiver needs this form's boundary to split the body.
        request->headers.set("Content-Type", form.contentType());
    }
    return enqueue(std::move(request), path, Reply::Json, std::move(success), nullptr, std::move(failure));
}

std::shared_ptr<HttpOperation> HttpOperationClient::download(const std::string& path, const Json& parameters,
                                                             DataSuccess success, Failure failure,
                                                             std::optional<std::filesystem::path> destination) {
    return enqueue(makeRequest("GET", path, parameters), path, Reply::Data, nullptr, std::move(success),
                   std::move(failure), std::move(destination));
}

}  // namespace fnd
