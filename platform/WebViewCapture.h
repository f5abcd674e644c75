#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ludo {

// The part of a web view that captures its page as a picture: the loading overlay shows the lobby's last
// picture behind a payment page. An adapter answers each capture once, on the main loop; a view that
// goes before it has its picture answers with an error.
class WebViewCapture {
  public:
    struct Result {
        bool ok = false;
        // The encoded picture (PNG or JPEG) when ok, else why the capture failed.
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    using Done = std::function<void(Result)>;

    virtual ~WebViewCapture() = default;

    // The web view has been created, has finished initialising and is not disposed.
    virtual bool IsInitialized() const = 0;
    virtual void CaptureAsync(Done done) = 0;
};

}  // namespace ludo
