#pragma once

namespace ludo {

// The times of the frame being run, as the frame loop publishes them to its schedulers.
struct FrameTimes {
    long long frame = 0;
    double gameTime = 0;
    double realTime = 0;
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
};

}  // namespace ludo
