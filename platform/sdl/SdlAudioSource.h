#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/AudioOutput.h"

struct Mix_Chunk;

namespace ludo {

class SdlAudioOutput;

// One effect's voice on the desktop: a decoded clip on a mixer channel of its own, made by
// SdlAudioOutput. It keeps the output's device open while it exists and gives its channel back when it
// goes.
class SdlAudioSource : public AudioSource {
  public:
    SdlAudioSource(std::shared_ptr<const SdlAudioOutput> output, std::string name, Mix_Chunk* clip,
                   int channel);
    ~SdlAudioSource() override;
    SdlAudioSource(const SdlAudioSource&) = delete;
    SdlAudioSource& operator=(const SdlAudioSource&) = delete;

    const std::string& Name() const override { return name_; }
    void Play() override;
    void Stop() override;
    bool IsPlaying() const override;
    void SetLooping(bool looping) override { looping_ = looping; }
    bool IsLooping() const override { return looping_; }

    // How long the clip plays once, at the device's rate.
    std::chrono::milliseconds Length() const;
    int Channel() const { return channel_; }

  private:
    std::shared_ptr<const SdlAudioOutput> output_;
    std::string name_;
    Mix_Chunk* clip_;
    int channel_;
    bool looping_ = false;
};

}  // namespace ludo
