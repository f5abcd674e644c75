#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

// The lobby scene's starter: a moment after the scene starts it switches on the lobby's page loader,
// and it can unload the splash scene that led here.
class SceneControl : public ludo::Behaviour {
  public:
    // The lobby scene's Login_Register_Dashboard, left off by the scene until this starts it.
    ludo::Handle<ludo::Behaviour> login_Register_Dashboard;

    void Start() override;

    // Unloads "Splash" without waiting for it.
    void UnLoadScene();

  private:
    ludo::Routine EnableDashboard();
};
