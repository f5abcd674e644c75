#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/AudioOutput.h"

namespace ludo {

// A voice that plays nothing: it keeps its playing state and writes "play NAME" / "stop NAME" into the
// journal it shares with the output that made it.
class HeadlessAudioSource : public AudioSource {
  public:
    HeadlessAudioSource(std::string name, std::string clipPath,
                        std::shared_ptr<std::vector<std::string>> journal);

    const std::string& Name() const override { return name_; }
    const std::string& ClipPath() const { return clipPath_; }
    void Play() override;
    void Stop() override;
    bool IsPlaying() const override { return playing_; }
    void SetLooping(bool looping) override { looping_ = looping; }
    bool IsLooping() const override { return looping_; }
    int PlayCount() const { return plays_; }

  private:
    std::string name_;
    std::string clipPath_;
    std::shared_ptr<std::vector<std::string>> journal_;
    bool playing_ = false;
    bool looping_ = false;
    int plays_ = 0;
};

}  // namespace ludo
