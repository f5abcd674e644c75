#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/ClientOptions.h"
#include "client/GameProgress.h"
#include "client/ObserverList.h"
#include "client/ReplaySession.h"
#include "client/TournamentLaunch.h"
#include "client/Trace.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/SteadyClock.h"
#include "platform/engine/WorkerThread.h"

namespace ludo {
class DesktopSingleInstance;
class DesktopWindow;
class PhoneControl;
class ViewRenderer;
}  // namespace ludo

class ControlChannel;
class DesktopLateStart;

// One run of ludo-client: installs the platform services of the chosen shell, registers the scenes,
// opens the first one (the splash, or the game screen for a launch record), runs the frame loop until
// the app quits, --exit-after runs out or a "quit" command comes, and writes the trace's exit line.
class ClientApp {
  public:
    explicit ClientApp(ClientOptions options);
    ~ClientApp();
    ClientApp(const ClientApp&) = delete;
    ClientApp& operator=(const ClientApp&) = delete;

    // The process's exit code: 0 when the run ended normally, 1 on an error, 3 when a run that plays by
    // itself was cut off by --exit-after before its game had a result.
    int Run();
    static constexpr int kCutOff = 3;

    ludo::FrameLoop& Loop() { return loop_; }

  private:
    bool Prepare(std::string& error);
    // A window's run: claims the data folder for this process while the window is made (not shown).
    bool ClaimAndOpenWindow(std::string& error);
    bool OpenWindow(std::string& error);
    void MakeRenderer();
    // The first frame's art: drawn ahead from what the last start's first frame drew, and kept for the
    // next start once this one's first frame is shown.
    void PrefetchFirstFrameArt();
    void KeepFirstFrameArt();
    bool InstallServices(std::string& error);
    bool OpenFirstScene(std::string& error);
    // --replay and --tournament: the game screen's session without a broker, and what it opens with.
    bool PrepareReplay(std::string& error);
    void PumpReplay();
    void RunLoop();
    void OnControl(const std::string& line);
    // Writes a picture of the screen now, for the end of the run.
    bool WriteScreenshot(const std::string& file, std::string& error);
    // Takes a picture of the screen in this frame and writes it on the loop's worker; `failed` hears
    // on the loop why it could not be written.
    void SaveScreenshot(const std::string& file, std::function<void(const std::string&)> failed);
    // Once a frame, in its updates: the replay, the tournament screens and the pictures of a run that
    // plays by itself.
    void RunChores();
    // Writes each new longest frame of the window to the trace.
    void NoteLongestFrame();
    // Whether the loop goes on.
    bool KeepRunning() const;

    ClientOptions options_;
    ludo::SteadyClock clock_;
    ludo::FrameLoop loop_{clock_};
    // Where the run's blocking work goes (the first key lookup, writing pictures); after the loop, whose
    // post queue it answers through, so that it stops first.
    ludo::WorkerThread worker_;
    Trace trace_;
    double longestFrameNoted_ = 0;
    ObserverList observers_;
    std::unique_ptr<GameProgress> progress_;
    bool boardShotTaken_ = false;
    double resultSeenAt_ = -1;
    std::unique_ptr<ludo::ViewRenderer> renderer_;
    // What the data folder said the first frame's art was, as it said it.
    std::string firstFrameArt_;
    // A window's run is the one client of its data folder; a later start hands it its link.
    std::unique_ptr<ludo::DesktopSingleInstance> instance_;
    bool forwarded_ = false;
    std::unique_ptr<ludo::DesktopWindow> window_;
    // What the window starts after its first frame: WebKit and the sound.
    std::unique_ptr<DesktopLateStart> late_;
    std::unique_ptr<ControlChannel> control_;
    // What the control channel hands to the phone's parts a desktop or headless run has no source of.
    std::unique_ptr<ludo::PhoneControl> phone_;
    bool quitAsked_ = false;
    bool cutOff_ = false;
    std::shared_ptr<ReplaySession> replay_;
    std::unique_ptr<TournamentLaunch> tournament_;
};
