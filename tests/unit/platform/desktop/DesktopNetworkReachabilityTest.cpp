#include "platform/desktop/DesktopNetworkReachability.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ludo {
namespace {

// Runs `check` in a child process inside a network namespace of its own, which has only a loopback
// interface that is down: a machine without any network. Returns the child's exit status, or -1 when
// the system does not allow a namespace here.
int InMachineWithoutNetwork(Reachability (*check)()) {
    pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNET) != 0) {
            _exit(100);
        }
        _exit(static_cast<int>(check()));
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 100) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(DesktopNetworkReachability, AMachineWithOnlyLoopbackHasNoNetwork) {
    int answer = InMachineWithoutNetwork([] { return DesktopNetworkReachability().Current(); });
    if (answer < 0) {
        GTEST_SKIP() << "no permission for a network namespace";
    }
    EXPECT_EQ(answer, static_cast<int>(Reachability::NotReachable));
}

}  // namespace
}  // namespace ludo
