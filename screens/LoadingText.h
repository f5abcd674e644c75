#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"
#include "protocol/TableRequests.h"

// A loading label with a turning mark. When loading takes longer than 5 s it offers a close button,
// which asks the player whether to leave the game.
class LoadingText : public ludo::Behaviour {
  public:
    using RequestsFinder = std::function<std::shared_ptr<TableRequests>()>;

    ludo::Handle<ludo::Button> CloseBtn;
    ludo::Handle<ludo::TextLabel> loadingProgressText;
    bool isLoading = false;
    ludo::Handle<ludo::ViewObject> loadingTransform;
    // Finds the game screen's request sender when the player confirms leaving; set by the screen.
    RequestsFinder findGamePlayRequest;

    void OnEnable() override;
    void LateUpdate() override;

    void Active5f();

    // Makes `label` a loading label with the children "loadingProgressText", "loadingTransform" and a
    // hidden "CloseBtn"; the label turns its mark from the start and keeps its shown state.
    static LoadingText& Build(ludo::ViewObject& label);

  private:
    void AskToClose();
};
