#include "app/TzConstants.h"

#include "app/EnvironmentDevLive.h"
#include "app/EnvironmentDevLocal.h"
#include "app/EnvironmentProduction.h"
#include "app/EnvironmentStaging.h"
#include "app/GameManager.h"

std::shared_ptr<Environment> TzConstants::HostDeatils::environemnts = std::make_shared<EnvironmentDevLocal>();
std::string TzConstants::HostDeatils::Host;
const std::string TzConstants::HostDeatils::APK_FILE_NAME = "ApkDownload";
std::string TzConstants::HostDeatils::GET_API_VERSION;
std::string TzConstants::HostDeatils::SET_SDETTING;
std::string TzConstants::HostDeatils::hostOverride;
const std::string TzConstants::StreamAssetPath::index_html = "index.html";

void TzConstants::HostDeatils::initEnvironment() {
    if (GameManager::Instance != nullptr) {
        switch (GameManager::Instance->environment_Select) {
            case GameManager::Environment::DevLocal:
                environemnts = std::make_shared<EnvironmentDevLocal>();
                break;
            case GameManager::Environment::DevLive:
                environemnts = std::make_shared<EnvironmentDevLive>();
                break;
            case GameManager::Environment::Staging:
                environemnts = std::make_shared<EnvironmentStaging>();
                break;
            case GameManager::Environment::Production:
                environemnts = std::make_shared<EnvironmentProduction>();
                break;
        }
    }
    if (!hostOverride.empty()) {
        Host = hostOverride;
    } else {
        Host = environemnts->getHttps() + "://" + environemnts->getHost() + ":" + environemnts->getPort();
    }
    GET_API_VERSION = Host + "/api/v1/versions";
    SET_SDETTING = Host + "/api/v2/updateSetting";
}

std::string TzConstants::HostDeatils::GetFolderName() {
    initEnvironment();
    return environemnts->getFolderName();
}

void TzConstants::HostDeatils::SetHostOverride(std::string host) {
    while (!host.empty() && host.back() == '/') {
        host.pop_back();
    }
    hostOverride = std::move(host);
}

const std::string& TzConstants::HostDeatils::HostOverride() {
    return hostOverride;
}

std::string TzConstants::Api::GET_API_VERSION() {
    HostDeatils::initEnvironment();
    return HostDeatils::GET_API_VERSION;
}

std::string TzConstants::Api::SET_SETTING() {
    return HostDeatils::SET_SDETTING;
}
