#include "platform/desktop/DesktopModule.h"

#include <gtest/gtest.h>

#include <string>

namespace ludo::testing {
namespace {

TEST(DesktopModuleTest, AModuleThatIsNotThereSaysWhy) {
    std::string error;
    EXPECT_EQ(DesktopModule::Load("ludo-nothing.so", &error), nullptr);
    EXPECT_NE(error.find("ludo-nothing.so"), std::string::npos) << error;
    EXPECT_EQ(DesktopModule::ProgramFolder(), std::filesystem::path(LUDO_BINARY_DIR) / "tests");
}

}  // namespace
}  // namespace ludo::testing
