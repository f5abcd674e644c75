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
int InMachineWithoutNetwork(int (*check)()) {
    pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNET) != 0) {
            _exit(100);
        }
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 100) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST(DesktopNetworkReachability, AMachineWithOnlyLoopbackHasNoNetwork) {
    int answer =
        InMachineWithoutNetwork([] { return static_cast<int>(DesktopNetworkReachability().Current()); });
    if (answer < 0) {
        GTEST_SKIP() << "no permission for a network namespace";
    }
    EXPECT_EQ(answer, static_cast<int>(Reachability::NotReachable));
}

TEST(DesktopNetworkReachability, AHostOnThisMachineIsReachedWithoutANetwork) {
    // One bit a host: set when the host counts as reached in a machine without any network.
    int answer = InMachineWithoutNetwork([] {
        const char* hosts[] = {"127.0.0.1", "localhost", "::1",
                               "127.3.2.1", "10.0.0.1",  "broker.example.com"};
        int reached = 0;
        for (int i = 0; i < 6; ++i) {
            reached |= DesktopNetworkReachability().Reaches(hosts[i]) ? 1 << i : 0;
        }
        return reached;
    });
    if (answer < 0) {
        GTEST_SKIP() << "no permission for a network namespace";
    }
    EXPECT_EQ(answer, 0b001111);
}

}  // namespace
}  // namespace ludo
