/*
 * Loads the WebKit and sound modules once Begin is called, with the slow loading on the worker and
 * the results handed over on the frame loop. A worker job posts what it has to hand over to the
 * loop's queue, with a weak receiver taken from alive_. The web side resolves the shared web view
 * factory, at once or on first need; the sound side sets the platform's audio service and installs
 * the opened clips. A module that fails to load costs its own feature, with a warning in the log.
 */
#include "client/DesktopLateStart.h"

#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "device/SoundClips.h"
#include "device/TzSoundManager.h"
#include "platform/AudioOutput.h"
#include "platform/DeferredWebViewFactory.h"
#include "platform/Log.h"
#include "platform/PlatformServices.h"
#include "platform/desktop/DesktopModule.h"
#include "platform/desktop/SdlModule.h"
#include "platform/desktop/WebKitModule.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/WorkerThread.h"

DesktopLateStart::DesktopLateStart(ludo::FrameLoop& loop, ludo::WorkerThread& worker, GtkOverlay* overlay,
                                   std::shared_ptr<ludo::DeferredWebViewFactory> webViews, bool webViewsSoon)
    : loop_(loop),
      worker_(worker),
      overlay_(overlay),
      webViews_(std::move(webViews)),
      webViewsSoon_(webViewsSoon) {
    // The overlay may be null; otherwise this object holds its own reference until the destructor
    // gives it back.
    if (overlay_ != nullptr) {
        g_object_ref(overlay_);
    }
}

DesktopLateStart::~DesktopLateStart() {
    if (overlay_ != nullptr) {
        g_object_unref(overlay_);
    }
}

void DesktopLateStart::Begin() {
    if (begun_) {
        return;
    }
    begun_ = true;
    // The lobby's page is wanted before any sound: it loads behind the splash.
    LoadWebKit();
    OpenAudio();
}

void DesktopLateStart::LoadWebKit() {
    std::weak_ptr<const void> receiver = alive_;
    worker_.Run([this, receiver, posts = &loop_.Posts()](std::stop_token) {
        std::string error;
        auto module = ludo::DesktopModule::Load(ludo::WebKitModule::kFileName, &error);
        if (auto warmUp = module ? reinterpret_cast<ludo::WebKitModule::WarmUp>(
                                       module->Entry(ludo::WebKitModule::kWarmUpName))
                                 : nullptr) {
            warmUp();
        }
        // Posted after a failed load too, since the factory has to be resolved either way; module
        // is then null and error says why.
        posts->Post(receiver, [this, module, error] { MakeWebViewFactory(module, error); });
    });
}

void DesktopLateStart::MakeWebViewFactory(const std::shared_ptr<ludo::DesktopModule>& module,
                                          const std::string& error) {
    auto entry =
        module ? reinterpret_cast<ludo::WebKitModule::Entry>(module->Entry(ludo::WebKitModule::kEntryName))
               : nullptr;
    if (entry == nullptr) {
        ludo::Log::Warning("The web lobby cannot be shown: " +
                           (module ? std::string("its module has no entry") : error));
        webViews_->Resolve(nullptr);
        return;
    }
    if (webViewsSoon_) {
        const ludo::WebKitModule::Settings settings;
        webViews_->Resolve(std::shared_ptr<ludo::WebViewFactory>(entry(overlay_, &settings)));
        return;
    }
    // A start into a table has no web page to show: the factory waits for the first web view wanted, the
    // lobby's after the table, whose view then starts WebKit a step a frame.
    std::shared_ptr<GtkOverlay> held;
    // The callback may run after this object is gone, so it holds a reference of its own, in a
    // shared_ptr that copies of the callback can share.
    if (overlay_ != nullptr) {
        held.reset(GTK_OVERLAY(g_object_ref(overlay_)), [](GtkOverlay* overlay) { g_object_unref(overlay); });
    }
    webViews_->ResolveLater([entry, held] {
        const ludo::WebKitModule::Settings settings;
        return std::shared_ptr<ludo::WebViewFactory>(entry(held.get(), &settings));
    });
}

void DesktopLateStart::OpenAudio() {
    std::weak_ptr<const void> receiver = alive_;
    worker_.Run([receiver, posts = &loop_.Posts()](std::stop_token stop) {
        std::string error;
        const auto module = ludo::DesktopModule::Load(ludo::SdlModule::kFileName, &error);
        auto entry =
            module ? reinterpret_cast<ludo::SdlModule::Entry>(module->Entry(ludo::SdlModule::kEntryName))
                   : nullptr;
        if (entry == nullptr) {
            ludo::Log::Warning("The game runs without sound: " +
                               (module ? std::string("its module has no entry") : error));
            return;
        }
        std::shared_ptr<ludo::AudioOutput> audio;
        entry(&audio);
        // A stop asked for during the loading ends the job here, before the clips are opened.
        if (!audio || stop.stop_requested()) {
            return;
        }
        // The clips are opened here on the worker, so the loop only has to install them.
        auto sources = SoundClips::OpenSources(*audio);
        if (auto release = reinterpret_cast<ludo::SdlModule::ReleaseThread>(
                module->Entry(ludo::SdlModule::kReleaseThreadName))) {
            release();
        }
        // The lambda does not capture this: it works on the global services and the sound manager.
        // Without a sound manager the audio service is still set, but the sources are dropped.
        posts->Post(receiver, [audio, sources = std::move(sources)] {
            ludo::PlatformServices::Current().audio = audio;
            if (TzSoundManager* sounds = TzSoundManager::Instance) {
                SoundClips::Install(*sounds, sources);
            }
        });
    });
}
