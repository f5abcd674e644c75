/*
 * Builds an AMQP client on a helper thread where eventfd is made to fail, then checks that
 * connecting, declaring, publishing and closing each report an error. The filter binds to the
 * thread that installs it and to threads started from there, so the client has to be constructed
 * inside the helper thread. The test thread stays unfiltered, takes the client over after the join
 * and drives the queue that delivers the results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/PostQueue.h"
#include "platform/net/AmqpClient.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PostQueuePump.h"

namespace ludo {
namespace {

using ::testing::HasSubstr;

// Makes eventfd fail with EMFILE on the calling thread (and the threads it starts), as when the
// process has run out of descriptors, and on no other thread. Returns false when the kernel refuses.
bool FailEventFdOnThisThread() {
    // Loads the system call number and compares it: a match runs the next instruction and returns
    // EMFILE, anything else skips one instruction and is allowed.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_eventfd2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EMFILE & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    // The no-new-privileges flag goes first, because an unprivileged thread may not install a
    // filter without it.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) == 0;
}

TEST(AmqpClient, WithoutItsWakeUpDescriptorEveryOperationFailsAtOnceAndClosingDoesNotWait) {
    PostQueue loop;
    auto owner = std::make_shared<int>(0);
    LogCapture log;
    std::unique_ptr<AmqpClient> client;
    bool filtered = false;
    std::thread([&] {
        filtered = FailEventFdOnThisThread();
        if (filtered) {
            client = std::make_unique<AmqpClient>(loop, owner);
        }
    }).join();
    ASSERT_TRUE(filtered) << "the kernel refused the system call filter";
    EXPECT_EQ(log.CountStartingWith("AmqpClient: cannot create the I/O thread's wake-up descriptor: "), 1u)
        << log.Text();

    AmqpSettings settings;
    settings.host = "127.0.0.1";
    settings.port = 1;
    const std::vector<std::function<void(AmqpClient::Done)>> operations = {
        [&](AmqpClient::Done done) { client->Connect(settings, done); },
        [&](AmqpClient::Done done) { client->DeclareExchange("ludo.test", "direct", done); },
        [&](AmqpClient::Done done) {
            client->Publish("ludo.test", "key", {1, 2, 3}, done);
        },
        [&](AmqpClient::Done done) { client->Close(done); },
    };
    for (std::size_t i = 0; i < operations.size(); ++i) {
        SCOPED_TRACE(i);
        const AmqpResult result = PostQueuePump::Await(loop, operations[i]);
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.error, HasSubstr("wake-up descriptor"));
    }
    // Destroys the client while the queue and owner still exist; a destructor that waited for its
    // I/O thread would hang here.
    client.reset();
}

}  // namespace
}  // namespace ludo
