#include "client/ClientApp.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iomanip>
#include <iostream>
#include <sstream>

#include <gtk/gtk.h>
#include "app/TzPreference.h"
#include "board/BoardPalette.h"
#include "client/AutoPlayer.h"
#include "client/ControlChannel.h"
#include "client/DesktopLateStart.h"
#include "client/FirstFrameArt.h"
#include "client/FrameChores.h"
#include "client/SceneDump.h"
#include "client/TapTarget.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/DeferredWebViewFactory.h"
#include "platform/Log.h"
#include "platform/PlatformServices.h"
#include "platform/StartupGate.h"

#include "lobby/WebViewManager.h"
#include "platform/desktop/DesktopAccessibility.h"
#include "platform/desktop/DesktopAppLinks.h"
#include "platform/desktop/DesktopDialogs.h"
#include "platform/desktop/DesktopInstaller.h"
#include "platform/desktop/DesktopIntents.h"
#include "platform/desktop/DesktopKeyInput.h"
#include "platform/desktop/DesktopKeyStore.h"
#include "platform/desktop/DesktopLocationService.h"
#include "platform/desktop/DesktopNetworkReachability.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/DesktopPermissions.h"
#include "platform/desktop/DesktopScreenPolicy.h"
#include "platform/desktop/DesktopSingleInstance.h"
#include "platform/desktop/DesktopToast.h"
#include "platform/desktop/DesktopVibration.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FilePreferenceStore.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ViewObject.h"
#include "platform/engine/WebViewHolder.h"
#include "platform/headless/HeadlessAppLinks.h"
#include "platform/headless/HeadlessAudioOutput.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/HeadlessInstaller.h"
#include "platform/headless/HeadlessIntents.h"
#include "platform/headless/HeadlessLocationService.h"
#include "platform/headless/HeadlessNetworkReachability.h"
#include "platform/headless/HeadlessNotifications.h"
#include "platform/headless/HeadlessPermissions.h"
#include "platform/headless/HeadlessPushService.h"
#include "platform/headless/HeadlessScreenPolicy.h"
#include "platform/headless/HeadlessSmsRetriever.h"
#include "platform/headless/HeadlessToast.h"
#include "platform/headless/HeadlessVibration.h"
#include "platform/headless/HeadlessWebViewFactory.h"
#include "platform/headless/PhoneControl.h"
#include "platform/net/AmqpClient.h"
#include "platform/render/RendererScreenCapture.h"
#include "platform/render/ViewRenderer.h"
#include "protocol/HandHistory.h"
#include "scenes/AppRoot.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneRegistry.h"

namespace {

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = std::move(buffer).str();
    return true;
}

// The window's focus is the app's foreground: leaving it (for the payment tab in the browser, say)
// pauses the app, and coming back resumes it, as a phone app is paused behind another.
int OnFocusOut(GtkWidget* /*widget*/, GdkEvent* /*event*/, void* loop) {
    static_cast<ludo::FrameLoop*>(loop)->SetPaused(true);
    return FALSE;
}

int OnFocusIn(GtkWidget* /*widget*/, GdkEvent* /*event*/, void* loop) {
    static_cast<ludo::FrameLoop*>(loop)->SetPaused(false);
    return FALSE;
}

// A later start without a link brings the running client's window to the front.
void OnActivate(GApplication* /*application*/, void* window) {
    gtk_window_present(GTK_WINDOW(window));
}

}  // namespace

ClientApp::ClientApp(ClientOptions options) : options_(std::move(options)) {}

ClientApp::~ClientApp() {
    ludo::StartupGate::Open();
    control_.reset();
    ludo::RunObserver::SetCurrent(nullptr);
    loop_.Scenes().DestroyAll();
    // The services go while GLib and SDL still run: the screen-awake hold is released and the audio
    // device closed before the window does.
    ludo::PlatformServices::Current() = {};
    window_.reset();
}

int ClientApp::Run() {
    std::string error;
    const bool prepared = Prepare(error);
    // A run that never shows its window holds nothing back.
    if (!prepared || forwarded_) {
        ludo::StartupGate::Open();
    }
    if (!prepared) {
        std::cerr << "ludo-client: " << error << '\n';
        trace_.Exit(1);
        return 1;
    }
    if (forwarded_) {
        std::cerr << "ludo-client: a client already runs on " << ludo::DataFolder::Path().string() << "; "
                  << (options_.appLink.empty() ? "it was brought to the front" : "the link went to it")
                  << '\n';
        trace_.Exit(0);
        return 0;
    }
    RunLoop();
    ludo::StartupGate::Open();
    // Cut off: the run ended on --exit-after, not on a quit, while its own game had no result yet.
    const bool timedOut =
        !quitAsked_ && !loop_.QuitRequested() && options_.exitAfter > 0 && clock_.Now() >= options_.exitAfter;
    cutOff_ = timedOut && options_.autoplay && !(progress_ && progress_->Finished());
    // The pictures taken during the run are on the disk first, so that the last one is last, and what
    // their writing had to say is heard before the scenes go.
    worker_.Wait();
    loop_.Posts().Drain();
    if (!options_.screenshotFile.empty() && !WriteScreenshot(options_.screenshotFile, error)) {
        std::cerr << "ludo-client: " << error << '\n';
    }
    control_.reset();
    loop_.Scenes().DestroyAll();
    // Broker sessions close on their own threads; give them a moment so that the broker sees a clean
    // goodbye, but never hold the exit up for a dead network.
    ludo::AmqpClient::WaitForClosedSessions(std::chrono::seconds(2));
    if (cutOff_) {
        std::cerr << "ludo-client: the game had no result when --exit-after ended the run after "
                  << options_.exitAfter << " s\n";
    }
    const int code = cutOff_ ? kCutOff : 0;
    trace_.Exit(code);
    return code;
}

bool ClientApp::Prepare(std::string& error) {
    if (!options_.traceFile.empty()) {
        if (!trace_.Open(options_.traceFile)) {
            error = "cannot write the trace to " + options_.traceFile;
            return false;
        }
        observers_.Add(trace_);
    }
    // A run that plays by itself follows its game, to know at the end whether it had a result.
    if (options_.progress || options_.autoplay) {
        const bool print = options_.progress;
        progress_ = std::make_unique<GameProgress>([print](const std::string& line) {
            if (print) {
                std::cout << line << std::endl;
            }
        });
        observers_.Add(*progress_);
    }
    if (!observers_.Empty()) {
        ludo::RunObserver::SetCurrent(&observers_);
    }
    ludo::Log::SetDebug(options_.debug);
    if (!options_.dataDir.empty()) {
        ludo::DataFolder::SetPath(std::filesystem::absolute(options_.dataDir));
    }
    if (!ludo::DataFolder::Ensure(ludo::DataFolder::Path())) {
        error = "cannot create the data folder " + ludo::DataFolder::Path().string();
        return false;
    }
    // What the window's first frame does not need waits until it is shown (RunLoop).
    if (!options_.headless) {
        ludo::StartupGate::Close();
        PrefetchFirstFrameArt();
    }
    if (!options_.headless && !ClaimAndOpenWindow(error)) {
        return false;
    }
    if (forwarded_) {
        return true;
    }
    loop_.SetScreenSize({1080, 1920});
    if (!InstallServices(error)) {
        return false;
    }
    if (!PrepareReplay(error)) {
        return false;
    }
    GamePlayScene::Options game;
    game.session = replay_;
    // The games a person plays are kept; a replay or the tournament screens played alone are not games.
    if (!replay_) {
        game.historyFolder = HandHistory::InDataFolder().Folder();
    }
    if (replay_) {
        // A run without a broker reaches nothing beyond this machine, the network icon's probe included.
        game.probeAddress = "http://127.0.0.1:9/generate_204";
    }
    SceneRegistry::RegisterAll(loop_.Scenes(), game);
    if (!OpenFirstScene(error)) {
        return false;
    }
    ludo::ViewObject& chores = loop_.Scenes().ActiveScene().CreateRoot("FrameChores");
    chores.AddComponent<FrameChores>([this] { RunChores(); });
    loop_.Scenes().DontDestroyOnLoad(chores);
    if (options_.autoplay) {
        ludo::ViewObject& player = loop_.Scenes().ActiveScene().CreateRoot("AutoPlayer");
        player.AddComponent<AutoPlayer>();
        loop_.Scenes().DontDestroyOnLoad(player);
    }
    if (options_.control) {
        control_ = std::make_unique<ControlChannel>(loop_.Posts(),
                                                    [this](const std::string& line) { OnControl(line); });
    }
    return true;
}

bool ClientApp::ClaimAndOpenWindow(std::string& error) {
    // Before anything of GTK runs: it and the lobby's web process look for the accessibility bus once.
    ludo::DesktopAccessibility::Prepare();
    instance_ = std::make_unique<ludo::DesktopSingleInstance>(ludo::DataFolder::Path());
    // The claim of the data folder takes a round trip or two on the session bus; it runs while GTK starts
    // and the window is made. Nothing of the folder is touched, and nothing is shown, before it answers:
    // a later start hands its link over and ends without a window.
    std::string alone;
    auto claim =
        std::async(std::launch::async, [this, &alone] { return instance_->Claim(options_.appLink, &alone); });
    const bool opened = OpenWindow(error);
    const auto role = claim.get();
    if (role == ludo::DesktopSingleInstance::Role::Forwarded) {
        forwarded_ = true;
        window_.reset();
        return true;
    }
    if (role == ludo::DesktopSingleInstance::Role::Alone) {
        ludo::Log::Debug("Later starts cannot reach this client: " + alone);
    }
    return opened;
}

bool ClientApp::OpenWindow(std::string& error) {
    MakeRenderer();
    window_ = std::make_unique<ludo::DesktopWindow>(loop_, *renderer_);
    ludo::DesktopWindow::Options window;
    window.width = options_.width;
    window.height = options_.height;
    if (!window_->Open(window, &error)) {
        error = "cannot open the window (" + error + "); run with --headless where there is no display";
        window_.reset();
        return false;
    }
    return true;
}

void ClientApp::MakeRenderer() {
    if (renderer_) {
        return;
    }
    renderer_ = std::make_unique<ludo::ViewRenderer>();
    // A screen taller or wider than the layout shows the night sky's colours round it, not black.
    renderer_->SetBarColors(BoardPalette::ToColor(BoardPalette::kScreenTop),
                            BoardPalette::ToColor(BoardPalette::kScreenBottom));
}

void ClientApp::PrefetchFirstFrameArt() {
    MakeRenderer();
    FirstFrameArt::Contents contents = FirstFrameArt::Read(FirstFrameArt::PathIn(ludo::DataFolder::Path()));
    firstFrameArt_ = FirstFrameArt::Format(contents);
    renderer_->Sprites().Prefetch(std::move(contents.art), std::move(contents.faces));
}

void ClientApp::KeepFirstFrameArt() {
    std::string art =
        FirstFrameArt::Format({renderer_->Sprites().FirstFrameArt(), renderer_->Texts().FirstFrameFaces()});
    if (art == firstFrameArt_) {
        return;
    }
    firstFrameArt_ = art;
    worker_.Run(
        [art = std::move(art), file = FirstFrameArt::PathIn(ludo::DataFolder::Path())](std::stop_token) {
            std::string error;
            if (!ludo::AtomicFile::Write(file, art, {}, &error)) {
                ludo::Log::Debug("The first frame's art is not kept for the next start: " + error);
            }
        });
}

bool ClientApp::InstallServices(std::string& error) {
    MakeRenderer();
    ludo::PlatformServices& services = ludo::PlatformServices::Current();
    services = {};
    // Neither shell has SMS or push: both come through the control channel ("sms", "push").
    phone_ = std::make_unique<ludo::PhoneControl>();
    auto sms = std::make_shared<ludo::HeadlessSmsRetriever>();
    auto push = std::make_shared<ludo::HeadlessPushService>();
    services.sms = sms;
    services.push = push;
    phone_->sms = sms;
    phone_->push = push;
    // Both shells keep the user's data as a person's desktop does, so a headless run stores and reads the
    // user (and the preferences) the same way.
    services.keyStore = std::make_shared<ludo::DesktopKeyStore>(ludo::DataFolder::Path());
    TzPreference::PrepareUserKey(worker_);
    services.preferences = std::make_shared<ludo::FilePreferenceStore>(ludo::DataFolder::Path() /
                                                                       ludo::FilePreferenceStore::kFileName);
    if (options_.headless) {
        services.audio = std::make_shared<ludo::HeadlessAudioOutput>();
        services.vibration = std::make_shared<ludo::HeadlessVibration>();
        services.toast = std::make_shared<ludo::HeadlessToast>();
        services.screen = std::make_shared<ludo::HeadlessScreenPolicy>();
        services.installer = std::make_shared<ludo::HeadlessInstaller>();
        // The network is there until the control channel reports it gone ("network off").
        auto network = std::make_shared<ludo::HeadlessNetworkReachability>();
        services.network = network;
        phone_->network = network;
        const int width = options_.width;
        const int height = options_.height;
        services.screenCapture =
            std::make_shared<ludo::RendererScreenCapture>(*renderer_, loop_, [width, height] {
                return ludo::RendererScreenCapture::Size{width, height};
            });
        // The lobby's doubles: a page only the control channel speaks for, every permission granted.
        auto webViews = std::make_shared<ludo::HeadlessWebViewFactory>();
        services.webViews = webViews;
        auto permissions = std::make_shared<ludo::HeadlessPermissions>();
        permissions->grantAll = true;
        services.permissions = permissions;
        services.dialogs = std::make_shared<ludo::HeadlessDialogs>();
        services.intents = std::make_shared<ludo::HeadlessIntents>();
        // No fix until the control channel gives one ("location LATITUDE LONGITUDE").
        auto location = std::make_shared<ludo::HeadlessLocationService>();
        services.location = location;
        phone_->location = location;
        services.notifications = std::make_shared<ludo::HeadlessNotifications>();
        auto links = std::make_shared<ludo::HeadlessAppLinks>();
        links->openedWith = options_.appLink;
        services.appLinks = links;
        phone_->webViews = webViews;
        phone_->deliverLink = [links](const std::string& url) { return links->Deliver(url); };
        return true;
    }
    if (!window_ && !OpenWindow(error)) {
        return false;
    }
    services.keyInput = window_->Keys();
    services.screenCapture = window_->Capture();
    // The sound output comes after the first frame (DesktopLateStart); until then effects are silent.
    auto vibration = std::make_shared<ludo::DesktopVibration>();
    vibration->Attach(window_->DrawingArea());
    services.vibration = vibration;
    services.toast = std::make_shared<ludo::DesktopToast>();
    services.screen = std::make_shared<ludo::DesktopScreenPolicy>();
    services.installer = std::make_shared<ludo::DesktopInstaller>();
    services.network = std::make_shared<ludo::DesktopNetworkReachability>();

    // The web lobby's view lies over the game's drawing area, in an overlay that takes the area's place.
    GtkWidget* area = window_->DrawingArea();
    GtkWidget* toplevel = gtk_widget_get_toplevel(area);
    GtkWidget* overlay = gtk_overlay_new();
    g_object_ref(area);
    gtk_container_remove(GTK_CONTAINER(gtk_widget_get_parent(area)), area);
    gtk_container_add(GTK_CONTAINER(overlay), area);
    g_object_unref(area);
    gtk_container_add(GTK_CONTAINER(toplevel), overlay);
    gtk_widget_show_all(overlay);
    // Earlier versions kept the pages' data, the user's keys in the page's local storage among it, in
    // this folder; the web views keep nothing on disk now, and what is left of it goes.
    std::error_code ignored;
    std::filesystem::remove_all(ludo::DataFolder::Path() / "webview", ignored);
    // The web views come once WebKit has been loaded, after the first frame.
    auto webViews = std::make_shared<ludo::DeferredWebViewFactory>();
    services.webViews = webViews;
    // A launch record, a replay or the tournament screens start at a table; anything else at the splash,
    // which loads the lobby's page behind itself.
    const bool startsAtTable =
        !options_.launchFile.empty() || !options_.replayFile.empty() || !options_.tournamentFile.empty();
    late_ =
        std::make_unique<DesktopLateStart>(loop_, worker_, GTK_OVERLAY(overlay), webViews, !startsAtTable);
    services.intents = std::make_shared<ludo::DesktopIntents>();
    services.permissions = std::make_shared<ludo::DesktopPermissions>();
    services.dialogs = std::make_shared<ludo::DesktopDialogs>(GTK_WINDOW(toplevel));
    services.notifications = std::make_shared<ludo::DesktopNotifications>();
    services.location = std::make_shared<ludo::DesktopLocationService>();
    // App links: the one the client started with, those of later starts on the same data folder, and
    // the control channel's ("link URL").
    auto links = std::make_shared<ludo::DesktopAppLinks>(options_.appLink);
    if (GApplication* application = instance_ ? instance_->Application() : nullptr) {
        links->Attach(application);
        g_signal_connect_object(application, "activate", G_CALLBACK(OnActivate), toplevel, GConnectFlags{});
    }
    services.appLinks = links;
    phone_->deliverLink = [links](const std::string& url) { return links->Deliver(url); };
    g_signal_connect(toplevel, "focus-out-event", G_CALLBACK(OnFocusOut), &loop_);
    g_signal_connect(toplevel, "focus-in-event", G_CALLBACK(OnFocusIn), &loop_);
    return true;
}

bool ClientApp::OpenFirstScene(std::string& error) {
    AppRoot::Settings settings;
    settings.environment = options_.environment;
    settings.restHost = options_.restHost;
    settings.debug = options_.debug;
    if (!options_.userFile.empty() && !ReadFile(options_.userFile, settings.userJson, error)) {
        return false;
    }
    if (options_.launchFile.empty() && replay_) {
        settings.launchJson = replay_->LaunchJson();
        return AppRoot::Launch(loop_, settings, error);
    }
    if (options_.launchFile.empty()) {
        AppRoot::Start(loop_, settings);
        return true;
    }
    if (!ReadFile(options_.launchFile, settings.launchJson, error)) {
        return false;
    }
    return AppRoot::Launch(loop_, settings, error);
}

bool ClientApp::PrepareReplay(std::string& error) {
    if (!options_.replayFile.empty()) {
        std::string text;
        if (!ReadFile(options_.replayFile, text, error)) {
            return false;
        }
        replay_ = ReplaySession::FromTrace(text, error);
        if (!replay_) {
            error = options_.replayFile + ": " + error;
            return false;
        }
    }
    if (!options_.tournamentFile.empty()) {
        std::string record;
        if (!ReadFile(options_.tournamentFile, record, error)) {
            return false;
        }
        tournament_ = std::make_unique<TournamentLaunch>(std::move(record));
        // The tournament screens are the game screen's; without a replay it runs without a broker, at a
        // table of its own, so that the screen waits for that table instead of alerting that it has none.
        if (!replay_) {
            replay_ = ReplaySession::Idle("tournament");
        }
    }
    return true;
}

void ClientApp::PumpReplay() {
    if (replay_) {
        replay_->Pump(clock_.Now());
    }
    std::string error;
    if (tournament_ && !tournament_->Done() && tournament_->TryOpen(loop_, error) && !error.empty()) {
        std::cerr << "ludo-client: " << error << '\n';
    }
}

void ClientApp::RunChores() {
    NoteLongestFrame();
    PumpReplay();
    // A run that plays by itself follows its game only to know at the end whether it had a result; one
    // that prints its progress also takes its pictures and ends a moment after the result.
    if (!progress_ || !options_.progress) {
        return;
    }
    if (!boardShotTaken_ && !options_.boardScreenshotFile.empty() && progress_->Moves() >= 8) {
        boardShotTaken_ = true;
        SaveScreenshot(options_.boardScreenshotFile,
                       [](const std::string& error) { std::cerr << "ludo-client: " << error << '\n'; });
    }
    if (progress_->Finished() && resultSeenAt_ < 0) {
        resultSeenAt_ = clock_.Now();
    }
}

// The trace shows when the window stalled and how long for: a slow start-up or a hitch during a game
// can be read from it afterwards, beside what the client was doing then.
void ClientApp::NoteLongestFrame() {
    if (!window_) {
        return;
    }
    const double ms = std::chrono::duration<double, std::milli>(window_->LongestFrame()).count();
    if (ms > longestFrameNoted_) {
        longestFrameNoted_ = ms;
        char members[32];
        std::snprintf(members, sizeof members, "\"ms\":%.1f", ms);
        trace_.Note("longestFrame", members);
    }
}

bool ClientApp::KeepRunning() const {
    if (quitAsked_ || loop_.QuitRequested()) {
        return false;
    }
    if (options_.exitAfter > 0 && clock_.Now() >= options_.exitAfter) {
        return false;
    }
    // The result screen stays up a moment, so that the screenshot at the end shows it.
    return resultSeenAt_ < 0 || clock_.Now() - resultSeenAt_ < 5;
}

void ClientApp::RunLoop() {
    if (window_) {
        const double opened = clock_.Now();
        const long long firstFrame = loop_.Times().frame;
        // The start-up's measure: when the player first sees anything at all.
        window_->OnFirstDraw([this] {
            trace_.Note("firstFrame", "");
            ludo::StartupGate::Open();
            KeepFirstFrameArt();
            // What the splash does not need to show itself may start now.
            if (late_) {
                late_->Begin();
            }
        });
        window_->RunUntil([this] { return !KeepRunning(); }, std::chrono::hours(24 * 365));
        // How smooth the run was, for whoever reads the log after a complaint about a slow window. The
        // game runs at its target frame rate; the window draws at most at the display's refresh.
        const double seconds = clock_.Now() - opened;
        const auto perSecond = [seconds](double frames) { return seconds > 0 ? frames / seconds : 0.0; };
        const long long run = loop_.Times().frame - firstFrame;
        std::cerr << "ludo-client: " << run << " frames run and " << window_->FramesDrawn() << " drawn in "
                  << std::fixed << std::setprecision(1) << seconds << " s ("
                  << perSecond(static_cast<double>(run)) << " and "
                  << perSecond(static_cast<double>(window_->FramesDrawn())) << " per second)\n";
        return;
    }
    loop_.Run([this] { return KeepRunning(); });
}

void ClientApp::SaveScreenshot(const std::string& file, std::function<void(const std::string&)> failed) {
    const int width = window_ ? window_->Width() : options_.width;
    const int height = window_ ? window_->Height() : options_.height;
    ludo::SurfacePtr frame =
        width > 0 && height > 0 ? renderer_->RenderSurface(loop_, width, height) : nullptr;
    if (!frame) {
        failed(window_ && width <= 0 ? "the window is not shown" : "cannot make a picture of the screen");
        return;
    }
    // The frame is drawn here, on the loop; compressing and writing it, which takes a good part of a
    // frame's time, goes to the worker.
    std::shared_ptr<cairo_surface_t> picture(frame.release(), cairo_surface_destroy);
    worker_.Run([picture, file, posts = &loop_.Posts(), failed = std::move(failed)](std::stop_token) {
        std::string error;
        if (!ludo::ViewRenderer::WritePng(picture.get(), file, &error)) {
            posts->Post([failed, error] { failed(error); });
        }
    });
}

bool ClientApp::WriteScreenshot(const std::string& file, std::string& error) {
    if (window_) {
        return window_->Screenshot(file, &error);
    }
    if (!renderer_->RenderToPng(loop_, file, options_.width, options_.height, &error)) {
        return false;
    }
    return true;
}

void ClientApp::OnControl(const std::string& line) {
    const auto space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (command == "dump") {
        trace_.Dump(SceneDump::Objects(loop_));
    } else if (command == "tap") {
        ludo::ViewObject* target = TapTarget::Find(loop_, argument);
        if (target == nullptr) {
            trace_.Note("tap", "\"path\":" + Trace::Quote(argument) + ",\"ok\":false");
        } else {
            TapTarget::Tap(*target);
        }
    } else if (command == "screenshot") {
        if (argument.empty()) {
            ludo::Log::Warning("screenshot: no file named");
        } else {
            SaveScreenshot(argument,
                           [](const std::string& error) { ludo::Log::Warning("screenshot: " + error); });
        }
    } else if (command == "quit") {
        quitAsked_ = true;
    } else if (command == "page" && !options_.headless) {
        // The desktop's page is a real one: the message is posted from inside it, through its bridge.
        WebViewManager* host = WebViewManager::Instance;
        ludo::WebViewHolder* holder = host != nullptr ? host->webViewComponent.Get() : nullptr;
        if (holder == nullptr || !holder->webView || holder->webView->IsDisposed()) {
            ludo::Log::Warning("control: page: no lobby page is open");
        } else {
            holder->webView->ExecuteJavaScript("window.LudoBridge.postMessage(" + Trace::Quote(argument) +
                                               ");");
        }
    } else if (phone_ && ludo::PhoneControl::Handles(line)) {
        std::string error;
        if (!phone_->Handle(line, error)) {
            ludo::Log::Warning("control: " + command + ": " + error);
        }
    } else {
        ludo::Log::Warning("control: unknown command '" + command + "'");
    }
}
