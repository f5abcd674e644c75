#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _GVariant GVariant;
typedef struct _GMainLoop GMainLoop;
typedef struct _GMainContext GMainContext;

namespace ludo::testing {

// A service on a test bus that answers the methods of one object from a thread of its own, as another
// process would, so that the adapter under test may call it synchronously from the test's thread. Every
// call is recorded with its arguments as GVariant text.
class FakeBusService {
  public:
    // Returns the reply tuple (a floating GVariant) for a method and its argument tuple, or null for a
    // reply without values.
    using Handler = std::function<GVariant*(const std::string& method, GVariant* parameters)>;

    struct Call {
        std::string method;
        std::string parameters;
    };

    FakeBusService(std::string address, std::string name, std::string path, std::string introspection,
                   Handler handler);
    ~FakeBusService();
    FakeBusService(const FakeBusService&) = delete;
    FakeBusService& operator=(const FakeBusService&) = delete;

    // Returns once the service owns its name on the bus.
    bool Start(std::string* error);
    std::vector<Call> Calls() const;

  private:
    void Serve();
    GVariant* Answer(const std::string& method, GVariant* parameters);

    std::string address_;
    std::string name_;
    std::string path_;
    std::string introspection_;
    Handler handler_;
    std::thread thread_;
    mutable std::mutex lock_;
    std::condition_variable started_;
    std::vector<Call> calls_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    bool ready_ = false;
    bool finished_ = false;
    std::string error_;
};

}  // namespace ludo::testing
