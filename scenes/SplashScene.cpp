#include "scenes/SplashScene.h"

#include <string>

#include "app/GameManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/Color.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Image.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Slider.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"
#include "startup/SimpleHTTPServer.h"
#include "startup/SplashScript.h"
#include "startup/VersionManager.h"
#include "startup/VersionUpdater.h"

namespace {

constexpr float kWidth = 1080;
constexpr float kHeight = 1920;

const ludo::Color kBackdrop{0.09f, 0.11f, 0.27f, 1};
const ludo::Color kPanel{0.16f, 0.19f, 0.42f, 1};
const ludo::Color kAccent{0.98f, 0.75f, 0.18f, 1};
const ludo::Color kWhite{1, 1, 1, 1};
const ludo::Color kDark{0.09f, 0.11f, 0.27f, 1};

ludo::ViewObject& Place(ludo::ViewObject& parent, const std::string& name, float x, float y, float width,
                        float height) {
    ludo::ViewObject& object = parent.CreateChild(name);
    object.SetLocalPosition({x, y, 0});
    object.SetSize({width, height});
    return object;
}

ludo::Image& Fill(ludo::ViewObject& object, ludo::Color color) {
    auto& image = object.AddComponent<ludo::Image>();
    image.color = color;
    return image;
}

ludo::TextLabel& Label(ludo::ViewObject& object, const std::string& text, float size,
                       ludo::Color color = kWhite) {
    auto& label = object.AddComponent<ludo::TextLabel>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    return label;
}

ludo::Button& ButtonWithText(ludo::ViewObject& parent, const std::string& name, const std::string& text,
                             float x, float y) {
    ludo::ViewObject& object = Place(parent, name, x, y, 520, 130);
    Fill(object, kAccent);
    auto& button = object.AddComponent<ludo::Button>();
    Label(Place(object, "Text", 0, 0, 520, 130), text, 52, kDark);
    return button;
}

ludo::Slider& ProgressBar(ludo::ViewObject& parent, const std::string& name, float x, float y) {
    ludo::ViewObject& object = Place(parent, name, x, y, 800, 40);
    auto& slider = object.AddComponent<ludo::Slider>();
    slider.minValue = 0;
    slider.maxValue = 100;
    slider.interactable = false;
    return slider;
}

// The local web server runs for the whole run, so it goes with the root, which makes it. Without a root
// (a splash built on its own) it gets an object of its own that survives scene changes; never a second one.
void AddWebServer(ludo::Scene& scene) {
    if (SimpleHTTPServer::Instance != nullptr) {
        return;
    }
    if (GameManager* root = GameManager::Instance) {
        root->Object().CreateChild("SimpleHTTPServer").AddComponent<SimpleHTTPServer>();
        return;
    }
    ludo::ViewObject& object = scene.CreateRoot("SimpleHTTPServer");
    object.AddComponent<SimpleHTTPServer>();
    object.Loop().Scenes().DontDestroyOnLoad(object);
}

void BuildFirstScreen(ludo::ViewObject& canvas, VersionUpdater& updater) {
    ludo::ViewObject& first = Place(canvas, "FirstScene_Obj", 0, 0, kWidth, kHeight);
    Fill(first, kBackdrop);
    Label(Place(first, "Title", 0, 420, 900, 200), "<size=120>LUDO</size>", 120, kAccent);
    updater.FirstScene_Obj = first.GetHandle();

    ludo::ViewObject& panel = Place(first, "ApkDownload_Obj", 0, -160, 940, 760);
    Fill(panel, kPanel);
    panel.SetActive(false);
    updater.ApkDownload_Obj = panel.GetHandle();
    Label(Place(panel, "Header", 0, 290, 860, 100), "Update available", 60, kAccent);
    updater.message_Text = ludo::MakeHandle(&Label(Place(panel, "message_Text", 0, 120, 860, 200), "", 40));
    updater.Update_Btn = ludo::MakeHandle(&ButtonWithText(panel, "Update_Btn", "UPDATE", 0, -220));

    ludo::ViewObject& footer = Place(panel, "PopupFooter_Obj", 0, -120, 860, 300);
    footer.SetActive(false);
    updater.PopupFooter_Obj = footer.GetHandle();
    updater.Slider_Slide = ludo::MakeHandle(&ProgressBar(footer, "Slider_Slide", 0, 60));
    updater.persentage_Text =
        ludo::MakeHandle(&Label(Place(footer, "persentage_Text", 0, -10, 300, 70), "-", 44));
    ludo::Button& install = ButtonWithText(footer, "forceUpdate_Btn", "INSTALL", 0, -100);
    install.Object().SetActive(false);
    updater.forceUpdate_Btn = ludo::MakeHandle(&install);
}

void BuildSplashScreen(ludo::ViewObject& canvas, VersionUpdater& updater, SplashScript& splash) {
    ludo::ViewObject& next = Place(canvas, "NextScene_Obj", 0, 0, kWidth, kHeight);
    Fill(next, kBackdrop);
    next.SetActive(false);
    updater.NextScene_Obj = next.GetHandle();
    Label(Place(next, "Title", 0, 420, 900, 200), "<size=120>LUDO</size>", 120, kAccent);
    Label(Place(next, "Tagline", 0, 260, 900, 80), "Roll, race and win", 44);

    ludo::ViewObject& panel = Place(next, "Panel_Obj", 0, -560, 940, 260);
    panel.SetActive(false);
    splash.Panel_Obj = panel.GetHandle();
    Label(Place(panel, "Header", 0, 80, 860, 70), "Downloading game content", 40);
    splash.slider = ludo::MakeHandle(&ProgressBar(panel, "slider", 0, 0));
    splash.persentage_Text =
        ludo::MakeHandle(&Label(Place(panel, "persentage_Text", 0, -70, 300, 70), "-", 44));
}

}  // namespace

void BuildSplashScene(ludo::Scene& scene) {
    AddWebServer(scene);
    ludo::ViewObject& canvas = scene.CreateRoot("Splash");
    canvas.SetActive(false);
    canvas.SetLocalPosition({kWidth / 2, kHeight / 2, 0});
    canvas.SetSize({kWidth, kHeight});
    canvas.AddComponent<VersionManager>();
    auto& updater = canvas.AddComponent<VersionUpdater>();
    auto& splash = canvas.AddComponent<SplashScript>();
    splash.SetEnabled(false);
    BuildFirstScreen(canvas, updater);
    BuildSplashScreen(canvas, updater, splash);
    canvas.SetActive(true);
}
