/*
 * Requests are either answered inside the call or parked in `waiting_` until AnswerRequests names
 * their permission. `grantAll` changes only the lookup: a request made under it still waits.
 */
#include "platform/headless/HeadlessPermissions.h"

namespace ludo {

bool HeadlessPermissions::HasUserAuthorizedPermission(const std::string& permission) const {
    return grantAll || granted.contains(permission);
}

void HeadlessPermissions::RequestUserPermission(const std::string& permission, Answer answer) {
    requests.push_back(permission);
    if (answerRequestsWith) {
        if (*answerRequestsWith) {
            granted.insert(permission);
        }
        if (answer) {
            answer(*answerRequestsWith);
        }
        return;
    }
    waiting_.emplace_back(permission, std::move(answer));
}

int HeadlessPermissions::AnswerRequests(const std::string& permission, bool grant) {
    // A refusal leaves an earlier grant in place.
    if (grant) {
        granted.insert(permission);
    }
    // The answers leave `waiting_` before any runs, because an answer may request again and change
    // the list; that new request waits for the next call.
    std::vector<Answer> answers;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->first == permission) {
            answers.push_back(std::move(it->second));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& answer : answers) {
        if (answer) {
            answer(grant);
        }
    }
    return static_cast<int>(answers.size());
}

}  // namespace ludo
