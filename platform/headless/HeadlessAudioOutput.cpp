/*
 * Makes sources that share this output's journal and finds them again by name. The map holds weak
 * references, so callers keep the sources alive.
 */
#include "platform/headless/HeadlessAudioOutput.h"

namespace ludo {

std::shared_ptr<AudioSource> HeadlessAudioOutput::CreateSource(const std::string& name,
                                                               const std::string& clipPath) {
    auto source = std::make_shared<HeadlessAudioSource>(name, clipPath, journal_);
    sources_[name] = source;
    return source;
}

HeadlessAudioSource* HeadlessAudioOutput::Source(const std::string& name) const {
    const auto found = sources_.find(name);
    if (found == sources_.end()) {
        return nullptr;
    }
    // Also null once the source's last owner has gone.
    return found->second.lock().get();
}

}  // namespace ludo
