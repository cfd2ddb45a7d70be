/*
 * Exercises HttpOperationClient against a loopback server, from building the request to delivering
 * the result. Each call gets a success and a failure callback that record into a Result, and the
 * test waits until one of them has set done. The cases cover parameter encoding, the checks on
 * status, content type and JSON, uploads, downloads to a file, and cancelling through the
 * operation queue.
 */
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/HttpOperationClient.h"
#include "platform/foundation/net/UrlError.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <fstream>

using fnd::HttpOperation;
using fnd::HttpOperationClient;
using fnd::Json;
using qvtest::ReceivedRequest;
using qvtest::Reply;

class HttpOperationClientTest : public AppFolderTest {
protected:
    // Filled by whichever callback comes; error stays empty on success.
    struct Result {
        bool done = false;
        Json value;
        std::string data;
        std::optional<fnd::Error> error;
    };

    // The callbacks hold a reference to the Result, so it must stay alive and in place until the
    // operation has finished.
    HttpOperationClient::JsonSuccess onJson(Result& result) {
        return [&result](HttpOperation&, const Json& value) {
            result.done = true;
            result.value = value;
        };
    }
    HttpOperationClient::Failure onFailure(Result& result) {
        return [&result](HttpOperation&, const fnd::Error& error) {
            result.done = true;
            result.error = error;
        };
    }
    // A failed ASSERT_TRUE leaves only this helper, not the test that called it.
    void wait(Result& result) { ASSERT_TRUE(qvtest::runUntil([&] { return result.done; })); }

    // Must stay declared before client, whose initializer asks the running server for its URL.
    qvtest::LoopbackServer server;
    HttpOperationClient client{server.url("/bbs/")};
};

TEST_F(HttpOperationClientTest, GetEncodesParametersAndParsesJson) {
    server.route("GET", "/bbs/forum/list", [](const ReceivedRequest& request) {
        return Reply::json("{\"fid\":\"" + request.param("fid") + "\",\"q\":\"" + request.param("q") + "\"}");
    });
    Result result;
    // The path already has a query, so the parameters must be added to it rather than replace it.
    // The number 3 arrives as the text "3".
    client.GET("forum/list?page=1", {{"fid", 3}, {"q", "中 & ="}}, onJson(result), onFailure(result));
    wait(result);
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.value, (Json{{"fid", "3"}, {"q", "中 & ="}}));
    EXPECT_EQ(server.lastRequest()->param("page"), "1");
}

TEST_F(HttpOperationClientTest, StatusAndContentTypeAreChecked) {
    server.route("GET", "/bbs/missing", [](const ReceivedRequest&) { return Reply::json("{}", 404); });
    server.route("GET", "/bbs/style", [](const ReceivedRequest&) {
        Reply reply = Reply::text("a{}");
        reply.contentType = "text/css";
        return reply;
    });
    // Passes the status and content type checks, so it is the parsing that fails.
    server.route("GET", "/bbs/broken", [](const ReceivedRequest&) { return Reply::json("{oops"); });
    server.route("GET", "/bbs/empty", [](const ReceivedRequest&) { return Reply::text("", 204); });
    const std::pair<const char*, const char*> cases[] = {
        {"missing", "Request failed: not found (404)"},
        {"style", "Request failed: unacceptable content-type: text/css"},
        {"broken", "The data couldn't be read because it isn't in the correct format."},
    };
    for (const auto& [path, text] : cases) {
        Result result;
        client.GET(path, nullptr, onJson(result), onFailure(result));
        wait(result);
        ASSERT_TRUE(result.error) << path;
        EXPECT_EQ(result.error->localizedDescription, text);
    }
    // An empty 204 answer is a success with a null value, not a parse error.
    Result empty;
    client.GET("empty", nullptr, onJson(empty), onFailure(empty));
    wait(empty);
    EXPECT_FALSE(empty.error);
    EXPECT_TRUE(empty.value.is_null());

    // The set is read for later requests too, so the type refused above is now accepted.
    // download() hands over the raw bytes, as "a{}" is not JSON.
    client.acceptableContentTypes.insert("text/css");
    Result widened;
    client.download("style", nullptr, [&](HttpOperation&, const std::string& data) {
        widened.done = true;
        widened.data = data;
    }, onFailure(widened));
    wait(widened);
    EXPECT_EQ(widened.data, "a{}");
}

TEST_F(HttpOperationClientTest, PostPutAndMultipartReachTheServer) {
    server.route("*", "/bbs/echo", [](const ReceivedRequest& request) {
        Json files = Json::array();
        for (const auto& file : request.files) files.push_back({file.name, file.fileName, file.contentType, file.content});
        return Reply::json(Json{{"method", request.method}, {"title", request.param("title")}, {"files", files}}.dump());
    });
    Result post;
    client.POST("echo", {{"title", "你好 a&b"}}, onJson(post), onFailure(post));
    wait(post);
    EXPECT_EQ(post.value["method"], "POST");
    EXPECT_EQ(post.value["title"], "你好 a&b");
    // A space is sent as %20 rather than +, and the & inside the value as %26, so it can't be
    // taken for a separator.
    EXPECT_EQ(server.lastRequest()->body, "title=%E4%BD%A0%E5%A5%BD%20a%26b");

    Result put;
    client.PUT("echo", {{"title", "t"}}, onJson(put), onFailure(put));
    wait(put);
    EXPECT_EQ(put.value["method"], "PUT");

    const auto picture = home() / "pic.png";
    std::ofstream(picture, std::ios::binary) << "PNGDATA";
    std::vector<fnd::UploadPart> parts;
    // A part takes its content either from a file, as here, or from bytes in memory, as the next
    // one does with no file set.
    parts.push_back({"post_pic[]", "imgS0.jpg", "image/png", picture, ""});
    parts.push_back({"post_pic[]", "imgS1.jpg", "image/jpeg", std::nullopt, "JPEGDATA"});
    Result multipart;
    std::int64_t uploaded = 0;
    auto operation = client.multipartPOST("echo", {{"title", "pics"}}, parts, onJson(multipart), onFailure(multipart));
    // Set after the operation was started, yet still in time for the final count checked below.
    operation->setUploadProgressHandler([&](std::int64_t sent, std::int64_t) { uploaded = sent; });
    wait(multipart);
    ASSERT_FALSE(multipart.error);
    EXPECT_EQ(multipart.value["title"], "pics");
    EXPECT_EQ(multipart.value["files"],
              (Json{{"post_pic[]", "imgS0.jpg", "image/png", "PNGDATA"},
                    {"post_pic[]", "imgS1.jpg", "image/jpeg", "JPEGDATA"}}));
    // Progress covers the whole encoded body, with its boundaries and part headers, not just the
    // 15 bytes of the two pictures.
    EXPECT_EQ(uploaded, static_cast<std::int64_t>(server.lastRequest()->body.size()));

    Result unreadable;
    // The file does not exist. The problem must arrive through the failure callback, since the
    // test waits for it there.
    parts[0].file = home() / "gone.png";
    client.multipartPOST("echo", nullptr, parts, onJson(unreadable), onFailure(unreadable));
    wait(unreadable);
    ASSERT_TRUE(unreadable.error);
}

TEST_F(HttpOperationClientTest, DownloadWritesTheFileBeforeSuccess) {
    server.route("GET", "/bbs/file", [](const ReceivedRequest&) { return Reply::json("[1,2]"); });
    Result result;
    const auto target = home() / "Documents/down/file.json";
    client.download("file", nullptr, [&](HttpOperation&, const std::string& data) {
        result.done = true;
        result.data = data;
        // Read inside the success callback: the file has to be complete by then, not merely soon
        // after.
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[1,2]");
    }, onFailure(result), target);
    wait(result);
    EXPECT_EQ(result.data, "[1,2]");
}

TEST_F(HttpOperationClientTest, CancelByTagAndCancelAll) {
    server.route("GET", "/bbs/slow", [](const ReceivedRequest&) {
        Reply reply = Reply::json("{}");
        // Long enough that no operation finishes by itself before it is cancelled.
        reply.delaySeconds = 5;
        return reply;
    });
    fnd::HttpOperationQueue queue(2);
    HttpOperationClient narrow(server.url("/bbs/"), &queue);
    // Sized once and never resized, because the callbacks keep references to its elements.
    std::vector<Result> results(4);
    for (std::size_t i = 0; i < results.size(); ++i) {
        auto operation = narrow.GET("slow", nullptr, onJson(results[i]), onFailure(results[i]));
        // Operations 1 and 3 get tag 7, operations 0 and 2 get tag 8.
        operation->setTag(i % 2 ? 7 : 8);
    }
    // The queue is 2 wide but counts 4, so operations waiting for a place are included.
    EXPECT_EQ(queue.operationCount(), 4u);
    queue.cancelOperationsWithTag(7);
    ASSERT_TRUE(qvtest::runUntil([&] { return results[1].done && results[3].done; }));
    EXPECT_EQ(results[1].error->code, fnd::kUrlErrorCancelled);
    EXPECT_EQ(results[3].error->code, fnd::kUrlErrorCancelled);
    // Cancelling tag 7 must leave the operations tagged 8 alone.
    EXPECT_FALSE(results[0].done);
    queue.cancelAllOperations();
    ASSERT_TRUE(qvtest::runUntil([&] { return results[0].done && results[2].done; }));
    EXPECT_EQ(results[2].error->code, fnd::kUrlErrorCancelled);
    // Lets work still pending on the main loop finish before the queue is expected to be empty.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(queue.operationCount(), 0u);
    // A client given no queue has one of the default width. Nothing is sent to this address.
    EXPECT_EQ(HttpOperationClient("http://bbs.quorvex.test/").queue().width(), fnd::HttpOperationQueue::kDefaultWidth);
}
