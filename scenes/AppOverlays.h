#pragma once

#include "platform/engine/ViewObject.h"

namespace Quorvel::Tournament_Ludo {
class Alert;
}
class Loader;

// The look of the two overlays that the application root holds for every scene, the modal alert and the
// loading overlay, in the game screen's art and palette. The root builds them once; they survive scene
// changes, so no scene builds an alert or a loader of its own.
class AppOverlays {
  public:
    // Makes `alertObject` the alert: the dimmed screen and a card with the header, the message and the
    // OK and Close buttons. The alert is left hidden.
    static Quorvel::Tournament_Ludo::Alert& BuildAlert(ludo::ViewObject& alertObject);
    // Makes `loaderObject` the loader: the captured picture behind it, the dimmed screen and a card with
    // the turning wheel, "Loading..." and a loading label ("LoadingText") that offers a close button when
    // the wait grows long. The loader is left hidden.
    static Loader& BuildLoader(ludo::ViewObject& loaderObject);
    // The broker session's "no network" popup: a banner across the top that says the game is reconnecting.
    // Left hidden; the session shows it while it is away.
    static void BuildNetworkPopup(ludo::ViewObject& popupObject);
};
