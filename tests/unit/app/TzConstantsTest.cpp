/*
 * Checks how the service address is put together from the environment selected on the GameManager,
 * an optional environment variable and an optional override. The composed host is static state
 * shared by all tests, so the fixture clears its inputs before and after each one. GET_API_VERSION
 * and initEnvironment compute the host anew, while SET_SETTING builds on the value already there,
 * so the order of calls decides which address a test sees.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/EnvironmentDevLive.h"
#include "app/EnvironmentDevLocal.h"
#include "app/EnvironmentProduction.h"
#include "app/EnvironmentStaging.h"
#include "app/GameManager.h"
#include "app/TzConstants.h"

namespace {

using Hosts = TzConstants::HostDeatils;

// A variable already set in the shell that runs the tests would replace an expected host name, so
// each environment's variable is listed here for clearing.
constexpr const char* kHostVariables[] = {
    EnvironmentDevLocal::kHostVariable, EnvironmentDevLive::kHostVariable, EnvironmentStaging::kHostVariable,
    EnvironmentProduction::kHostVariable};

class TzConstantsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* variable : kHostVariables) {
            ::unsetenv(variable);
        }
        Hosts::SetHostOverride("");
    }
    // setenv and the override last for the whole process, so they are cleared again before another
    // test can see them.
    void TearDown() override { SetUp(); }

    // TzConstants is never handed this object and finds it by itself; a pointer lets a test take
    // the root away with reset().
    std::unique_ptr<GameManager> root = std::make_unique<GameManager>();
};

struct HostCase {
    GameManager::Environment select;
    const char* host;
};

class HostCompositionTest : public TzConstantsTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(HostCompositionTest, HostIsSchemeHostAndPortWithThePathsOnIt) {
    root->environment_Select = GetParam().select;
    const std::string host = GetParam().host;

    // This call has to come first: it recomputes the host that the checks below read.
    EXPECT_EQ(TzConstants::Api::GET_API_VERSION(), host + "/api/v1/versions");
    EXPECT_EQ(Hosts::Host, host);
    EXPECT_EQ(Hosts::SET_SDETTING, host + "/api/v2/updateSetting");
    EXPECT_EQ(TzConstants::Api::SET_SETTING(), host + "/api/v2/updateSetting");
    EXPECT_EQ(Hosts::GetFolderName(), "ludo");
}

INSTANTIATE_TEST_SUITE_P(
    Environments, HostCompositionTest,
    ::testing::Values(HostCase{GameManager::Environment::DevLocal, "http://192.168.1.10:8411"},
                      HostCase{GameManager::Environment::DevLive, "http://dev.ludo.example:8411"},
                      HostCase{GameManager::Environment::Staging, "https://staging-api.ludo.example:443"},
                      HostCase{GameManager::Environment::Production, "https://api.ludo.example:443"}));

// Only the name changes: the scheme https and the port 443 still come from Production.
TEST_F(TzConstantsTest, AnEnvironmentVariableReplacesTheHostName) {
    ::setenv(EnvironmentProduction::kHostVariable, "api.ludo.test", 1);
    root->environment_Select = GameManager::Environment::Production;

    EXPECT_EQ(TzConstants::Api::GET_API_VERSION(), "https://api.ludo.test:443/api/v1/versions");
}

TEST_F(TzConstantsTest, TheHostOverrideReplacesTheWholeHostUntilCleared) {
    root->environment_Select = GameManager::Environment::Production;
    // The slash at the end is dropped, otherwise the joined path would begin with two.
    Hosts::SetHostOverride("http://127.0.0.1:9000/");

    EXPECT_EQ(TzConstants::Api::GET_API_VERSION(), "http://127.0.0.1:9000/api/v1/versions");
    EXPECT_EQ(Hosts::Host, "http://127.0.0.1:9000");

    Hosts::SetHostOverride("");
    EXPECT_EQ(TzConstants::Api::GET_API_VERSION(), "https://api.ludo.example:443/api/v1/versions");
}

// The host stays at Staging although Production is selected, until GET_API_VERSION recomputes it;
// its result is ignored here because only that side effect matters.
TEST_F(TzConstantsTest, SetSettingKeepsTheLastComputedHost) {
    root->environment_Select = GameManager::Environment::Staging;
    Hosts::initEnvironment();
    root->environment_Select = GameManager::Environment::Production;

    EXPECT_EQ(TzConstants::Api::SET_SETTING(), "https://staging-api.ludo.example:443/api/v2/updateSetting");
    TzConstants::Api::GET_API_VERSION();
    EXPECT_EQ(TzConstants::Api::SET_SETTING(), "https://api.ludo.example:443/api/v2/updateSetting");
}

TEST_F(TzConstantsTest, WithoutARootOrWithAnUnknownValueTheEnvironmentIsKept) {
    root->environment_Select = GameManager::Environment::DevLive;
    Hosts::initEnvironment();
    // 7 matches no environment, so initEnvironment leaves the DevLive host in place instead of
    // emptying it.
    root->environment_Select = static_cast<GameManager::Environment>(7);
    Hosts::initEnvironment();
    EXPECT_EQ(Hosts::Host, "http://dev.ludo.example:8411");

    root.reset();
    Hosts::initEnvironment();
    EXPECT_EQ(Hosts::Host, "http://dev.ludo.example:8411");
}

TEST_F(TzConstantsTest, FixedNames) {
    EXPECT_EQ(Hosts::APK_FILE_NAME, "ApkDownload");
    EXPECT_EQ(TzConstants::StreamAssetPath::index_html, "index.html");
}

}  // namespace
