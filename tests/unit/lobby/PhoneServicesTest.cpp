/*
 * Checks how links, SMS codes, push messages and location fixes travel from the fake phone
 * services to the lobby. A test hands an event to a fake service, then reads the outcome from the
 * scripts sent to the page, the fields of the root object and link manager, or the device
 * notifications. The recorded scripts build up as the lobby loads, so tests filter them or clear
 * them before the event of interest. Scene changes and component starts happen in frames, hence
 * the Step or StepFor calls before many of the checks.
 */
#include <gtest/gtest.h>

#include "app/TzPreference.h"
#include "device/LocationManager.h"
#include "lobby/FirebaseManager.h"
#include "lobby/Nofifications.h"
#include "lobby/ProcessDeepLinkMngr.h"
#include "lobby/SmsReceiver.h"
#include "platform/headless/HeadlessNetworkReachability.h"
#include "platform/headless/PhoneControl.h"
#include "tests/support/LogCapture.h"
#include "tests/unit/lobby/LobbyFixture.h"

namespace ludo::testing {
namespace {

class PhoneServicesTest : public LobbyFixture {
  protected:
    // Keeps just the payment status calls, in the order they were sent, so the scripts pushed by a
    // page load don't disturb the comparisons. The result is empty when no such call was made.
    std::vector<std::string> StatusPages() {
        std::vector<std::string> found;
        for (const auto& script : Scripts()) {
            if (script.starts_with("openPaymentStatusPage(")) {
                found.push_back(script);
            }
        }
        return found;
    }
};

TEST_F(PhoneServicesTest, APaymentLinkInTheLobbyShowsItsStatusAtOnce) {
    OpenLobby();
    ASSERT_TRUE(appLinks->Deliver("ludo://payment?AddCash=TX1&other=x"));
    // The reference ends at the ampersand: "AddCash=TX1&other=x" yields TX1, while deeplinkURL
    // keeps the whole link.
    EXPECT_EQ(StatusPages(), (std::vector<std::string>{"openPaymentStatusPage('TX1')"}));
    EXPECT_EQ(ProcessDeepLinkMngr::Instance->deeplinkURL, "ludo://payment?AddCash=TX1&other=x");
    EXPECT_FALSE(ProcessDeepLinkMngr::Instance->isExit);
}

TEST_F(PhoneServicesTest, APaymentLinkDuringAGameWaitsForTheLobbysLandingAndGoesWithTheUser) {
    // The login has to be stored before the lobby loads, because the payment reference later
    // travels inside the user record. With no stored user the page receives an empty one.
    ASSERT_TRUE(TzPreference::saveLoggedInData(R"({"playerId":"P1","authToken":{"accessToken":"t"}})"));
    OpenLobby();
    Post("JoinTable", R"({"playerId":"P1"})");
    StepFor(0.1);
    ASSERT_EQ(ActiveScene(), "GamePlayScene");
    ASSERT_TRUE(appLinks->Deliver("ludo://payment?AddCash=TX1"));
    ProcessDeepLinkMngr& links = *ProcessDeepLinkMngr::Instance;
    // Outside the lobby the link is only parsed and kept. isExit stays true until a landing on the
    // dashboard has used it up.
    EXPECT_TRUE(links.isExit);
    EXPECT_EQ(links.UrlFX, "AddCash");
    EXPECT_EQ(links.UrlFXValue, "TX1");
    OpenLobby();
    // The user pushed into the page carries the payment reference.
    const auto& scripts = Scripts();
    // A load sends the version, token, user and dashboard calls, so index 3 is the dashboard call.
    // The assertion also guards that index.
    ASSERT_EQ(scripts.size(), 4u);
    EXPECT_NE(scripts[3].find("\"addCashTxnId\":\"TX1\""), std::string::npos);
    // The first landing shows the status and clears the waiting link; the second finds nothing
    // left, so the status page opens once.
    Post("DashboardLanding");
    Post("DashboardLanding");
    EXPECT_EQ(StatusPages(), (std::vector<std::string>{"openPaymentStatusPage('TX1')"}));
    EXPECT_FALSE(links.isExit);
}

TEST_F(PhoneServicesTest, APaymentLinkInThePaymentSceneReturnsToTheLobby) {
    OpenLobby();
    loop.Scenes().LoadScene("PaymentScene");
    StepFor(0.1);
    ASSERT_EQ(ActiveScene(), "PaymentScene");
    // The loader is switched on by hand so that the check at the end proves the return to the
    // lobby hides it.
    root->Loader_Obj->SetActive(true);
    ASSERT_TRUE(appLinks->Deliver("ludo://payment?AddCash=TX7"));
    StepFor(0.1);
    EXPECT_EQ(ActiveScene(), "MainDashBoard");
    EXPECT_FALSE(root->Loader_Obj->ActiveSelf());
}

struct IgnoredLink {
    const char* why;
    const char* url;
};

TEST_F(PhoneServicesTest, LinksWithoutAPlainPaymentReferenceOfTheAppsSchemeChangeNothing) {
    // Each link breaks one rule. The quoted reference, for example, decodes to TX1');alert(1)//,
    // whose quote would end the single-quoted script argument early. The key is matched by exact
    // name and case, so neither addcash nor AddCashX counts.
    const std::vector<IgnoredLink> links = {
        {"AddCash only in the path", "ludo://AddCash/done?ref=TX1"},
        {"another scheme", "https://evil.example/?AddCash=TX1"},
        {"a reference with a quote", "ludo://payment?AddCash=TX1%27)%3Balert(1)%2F%2F"},
        {"a reference too long",
         "ludo://payment?AddCash=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
        {"an empty reference", "ludo://payment?AddCash="},
        {"other letter case", "ludo://payment?addcash=TX1&AddCashX=TX2"},
        {"no link", ""},
    };
    OpenLobby();
    // The links are delivered during a game because an accepted link would then stay visible in
    // isExit and UrlFXValue. In the lobby it would be used at once and isExit would be false
    // either way.
    Post("JoinTable", R"({"playerId":"P1"})");
    StepFor(0.1);
    for (const auto& link : links) {
        appLinks->Deliver(link.url);
        EXPECT_FALSE(ProcessDeepLinkMngr::Instance->isExit) << link.why;
        EXPECT_EQ(ProcessDeepLinkMngr::Instance->UrlFXValue, "") << link.why;
    }
    EXPECT_EQ(ActiveScene(), "GamePlayScene");
}

TEST_F(PhoneServicesTest, TheLinkThatOpenedTheAppIsHandledAtStart) {
    // The opening link must be in place before the new component starts, since it is read during
    // that start, which the next Step runs.
    appLinks->openedWith = "ludo://payment?AddCash=TX5";
    ViewObject& other = loop.Scenes().Survivors().CreateRoot("SecondRoot");
    auto& links = other.AddComponent<ProcessDeepLinkMngr>();
    Step();
    EXPECT_EQ(links.deeplinkURL, "ludo://payment?AddCash=TX5");
    // No lobby has been opened in this test, so the link is held for later, as it is during a
    // game.
    EXPECT_TRUE(links.isExit);
    EXPECT_EQ(links.UrlFXValue, "TX5");
    appLinks->openedWith.clear();
    auto& plain = other.CreateChild("Third").AddComponent<ProcessDeepLinkMngr>();
    Step();
    // Without an opening link the field holds this marker text, not an empty string.
    EXPECT_EQ(plain.deeplinkURL, "[none]");
}

TEST(SmsReceiverTest, TheCodeIsTheFirstWholeWordOfFourToSixDigits) {
    struct Case {
        const char* message;
        const char* code;
    };
    // A longer run of digits is refused, not cut: 12345678 gives no code, not 123456. Digits
    // touching letters are no whole word, but a colon ends a word, so "PIN:9876" gives 9876. With
    // two candidates the first one wins.
    const std::vector<Case> cases = {
        {"Your code is 123456.", "123456"},
        {"Code 12345678", ""},
        {"ab1234cd", ""},
        {"", ""},
        {"1234 then 5678", "1234"},
        {"PIN:9876", "9876"},
        {"123", ""},
        {"code 12345 ok", "12345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SmsReceiver::ExtractOtpFromMessage(c.message), c.code) << c.message;
    }
}

TEST_F(PhoneServicesTest, AnSmsWithoutACodeSendsAnEmptyCode) {
    OpenLobby();
    // Drops the scripts of the page load, so the comparison below sees only what the SMS caused.
    Scripts().clear();
    sms->Deliver("Code 12345678");
    // The page is told even when no code was found; the argument is then empty.
    EXPECT_EQ(Scripts(), (std::vector<std::string>{"submitOTP('')"}));
}

TEST_F(PhoneServicesTest, APushTokenIsKeptButNeverLogged) {
    // Debug output is switched on because a missing token in the log would prove little if no
    // lines were written.
    root->isDebug = true;
    LogCapture log;
    ASSERT_TRUE(push->DeliverToken("device-token-abc"));
    EXPECT_EQ(root->DeviceToken, "device-token-abc");
    EXPECT_EQ(root->DeviceType, "ANDROID");
    EXPECT_EQ(log.Text().find("device-token-abc"), std::string::npos);
    // The line announcing the token is written once, which shows that the event was logged and
    // only its value left out.
    EXPECT_EQ(log.CountStartingWith("Received Registration Token: "), 1u);
    EXPECT_TRUE(push->tokenRegistration);
    EXPECT_TRUE(push->crashOnUncaught);
}

TEST_F(PhoneServicesTest, APushNotificationBecomesADeviceNotificationOnAChannelOfItsOwn) {
    // The fake splits its text at the bar: "Bonus" becomes the title and the rest the body.
    ASSERT_TRUE(push->DeliverNotification("Bonus|You won 10 coins"));
    ASSERT_TRUE(push->DeliverNotification("Again|Second"));
    // A message without a notification part, and below it one with a title but no body, are both
    // dropped. Four deliveries therefore leave two notifications.
    PushService::Message dataOnly;
    dataOnly.from = "server";
    push->DeliverMessage(dataOnly);
    PushService::Message emptyBody;
    emptyBody.hasNotification = true;
    emptyBody.title = "Nothing";
    push->DeliverMessage(emptyBody);
    ASSERT_EQ(notifications->sent.size(), 2u);
    // Every notification sent registers a channel first, so two notifications mean two channels,
    // and each names its own by id.
    ASSERT_EQ(notifications->channels.size(), 2u);
    const auto& channel = notifications->channels[0];
    EXPECT_TRUE(channel.id.ends_with("_id"));
    EXPECT_EQ(channel.name, "Default Channel");
    EXPECT_EQ(channel.importance, 3);
    EXPECT_EQ(channel.description, "Game Notification");
    const auto& first = notifications->sent[0];
    EXPECT_EQ(first.channelId, channel.id);
    EXPECT_EQ(first.notification.title, "Bonus");
    EXPECT_EQ(first.notification.text, "You won 10 coins");
    EXPECT_EQ(first.notification.smallIcon, "icon");
    EXPECT_EQ(first.notification.largeIcon, "logo");
}

TEST_F(PhoneServicesTest, WithoutThePushServicesDependenciesNothingIsSubscribed) {
    auto missing = std::make_shared<HeadlessPushService>();
    missing->available = false;
    // The replacement goes in before the components are added, so that they find the unavailable
    // service when they start.
    PlatformServices::Current().push = missing;
    ViewObject& other = loop.Scenes().Survivors().CreateRoot("SecondPush");
    other.AddComponent<Nofifications>();
    auto& manager = other.AddComponent<FirebaseManager>();
    Step();
    // Two components start here, yet the dependencies are checked once. After the failed check no
    // app is created and no listener is attached, so the delivery below returns false.
    EXPECT_EQ(missing->checks, 1);
    EXPECT_EQ(manager.app, nullptr);
    EXPECT_FALSE(missing->DeliverNotification("a|b"));
}

TEST_F(PhoneServicesTest, TheControlChannelReachesThePageTheLinksTheSmsAndThePush) {
    OpenLobby();
    PhoneControl control;
    // The control only reaches services assigned to it, so each one is wired by hand before its
    // command is used.
    control.webViews = webViews;
    control.sms = sms;
    control.push = push;
    control.deliverLink = [this](const std::string& url) { return appLinks->Deliver(url); };
    std::string error;
    // Handles looks at the command word only and has no effect; Handle carries the command out.
    EXPECT_TRUE(PhoneControl::Handles("page {}"));
    EXPECT_FALSE(PhoneControl::Handles("tap x"));
    Scripts().clear();
    EXPECT_TRUE(control.Handle(R"(page {"type":"Logout","message":""})", error));
    EXPECT_EQ(Scripts().front(), "_clearDataFromStore()");
    EXPECT_TRUE(control.Handle("link ludo://payment?AddCash=TX3", error));
    EXPECT_EQ(Scripts().back(), "openPaymentStatusPage('TX3')");
    EXPECT_TRUE(control.Handle("sms Your code is 4321 now", error));
    EXPECT_EQ(Scripts().back(), "submitOTP('4321')");
    EXPECT_TRUE(control.Handle("push Title|Body text", error));
    EXPECT_EQ(notifications->sent.back().notification.text, "Body text");
    control.network = std::make_shared<HeadlessNetworkReachability>();
    EXPECT_TRUE(control.Handle("network off", error));
    EXPECT_EQ(control.network->Current(), Reachability::NotReachable);
    EXPECT_FALSE(control.Handle("network sideways", error));
    // An unknown word is refused and leaves the earlier state in place, here still off.
    EXPECT_EQ(control.network->Current(), Reachability::NotReachable);
    EXPECT_TRUE(control.Handle("network on", error));
    EXPECT_EQ(control.network->Current(), Reachability::ViaLocalAreaNetwork);
    control.location = location;
    // The commands fail for a missing or extra number, a word in place of a number, nan, a
    // latitude beyond 90 or a longitude beyond 180.
    for (const char* bad : {"location", "location north", "location 12.5", "location 91 0", "location 0 181",
                            "location nan 0", "location 1 2 3"}) {
        EXPECT_FALSE(control.Handle(bad, error)) << bad;
    }
    // None of the refused commands has touched the service: a start would still wait for a fix.
    EXPECT_EQ(location->statusAfterStart, LocationService::Status::Initializing);
    // Puts the service in the middle of a start, so the command must complete a pending start as
    // well as prepare later ones.
    location->status = LocationService::Status::Initializing;
    EXPECT_TRUE(control.Handle("location -33.5 151.25", error));
    EXPECT_EQ(location->status, LocationService::Status::Running) << "a start waiting for a fix gets it";
    EXPECT_EQ(location->statusAfterStart, LocationService::Status::Running);
    // Both numbers have an exact float form, so comparing them for equality is sound.
    EXPECT_EQ(location->reading.latitude, -33.5f);
    EXPECT_EQ(location->reading.longitude, 151.25f);
    PhoneControl empty;
    // With nothing wired, commands fail and give a reason through error.
    EXPECT_FALSE(empty.Handle("sms 1234", error));
    EXPECT_EQ(error, "no one listens for SMS");
    EXPECT_FALSE(empty.Handle("network off", error));
}

// A page's "GetLocation" goes through the root's location component; the fix comes back to the page
// once the service has one, later requests are answered from it at once, and a page of another origin
// never receives it.
TEST_F(PhoneServicesTest, APagesLocationRequestIsAnsweredWithTheFixByTheRootsLocationComponent) {
    auto& manager = root->Object().CreateChild("LocationManager").AddComponent<LocationManager>();
    // The page's request goes through this handle, so it must be set before the page posts.
    root->locationManager = MakeHandle(&manager);
    OpenLobby();
    const auto answers = [this] {
        std::vector<std::string> found;
        for (const auto& script : Scripts()) {
            if (script.starts_with("onLocationReceived(")) {
                found.push_back(script);
            }
        }
        return found;
    };
    const std::string answer =
        R"(onLocationReceived('{"isLocation":true,"latitude":12.5,"longitude":77.25}'))";
    Post("GetLocation");
    StepFor(2);
    EXPECT_EQ(location->starts, 1);
    EXPECT_TRUE(answers().empty()) << "no fix yet";
    // The reading is filled in before the status turns to Running, so a running service never
    // shows an old position.
    location->reading = {12.5f, 77.25f};
    location->status = LocationService::Status::Running;
    StepFor(1.1);
    EXPECT_EQ(answers(), std::vector<std::string>{answer});
    EXPECT_EQ(observer.calls.back().name, "onLocationReceived");
    EXPECT_TRUE(observer.calls.back().args.empty()) << "a position is never written to a trace";
    // The second request is answered within one frame from the running service, without another
    // start.
    Post("GetLocation");
    Step();
    EXPECT_EQ(answers(), (std::vector<std::string>{answer, answer}));
    EXPECT_EQ(location->starts, 1);

    // Empty options lift the limit to the local origin, so the view really shows the foreign page
    // and the component's own check is what gets tested.
    View().Apply({});
    View().LoadUrl("http://127.0.0.1:9999/evil.html");
    StepFor(0.3);
    Post("GetLocation");
    Step();
    EXPECT_EQ(answers().size(), 2u);
}

}  // namespace
}  // namespace ludo::testing
