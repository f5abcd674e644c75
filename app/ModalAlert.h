#pragma once

#include <functional>
#include <string>

// The app's modal alert as the layers below the board see it: the board's alert implements it, and the
// root holds its object in GameManager::alert_Obj. OK answers true and Close answers false.
class ModalAlert {
  public:
    using Action = std::function<void(bool)>;

    virtual ~ModalAlert() = default;

    virtual void ShowMessage(const std::string& header, const std::string& message, Action action) = 0;
    virtual void ShowMessage_WithOk(const std::string& header, const std::string& message, Action action) = 0;
    virtual void ShowMessage_WithClose(const std::string& header, const std::string& message,
                                       Action action) = 0;

    // The alert on GameManager::alert_Obj, shown (its object made active) so that a message can go on it;
    // null when there is no root, no alert object or no alert on it.
    static ModalAlert* ShowOnRoot();
    // The same alert without showing its object.
    static ModalAlert* OnRoot();
};
