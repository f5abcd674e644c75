#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioOutput.h"
#include "platform/headless/HeadlessAudioSource.h"

namespace ludo {

// Sound output without a device: every source it makes records its plays and stops in one journal, in
// the order they were asked for.
class HeadlessAudioOutput : public AudioOutput {
  public:
    std::shared_ptr<AudioSource> CreateSource(const std::string& name, const std::string& clipPath) override;

    // The source made under `name`, or null.
    HeadlessAudioSource* Source(const std::string& name) const;
    const std::vector<std::string>& Journal() const { return *journal_; }
    void ClearJournal() { journal_->clear(); }

  private:
    std::shared_ptr<std::vector<std::string>> journal_ = std::make_shared<std::vector<std::string>>();
    std::map<std::string, std::weak_ptr<HeadlessAudioSource>> sources_;
};

}  // namespace ludo
