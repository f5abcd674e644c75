/*
 * Start counts the call, keeps its arguments and takes the scripted status; Stop always ends in
 * Stopped.
 */
#include "platform/headless/HeadlessLocationService.h"

namespace ludo {

void HeadlessLocationService::Start(float desiredAccuracy, float updateDistance) {
    ++starts;
    lastAccuracy = desiredAccuracy;
    lastDistance = updateDistance;
    status = statusAfterStart;
}

void HeadlessLocationService::Stop() {
    ++stops;
    status = Status::Stopped;
}

}  // namespace ludo
