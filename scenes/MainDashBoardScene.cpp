/*
 * Assembles the lobby's object tree and gives the starter handles to the parts it works on: the
 * camera, the game container and the web view holder. No page is loaded while building. The parts
 * are made before the starter, and the starter before the scene's control, because each later
 * object is filled with handles to the earlier ones.
 */
#include "scenes/MainDashBoardScene.h"

#include "app/SceneControl.h"
#include "lobby/Login_Register_Dashboard.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ViewObject.h"
#include "platform/engine/WebViewHolder.h"

namespace {

constexpr float kWidth = 1080;
constexpr float kHeight = 1920;

// For root objects: a root counts its position from the screen's bottom left corner, so the centre
// is (540, 960). The canvas's full-screen children need only a size.
void FillScreen(ludo::ViewObject& object) {
    object.SetLocalPosition({kWidth / 2, kHeight / 2, 0});
    object.SetSize({kWidth, kHeight});
}

}  // namespace

void BuildMainDashBoardScene(ludo::Scene& scene) {
    ludo::ViewObject& camera = scene.CreateRoot("Camera_Obj");
    camera.SetActive(false);

    ludo::ViewObject& canvas = scene.CreateRoot("Canvas");
    FillScreen(canvas);
    ludo::ViewObject& webViewObject = canvas.CreateChild("webViewComponent");
    webViewObject.SetSize({kWidth, kHeight});
    webViewObject.SetActive(false);
    auto& holder = webViewObject.AddComponent<ludo::WebViewHolder>();
    ludo::ViewObject& container = canvas.CreateChild("GamePlay_Container");
    container.SetSize({kWidth, kHeight});

    ludo::ViewObject& starterObject = scene.CreateRoot("Login_Register_Dashboard");
    auto& starter = starterObject.AddComponent<Login_Register_Dashboard>();
    starter.Camera_Obj = camera.GetHandle();
    starter.GamePlay_Container = container.GetHandle();
    starter.webViewComponent = ludo::MakeHandle(&holder);
    // The starter waits for the scene's control, which switches it on a moment after the scene starts.
    starter.SetEnabled(false);

    ludo::ViewObject& controlObject = scene.CreateRoot("SceneControl");
    controlObject.AddComponent<SceneControl>().login_Register_Dashboard = ludo::MakeHandle(&starter);
}
