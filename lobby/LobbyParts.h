#pragma once

namespace ludo {
class ViewObject;
}

// The parts of the web lobby that live for the whole run on the application root's object: the web
// view host with the SMS reader below it, the app-link holder, and the push service with its
// notifications. The first scene's builder adds them next to the root.
class LobbyParts {
  public:
    static void AddTo(ludo::ViewObject& root);
};
