/*
 * Drives the feedback chat, the contact form, the chat cells and the request functions, and checks
 * both what goes over the wire and what the screen shows. The server-backed tests set an answer
 * for a path, open a screen or call a request function, wait until the requests have arrived and
 * the loads have ended, and then read parameters, message ids, toasts or navigation depth. An
 * answer has to be set before the action that asks for it, and request lists grow through a whole
 * test, so counts are taken before the action. The cell tests need no server and work with a fixed
 * text measurer instead.
 */
#include "account/QVChatMessage.h"
#include "account/QVChatMessageViewCell.h"
#include "account/QVContactViewCell.h"
#include "account/QVContactViewController.h"
#include "account/QVFeedbackChatViewController.h"
#include "account/QVFeedbackInputTextView.h"
#include "account/QVFeedbackPushObject.h"
#include "account/RequsetManagerFeedback.h"
#include "core/YHKeychain.h"
#include "forum/KRTBBSInputTextView.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/kits/PushService.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "tests/account/AccountTestSupport.h"
#include "ui/QVTableView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>

namespace {

using qvtest::Reply;

// Status is passed as text: "0" marks the user's own message and "1" one from the other side. No
// width or height is set, so the picture test builds its own record.
fnd::Json chatMessage(const std::string& id, const std::string& status, const std::string& content) {
    return {{"id", id}, {"status", status}, {"content", content}, {"thumb_url", ""}, {"url", ""}};
}

// The list keeps the order given here, which the chat tests later compare with the order on
// screen.
fnd::Json messages(std::initializer_list<fnd::Json> list) {
    return {{"status", true}, {"data", fnd::Json(list)}, {"msg", ""}};
}

// The feedback host on the loopback server: each path answers what the test set for it.
class FeedbackTest : public accounttest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The space and the ampersand are deliberate: if the id went out unescaped, the uuid read
        // back from a request would no longer match.
        YHKeychain::keyChainSave("com.quorvex.client.udid", fnd::Json("UD 1&2"));
        for (const char* path : {"/api/feedback/content", "/api/feedback/upmore", "/api/feedback/downmore",
                                 "/api/feedback/add", "/api/feedback/uploadimg", "/api/feedback/userinfo",
                                 "/api/autoresponse/content", "/api/feedback/userexist"}) {
            // Each path starts with a successful but empty reply, so a test sets only the paths it
            // is about.
            answers[path] = Reply::json(R"({"status":true,"data":[]})");
            // The answer is looked up at each request and copied out under the lock, so a test can
            // change a reply between two requests without routing the path again.
            plain.route("*", path, [this, path = std::string(path)](const auto&) {
                std::lock_guard lock(mutex);
                return answers[path];
            });
        }
    }
    // Replaces the whole reply, so a delay set earlier is dropped unless it is passed again. The
    // delay, in seconds, keeps a request open long enough to test what happens meanwhile.
    void answer(const std::string& path, const fnd::Json& reply, double delay = 0) {
        std::lock_guard lock(mutex);
        answers[path] = Reply::json(reply.dump());
        answers[path].delaySeconds = delay;
    }
    std::vector<qvtest::ReceivedRequest> requestsTo(const std::string& path) const { return plain.requestsTo(path); }
    // The count is the total since the test began, not the number of new requests; callers that
    // repeat an action pass the earlier total plus one. A failed ASSERT here leaves only this
    // helper, and the calling test carries on.
    void waitFor(const std::string& path, std::size_t count) {
        ASSERT_TRUE(qvtest::runUntil([&] { return requestsTo(path).size() >= count; })) << path;
        qvtest::waitForLoadsToEnd();
        settle();
    }
    // Pushing the controller is enough to start the first load and the polling, so replies the
    // chat needs must be in place before this call.
    std::shared_ptr<QVFeedbackChatViewController> openChat() {
        auto chat = ui::ViewController::create<QVFeedbackChatViewController>();
        push(chat);
        return chat;
    }
    // Comparing the ids as one ordered list catches a missing, repeated or misplaced message in a
    // single check.
    static std::vector<std::string> ids(const QVFeedbackChatViewController& chat) {
        std::vector<std::string> shown;
        for (const auto& message : chat.chats()) shown.push_back(message.messageId);
        return shown;
    }

    // Taken by the route handlers when they read a reply and by the tests when they change one.
    std::mutex mutex;
    std::map<std::string, Reply> answers;
};

TEST(ChatMessageTest, SenderIsTheUserWhenStatusReadsAsZero) {
    // The status is judged by its numeric value: "abc" reads as zero and so counts as the user's,
    // while "2" is not zero and counts as the other side's.
    const struct {
        fnd::Json status;
        bool sender;
    } cases[] = {{"1", false}, {"0", true}, {nullptr, true}, {"abc", true}, {"2", false}, {0, true}, {1, false}};
    for (const auto& c : cases) {
        fnd::Json json{{"id", "15"}, {"content", "x"}};
        // A null case leaves the key out altogether, which covers a record without any status.
        if (!c.status.is_null()) json["status"] = c.status;
        const auto message = fnd::modelFromJson<QVChatMessage>(json);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->messageId, "15");
        EXPECT_EQ(message->isSender(), c.sender) << c.status.dump();
    }
    // Numbers may arrive as numbers or as text: id 3 becomes "3", and height "300" becomes 300.
    const auto picture = fnd::modelFromJson<QVChatMessage>(
        fnd::Json{{"id", 3}, {"thumb_url", "http://t"}, {"url", "http://u"}, {"width", 400}, {"height", "300"}});
    EXPECT_EQ(picture->messageId, "3");
    EXPECT_TRUE(picture->isPicture());
    EXPECT_DOUBLE_EQ(picture->height, 300);
}

TEST_F(FeedbackTest, RequestsEscapeTheirValuesAndSendOneUploadPerPicture) {
    int answered = 0;
    // The handler refers to a local counter, so the test has to wait for all the answers before it
    // returns.
    const auto count = [&](const RequestResultPtr&) { ++answered; };
    RequsetManagerFeedback::fetchChatMessagesWithCompletionHandler(count, "0");
    // Unescaped, the ampersand in "a&b" would end the category and begin another parameter.
    RequsetManagerFeedback::fetchChatMessagesWithOldMessageId("9 9", "a&b", count);
    RequsetManagerFeedback::fetchChatMessagesWithLastMessageId("", "0", count);
    RequsetManagerFeedback::fetchAutoResponseContentWithCompletionHandler(count, "2");
    RequsetManagerFeedback::sendFeedbackUserExistWithRequestFeedback(count, "7");
    RequsetManagerFeedback::uploadContent("你好 & 再见", "0", count);
    const auto red = gfx::Image::filled(gfx::Color::red(), {4, 4});
    RequsetManagerFeedback::uploadImgs({red, red, red}, "0", count);
    RequsetManagerFeedback::uploadImgs({}, "0", count);
    // Six single requests and three uploads make nine callbacks; the empty picture list adds none.
    ASSERT_TRUE(qvtest::runUntil([&] { return answered == 9; }));

    const auto content = requestsTo("/api/feedback/content").at(0);
    EXPECT_EQ(content.param("uuid"), "UD 1&2");
    EXPECT_EQ(content.param("type"), "2");
    EXPECT_EQ(content.param("category"), "0");
    const auto older = requestsTo("/api/feedback/upmore").at(0);
    EXPECT_EQ(older.param("id"), "9 9");
    EXPECT_EQ(older.param("category"), "a&b");
    EXPECT_EQ(requestsTo("/api/feedback/downmore").at(0).param("id"), "");
    EXPECT_EQ(requestsTo("/api/autoresponse/content").at(0).param("category"), "2");
    // The call was given "7", yet type is expected to be "2", the same as in the content and add
    // requests.
    EXPECT_EQ(requestsTo("/api/feedback/userexist").at(0).param("type"), "2");
    const auto added = requestsTo("/api/feedback/add").at(0);
    EXPECT_EQ(added.method, "POST");
    EXPECT_EQ(added.param("content"), "你好 & 再见");
    EXPECT_EQ(added.param("uuid"), "UD 1&2");
    EXPECT_EQ(added.param("type"), "2");
    const auto uploads = requestsTo("/api/feedback/uploadimg");
    ASSERT_EQ(uploads.size(), 3u);
    // Pictures are not bundled: each request carries one file and names the device again.
    for (const auto& upload : uploads) {
        EXPECT_EQ(upload.files.size(), 1u);
        EXPECT_EQ(upload.param("uuid"), "UD 1&2");
    }
}

TEST_F(FeedbackTest, ReportOpensTheChatOnlyWhenTheServiceAccepts) {
    // Set before the first report, which is expected to carry it as pushid.
    kit::PushService::shared().setRegistrationIDForTesting("PUSH-9");
    // Status 1 counts as accepted and the text "false" as refused. A reply that is not JSON
    // neither opens the chat nor shows a toast.
    const struct {
        const char* name;
        fnd::Json reply;
        bool opens;
        const char* toast;
    } cases[] = {
        {"accepted", {{"status", true}}, true, ""},
        {"accepted as 1", {{"status", 1}}, true, ""},
        {"refused", {{"status", false}}, false, "请求失败，请检查网络重试"},
        {"refused as text", {{"status", "false"}}, false, "请求失败，请检查网络重试"},
        {"not JSON", nullptr, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Null stands for a reply that arrives with code 200 but cannot be parsed.
        if (c.reply.is_null()) {
            std::lock_guard lock(mutex);
            answers["/api/feedback/userinfo"] = Reply::text("<html>", 200);
        } else {
            answer("/api/feedback/userinfo", c.reply);
        }
        // Reports from earlier cases stay in the list, so each case waits for one more than it
        // found.
        const auto before = requestsTo("/api/feedback/userinfo").size();
        // The "2" passed here becomes neither the chat's category nor a category parameter in the
        // report, as the checks below show.
        QVFeedbackPushObject::performPushAfterRequestWithViewController(
            std::static_pointer_cast<ui::ViewController>(shell->menuController), "2");
        waitFor("/api/feedback/userinfo", before + 1);
        const auto chat = std::dynamic_pointer_cast<QVFeedbackChatViewController>(top());
        EXPECT_EQ(chat != nullptr, c.opens);
        EXPECT_EQ(toast(), c.toast);
        if (chat) {
            EXPECT_TRUE(chat->barExit);
            EXPECT_EQ(chat->category(), "0") << "the chat always asks with category 0";
            // All cases share one shell, so the chat is taken off again; otherwise the next case
            // would find it on top even when nothing opened.
            shell->rootNAVC->popViewControllerAnimated(false);
            settle();
        }
        // Lets the toast run out. The last case follows a refused one and expects no toast, so a
        // leftover would fail it.
        qvtest::advance(4);
    }
    // The cases differ only in the reply, so the first report is enough to check what is sent.
    const auto report = requestsTo("/api/feedback/userinfo").at(0);
    const std::map<std::string, std::string> expected{{"qq_account", "000"}, {"wechat_account", ""},
                                                      {"uuid", "UD 1&2"},    {"type", "2"},
                                                      {"appname", "quorvex"}, {"pushid", "PUSH-9"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(report.param(key), value) << key;
    EXPECT_FALSE(report.param("appver").empty());
    EXPECT_EQ(report.params.count("category"), 0u);
}

// Follows one chat through first load, overlapping poll, newer and older messages, background,
// foreground and leaving. Each stage builds on the list and the request counts of the one before,
// so the stages cannot be reordered freely.
TEST_F(FeedbackTest, ChatLoadsPollsEveryTwoSecondsOneAtATimeAndShowsEachMessageOnce) {
    answer("/api/feedback/content", messages({chatMessage("1", "1", "您好"), chatMessage("2", "0", "推送没声音")}));
    // The first poll goes out before the conversation is known and brings it again.
    answer("/api/feedback/downmore", messages({chatMessage("1", "1", "您好"), chatMessage("2", "0", "推送没声音")}), 0.3);
    const auto chat = openChat();
    EXPECT_EQ(chat->title(), "意见反馈");
    waitFor("/api/feedback/downmore", 1);
    EXPECT_EQ(requestsTo("/api/feedback/downmore")[0].param("id"), "");
    // One poll is already out, so two more ticks would make three requests if each tick sent one
    // regardless. With a reply held back for 0.3 seconds, at most two are allowed.
    qvtest::advance(2);
    qvtest::advance(2);
    EXPECT_LE(requestsTo("/api/feedback/downmore").size(), 2u);
    // Both conditions are needed: the two messages can be there from the first load while a poll
    // that repeats them is still open.
    ASSERT_TRUE(qvtest::runUntil([&] { return !chat->isDownMoreRequesting() && chat->chats().size() == 2; }));
    qvtest::waitForLoadsToEnd();
    settle();
    EXPECT_EQ(ids(*chat), (std::vector<std::string>{"1", "2"})) << "no message twice";

    answer("/api/feedback/downmore", messages({chatMessage("3", "1", "已记录")}));
    // The old count doubles as the index of the next request: with n polls sent, they sit at 0 to
    // n - 1 and the new one at n.
    const auto polls = requestsTo("/api/feedback/downmore").size();
    qvtest::advance(2);
    waitFor("/api/feedback/downmore", polls + 1);
    // The poll after the two messages asks from the last; the page's settling may send one more.
    EXPECT_EQ(requestsTo("/api/feedback/downmore")[polls].param("id"), "2");
    EXPECT_EQ(ids(*chat), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(chat->tableView()->numberOfRowsInSection(0), 3);

    // Older messages go on top in the reply's order.
    answer("/api/feedback/upmore", messages({chatMessage("-2", "0", "a"), chatMessage("0", "1", "b")}));
    chat->fetchUpMore();
    waitFor("/api/feedback/upmore", 1);
    // Older messages are asked for from the id at the top of the list, "1", whereas a poll names
    // the one at the bottom.
    EXPECT_EQ(requestsTo("/api/feedback/upmore")[0].param("id"), "1");
    EXPECT_EQ(ids(*chat), (std::vector<std::string>{"-2", "0", "1", "2", "3"}));
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "feedback-chat.png"));

    // Polling follows the screen and the app's life.
    EXPECT_TRUE(chat->isPolling());
    fnd::NotificationCenter::defaultCenter().post(ui::kApplicationDidEnterBackgroundNotification);
    settle();
    EXPECT_FALSE(chat->isPolling());
    // Taken once polling has stopped. At one poll every two seconds, the six seconds below would
    // add three requests if the timer were still running.
    const auto stopped = requestsTo("/api/feedback/downmore").size();
    qvtest::advance(6);
    qvtest::waitForLoadsToEnd();
    EXPECT_EQ(requestsTo("/api/feedback/downmore").size(), stopped);
    fnd::NotificationCenter::defaultCenter().post(ui::kApplicationWillEnterForegroundNotification);
    waitFor("/api/feedback/downmore", stopped + 1);
    EXPECT_TRUE(chat->isPolling()) << "back in front: an immediate poll";
    // The test still holds the controller here, so it is leaving the screen that ends the polling,
    // not the controller's destruction.
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(chat->isPolling());
}

TEST_F(FeedbackTest, FailuresSpeakOnlyWhenTheServiceRefuses) {
    Reply dropped = Reply::json(R"({"status":true,"data":[]})");
    // Cuts the reply short, so the poll fails in transport and not with an answer from the
    // service.
    dropped.truncateAfter = 3;
    // A failed first load shows a general message and a refused poll shows the service's own msg.
    // A poll that ends in a 500 or a broken reply stays silent, and no case leaves messages in the
    // list.
    const struct {
        const char* name;
        Reply firstLoad, poll;
        const char* toast;
    } cases[] = {
        {"first load not JSON", Reply::text("down"), Reply::json(R"({"status":true,"data":[]})"), "请求失败"},
        {"poll refused", Reply::json(R"({"status":true,"data":[]})"),
         Reply::json(R"({"status":false,"msg":"服务维护中"})"), "服务维护中"},
        {"poll answered 500", Reply::json(R"({"status":true,"data":[]})"), Reply::text("<html>error</html>", 500), ""},
        {"poll dropped", Reply::json(R"({"status":true,"data":[]})"), dropped, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Toast state outlives a chat, so it is cleared to keep one case's message from being read
        // in the next.
        ui::Toast::resetForTesting();
        {
            // Both replies go in together before the chat opens, because opening it sends the load
            // and the first poll.
            std::lock_guard lock(mutex);
            answers["/api/feedback/content"] = c.firstLoad;
            answers["/api/feedback/downmore"] = c.poll;
        }
        const std::size_t loads = requestsTo("/api/feedback/content").size();
        const std::size_t polls = requestsTo("/api/feedback/downmore").size();
        const auto chat = openChat();
        waitFor("/api/feedback/content", loads + 1);
        waitFor("/api/feedback/downmore", polls + 1);
        // The toast may appear some time after the reply, so it is waited for. The silent cases
        // rely on waitFor having let the loads end.
        if (*c.toast) ASSERT_TRUE(qvtest::runUntil([&] { return !toast().empty(); }, 5));
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(chat->chats().empty());
        // Ends this chat's polling before the next case takes its counts.
        shell->rootNAVC->popViewControllerAnimated(false);
        settle();
        qvtest::waitForLoadsToEnd();
    }
}

TEST_F(FeedbackTest, SendingTextAndPicturesUploadsEachAndPollsAfterEverySuccess) {
    const auto chat = openChat();
    waitFor("/api/feedback/downmore", 1);
    const auto& bar = chat->inputTextView();
    bar->textView()->setText("推送没有声音");
    const auto red = gfx::Image::filled(gfx::Color::red(), {4, 4});
    // One call with a text and two pictures is expected to become one add request and two uploads.
    chat->sendMessage(bar->textView()->text(), {red, red});
    waitFor("/api/feedback/add", 1);
    waitFor("/api/feedback/uploadimg", 2);
    // The field empties only once the reply is in, so this has to be waited for and cannot be
    // checked straight after sending.
    ASSERT_TRUE(qvtest::runUntil([&] { return bar->textView()->text().empty(); }));
    EXPECT_EQ(requestsTo("/api/feedback/add")[0].param("content"), "推送没有声音");

    answer("/api/feedback/add", {{"status", false}});
    bar->textView()->setText("再试一次");
    // Sends through the bar, which takes the text from its own field, unlike the direct call
    // above.
    bar->send();
    waitFor("/api/feedback/add", 2);
    EXPECT_EQ(bar->textView()->text(), "再试一次") << "a refused text stays for another try";
    bar->textView()->setText("");
    const auto adds = requestsTo("/api/feedback/add").size();
    bar->send();
    // A request that must not happen cannot be waited for, so the loads are left to finish and the
    // count is compared.
    qvtest::waitForLoadsToEnd();
    EXPECT_EQ(requestsTo("/api/feedback/add").size(), adds) << "nothing typed, nothing sent";
}

class ChatCellTest : public ::testing::Test {
protected:
    // Fixed text measures keep label sizes independent of installed fonts. The measurer is global,
    // so TearDown removes it again.
    void SetUp() override { gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>()); }
    void TearDown() override { gfx::TextMeasurer::install(nullptr); }
    std::shared_ptr<QVChatMessageViewCell> cellFor(const fnd::Json& json) {
        auto cell = QVChatMessageViewCell::create<QVChatMessageViewCell>(ui::TableViewCellStyle::Default,
                                                                         QVChatMessageViewCell::kReuseIdentifier);
        // The positions expected in the cell tests are worked out for this width of 375.
        cell->setFrame({0, 0, 375, 300});
        cell->setChatMessage(*fnd::modelFromJson<QVChatMessage>(json));
        // Frames are only settled by layout, so it is forced here before a test reads them.
        cell->layoutIfNeeded();
        return cell;
    }
};

TEST_F(ChatCellTest, BubblesSitOnTheSpeakersSide) {
    const struct {
        const char* status;
        double avatarX;
        bool right;
    } cases[] = {{"0", 375 - 43, true}, {"1", 8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const auto cell = cellFor(chatMessage("1", c.status, "你好"));
        EXPECT_DOUBLE_EQ(cell->iconImageView()->frame().origin.x, c.avatarX);
        const auto label = cell->contentLabel()->frame();
        EXPECT_GT(label.size.width, 0);
        // The user's label keeps its right edge 63 from the row's edge: a label 100 wide starts at
        // 375 - 63 - 100 = 212. The other side's label starts at 63 whatever its width.
        EXPECT_DOUBLE_EQ(label.origin.x, c.right ? 375 - 63 - label.size.width : 63);
        EXPECT_DOUBLE_EQ(label.origin.y, 16);
        const auto bubble = cell->bubbleButton()->frame();
        // The bubble is 24 wider than the label, with more room on the avatar's side: 9 and 15 for
        // the user, 16 and 8 for the other side. A user's label 100 wide at 212 gives a bubble
        // from 203 to 327, just short of the avatar at 332.
        EXPECT_DOUBLE_EQ(bubble.origin.x, label.origin.x - (c.right ? 9 : 16));
        EXPECT_DOUBLE_EQ(bubble.origin.y, 8);
        EXPECT_DOUBLE_EQ(bubble.size.width, label.size.width + 24);
        EXPECT_DOUBLE_EQ(bubble.size.height, label.size.height + 16);
        EXPECT_TRUE(cell->contentImageView()->isHidden());
    }
}

TEST_F(ChatCellTest, PicturesShowAsWideAsTheRowAllowsAndAZeroWidthAsASquare) {
    const auto table = ui::TableView::create({0, 0, 375, 600});
    // The height follows the scaled width: 284 * 300 / 400 = 213. A zero or negative width gives
    // no usable ratio, so the result is a square of 284 whatever the height.
    const struct {
        double width, height;
        double shownHeight;
    } cases[] = {{400, 300, 213}, {0, 300, 284}, {-5, 10, 284}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const fnd::Json json{{"id", "9"},          {"status", "1"},          {"thumb_url", "http://127.0.0.1:9/t.png"},
                             {"url", "http://u"}, {"width", c.width},       {"height", c.height}};
        const auto message = *fnd::modelFromJson<QVChatMessage>(json);
        const auto shown = QVChatMessageViewCell::imageCompressForSize({message.width, message.height}, 284);
        EXPECT_DOUBLE_EQ(shown.width, 284);
        EXPECT_DOUBLE_EQ(shown.height, c.shownHeight);
        // The row adds 32 to the picture's height, so the 213 picture needs a row of 245. The
        // table must get the same height that the cell is drawn with.
        EXPECT_DOUBLE_EQ(QVChatMessageViewCell::heightOfCellOnTableView(*table, message), c.shownHeight + 32);
        const auto cell = cellFor(json);
        EXPECT_DOUBLE_EQ(cell->bubbleButton()->frame().size.width, 284 + 24);
        // The extra 24 is split evenly around a picture: 12 + 284 + 12 = 308.
        EXPECT_DOUBLE_EQ(cell->contentImageView()->frame().origin.x, 12);
        EXPECT_FALSE(cell->contentImageView()->isHidden());
    }
}

class ContactFormTest : public FeedbackTest {
protected:
    std::shared_ptr<QVContactViewCell> row(long index) {
        return std::dynamic_pointer_cast<QVContactViewCell>(
            form->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, index}));
    }
    // Mimics the order of a real edit: the form is told the range and the new text while the field
    // still holds the old one, and only then does the field change. The result must be what that
    // edit would produce.
    void type(long index, std::size_t at, std::size_t removing, const std::string& text, const std::string& result) {
        auto field = row(index)->textField();
        form->textFieldShouldChangeCharactersInRangeReplacementString(*field, {at, removing}, text);
        field->setText(result);
    }
    bool blue() const {
        return form->alertButton()->backgroundColor() == gfx::Color::rgb255(103, 178, 250);
    }
    // Built with the fixture, so it exists before SetUp runs; each test pushes it once the shell
    // is ready.
    std::shared_ptr<QVContactViewController> form = ui::ViewController::create<QVContactViewController>();
};

TEST_F(ContactFormTest, ButtonColourFollowsWhatIsTyped) {
    push(form);
    EXPECT_EQ(row(0)->titleLabel()->text(), "QQ号码：");
    EXPECT_EQ(row(0)->textField()->keyboardType(), ui::KeyboardType::NumberPad);
    EXPECT_EQ(row(1)->titleLabel()->text(), "微信号码：");
    EXPECT_EQ(row(1)->textField()->keyboardType(), ui::KeyboardType::Default);
    EXPECT_FALSE(blue());
    // The edits run in order on one form, and each starts from the texts the last one left.
    // Deleting the "2" keeps the button blue because the other row still holds "w"; deleting that
    // "w" then turns it off.
    const struct {
        const char* name;
        long row;
        // Both count characters, not bytes: "一" takes three bytes in UTF-8 but is deleted with a
        // length of 1.
        std::size_t at, removing;
        const char* text;
        const char* result;
        bool blue;
    } edits[] = {
        {"first character", 0, 0, 0, "1", "1", true},
        {"deleting it, other empty", 0, 0, 1, "", "", false},
        {"wechat typed", 1, 0, 0, "w", "w", true},
        {"qq typed again", 0, 0, 0, "2", "2", true},
        {"deleting it, other holds text", 0, 0, 1, "", "", true},
        {"several deleted at once", 1, 0, 1, "", "", false},
        {"two typed", 0, 0, 0, "12", "12", true},
        {"selection deleted", 0, 0, 2, "", "", true},
        {"a Chinese character typed", 1, 0, 0, "一", "一", true},
        {"deleting it, other empty", 1, 0, 1, "", "", false},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        type(e.row, e.at, e.removing, e.text, e.result);
        EXPECT_EQ(blue(), e.blue);
    }
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "contact-form.png"));
}

TEST_F(ContactFormTest, SubmittingSendsTheNumbersAndOpensTheChatThenLeavesTheForm) {
    push(form);
    // Set directly, without the edit callback, so the submitted number has to come from the field
    // itself at the time of the tap.
    row(0)->textField()->setText("123456");
    answer("/api/feedback/userinfo", {{"status", false}});
    accounttest::tap(form->alertButton());
    waitFor("/api/feedback/userinfo", 1);
    EXPECT_EQ(toast(), "请求失败，请检查网络重试");
    auto report = requestsTo("/api/feedback/userinfo").at(0);
    EXPECT_EQ(report.param("qq_account"), "123456");
    EXPECT_EQ(report.param("wechat_account"), "");
    // Without a registration id the key is left out, not sent empty.
    EXPECT_EQ(report.params.count("pushid"), 0u);

    answer("/api/feedback/userinfo", {{"status", true}});
    // A refusal keeps the form open, so the same button can be tapped again with the number still
    // in place.
    accounttest::tap(form->alertButton());
    waitFor("/api/feedback/userinfo", 2);
    ASSERT_TRUE(std::dynamic_pointer_cast<QVFeedbackChatViewController>(top()));
    // Read while the chat is on top. One pop must remove two levels: with a stack of root, form
    // and chat, the depth goes from 3 to 1.
    const auto depthWithChat = depth();
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(depth(), depthWithChat - 2) << "back from the chat goes past the form";
}

}  // namespace
