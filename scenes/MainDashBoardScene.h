#pragma once

namespace ludo {
class Scene;
}

// Builds the lobby scene "MainDashBoard": the full-screen web view of the web lobby (left off until the
// lobby's starter loads the page), the lobby's camera, the game container, the starter
// Login_Register_Dashboard (off) and the SceneControl that switches it on.
void BuildMainDashBoardScene(ludo::Scene& scene);
