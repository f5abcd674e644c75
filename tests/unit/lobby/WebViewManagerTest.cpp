/*
 * Exercises the lobby's web view from both sides: messages a page posts, and the scripts, scene
 * changes, stored data and system calls that follow. Tests post a typed message through the fake
 * view, let frames run where the work is spread over time, and compare the recorded effects. The
 * page load itself sends scripts, so many tests clear the record after OpenLobby. Services and
 * stored logins that a load depends on have to be set up before the lobby opens. A final test
 * checks the escaping that lets such values stand inside a quoted script argument.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/TzPreference.h"
#include "lobby/PageScript.h"
#include "lobby/ProcessDeepLinkMngr.h"
#include "platform/KeyInput.h"
#include "platform/codec/Base64.h"
#include "platform/headless/ScriptedKeyInput.h"
#include "protocol/HandHistory.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPictures.h"
#include "tests/unit/lobby/LobbyFixture.h"

namespace ludo::testing {
namespace {

// A user whose name holds a single quote, a backslash and a line break: all three must reach the page
// as they are.
const std::string kUserJson =
    R"({"playerId":"P1","countryCode":"91","mobileNumber":"9876543210","userName":"O'Brien \\ \"Jr\"\nthe 2nd",)"
    R"("secretKey":"s3cr3t-key","authToken":{"accessToken":"tok-123"}})";

// Carries the same token and secret key as the user record, so one search for either text covers
// both records.
const std::string kLaunchJson =
    R"({"mq":{"host":"127.0.0.1","amqpPort":5672},"authorization":{"accessToken":"tok-123"},)"
    R"("tableType":"Pool","templateId":"classic-4","playerId":"P1","secretKey":"s3cr3t-key"})";

// The text a single-quoted script argument stands for, read back as a page's script engine reads it.
std::string Unescape(std::string_view quoted) {
    // The input must not end in a lone backslash, because the character after one is read without
    // a length check.
    std::string out;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            out.push_back(quoted[i]);
            continue;
        }
        const char next = quoted[++i];
        out.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : next);
    }
    return out;
}

class WebViewManagerTest : public LobbyFixture {};

TEST_F(WebViewManagerTest, TheLobbyLoadsTheIndexPageOfTheLocalServerFencedToItsOrigin) {
    OpenLobby();
    HeadlessWebView& view = View();
    ASSERT_EQ(view.loads.size(), 1u);
    EXPECT_EQ(view.loads[0], "http://127.0.0.1:8411/index.html");
    EXPECT_EQ(view.Options().allowedOrigin, kOrigin);
    // The view starts hidden and is shown within a second of the lobby opening.
    EXPECT_FALSE(view.Options().visible);
    EXPECT_FALSE(view.Options().scrolling);
    StepFor(1.0);
    EXPECT_TRUE(view.Options().visible);
    EXPECT_FALSE(view.Options().nativeZoom);
}

TEST_F(WebViewManagerTest, AFinishedLoadPushesVersionTokenAndUserInOrderWithTheUserIntact) {
    // The load reads the stored user, so the record has to exist before the lobby opens.
    ASSERT_TRUE(TzPreference::saveLoggedInData(kUserJson));
    OpenLobby();
    const auto& scripts = Scripts();
    ASSERT_EQ(scripts.size(), 4u);
    EXPECT_EQ(scripts[0], "_setDataInStore( 'ApkVersion', '{\"version\":\"1.0\"}' )");
    EXPECT_EQ(scripts[1], "_setDataInStore( 'authToken', '{\"accessToken\":\"tok-123\"}' )");
    // This opening text is 33 characters long, which is where the comparison of the two user
    // arguments starts further down.
    ASSERT_TRUE(scripts[2].starts_with("_setDataInStore( 'userDetails', '"));
    ASSERT_TRUE(scripts[3].starts_with("navigateToDashboard( '"));
    // The opening text has 22 characters and the closing one 3. Cutting both away leaves the
    // escaped user record alone.
    EXPECT_TRUE(scripts[3].ends_with("' )"));
    // The user is written back from the record, so its text is the record's JSON, name and all.
    const std::string sent = Unescape(scripts[3].substr(22, scripts[3].size() - 22 - 3));
    auto user = JsonMapper::Parse<RequestResponseModel::LoginResponse>(sent);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userName, "O'Brien \\ \"Jr\"\nthe 2nd");
    // Both calls must carry the same user. The cut starts after each opening text and keeps the
    // closing quote and bracket, which are the same in both.
    EXPECT_EQ(scripts[2].substr(33), scripts[3].substr(22));
    // The header joins country code, mobile number and secret key with colons before encoding
    // them.
    EXPECT_EQ(root->authHeader, "Basic " + Base64::Encode(std::string_view("91:9876543210:s3cr3t-key")));

    std::vector<std::string> names;
    // The trace of page calls may name a call but must hold neither the secret key nor the token
    // in its arguments.
    for (const auto& call : observer.calls) {
        names.push_back(call.name);
        for (const auto& arg : call.args) {
            EXPECT_EQ(arg.find("s3cr3t"), std::string::npos);
            EXPECT_EQ(arg.find("tok-123"), std::string::npos);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"_setDataInStore", "_setDataInStore", "_setDataInStore",
                                               "navigateToDashboard"}));
    EXPECT_EQ(observer.calls[0].args, (std::vector<std::string>{"ApkVersion", "{\"version\":\"1.0\"}"}));
    // The token call is traced with its key alone; the version call above keeps its value, as that
    // is no secret.
    EXPECT_EQ(observer.calls[1].args, (std::vector<std::string>{"authToken"}));
}

TEST_F(WebViewManagerTest, AFirstStartPushesTheEmptyUserAndEveryLaterLoadPushesAgain) {
    OpenLobby();
    // With no stored login the same four calls are made, the token and the user being empty.
    EXPECT_EQ(Scripts(), (std::vector<std::string>{
                             "_setDataInStore( 'ApkVersion', '{\"version\":\"1.0\"}' )",
                             "_setDataInStore( 'authToken', '{\"accessToken\":\"\"}' )",
                             "_setDataInStore( 'userDetails', '' )",
                             "navigateToDashboard( '' )",
                         }));
    Post("Refresh");
    StepFor(0.3);
    EXPECT_EQ(View().loads.size(), 2u);
    // The reload uses the same view, so its four scripts are added to the first four.
    EXPECT_EQ(Scripts().size(), 8u);
}

TEST_F(WebViewManagerTest, UpdateObjectStoresTheUserSealedAndSetsTheAuthorisationHeader) {
    OpenLobby();
    Post("UpdateObject", kUserJson);
    EXPECT_EQ(TzPreference::getLoggedInData(), kUserJson);
    // Reads the raw bytes of the stored file. The getter above returns plain text, so only the
    // file can show that the key isn't stored readably.
    std::ifstream file(TzPreference::PathOf(TzPreference::kLoggedInDataKey), std::ios::binary);
    const std::string onDisk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk.find("s3cr3t"), std::string::npos);
    ASSERT_TRUE(root->tempLoginResponse);
    EXPECT_EQ(root->tempLoginResponse->playerId, "P1");
    EXPECT_EQ(root->authHeader, "Basic OTE6OTg3NjU0MzIxMDpzM2NyM3Qta2V5");
}

TEST_F(WebViewManagerTest, LogoutClearsThePageTheStoredUserAndTheHeaderAndTheNextLoadClearsAgain) {
    ASSERT_TRUE(TzPreference::saveLoggedInData(kUserJson));
    OpenLobby();
    Scripts().clear();
    Post("Logout");
    // The order matters: the page's store is emptied before the page is told to refresh.
    EXPECT_EQ(Scripts(), (std::vector<std::string>{"_clearDataFromStore()", "refreshPageAfterLogout()"}));
    EXPECT_EQ(TzPreference::getLoggedInData(), "");
    EXPECT_EQ(root->tempLoginResponse, nullptr);
    EXPECT_EQ(root->authHeader, "");
    Scripts().clear();
    // Loads the current address again to see what a load sends after a logout.
    View().LoadUrl(View().Url());
    StepFor(0.3);
    // After a logout the load clears the page's store instead of sending a token and an empty
    // user, unlike a first start.
    EXPECT_EQ(Scripts(), (std::vector<std::string>{"_setDataInStore( 'ApkVersion', '{\"version\":\"1.0\"}' )",
                                                   "_clearDataFromStore()"}));
}

TEST_F(WebViewManagerTest, JoinTableStoresTheLaunchTakesTheViewDownAndOpensTheGame) {
    OpenLobby();
    // Both flags are set beforehand so that the checks below show that joining a table resets
    // them.
    root->isBack = true;
    root->isPayment = true;
    // The view is fetched before the message, because its stop and disposal are checked after the
    // lobby is gone.
    auto view = webViews->Live();
    Post("JoinTable", kLaunchJson);
    // The view stops loading while the message is still being handled, before any frame runs;
    // disposal comes with the scene change.
    EXPECT_EQ(view->stops, 1);
    ASSERT_TRUE(root->gameInfo_responnse);
    EXPECT_EQ(root->gameInfo_responnse->templateId, "classic-4");
    EXPECT_FALSE(root->isBack);
    EXPECT_FALSE(root->isPayment);
    Step();
    Step();
    EXPECT_EQ(ActiveScene(), "GamePlayScene");
    EXPECT_TRUE(view->IsDisposed());
    EXPECT_FALSE(WebViewManager::Instance->IsUsable());
}

TEST_F(WebViewManagerTest, JoinTableWithoutTheLobbysActionStoresTheLaunchAndOpensNothing) {
    OpenLobby();
    // Opening the game is left to this callback. Without it the launch record is still stored, but
    // the scene stays.
    WebViewManager::Instance->action = nullptr;
    Post("JoinTable", kLaunchJson);
    StepFor(0.1);
    ASSERT_TRUE(root->gameInfo_responnse);
    EXPECT_EQ(ActiveScene(), "MainDashBoard");
}

TEST_F(WebViewManagerTest, AJoinTableWhoseLaunchCannotBeReadLeavesTheLobbyWorking) {
    OpenLobby();
    Post("JoinTable", "not a launch record");
    StepFor(0.1);
    // An unreadable launch leaves no record behind and the view remains usable, so the player can
    // try again.
    EXPECT_EQ(root->gameInfo_responnse, nullptr);
    EXPECT_EQ(ActiveScene(), "MainDashBoard");
    EXPECT_TRUE(WebViewManager::Instance->IsUsable());
}

TEST_F(WebViewManagerTest, MessagesOfNoKnownTypeOrNoJsonDoNothing) {
    OpenLobby();
    Scripts().clear();
    // Covers an empty type, a type in other letter case, a missing type, plain text, empty text,
    // and JSON that is an array instead of an object.
    for (const std::string text : {R"({"type":"","message":"x"})", R"({"type":"joinTable","message":"{}"})",
                                   R"({"message":"Logout"})", "Logout", "", R"(["JoinTable"])"}) {
        View().PostMessage(text);
    }
    StepFor(0.1);
    EXPECT_TRUE(Scripts().empty());
    EXPECT_EQ(ActiveScene(), "MainDashBoard");
    EXPECT_EQ(root->gameInfo_responnse, nullptr);
    EXPECT_FALSE(loop.QuitRequested());
}

TEST_F(WebViewManagerTest, GameHistoryAnswersWithTheStoredGamesNewestFirst) {
    OpenLobby();
    Scripts().clear();
    Post("GameHistory");
    StepFor(0.1);
    ASSERT_EQ(Scripts().size(), 1u);
    // With no games stored the page still gets an answer, an empty list.
    EXPECT_EQ(Scripts()[0], "showGameHistory( '[]' )");

    HandHistory history = HandHistory::InDataFolder();
    // The older game is stored first, so the expected order has to come from the end times, 2000
    // before 1000.
    for (const char* table : {"T-old", "T-new"}) {
        HandHistory::Game game;
        game.tableId = table;
        game.endedAt = std::string(table) == "T-old" ? 1000 : 2000;
        game.dice->outcome = "verified";
        ASSERT_TRUE(history.Store(game, "{\"t\":0,\"kind\":\"message\",\"body\":{}}\n"));
    }
    Scripts().clear();
    Post("GameHistory");
    StepFor(0.1);
    ASSERT_EQ(Scripts().size(), 1u);
    const std::string& script = Scripts()[0];
    ASSERT_TRUE(script.starts_with("showGameHistory( '") && script.ends_with("' )")) << script;
    rapidjson::Document games;
    // The opening text is 18 characters and the closing one 3, so 21 are taken off the length. The
    // rest is unescaped before it is parsed as JSON.
    games.Parse(Unescape(std::string_view(script).substr(18, script.size() - 21)).c_str());
    ASSERT_TRUE(games.IsArray()) << script;
    ASSERT_EQ(games.Size(), 2u);
    EXPECT_STREQ(games[0]["tableId"].GetString(), "T-new");
    EXPECT_STREQ(games[1]["tableId"].GetString(), "T-old");
    EXPECT_STREQ(games[0]["dice"]["outcome"].GetString(), "verified");
}

TEST_F(WebViewManagerTest, ClosePageMessageQuitsTheApp) {
    OpenLobby();
    Post("Close");
    EXPECT_TRUE(loop.QuitRequested());
    // The flag on the root is set along with the quit request.
    EXPECT_TRUE(root->isClose);
}

TEST_F(WebViewManagerTest, StartReadingOtpStartsTheSmsReaderAndItsCodeGoesToThePage) {
    OpenLobby();
    Post("StartReadingOTP");
    EXPECT_EQ(sms->starts, 1);
    Scripts().clear();
    LogCapture log;
    ASSERT_TRUE(sms->Deliver("Your code is 123456."));
    // Only the digits reach the page, not the message around them.
    EXPECT_EQ(Scripts(), (std::vector<std::string>{"submitOTP('123456')"}));
    EXPECT_EQ(log.Text().find("123456"), std::string::npos);
    EXPECT_EQ(observer.calls.back().name, "submitOTP");
    // The call is traced by name, but the code is left out, just as it is kept out of the log.
    EXPECT_TRUE(observer.calls.back().args.empty());
}

TEST_F(WebViewManagerTest, SharingTwiceShowsTwoChoosersAndAsksForNothingGranted) {
    OpenLobby();
    Post("SocialShare", "Join me on Ludo");
    Post("SocialShare", "Join me again");
    StepFor(0.1);
    EXPECT_EQ(intents->shares, (std::vector<HeadlessIntents::Share>{{"Join me on Ludo", "Share via", true},
                                                                    {"Join me again", "Share via", true}}));
    // The permissions already count as granted here, so the walk has nothing to ask for.
    EXPECT_TRUE(permissions->requests.empty());
}

TEST_F(WebViewManagerTest, PermissionsAreAskedOnceEachInOrderAndARefusalStopsTheWalk) {
    OpenLobby();
    permissions->grantAll = false;
    // The microphone comes first in the walk. As it is already granted, the first question is for
    // the camera.
    permissions->granted = {"android.permission.RECORD_AUDIO"};
    Post("SocialShare", "text");
    StepFor(0.1);
    EXPECT_EQ(permissions->requests, (std::vector<std::string>{"android.permission.CAMERA"}));
    permissions->AnswerRequests("android.permission.CAMERA", true);
    StepFor(0.1);
    EXPECT_EQ(permissions->requests.back(), "android.permission.WRITE_EXTERNAL_STORAGE");
    // A refusal ends the walk, so the count stays at two however long the frames run on.
    permissions->AnswerRequests("android.permission.WRITE_EXTERNAL_STORAGE", false);
    StepFor(0.5);
    EXPECT_EQ(permissions->requests.size(), 2u);
}

TEST_F(WebViewManagerTest, OneWalkAsksAtATimeAndEndsWithTheAnswerThatRefuses) {
    OpenLobby();
    permissions->grantAll = false;
    WebViewManager& manager = *WebViewManager::Instance;
    // Other routines may already run on the manager, so the checks below compare against this
    // count.
    const std::size_t others = loop.Routines().CountOf(manager);
    for (const char* type : {"SocialShare", "UpdateShowUrl", "SocialShare"}) {
        Post(type, "https://example.com/");
    }
    StepFor(0.5);
    // Three messages in a row start one walk, which waits at its first question; the other two add
    // neither a question nor a routine.
    EXPECT_EQ(permissions->requests, (std::vector<std::string>{"android.permission.RECORD_AUDIO"}));
    EXPECT_EQ(loop.Routines().CountOf(manager), others + 1);

    permissions->AnswerRequests("android.permission.RECORD_AUDIO", false);
    // One frame is enough for the walk to see the refusal and end.
    Step();
    EXPECT_EQ(loop.Routines().CountOf(manager), others) << "a refusal is final";
    StepFor(0.5);
    EXPECT_EQ(permissions->requests.size(), 1u);

    Post("SocialShare", "again");
    StepFor(0.1);
    // The refusal ends that walk only. A new message starts from the first permission again, which
    // makes the second request.
    EXPECT_EQ(permissions->requests.size(), 2u) << "a later message walks again";
}

TEST_F(WebViewManagerTest, OnlyWebAddressesAreOpenedWithTheSystem) {
    OpenLobby();
    Post("UpdateShowUrl", "https://example.com/help");
    Post("UpdateShowUrl", "javascript:alert(1)");
    Post("UpdateShowUrl", "file:///etc/passwd");
    Post("UpdateShowUri", "intent://pay#Intent;end");
    // Of four addresses only the https one passes. Both message types apply the check, as the
    // intent address sent by UpdateShowUri is dropped too.
    EXPECT_EQ(intents->opened, (std::vector<std::string>{"https://example.com/help"}));
}

TEST_F(WebViewManagerTest, UpdateShowUriGoesToTheHostActivityWhenItCanPay) {
    OpenLobby();
    Post("UpdateShowUri", "https://pay.example/x");
    EXPECT_EQ(intents->opened, (std::vector<std::string>{"https://pay.example/x"}));
    // Once the host activity offers this method the address goes there and no longer to the
    // system, so opened keeps its single entry.
    intents->activityMethods = {"makePayment"};
    Post("UpdateShowUri", "https://pay.example/y");
    ASSERT_EQ(intents->activityCalls.size(), 1u);
    EXPECT_EQ(intents->activityCalls[0].second, "https://pay.example/y");
    EXPECT_EQ(intents->opened.size(), 1u);
}

TEST_F(WebViewManagerTest, ALinkOutsideTheLocalOriginOpensInTheSystemBrowser) {
    OpenLobby();
    View().FollowLink("https://example.com/terms");
    View().FollowLink("http://127.0.0.1:8411/balance.html");
    EXPECT_EQ(intents->opened, (std::vector<std::string>{"https://example.com/terms"}));
    // A link within the local origin is followed in the view itself and isn't handed to the
    // system.
    EXPECT_EQ(View().Url(), "http://127.0.0.1:8411/balance.html");
}

struct PictureCase {
    const char* name;
    std::string payload;
    // Whether the file must exist after the message.
    bool written;
};

TEST_F(WebViewManagerTest, OnlyARealPngOfBoundedSizeIsWrittenToTheDownloadFolder) {
    const std::string png = TestPictures::Png(4, 4, 3, TestPictures::Solid(4, 4, {10, 20, 30}));
    const std::string jpeg = TestPictures::Jpeg(4, 4, 3, TestPictures::Solid(4, 4, {10, 20, 30}));
    // The eight signature bytes are right, but no picture follows them, so looking at the
    // signature alone would accept this text.
    const std::string fakePng = std::string("\x89PNG\r\n\x1a\n", 8) + "not really";
    // Only the first payload may produce a file. The others fail by format, by content, by
    // encoding, or by being four characters over the text limit.
    const std::vector<PictureCase> cases = {
        {"png", Base64::Encode(png), true},
        {"jpeg", Base64::Encode(jpeg), false},
        {"png signature only", Base64::Encode(fakePng), false},
        {"no base64", "%%%not base64%%%", false},
        {"too large", std::string(WebViewManager::kMaxPictureText + 4, 'A'), false},
    };
    OpenLobby();
    const auto file = temp.Path() / "Downloads" / "QRCodeImg.png";
    for (const auto& c : cases) {
        // Removes what an earlier case wrote, otherwise that file could pass for the result of
        // this one.
        std::filesystem::remove(file);
        Post("UpdateDownloadUri", c.payload);
        EXPECT_EQ(std::filesystem::exists(file), c.written) << c.name;
    }
    // The last case left no file, so the picture is sent once more and the bytes on disk are
    // compared with the original.
    Post("UpdateDownloadUri", Base64::Encode(png));
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), png);
}

TEST_F(WebViewManagerTest, DebugLinesNeverCarryTheUserTheLaunchOrThePaymentAddress) {
    root->isDebug = true;
    OpenLobby();
    // Capture starts after the first load; the second OpenLobby below puts a load with a stored
    // user under test as well.
    LogCapture log;
    Post("UpdateObject", kUserJson);
    Post("JoinTable", kLaunchJson);
    // Joining the table took the view down, so the lobby is opened again for the remaining
    // messages.
    OpenLobby();
    Post("OpenPaymentPage",
         R"({"paymentTransactionRefId":"TX9","intentUrl":"https://pay.example/secret-link"})");
    Post("UpdateDownloadUri", std::string(5000, 'A'));
    Post("DocumentReady");
    const std::string text = log.Text();
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos);
    EXPECT_EQ(text.find("tok-123"), std::string::npos);
    EXPECT_EQ(text.find("secret-link"), std::string::npos);
    // The payload is 5000 letters long; a run of 100 in the log would mean that a good part of it
    // was written out.
    EXPECT_EQ(text.find(std::string(100, 'A')), std::string::npos);
    // These counts show that debug lines were really written, which gives the searches above their
    // worth.
    EXPECT_EQ(log.Count("Path:- UpdateObject"), 1u);
    EXPECT_EQ(log.Count("DocumentReady"), 1u);
}

TEST_F(WebViewManagerTest, APaymentGoesToThePaymentSceneAndBackShowsItsStatusOnce) {
    OpenLobby();
    Post("OpenPaymentPage", R"({"paymentTransactionRefId":"TX-42","intentUrl":"https://pay.example/tx42"})");
    // The message first asks for a picture of the page. The payment goes on only when that request
    // is answered, with the loader shown meanwhile.
    ASSERT_EQ(View().capture.Pending(), 1u);
    EXPECT_TRUE(root->Loader_Obj->ActiveSelf());
    View().capture.AnswerPicture([] {
        const std::string png = TestPictures::Png(2, 2, 3, TestPictures::Solid(2, 2, {1, 2, 3}));
        return std::vector<std::uint8_t>(png.begin(), png.end());
    }());
    // The answer sets the payment fields at once; the scene change follows in later frames.
    EXPECT_TRUE(root->isPayment);
    EXPECT_EQ(root->paymentUrl, "https://pay.example/tx42");
    EXPECT_EQ(root->paymentTransactionId, "TX-42");
    StepFor(0.1);
    ASSERT_EQ(ActiveScene(), "PaymentScene");
    EXPECT_EQ(intents->customTabs, (std::vector<std::string>{"https://pay.example/tx42"}));

    // The browser took the focus; the player comes back to the app.
    loop.SetPaused(true);
    // Coming back from the pause is what ends the payment scene and returns the player to the
    // lobby.
    loop.SetPaused(false);
    StepFor(0.5);
    ASSERT_EQ(ActiveScene(), "MainDashBoard");
    Scripts().clear();
    Post("DashboardLanding");
    Post("DashboardLanding");
    // Two landings give one status page, because the first uses up the pending payment.
    EXPECT_EQ(Scripts(), (std::vector<std::string>{"openPaymentStatusPage('TX-42')"}));
    // The payment reference may appear in the trace, unlike tokens, codes and positions.
    EXPECT_EQ(observer.calls.back().args, (std::vector<std::string>{"TX-42"}));
}

TEST_F(WebViewManagerTest, APaymentWithoutAUsableViewStaysInTheLobby) {
    OpenLobby();
    View().Dispose();
    // The method is called directly, with no page message involved, to reach the case of a
    // disposed view.
    WebViewManager::Instance->OpenPaymentPage(
        R"({"paymentTransactionRefId":"TX","intentUrl":"https://pay.example/"})");
    StepFor(0.1);
    // Nothing is marked as a payment, so a later landing has no status to show.
    EXPECT_FALSE(root->isPayment);
    EXPECT_EQ(ActiveScene(), "MainDashBoard");
}

TEST_F(WebViewManagerTest, DashboardLandingWithNothingPendingDoesNothing) {
    OpenLobby();
    Scripts().clear();
    Post("DashboardLanding");
    EXPECT_TRUE(Scripts().empty());
}

TEST_F(WebViewManagerTest, AMessageFromAnotherOriginIsDropped) {
    OpenLobby();
    CommonWebViewResponse envelope;
    envelope.type = "UpdateObject";
    envelope.message = kUserJson;
    // The first three origins differ from the local one in port, scheme and host name in turn.
    // Even localhost is refused, since origins are compared as text and not by the machine they
    // reach.
    for (const std::string origin :
         {"http://127.0.0.1:9999", "https://127.0.0.1:8411", "http://localhost:8411", "null", ""}) {
        View().PostMessageFrom(JsonMapper::Serialize(envelope), origin);
    }
    EXPECT_EQ(TzPreference::getLoggedInData(), "");
    EXPECT_EQ(root->authHeader, "");
}

TEST_F(WebViewManagerTest, APageOfAnotherOriginInTheViewCannotPostAndGetsNoUser) {
    ASSERT_TRUE(TzPreference::saveLoggedInData(kUserJson));
    OpenLobby();
    Scripts().clear();
    // As if the fence had failed: the view shows a page of another origin.
    View().Apply({});
    View().LoadUrl("http://127.0.0.1:9999/evil.html");
    StepFor(0.3);
    Post("Logout");
    // Scripts may still be sent after this load, but none may hold the secret key or the token.
    for (const auto& script : Scripts()) {
        EXPECT_EQ(script.find("s3cr3t"), std::string::npos) << script;
        EXPECT_EQ(script.find("tok-123"), std::string::npos) << script;
    }
    // The foreign page's logout had no effect: the user is still stored.
    EXPECT_EQ(TzPreference::getLoggedInData(), kUserJson);
}

TEST_F(WebViewManagerTest, TheBackKeyInTheLobbyCallsThePage) {
    auto keys = std::make_shared<ScriptedKeyInput>();
    // The scripted keys are installed before the lobby opens, and the key is held down for one
    // frame so that the frame can see it.
    PlatformServices::Current().keyInput = keys;
    OpenLobby();
    Scripts().clear();
    keys->Press(kKeyEscape);
    Step();
    keys->Release(kKeyEscape);
    EXPECT_EQ(Scripts(), (std::vector<std::string>{"onBackPressed()"}));
}

TEST_F(WebViewManagerTest, ReturningFromAGameReloadsTheLobbyAndAsksForTheWalletTwoSecondsLater) {
    OpenLobby();
    Post("JoinTable", kLaunchJson);
    StepFor(0.1);
    ASSERT_EQ(ActiveScene(), "GamePlayScene");
    // Stands in for the game's closing screen, which the routine receives as a handle.
    ViewObject& closing = loop.Scenes().ActiveScene().CreateRoot("ClosingLoader");
    // This reference is used across the scene change, so the manager has to outlive the game
    // scene.
    WebViewManager& host = *WebViewManager::Instance;
    host.StartRoutine(host.ReferashPage(closing.GetHandle()));
    // The lobby's control switches its starter on 0.1 s after the scene starts; then the page loads.
    StepFor(0.3);
    ASSERT_EQ(ActiveScene(), "MainDashBoard");
    // The flag stays set while the wallet request is still due and is cleared once it has been
    // sent.
    EXPECT_TRUE(host.inputValue);
    auto view = webViews->Live();
    ASSERT_TRUE(view);
    // Counts the wallet calls on the new view only, the one made on returning to the lobby.
    auto wallet = [&] {
        return std::count(view->scripts.begin(), view->scripts.end(), "_getWalletDetails()");
    };
    // About 1.9 s have now passed since the routine began, just short of the delay. The next 0.2 s
    // bring it to 2.1 s and the call appears, once.
    StepFor(1.6);
    EXPECT_EQ(wallet(), 0);
    StepFor(0.2);
    EXPECT_EQ(wallet(), 1);
    EXPECT_FALSE(host.inputValue);
    StepFor(2.0);
    EXPECT_EQ(wallet(), 1);
}

TEST_F(WebViewManagerTest, AMissingComponentAsksThePlayerAndOkTakesTheOneFound) {
    OpenLobby();
    WebViewManager& host = *WebViewManager::Instance;
    // Drops the reference while the component itself still exists, so the retry has something to
    // find.
    host.webViewComponent = nullptr;
    host.WireWebView();
    ASSERT_EQ(alert->shown.size(), 1u);
    EXPECT_EQ(alert->shown[0].header, "ALERT!");
    EXPECT_EQ(alert->shown[0].message,
              "Web page is not load due to some internal error and null please try again?");
    alert->Answer(true);
    EXPECT_TRUE(host.IsUsable());
}

TEST_F(WebViewManagerTest, WithoutAWebViewThePlayerIsToldAndOkTriesAgain) {
    PlatformServices::Current().webViews = nullptr;
    OpenLobby();
    ASSERT_EQ(alert->shown.size(), 1u);
    EXPECT_EQ(alert->shown[0].message, "Web page is not load due to some internal error please try again?");
    alert->Answer(true);
    // The service is still missing, so the retry fails the same way and the player is asked again.
    EXPECT_EQ(alert->shown.size(), 2u);
}

TEST_F(WebViewManagerTest, AFailedLoadKeepsTheLoaderShown) {
    // Loads now stay open until the test ends them, which lets it choose the failure and its
    // moment.
    webViews->autoFinishLoads = false;
    OpenLobby();
    StepFor(1.1);
    View().FailLoad("connection refused");
    StepFor(1.0);
    // A failed load doesn't count as a finished one, so the player keeps seeing the loader.
    EXPECT_TRUE(root->Loader_Obj->ActiveSelf());
}

TEST_F(WebViewManagerTest, APageThatNeverLoadsOffersTheWhoopsRetryAndOkLoadsItAgain) {
    webViews->autoFinishLoads = false;
    loop.Scenes().LoadScene("MainDashBoard");
    // The wait begins with the page's load.
    for (int frame = 0; frame < 100 && !webViews->Live(); ++frame) {
        // Runs single frames until the view exists, at most 100, so the timing below starts close
        // to the load.
        Step();
    }
    ASSERT_EQ(View().loads.size(), 1u);
    // Stops 0.05 s short of the limit, where no alert may show yet; the next 0.1 s go just past
    // it.
    StepFor(WebViewManager::kPageLoadTimeout - 0.05);
    EXPECT_TRUE(alert->shown.empty());
    StepFor(0.1);
    ASSERT_EQ(alert->shown.size(), 1u);
    EXPECT_EQ(alert->shown[0].header, "Whoops!");
    EXPECT_EQ(alert->shown[0].message, WebViewManager::kPageLoadTimeoutText);
    alert->Answer(true);
    ASSERT_EQ(View().loads.size(), 2u);
    EXPECT_EQ(View().loads[1], "http://127.0.0.1:8411/index.html");

    // A load that finishes in time ends the wait: no second alert.
    StepFor(1);
    View().FinishLoad();
    // Twice the limit passes after the finished load, so a wait still running would have raised a
    // second alert.
    StepFor(WebViewManager::kPageLoadTimeout * 2);
    EXPECT_EQ(alert->shown.size(), 1u);
}

TEST_F(WebViewManagerTest, APageThatLoadsInTimeShowsNoAlertLater) {
    OpenLobby();
    StepFor(WebViewManager::kPageLoadTimeout * 2);
    EXPECT_TRUE(alert->shown.empty());
}

TEST(PageScriptTest, ValuesAreEscapedForASingleQuotedString) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Quotes, backslashes and line breaks would end or change a single-quoted string, so they are
    // escaped; other control characters take the hex form, a tab becoming \x09. The separators
    // U+2028 and U+2029 are written as escapes too. Double quotes and other UTF-8 text pass
    // unchanged.
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"O'Brien", "O\\'Brien"},
        {"a\\b", "a\\\\b"},
        {"two\nlines\r", "two\\nlines\\r"},
        {"tab\tbell\x07", "tab\\x09bell\\x07"},
        {"\xE2\x80\xA8|\xE2\x80\xA9", "\\u2028|\\u2029"},
        {"\"json\"", "\"json\""},
        {"₹ 10", "₹ 10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageScript::Escape(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace ludo::testing
