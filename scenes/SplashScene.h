#pragma once

namespace ludo {
class Scene;
}

// Builds the first scene, "Splash": the local web server (with the application root, surviving scene
// changes), the first screen with the update panel, and the splash with its web content progress.
// VersionManager, VersionUpdater and SplashScript sit on the scene's "Splash" object; the splash script
// starts disabled.
void BuildSplashScene(ludo::Scene& scene);
