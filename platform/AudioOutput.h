#pragma once

#include <memory>
#include <string>

namespace ludo {

// One voice holding one clip. Playing it while it plays restarts the clip from its beginning.
class AudioSource {
  public:
    virtual ~AudioSource() = default;
    virtual const std::string& Name() const = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // A looping source plays its clip again and again until it is stopped; it takes effect at the next
    // Play. Sources do not loop until told.
    virtual void SetLooping(bool looping) = 0;
    virtual bool IsLooping() const = 0;
};

// The device's sound output. The layout opens one source per effect with the clip that comes with it.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Null when the clip cannot be loaded; the caller then has no such source.
    virtual std::shared_ptr<AudioSource> CreateSource(const std::string& name,
                                                      const std::string& clipPath) = 0;
};

}  // namespace ludo
