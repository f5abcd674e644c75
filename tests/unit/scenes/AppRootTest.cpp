/*
 * Checks the app's root object as AppRoot::Create builds it. One test compares the sprites of the
 * alert and the loader with the game's art, changes the scene and then uses both again. The other
 * puts in headless platform services and follows them into the broker client, the location
 * component and the permission requests.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/GameManager.h"
#include "app/ModalAlert.h"
#include "device/LocationManager.h"
#include "platform/engine/Image.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TextLabel.h"
#include "platform/headless/HeadlessNetworkReachability.h"
#include "platform/headless/HeadlessPermissions.h"
#include "scenes/AppRoot.h"
#include "scenes/GameArt.h"
#include "screens/LoadingText.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScopedPlatformServices.h"
#include "transport/RabbitMQClient.h"

namespace {

class AppRootTest : public ludo::testing::EngineTest {
  protected:
    // Gives an empty name for a missing object or image, so a wrong path shows up as a failed
    // comparison and not as a crash.
    std::string SpriteAt(const ludo::Handle<ludo::ViewObject>& root, const std::string& path) {
        const ludo::ViewObject* object = root->Find(path);
        EXPECT_NE(object, nullptr) << path;
        const auto* image = object != nullptr ? object->GetComponent<ludo::Image>() : nullptr;
        return image != nullptr ? image->sprite.name : "";
    }
};

// The root's alert and loader wear the game's art, and they are still there, working, in the next scene.
TEST_F(AppRootTest, TheRootsAlertAndLoaderWearTheGamesArtAndOutliveTheScene) {
    loop.Scenes().Register("Other", 5, [](ludo::Scene& scene) { scene.CreateRoot("Thing"); });
    GameManager& root = AppRoot::Create(loop, {});
    Step();
    // The names of all pictures in GameArt. A sprite name can be right on the object and still
    // have no picture, so the loop below checks both.
    std::set<std::string> drawn;
    for (const auto& asset : GameArt::All()) {
        drawn.insert(asset.name);
    }
    const struct {
        const ludo::Handle<ludo::ViewObject>& root;
        const char* path;
        const char* sprite;
    } looks[] = {
        {root.alert_Obj, "background", "backdrop"},
        {root.alert_Obj, "box", "alert_panel"},
        {root.alert_Obj, "box/ok_btn", "btn_ok"},
        {root.alert_Obj, "box/close_btn", "btn_close"},
        {root.Loader_Obj, "background", "backdrop"},
        {root.Loader_Obj, "box", "loader_panel"},
        {root.Loader_Obj, "box/rotate_transform", "loader_wheel"},
        {root.Loader_Obj, "box/LoadingText/CloseBtn", "btn_x"},
    };
    for (const auto& look : looks) {
        // Stops the test before SpriteAt calls Find through an empty handle.
        ASSERT_TRUE(look.root);
        EXPECT_EQ(SpriteAt(look.root, look.path), look.sprite) << look.path;
        EXPECT_EQ(drawn.count(look.sprite), 1u) << look.sprite;
    }
    const auto* waiting = root.Loader_Obj->Find("box/LoadingText")->GetComponent<LoadingText>();
    ASSERT_NE(waiting, nullptr);
    // Two separate checks: the loader's callback has been set, and calling it without a game
    // screen gives nothing back instead of failing.
    EXPECT_TRUE(waiting->findGamePlayRequest);
    EXPECT_FALSE(waiting->findGamePlayRequest()) << "no game screen, no request sender";

    loop.Scenes().LoadScene("Other");
    StepFor(0.1);
    // Both handles must still lead to live objects after the scene change; all that follows works
    // through them.
    ASSERT_TRUE(root.alert_Obj);
    ASSERT_TRUE(root.Loader_Obj);
    ModalAlert* alert = ModalAlert::ShowOnRoot();
    ASSERT_NE(alert, nullptr);
    alert->ShowMessage_WithOk("Alert", "The table is full", nullptr);
    StepFor(0.6);
    EXPECT_TRUE(root.alert_Obj->ActiveSelf());
    EXPECT_EQ(root.alert_Obj->Find("box/header_Text")->GetComponent<ludo::TextLabel>()->text, "Alert");

    // The loader offers the way out once the wait has lasted 5 s.
    root.Loader_Obj->SetActive(true);
    ludo::ViewObject& close = *root.Loader_Obj->Find("box/LoadingText/CloseBtn");
    // 4.9 s is just short of the 5 s wait and the next 0.2 s brings it to 5.1 s, so the two checks
    // enclose the moment the button appears.
    StepFor(4.9);
    EXPECT_FALSE(close.ActiveSelf());
    StepFor(0.2);
    EXPECT_TRUE(close.ActiveSelf());
}

// The root carries the device's parts for the whole run: the broker session hears the shell's network,
// the location component is the one the root names, and the permissions the app needs are asked for
// as soon as the root is made.
TEST_F(AppRootTest, TheRootCarriesTheNetworkTheLocationComponentAndAsksForItsPermissions) {
    auto network = std::make_shared<ludo::HeadlessNetworkReachability>();
    auto permissions = std::make_shared<ludo::HeadlessPermissions>();
    // Has to stand before Create: the root asks for its permissions while it is being made, and a
    // later replacement would miss the request.
    ludo::testing::ScopedPlatformServices services({.network = network, .permissions = permissions});
    GameManager& root = AppRoot::Create(loop, {});
    Step();
    ASSERT_NE(RabbitMQClient::Instance, nullptr);
    EXPECT_EQ(RabbitMQClient::Instance->reachability, network);
    ASSERT_TRUE(root.locationManager);
    EXPECT_EQ(root.locationManager->Object().Parent(), &root.Object());
    // Compares the whole list, so a second permission or a repeated request fails as well.
    EXPECT_EQ(permissions->requests, std::vector<std::string>{"android.permission.VIBRATE"});
}

}  // namespace
