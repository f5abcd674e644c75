#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ViewObject.h"
#include "platform/engine/ViewTemplate.h"
#include "platform/engine/WebViewHolder.h"

// The lobby scene's starter: it points the web view host at the scene's web view, takes over from the
// splash once the page is up, and opens the game when the page launches a table.
class Login_Register_Dashboard : public ludo::Behaviour {
  public:
    ludo::Handle<ludo::ViewObject> Camera_Obj;
    ludo::Handle<ludo::ViewObject> GamePlay_Container;
    ludo::ViewTemplate GamePlay;
    ludo::Handle<ludo::WebViewHolder> webViewComponent;
    std::vector<ludo::Handle<ludo::ViewObject>> GamePlay_Objs;
    int joinState = 0;

    void Start() override;

    void OnWebViewDisposed();
    void StartScene();
    void CreateNewGamePlay();
    void CreateNewGame();

  private:
    void Join(bool join);
};
