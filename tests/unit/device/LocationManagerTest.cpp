/*
 * Drives LocationManager over headless platform services, so a test plays both the player and the
 * device. A request is answered from a fix already held, or has to get past the permission and the
 * location switch before the service is started and read. The tests set what the services report,
 * move time on with StepFor, and read the outcome from the recorded fixes, the dialogs shown and
 * the start and stop counters. Requests made while one is under way join it instead of asking or
 * starting again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/GameManager.h"
#include "device/AndroidPermissionHandler.h"
#include "device/LocationManager.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/HeadlessIntents.h"
#include "platform/headless/HeadlessLocationService.h"
#include "platform/headless/HeadlessPermissions.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedPlatformServices.h"

namespace ludo::testing {
namespace {

class LocationManagerTest : public EngineTest {
  protected:
    void SetUp() override {
        ViewObject& object = Root("GameManager");
        root = &object.AddComponent<GameManager>();
        manager = &object.CreateChild("LocationManager").AddComponent<LocationManager>();
        // The handle is set before the first step, so whatever runs in that step can already reach
        // the manager through the GameManager.
        root->locationManager = MakeHandle(manager);
        Step();
    }

    LocationManager::Callback Record() {
        // Each answer is appended, so the size of `fixes` counts callbacks that ran, not requests
        // made. A request that ends without a fix shows up as an empty list.
        return [this](const LocationManager::LocationData& data) { fixes.push_back(data); };
    }

    std::shared_ptr<HeadlessPermissions> permissions = std::make_shared<HeadlessPermissions>();
    std::shared_ptr<HeadlessDialogs> dialogs = std::make_shared<HeadlessDialogs>();
    std::shared_ptr<HeadlessIntents> intents = std::make_shared<HeadlessIntents>();
    std::shared_ptr<HeadlessLocationService> location = std::make_shared<HeadlessLocationService>();
    // Members are initialised in the order they are declared, so this has to stay below the four
    // pointers it takes; above them it would be given pointers not yet built.
    ScopedPlatformServices services{
        {.permissions = permissions, .dialogs = dialogs, .intents = intents, .location = location}};
    GameManager* root = nullptr;
    LocationManager* manager = nullptr;
    std::vector<LocationManager::LocationData> fixes;
};

TEST_F(LocationManagerTest, AFixAlreadyHeldAnswersAtOnceWithoutAnyDialog) {
    // The leading true marks the fix as valid. No step follows the request, so the callback must
    // run inside GetLocation itself.
    manager->CurrentLocation = {true, 12.5f, 77.25f};
    manager->GetLocation(Record());
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_FLOAT_EQ(fixes[0].latitude, 12.5f);
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_TRUE(permissions->requests.empty());
    EXPECT_EQ(location->starts, 0);
}

TEST_F(LocationManagerTest, TheFirstRequestWaitsForThePlayersAnswerAndARefusalShowsTheClosingDialog) {
    manager->GetLocation(Record());
    EXPECT_EQ(permissions->requests, (std::vector<std::string>{"android.permission.ACCESS_FINE_LOCATION"}));
    // However long the player takes, the gate does not run on by itself.
    StepFor(5.0);
    EXPECT_TRUE(dialogs->shown.empty());
    // A second request during the open question neither asks again nor counts as a refusal: the
    // list of requests stays at one and no dialog comes up.
    manager->GetLocation(Record());
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(permissions->requests.size(), 1u);
    permissions->AnswerRequests("android.permission.ACCESS_FINE_LOCATION", false);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    const auto& dialog = dialogs->shown[0];
    EXPECT_EQ(dialog.title, "Permission Needed");
    EXPECT_EQ(dialog.message, "Please allow location permission from settings to continue. Then Restart");
    EXPECT_EQ(dialog.positiveText, "Open Settings");
    EXPECT_EQ(dialog.negativeText, "Cancel");
    // The first argument picks the dialog by its index in `shown`, the second is true for the
    // positive button. Open Settings both opens the settings and ends the app, as the message asks
    // for a restart.
    dialogs->Press(0, true);
    EXPECT_EQ(intents->appSettingsOpened, 1);
    EXPECT_TRUE(loop.QuitRequested());
}

TEST_F(LocationManagerTest, CancelOnTheClosingDialogQuitsTheApp) {
    // With the question marked as already asked and nothing granted, the closing dialog comes up
    // within the call, with no new wait for an answer.
    manager->askedOnce = true;
    manager->GetLocation(Record());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    dialogs->Press(0, false);
    EXPECT_EQ(intents->appSettingsOpened, 0);
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_TRUE(root->isClose);
}

TEST_F(LocationManagerTest, AGrantLeadsToAFixForEveryRequesterWaiting) {
    manager->GetLocation(Record());
    manager->GetLocation(Record());
    permissions->AnswerRequests("android.permission.ACCESS_FINE_LOCATION", true);
    // Two requests were waiting when the grant came, yet the service is started once for both.
    EXPECT_EQ(location->starts, 1);
    EXPECT_FLOAT_EQ(location->lastAccuracy, 1);
    EXPECT_FLOAT_EQ(location->lastDistance, 1);
    // A request while the service starts only waits with the others.
    manager->GetLocation(Record());
    EXPECT_EQ(location->starts, 1);
    StepFor(3.0);
    // Three seconds have passed without a running service and the requests still wait. The reading
    // is set along with the status, because the manager reads it once it sees the service running.
    location->reading = {48.1f, 11.6f};
    location->status = LocationService::Status::Running;
    StepFor(1.0);
    ASSERT_EQ(fixes.size(), 3u);
    EXPECT_TRUE(fixes[2].isLocation);
    EXPECT_FLOAT_EQ(fixes[2].longitude, 11.6f);
    // After the fix the service is stopped, and the position is kept in CurrentLocation, from
    // where later requests can be answered.
    EXPECT_EQ(location->stops, 1);
    EXPECT_TRUE(manager->CurrentLocation.isLocation);
}

TEST_F(LocationManagerTest, LocationOffShowsTheEnableDialogAndOkRetriesAfterTwoSeconds) {
    permissions->grantAll = true;
    location->enabledByUser = false;
    manager->GetLocation(Record());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].title, "Enable Location");
    EXPECT_EQ(dialogs->shown[0].message, "Please enable GPS to use location services.");
    EXPECT_EQ(dialogs->shown[0].positiveText, "OK");
    location->enabledByUser = true;
    dialogs->Press(0, true);
    EXPECT_EQ(intents->locationSettingsOpened, 1);
    // The two steps straddle the delay: at 1.9 seconds nothing has started, at 2.1 the retry has
    // run and finds the location switched on.
    StepFor(1.9);
    EXPECT_EQ(location->starts, 0);
    StepFor(0.2);
    EXPECT_EQ(location->starts, 1);
}

TEST_F(LocationManagerTest, CancelOnTheEnableDialogEndsTheRequestWithoutAFix) {
    permissions->grantAll = true;
    location->enabledByUser = false;
    manager->GetLocation(Record());
    dialogs->Press(0, false);
    // Three seconds is longer than the two-second retry after OK, so a retry wrongly queued by
    // Cancel would show up as a start.
    StepFor(3.0);
    EXPECT_EQ(location->starts, 0);
    EXPECT_TRUE(fixes.empty());
}

TEST_F(LocationManagerTest, AServiceThatNeverStartsGivesUpAfterTwentySeconds) {
    permissions->grantAll = true;
    LogCapture log;
    manager->GetLocation(Record());
    // The service's status is left untouched, so it never reports running. The log is silent at
    // 19.5 seconds and has its one line at 20.5, which brackets the limit. The callback is not run
    // on a timeout.
    StepFor(19.5);
    EXPECT_EQ(log.Count("Location failed or timed out."), 0u);
    StepFor(1.0);
    EXPECT_EQ(log.Count("Location failed or timed out."), 1u);
    EXPECT_TRUE(fixes.empty());
    EXPECT_FALSE(manager->CurrentLocation.isLocation);
}

TEST_F(LocationManagerTest, ARunningServiceIsReadAtOnce) {
    permissions->grantAll = true;
    location->status = LocationService::Status::Running;
    location->reading = {1.5f, 2.5f};
    // No step follows here either: a service already running is read within the call, without a
    // round of waiting.
    manager->GetLocation(Record());
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_FLOAT_EQ(fixes[0].latitude, 1.5f);
}

TEST_F(LocationManagerTest, ThePermissionHandlerAsksForVibrationOnlyWhenItIsMissing) {
    ViewObject& object = Root("Permissions");
    auto& handler = object.AddComponent<AndroidPermissionHandler>();
    Step();
    EXPECT_EQ(permissions->requests, (std::vector<std::string>{"android.permission.VIBRATE"}));
    EXPECT_EQ(handler.nextPermission, "android.permission.VIBRATE");
    EXPECT_TRUE(handler.isItPermissionTime);
    // Once the permission is granted, the same call makes no second request and clears the flag
    // that the first pass had set.
    permissions->granted.insert("android.permission.VIBRATE");
    handler.OpenAllPermissions();
    EXPECT_EQ(permissions->requests.size(), 1u);
    EXPECT_FALSE(handler.isItPermissionTime);
}

}  // namespace
}  // namespace ludo::testing
