#pragma once

#include <memory>
#include <string>

#include "app/Environment.h"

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
};
