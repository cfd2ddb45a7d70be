/*
 * Drives the shared ui::Application through launch, background, foreground, interruption and
 * termination, and checks what its delegate and the notification observers are told, in which
 * order and in which state. Recorder plays both parts and writes to a single log, adding the
 * application state at the moment of the call to the entry. The ApplicationTest fixture installs
 * one as the delegate before a test body runs, and tests clear the log to look at one step alone.
 * Further tests cover opening URLs, local and remote notifications, the status bar, and the
 * counter for ignored interaction.
 */
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/PropertyList.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/app/Application.h"
#include "tests/support/TestEnvironment.h"

#include <functional>
#include <string>
#include <vector>

using ui::Application;
using ui::ApplicationDelegate;
using ui::ApplicationState;

namespace {

// Records the delegate calls and the notifications, in one list, in the order they came.
class Recorder : public ApplicationDelegate {
public:
    // The list is held by reference, so it must outlive the recorder.
    explicit Recorder(std::vector<std::string>& log) : log_(log) {
        for (const char* name : {ui::kApplicationDidFinishLaunchingNotification, ui::kApplicationDidBecomeActiveNotification,
                                 ui::kApplicationWillResignActiveNotification,
                                 ui::kApplicationDidEnterBackgroundNotification,
                                 ui::kApplicationWillEnterForegroundNotification,
                                 ui::kApplicationWillTerminateNotification,
                                 ui::kApplicationDidReceiveMemoryWarningNotification}) {
            // The callback captures this, so the registration must not outlast the object; the
            // destructor removes it under the same key.
            fnd::NotificationCenter::defaultCenter().addObserver(this, name, [this](const fnd::Notification& n) {
                log_.push_back(n.name + stateSuffix());
            });
        }
    }
    ~Recorder() override { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

    // Only the URL form is claimed as supported. The life cycle calls below arrive even though
    // this answers false for every other Op.
    bool responds(Op op) const override { return op == Op::OpenURLSourceApplicationAnnotation; }
    bool applicationWillFinishLaunchingWithOptions(Application&, const fnd::Json&) override {
        return note("willFinishLaunching");
    }
    bool applicationDidFinishLaunchingWithOptions(Application&, const fnd::Json& options) override {
        // Kept as a copy so that a test can compare the options after launch has returned.
        options_ = options;
        return note("didFinishLaunching");
    }
    void applicationDidBecomeActive(Application&) override { note("didBecomeActive"); }
    void applicationWillResignActive(Application&) override { note("willResignActive"); }
    void applicationDidEnterBackground(Application&) override { note("didEnterBackground"); }
    void applicationWillEnterForeground(Application&) override { note("willEnterForeground"); }
    void applicationWillTerminate(Application&) override { note("willTerminate"); }
    void applicationDidReceiveMemoryWarning(Application&) override { note("memoryWarning"); }
    void applicationDidReceiveLocalNotification(Application&, const fnd::Json& userInfo) override {
        note("local " + userInfo.value("title", std::string()));
    }
    bool applicationOpenURLSourceApplicationAnnotation(Application&, const std::string& url, const std::string& source,
                                                       const fnd::Json&) override {
        note("openURL " + url + " from " + source);
        return url.rfind("qv:", 0) == 0;
    }

    fnd::Json options_;

private:
    // Asks the application at the moment of the call, so the log shows on which side of a state
    // change it came. For example, willResignActive is logged as active because the state has not
    // moved yet, while didEnterBackground is already logged as background.
    static std::string stateSuffix() {
        switch (Application::sharedApplication().applicationState()) {
            case ApplicationState::Active: return " [active]";
            case ApplicationState::Inactive: return " [inactive]";
            case ApplicationState::Background: return " [background]";
        }
        return "";
    }
    // The result is always true so that the two launch callbacks can return it directly and accept
    // the launch.
    bool note(const std::string& what) {
        log_.push_back(what + stateSuffix());
        return true;
    }
    std::vector<std::string>& log_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { app.setDelegate(delegate); }
    // Declared before the delegate because the delegate's initialiser takes a reference to it.
    // Members are built in this order and destroyed in reverse.
    std::vector<std::string> log;
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>(log);
    Application& app = Application::sharedApplication();
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(ApplicationTest, LifecycleFollowsThePlatformOrder) {
    struct Step {
        const char* name;
        std::function<bool()> drive;
        Log expected;
        ApplicationState after;
    };
    // The steps are one continuous story, each starting in the state the one before left, so they
    // cannot be reordered or run alone. The last shows that ending an active application first
    // takes it through resigning and the background: six entries, with willTerminate coming only
    // once the state is background.
    const std::vector<Step> steps = {
        {"launch", [&] { return app.launch(fnd::Json{{"k", 1}}); },
         {"willFinishLaunching [inactive]", "didFinishLaunching [inactive]",
          "UIApplicationDidFinishLaunchingNotification [inactive]", "didBecomeActive [active]",
          "UIApplicationDidBecomeActiveNotification [active]"},
         ApplicationState::Active},
        {"home button", [&] { return app.enterBackground(); },
         {"willResignActive [active]", "UIApplicationWillResignActiveNotification [active]",
          "didEnterBackground [background]", "UIApplicationDidEnterBackgroundNotification [background]"},
         ApplicationState::Background},
        {"back again", [&] { return app.enterForeground(); },
         {"willEnterForeground [background]", "UIApplicationWillEnterForegroundNotification [background]",
          "didBecomeActive [active]", "UIApplicationDidBecomeActiveNotification [active]"},
         ApplicationState::Active},
        {"incoming call", [&] { return app.resignActive(); },
         {"willResignActive [active]", "UIApplicationWillResignActiveNotification [active]"},
         ApplicationState::Inactive},
        {"call declined", [&] { return app.becomeActive(); },
         {"didBecomeActive [active]", "UIApplicationDidBecomeActiveNotification [active]"}, ApplicationState::Active},
        {"killed", [&] { return app.terminate(); },
         {"willResignActive [active]", "UIApplicationWillResignActiveNotification [active]",
          "didEnterBackground [background]", "UIApplicationDidEnterBackgroundNotification [background]",
          "willTerminate [background]", "UIApplicationWillTerminateNotification [background]"},
         ApplicationState::Background},
    };
    for (const auto& step : steps) {
        // Drops the entries of the previous step, so the comparison covers this move alone.
        log.clear();
        EXPECT_TRUE(step.drive()) << step.name;
        EXPECT_EQ(log, step.expected) << step.name;
        EXPECT_EQ(app.applicationState(), step.after) << step.name;
    }
    // The options from the launch step are still those last received, since no later step launches
    // again.
    EXPECT_EQ(delegate->options_, (fnd::Json{{"k", 1}}));
}

TEST_F(ApplicationTest, DriversRefuseMovesThatMakeNoSense) {
    // Before launch there is nothing to leave, so both moves are refused.
    EXPECT_FALSE(app.enterBackground());  // not launched
    EXPECT_FALSE(app.resignActive());
    EXPECT_TRUE(app.launch());
    EXPECT_FALSE(app.launch());
    EXPECT_FALSE(app.becomeActive());  // already active
    // Coming to the foreground is only possible from the background, and the application is active
    // here.
    EXPECT_FALSE(app.enterForeground());
    EXPECT_TRUE(app.enterBackground());
    EXPECT_FALSE(app.enterBackground());
    // An application in the background has already resigned, so it cannot do so again.
    EXPECT_FALSE(app.resignActive());
    EXPECT_TRUE(app.terminate());
    // Cleared after the termination so that the final check proves the refused moves told neither
    // the delegate nor the observers anything.
    log.clear();
    EXPECT_FALSE(app.enterForeground());
    EXPECT_FALSE(app.terminate());
    EXPECT_TRUE(log.empty());
}

// What the app set in its defaults is on disk once it has gone to the background and once it
// ends, without the main loop's later save (a program that quits at once never runs it).
TEST_F(ApplicationTest, DefaultsAreSavedWhenTheAppGoesToTheBackgroundAndWhenItEnds) {
    auto& defaults = fnd::UserDefaults::standard();
    const auto file = qvtest::appHome() / "Library/Preferences/com.quorvex.client.plist";
    ASSERT_TRUE(app.launch());
    defaults.setBool(true, "guideShown");
    ASSERT_TRUE(app.enterBackground());
    // Reads the property list itself and not the defaults object, which would give the value from
    // memory whether or not it had been saved.
    EXPECT_EQ(fnd::PropertyList::readDictionary(file).value_or(fnd::Json()).value("guideShown", false), true);
    ASSERT_TRUE(app.enterForeground());
    defaults.setBool(true, "favouriteKept");
    ASSERT_TRUE(app.terminate());
    // Comes between the save and the read, so that the next line does not merely see the value set
    // a few lines above.
    defaults.resetForTesting();
    EXPECT_TRUE(defaults.boolForKey("favouriteKept"));
}

TEST_F(ApplicationTest, LaunchWithoutOptionsHandsAnEmptyDictionaryAndPostsNoUserInfo) {
    // Starts as a string so that a null afterwards shows the observer really ran and was handed no
    // user info.
    fnd::Json seen = "unset";
    fnd::NotificationCenter::defaultCenter().addObserver(
        this, ui::kApplicationDidFinishLaunchingNotification, [&](const fnd::Notification& n) { seen = n.userInfo; });
    app.launch();
    // The delegate gets an empty dictionary where the notification carries null, so the two forms
    // of "no options" differ.
    EXPECT_EQ(delegate->options_, fnd::Json::object());
    EXPECT_TRUE(seen.is_null());
    // The callback writes to a local variable, so it has to go before the test returns.
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(ApplicationTest, UrlOpenedFromTheBackgroundArrivesBetweenForegroundAndActive) {
    app.launch();
    app.enterBackground();
    log.clear();
    // The URL is handed over after the foreground calls and before activation, which is why its
    // entry says inactive. The result is true because the recorder accepts the "qv:" prefix.
    EXPECT_TRUE(app.openURLFromSourceApplication("qv://login?code=1", "com.example.wechat"));
    EXPECT_EQ(log, (Log{"willEnterForeground [background]", "UIApplicationWillEnterForegroundNotification [background]",
                        "openURL qv://login?code=1 from com.example.wechat [inactive]", "didBecomeActive [active]",
                        "UIApplicationDidBecomeActiveNotification [active]"}));
    log.clear();
    // The application is already active, so there is no change of state around the call, and the
    // delegate's refusal is passed back.
    EXPECT_FALSE(app.openURLFromSourceApplication("other://x", "src"));
    EXPECT_EQ(log, (Log{"openURL other://x from src [active]"}));
}

TEST_F(ApplicationTest, LocalNotificationsReachTheDelegateInTheirState) {
    const fnd::Json reminder = {{"title", "A vs B"}};
    struct Case {
        const char* name;
        std::function<void(Application&)> prepare;
        bool tapped;
        Log expected;
    };
    // A notification that falls due while active is delivered directly. A tap while active makes
    // the application resign first and become active again after delivery, so the delegate sees it
    // as inactive, just as it does when the tap brings the application back from the background.
    const Case cases[] = {
        {"due while active", [](Application&) {}, false, {"local A vs B [active]"}},
        {"tapped while active", [](Application&) {}, true,
         {"willResignActive [active]", "UIApplicationWillResignActiveNotification [active]", "local A vs B [inactive]",
          "didBecomeActive [active]", "UIApplicationDidBecomeActiveNotification [active]"}},
        {"tapped in the background", [](Application& a) { a.enterBackground(); }, true,
         {"willEnterForeground [background]", "UIApplicationWillEnterForegroundNotification [background]",
          "local A vs B [inactive]", "didBecomeActive [active]", "UIApplicationDidBecomeActiveNotification [active]"}},
    };
    app.launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(app);
        // Cleared after the preparation, whose own move to the background would otherwise be in
        // the log.
        log.clear();
        if (c.tapped) {
            EXPECT_TRUE(app.openLocalNotification(reminder));
        } else {
            app.receiveLocalNotification(reminder);
        }
        EXPECT_EQ(log, c.expected);
        // Also what the next case relies on, since the application is launched only once, before
        // the loop.
        EXPECT_EQ(app.applicationState(), ApplicationState::Active);
    }
    // Once terminated, a tap is refused and a due notification is dropped without a word to the
    // delegate.
    app.terminate();
    log.clear();
    EXPECT_FALSE(app.openLocalNotification(reminder));
    app.receiveLocalNotification(reminder);
    EXPECT_TRUE(log.empty());
}

TEST_F(ApplicationTest, MemoryWarningReachesDelegateThenObservers) {
    app.launch();
    log.clear();
    app.receiveMemoryWarning();
    EXPECT_EQ(log, (Log{"memoryWarning [active]", "UIApplicationDidReceiveMemoryWarningNotification [active]"}));
}

TEST(ApplicationUrlTest, OpensOnlySchemesTheDeviceAnswers) {
    auto& app = Application::sharedApplication();
    struct Case {
        std::string url;
        bool opens;
    };
    // The scheme is matched without regard to case, so "HTTP" opens. "weixin" is well formed but
    // not yet registered, and the last four have no usable scheme: empty text, no colon, nothing
    // before the colon, and a name that starts with a digit.
    const std::vector<Case> cases = {
        {"https://quorvex.test/a", true}, {"HTTP://quorvex.test", true}, {"itms-apps://itunes/app/id1", true},
        {"tel:10086", true},              {"weixin://open", false},      {"", false},
        {"no scheme here", false},        {"://x", false},              {"1abc://x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(app.openURL(c.url), c.opens) << c.url;
    // Registered in mixed case, asked for and later removed in lower case, so the spelling must
    // not matter in any of the three.
    app.registerURLSchemeForTesting("WeiXin");
    EXPECT_TRUE(app.canOpenURL("weixin://open"));
    EXPECT_TRUE(app.openURL("weixin://open"));
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"https://quorvex.test/a", "HTTP://quorvex.test",
                                                          "itms-apps://itunes/app/id1", "tel:10086", "weixin://open"}));
    app.unregisterURLSchemeForTesting("weixin");
    EXPECT_FALSE(app.canOpenURL("weixin://open"));
}

TEST(ApplicationStatusBarTest, OrientationChangePostsWillAndDidWithTheOtherOrientation) {
    auto& app = Application::sharedApplication();
    std::vector<std::pair<std::string, int>> seen;
    // An empty name receives notifications of every kind, hence the filter on the first line. The
    // address of the list serves as the observer key for the removal at the end.
    fnd::NotificationCenter::defaultCenter().addObserver(&seen, "", [&](const fnd::Notification& n) {
        if (n.name.find("StatusBarOrientation") == std::string::npos) return;
        seen.emplace_back(n.name, n.userInfo[ui::kApplicationStatusBarOrientationUserInfoKey].get<int>());
        // During the "will" notification the application still reports the old orientation, 1, and
        // during "did" the new one, 4. The user info carries the opposite value: 4 with "will" and
        // 1 with "did".
        EXPECT_EQ(static_cast<int>(app.statusBarOrientation()),
                  n.name == ui::kApplicationWillChangeStatusBarOrientationNotification ? 1 : 4);
    });
    app.setStatusBarOrientation(ui::InterfaceOrientation::LandscapeLeft);
    // Setting the same orientation again must post nothing, so the list below stays at two
    // entries.
    app.setStatusBarOrientation(ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{
                        {ui::kApplicationWillChangeStatusBarOrientationNotification, 4},
                        {ui::kApplicationDidChangeStatusBarOrientationNotification, 1}}));
    // In landscape the bar is 20 wide and 667 tall, so the frame does not turn with the interface.
    EXPECT_EQ(app.statusBarFrame(), gfx::Rect(0, 0, 20, 667));
    app.setStatusBarHidden(true, true);
    EXPECT_EQ(app.lastStatusBarAnimation(), ui::StatusBarAnimation::Fade);
    // A hidden bar takes up no space, and its frame is the empty rectangle.
    EXPECT_EQ(app.statusBarFrame(), gfx::Rect());
    fnd::NotificationCenter::defaultCenter().removeObserver(&seen);
}

TEST(ApplicationCountersTest, IgnoringInteractionNestsAndNeverGoesNegative) {
    auto& app = Application::sharedApplication();
    // An end without a begin must leave the count at zero. If it fell to -1, the two begins and
    // one end below would bring it to 0, and the check that events are still ignored would fail.
    app.endIgnoringInteractionEvents();
    EXPECT_FALSE(app.isIgnoringInteractionEvents());
    app.beginIgnoringInteractionEvents();
    app.beginIgnoringInteractionEvents();
    app.endIgnoringInteractionEvents();
    EXPECT_TRUE(app.isIgnoringInteractionEvents());
    app.endIgnoringInteractionEvents();
    EXPECT_FALSE(app.isIgnoringInteractionEvents());
}

namespace {

// A delegate that answers the fetch-completion form of a push.
class PushRecorder : public Recorder {
public:
    using Recorder::Recorder;
    // Replaces the answer of Recorder, so this delegate claims the push form and no longer the URL
    // one.
    bool responds(Op op) const override { return op == Op::DidReceiveRemoteNotificationFetchCompletionHandler; }
    void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
        Application& application, const fnd::Json& userInfo, std::function<void(ui::BackgroundFetchResult)>) override {
        pushes.push_back(userInfo);
        // Noted during the call, because the application has moved on to active by the time launch
        // returns.
        states.push_back(application.applicationState());
    }
    std::vector<fnd::Json> pushes;
    std::vector<ApplicationState> states;
};

}  // namespace

TEST_F(ApplicationTest, APushInTheLaunchOptionsReachesTheDelegateBeforeItIsActive) {
    std::vector<std::string> pushLog;
    const auto pushDelegate = std::make_shared<PushRecorder>(pushLog);
    // Takes the place of the fixture's delegate. That recorder remains registered for
    // notifications and goes on writing to log, so the new one is given a list of its own.
    app.setDelegate(pushDelegate);
    const fnd::Json payload = {{"module_name", "news"}, {"module_no", 1}};
    ASSERT_TRUE(app.launch(fnd::Json{{ui::kApplicationLaunchOptionsRemoteNotificationKey, payload}}));
    // Stops the test if nothing arrived, as both lists are indexed next. Exactly one is expected,
    // so a second delivery of the same push would fail too.
    ASSERT_EQ(pushDelegate->pushes.size(), 1u);
    EXPECT_EQ(pushDelegate->pushes[0], payload);
    EXPECT_EQ(pushDelegate->states[0], ApplicationState::Inactive);
    EXPECT_EQ(app.applicationState(), ApplicationState::Active);
}

TEST_F(ApplicationTest, LaunchOptionsWithoutAPushDeliverNone) {
    std::vector<std::string> pushLog;
    const auto pushDelegate = std::make_shared<PushRecorder>(pushLog);
    app.setDelegate(pushDelegate);
    // The key is present, but its value is a string and not a dictionary. The launch still
    // succeeds and no push is delivered.
    ASSERT_TRUE(app.launch(fnd::Json{{ui::kApplicationLaunchOptionsRemoteNotificationKey, "not a payload"}}));
    EXPECT_TRUE(pushDelegate->pushes.empty());
}
