/*
 * Builds the start screen on an inactive canvas and switches it on once its parts are linked. Two
 * scripts share the canvas: the updater, enabled from the beginning, and the splash script, which
 * starts disabled. Each gets handles to the panels, bars and texts it works with. The bar the
 * player sees does not belong to either: it derives one progress value and one status line from
 * which script is enabled, which panels are active and where the download slider stands. Those
 * flags therefore steer the display as well as the scripts.
 */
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
#include "screens/LoadingBar.h"
#include "startup/SimpleHTTPServer.h"
#include "startup/SplashScript.h"
#include "startup/VersionManager.h"
#include "startup/VersionUpdater.h"

namespace {

constexpr float kWidth = 1080;
constexpr float kHeight = 1920;

const ludo::Color kAccent{0.98f, 0.75f, 0.18f, 1};
const ludo::Color kWhite{1, 1, 1, 1};
const ludo::Color kPale{0.9f, 0.88f, 0.95f, 1};

// The share of the start's bar that the version check and the download take.
constexpr float kChecking = 0.06f;
// The check takes the bar up to 0.2, the download from there to 0.9. Unpacking has no measure of
// its own, so the bar waits at 0.9 until the start is done. StartStatus picks its texts by the
// same marks, so they must stay in rising order.
constexpr float kChecked = 0.2f;
constexpr float kUnpacking = 0.9f;

// x and y place the object's centre relative to the parent's centre: 0, 0 with the screen's size
// covers the whole canvas.
ludo::ViewObject& Place(ludo::ViewObject& parent, const std::string& name, float x, float y, float width,
                        float height) {
    ludo::ViewObject& object = parent.CreateChild(name);
    object.SetLocalPosition({x, y, 0});
    object.SetSize({width, height});
    return object;
}

ludo::Image& Art(ludo::ViewObject& object, const char* sprite) {
    auto& image = object.AddComponent<ludo::Image>();
    image.sprite.name = sprite;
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
    object.AddComponent<ludo::Image>().sprite.name = "GreenButton";
    auto& button = object.AddComponent<ludo::Button>();
    Label(Place(object, "Text", 0, 2, 520, 130), text, 52, kWhite).bold = true;
    return button;
}

// The range of 0 to 100 makes the value a percentage: StartProgress divides it by 100 and
// StartStatus prints it, so a different range would upset both.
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
    updater.FirstScene_Obj = first.GetHandle();

    ludo::ViewObject& panel = Place(first, "ApkDownload_Obj", 0, -60, 940, 760);
    // Moved up by 60 to cancel the panel's own -60, so that the backdrop covers the screen
    // exactly.
    Art(Place(panel, "Dim", 0, 60, kWidth, kHeight), "backdrop");
    Art(Place(panel, "Card", 0, 0, 940, 760), "leave_panel");
    // Must start hidden: StartStatus takes this panel being active as "Update required", whatever
    // the progress is.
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
    // At -100 inside a footer at -120, this button lands at -220 in the panel, the very place of
    // UPDATE, so INSTALL appears where the other button sits.
    ludo::Button& install = ButtonWithText(footer, "forceUpdate_Btn", "INSTALL", 0, -100);
    install.Object().SetActive(false);
    updater.forceUpdate_Btn = ludo::MakeHandle(&install);
}

// The splash's own bar and texts stay for the script, which writes them; the splash's look shows the
// one bar of the whole start instead (BuildProgress).
void BuildSplashScreen(ludo::ViewObject& canvas, VersionUpdater& updater, SplashScript& splash) {
    ludo::ViewObject& next = Place(canvas, "NextScene_Obj", 0, 0, kWidth, kHeight);
    next.SetActive(false);
    updater.NextScene_Obj = next.GetHandle();

    ludo::ViewObject& panel = Place(next, "Panel_Obj", 0, -560, 940, 260);
    // The panel's active flag is what StartProgress reads as a download under way, so it has to be
    // off until one begins.
    panel.SetActive(false);
    splash.Panel_Obj = panel.GetHandle();
    ludo::Slider& slider = ProgressBar(panel, "slider", 0, 0);
    // Only the component is disabled, not its object: the slider still holds the value that the
    // script writes and StartProgress reads.
    slider.SetEnabled(false);
    splash.slider = ludo::MakeHandle(&slider);
    ludo::TextLabel& percentage = Label(Place(panel, "persentage_Text", 0, -70, 300, 70), "-", 44);
    percentage.SetEnabled(false);
    splash.persentage_Text = ludo::MakeHandle(&percentage);
}

// How far the start has come, 0 to 1: the version check, the web content's download, its unpacking.
float StartProgress(const VersionUpdater& updater, const SplashScript& splash) {
    // Until the splash script is enabled the start is in its check: 0.06 while the updater is
    // still enabled, 0.2 once it is not.
    if (!splash.Enabled()) {
        return updater.Enabled() ? kChecking : kChecked;
    }
    // A missing slider counts as nothing downloaded.
    const ludo::Slider* bar = splash.slider.Get();
    const float downloaded = bar != nullptr ? bar->Value() / 100 : 0;
    const ludo::ViewObject* panel = splash.Panel_Obj.Get();
    const bool downloading = panel != nullptr && panel->ActiveSelf();
    const GameManager* root = GameManager::Instance;
    // A full download is not yet the end. While the panel is still up and the root's isBack is not
    // set, this is passed over and the last line gives 0.9, the unpacking stage.
    if (downloaded >= 1 && (!downloading || (root != nullptr && root->isBack))) {
        return 1;
    }
    // No panel and no full download: the check is over but the download has not begun, so the bar
    // holds at 0.2.
    if (!downloading) {
        return kChecked;
    }
    // Spreads the download over the stretch from 0.2 to 0.9: half of it gives 0.2 + 0.7 * 0.5 =
    // 0.55.
    return kChecked + (kUnpacking - kChecked) * downloaded;
}

std::string StartStatus(const VersionUpdater& updater, const SplashScript& splash) {
    // Asked first, because StartProgress knows nothing of this panel and would leave the text at
    // one of the later stages.
    if (const ludo::ViewObject* update = updater.ApkDownload_Obj.Get();
        update != nullptr && update->ActiveSelf()) {
        return "Update required";
    }
    // The text uses the same figure as the bar, so the two agree. A figure of exactly 0.2 is no
    // longer checking and falls through to the download text, with 0% while the slider is at its
    // start.
    const float done = StartProgress(updater, splash);
    if (done < kChecked) {
        return "Checking for updates";
    }
    if (done >= 1) {
        return "Starting the game";
    }
    if (done >= kUnpacking) {
        return "Unpacking game content";
    }
    const ludo::Slider* bar = splash.slider.Get();
    // The cast drops the fraction, so 99.9 shows as 99% and the text does not run ahead of the
    // download.
    const int percent = bar != nullptr ? static_cast<int>(bar->Value()) : 0;
    return "Downloading game content  " + std::to_string(percent) + "%";
}

// The splash as a player sees it: the night sky, the game's mark and word, and under them one bar for
// the whole start with what it is doing, and the app's version.
void BuildLook(ludo::ViewObject& canvas, VersionUpdater& updater, SplashScript& splash) {
    Art(Place(canvas, "Background", 0, 0, kWidth, kHeight), "game_background");
    ludo::ViewObject& look = Place(canvas, "SplashArt", 0, 0, kWidth, kHeight);
    Art(Place(look, "Mark", 0, 380, 440, 440), "splash_mark");
    Art(Place(look, "Word", 0, 70, 640, 190), "splash_word");
    Label(Place(look, "Tagline", 0, -60, 900, 70), "Roll, race and win", 44, kPale);

    ludo::Image& track = Art(Place(look, "ProgressTrack", 0, -560, 800, 36), "progress_track");
    track.color = {0.05f, 0.03f, 0.16f, 0.7f};
    // Same place, size and sprite as the track, so the two differ only in colour and in how much
    // of the width is filled.
    ludo::Image& fill = Art(Place(look, "ProgressFill", 0, -560, 800, 36), "progress_track");
    fill.color = kAccent;
    fill.fillMethod = ludo::Image::FillMethod::Horizontal;
    // Empty until the bar's first reading; otherwise the start would open with a full bar.
    fill.fillAmount = 0;
    auto& bar = look.AddComponent<LoadingBar>();
    bar.fill = ludo::MakeHandle(&fill);
    bar.caption = ludo::MakeHandle(&Label(Place(look, "ProgressStatus", 0, -630, 900, 60), "", 36));
    // The bar asks the scripts every frame and may outlive them; without them there is nothing to tell.
    const ludo::Handle<VersionUpdater> check = ludo::MakeHandle(&updater);
    const ludo::Handle<SplashScript> start = ludo::MakeHandle(&splash);
    // If either script is gone, the bar reads as full and the status as empty.
    bar.progress = [check, start] { return check && start ? StartProgress(*check, *start) : 1.0f; };
    bar.status = [check, start] { return check && start ? StartStatus(*check, *start) : std::string(); };
    // The version is copied into the text once, while building, so a later change of
    // installedVersion would not show.
    Label(Place(look, "Version", 0, -880, 600, 50), "Version " + updater.installedVersion, 30, kPale);
}

}  // namespace

void BuildSplashScene(ludo::Scene& scene) {
    AddWebServer(scene);
    ludo::ViewObject& canvas = scene.CreateRoot("Splash");
    // Inactive while the scripts' handles are still being filled in, so that they do not start
    // work on a half-built screen.
    canvas.SetActive(false);
    canvas.SetLocalPosition({kWidth / 2, kHeight / 2, 0});
    canvas.SetSize({kWidth, kHeight});
    canvas.AddComponent<VersionManager>();
    auto& updater = canvas.AddComponent<VersionUpdater>();
    auto& splash = canvas.AddComponent<SplashScript>();
    // StartProgress takes an enabled splash script as the sign that the check is over, so leaving
    // it on would skip the bar's first stage.
    splash.SetEnabled(false);
    BuildLook(canvas, updater, splash);
    BuildFirstScreen(canvas, updater);
    BuildSplashScreen(canvas, updater, splash);
    // Has to stay the last step, after the three builders have set the handles.
    canvas.SetActive(true);
}
