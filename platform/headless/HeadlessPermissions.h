#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Permissions.h"

namespace ludo {

// Permissions as a test scripts them: granted ones are a set, every request is recorded and waits for
// Answer (or is answered at once with `answerRequestsWith`).
class HeadlessPermissions : public Permissions {
  public:
    bool HasUserAuthorizedPermission(const std::string& permission) const override;
    void RequestUserPermission(const std::string& permission, Answer answer = {}) override;

    // Answers every waiting request for `permission`; a grant also adds it to the granted set. Returns
    // how many requests were answered.
    int AnswerRequests(const std::string& permission, bool granted);
    std::size_t Waiting() const { return waiting_.size(); }

    bool grantAll = false;
    std::set<std::string> granted;
    std::vector<std::string> requests;
    // When set, requests are answered at once with this choice.
    std::optional<bool> answerRequestsWith;

  private:
    std::vector<std::pair<std::string, Answer>> waiting_;
};

}  // namespace ludo
