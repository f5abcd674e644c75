#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/GameManager.h"

// The command line of ludo-client.
struct ClientOptions {
    bool headless = false;
    std::string launchFile;
    std::string userFile;
    std::string dataDir;
    GameManager::Environment environment = GameManager::Environment::Production;
    std::string restHost;
    bool debug = false;
    std::string traceFile;
    bool control = false;
    bool autoplay = false;
    bool progress = false;
    std::string boardScreenshotFile;
    double exitAfter = 0;
    int width = 540;
    int height = 960;
    std::string screenshotFile;
    std::string tournamentFile;
    std::string replayFile;
    // An app link the client was started with ("ludo://payment?..."), as the desktop passes it.
    std::string appLink;
    bool help = false;

    // Reads the arguments after the program name. On a usage error returns nothing and sets `error`.
    static std::optional<ClientOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
    // The environment of that name ("DevLocal", "DevLive", "Staging", "Production"), or nothing.
    static std::optional<GameManager::Environment> EnvironmentNamed(const std::string& name);
};
