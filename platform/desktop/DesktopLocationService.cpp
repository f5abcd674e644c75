/*
 * Runs one asynchronous GeoClue request and keeps its outcome in a shared state that the getters
 * read. Start moves the status to Initializing, and the callback moves it on to Running with a
 * reading or to Failed. Stop cancels, releases what GeoClue gave and returns to Stopped. The
 * callback arrives through GLib's main context, so without a running main loop the status stays
 * Initializing.
 */
#include "platform/desktop/DesktopLocationService.h"

#include <gclue-simple.h>

#include "platform/Log.h"

namespace ludo {

struct DesktopLocationService::State {
    Status status = Status::Stopped;
    Reading reading;
    GClueSimple* simple = nullptr;
    GCancellable* cancellable = nullptr;
};

namespace {

// The answer of GeoClue holds the state, so that a service stopped or gone meanwhile is not touched.
struct Pending {
    // Weak, so that a waiting request does not keep the state of a destroyed service alive; lock()
    // then gives null.
    std::weak_ptr<DesktopLocationService::State> state;
};

void OnSimple(GObject*, GAsyncResult* result, gpointer data) {
    // Takes the request over, so that it is freed on every return path below.
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    GClueSimple* simple = gclue_simple_new_finish(result, &error);
    auto state = pending->state.lock();
    // The request may still have succeeded although nobody waits for it now, so the object it
    // brought has to be released here.
    if (!state || state->status != LocationService::Status::Initializing) {
        if (simple != nullptr) {
            g_object_unref(simple);
        }
        g_clear_error(&error);
        return;
    }
    if (simple == nullptr) {
        Log::Warning(std::string("GeoClue gave no location: ") +
                     (error != nullptr ? error->message : "unknown"));
        g_clear_error(&error);
        state->status = LocationService::Status::Failed;
        return;
    }
    GClueLocation* location = gclue_simple_get_location(simple);
    if (location == nullptr) {
        g_object_unref(simple);
        state->status = LocationService::Status::Failed;
        return;
    }
    // The location belongs to the simple object and is not released on its own. The reading is
    // filled before the status turns to Running.
    state->reading.latitude = static_cast<float>(gclue_location_get_latitude(location));
    state->reading.longitude = static_cast<float>(gclue_location_get_longitude(location));
    // The state takes over this reference, and Stop releases it.
    state->simple = simple;
    state->status = LocationService::Status::Running;
}

}  // namespace

DesktopLocationService::DesktopLocationService() : state_(std::make_shared<State>()) {}

DesktopLocationService::~DesktopLocationService() {
    Stop();
}

LocationService::Status DesktopLocationService::GetStatus() const {
    return state_->status;
}

// A second call while a request waits or a location is held changes nothing; from Stopped or
// Failed it asks anew.
void DesktopLocationService::Start(float /*desiredAccuracy*/, float /*updateDistance*/) {
    if (state_->status == Status::Initializing || state_->status == Status::Running) {
        return;
    }
    state_->status = Status::Initializing;
    state_->cancellable = g_cancellable_new();
    gclue_simple_new("ludo-client", GCLUE_ACCURACY_LEVEL_STREET, state_->cancellable, OnSimple,
                     new Pending{state_});
}

LocationService::Reading DesktopLocationService::LastData() const {
    return state_->reading;
}

// Clearing each pointer after its release lets Stop run again, as the destructor does after an
// explicit call. The last reading stays readable.
void DesktopLocationService::Stop() {
    if (state_->cancellable != nullptr) {
        g_cancellable_cancel(state_->cancellable);
        g_object_unref(state_->cancellable);
        state_->cancellable = nullptr;
    }
    if (state_->simple != nullptr) {
        g_object_unref(state_->simple);
        state_->simple = nullptr;
    }
    state_->status = Status::Stopped;
}

}  // namespace ludo
