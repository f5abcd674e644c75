#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/Environment.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ViewObject.h"

// Constants of the app: the REST host of the selected environment and the paths built on it, file
// names, and the first page of the web lobby. The scene routines join this holder as TzConstants::Scene.
struct TzConstants {
    struct HostDeatils {
        // The current environment; a development LAN one until the first initialisation.
        static std::shared_ptr<Environment> environemnts;
        // scheme "://" host ":" port, the port always written out.
        static std::string Host;
        static const std::string APK_FILE_NAME;
        static std::string GET_API_VERSION;
        static std::string SET_SDETTING;

        // Builds Host and the REST paths from GameManager::environment_Select (kept as they were while
        // there is no root), or from the host override when one is set.
        static void initEnvironment();
        static std::string GetFolderName();

        // Whether the selected environment allows secure connections only: https for REST and
        // downloads, TLS for the broker. All but the two development environments do; without a root,
        // the current environment's scheme says.
        static bool SecureOnly();
        // Why `url` must not be fetched in the selected environment, or "" when it may.
        static std::string RefuseUrl(const std::string& url);

        // Replaces the whole Host (e.g. "http://127.0.0.1:8411", from the client's --rest-host); an
        // empty text goes back to the environment's host. A trailing '/' is dropped.
        static void SetHostOverride(std::string host);
        static const std::string& HostOverride();

      private:
        static std::string hostOverride;
    };

    struct Api {
        // Runs initEnvironment first.
        static std::string GET_API_VERSION();
        // The value of the last initEnvironment.
        static std::string SET_SETTING();
    };

    struct StreamAssetPath {
        static const std::string index_html;
    };

    // The routines that change the app's scenes; each is started on a behaviour that outlives the
    // scenes it replaces (the root). `action` hears whether the load was started: true once the scene
    // is there (or, for a load alone, once it has been asked for), false at once when there is no such
    // scene to load, and then input and sound are given back to the current scenes. A load beside the
    // current scenes that has not been built after kLoadTimeoutSeconds of real time fails the same way.
    struct Scene {
        using Action = std::function<void(bool loaded)>;

        static constexpr double kLoadTimeoutSeconds = 10;

        // Loads `name` beside the current scenes and waits until it has been built.
        static ludo::Routine LoadYourAsyncScene(std::string name, ludo::Handle<ludo::ViewObject> obj,
                                                Action action);
        // Loads `name` in place of every scene but the survivors'.
        static ludo::Routine LoadYourScene(std::string name, ludo::Handle<ludo::ViewObject> obj,
                                           Action action);
        // Unloads `name` and waits until it has gone; a scene that is not loaded ends the routine at once.
        static ludo::Routine UnLoadYourAsyncScene(std::string name);
    };
};
