/*
 * Keeps the playing flag and play count, and adds each play and stop to the shared journal.
 */
#include "platform/headless/HeadlessAudioSource.h"

namespace ludo {

HeadlessAudioSource::HeadlessAudioSource(std::string name, std::string clipPath,
                                         std::shared_ptr<std::vector<std::string>> journal)
    : name_(std::move(name)), clipPath_(std::move(clipPath)), journal_(std::move(journal)) {}

// Playing again while already playing still counts and is journalled.
void HeadlessAudioSource::Play() {
    playing_ = true;
    ++plays_;
    journal_->push_back("play " + name_);
}

void HeadlessAudioSource::Stop() {
    playing_ = false;
    journal_->push_back("stop " + name_);
}

}  // namespace ludo
