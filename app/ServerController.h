#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/codec/PictureDecoder.h"
#include "platform/engine/Picture.h"
#include "platform/engine/Routine.h"

namespace ludo {
class HttpClient;
}

// The game side's plain requests to the REST server and to picture hosts. Each is a routine that the
// caller starts on one of its behaviours; it resumes when the request completes and reports through its
// callback on the main loop. A routine that dies with its owner cancels its request and reports nothing.
class ServerController {
  public:
    using GetCallback = std::function<void(bool ok, const std::string& text)>;
    using TextureCallback = std::function<void(std::shared_ptr<const ludo::Picture> texture)>;

    // GET with "accept: */*" and "Authorization: " + `authToken` exactly as given. On success the body,
    // on any failure (no connection, time-out, status 400 or above) false and the error text.
    static ludo::Routine MakeRequestGET(std::string url, std::string authToken, GetCallback pCallback);
    // POST of a JSON text (content type "application/json") with the same headers and the same report.
    static ludo::Routine MakeRequestPOST(std::string url, std::string authToken, std::string jsonBody,
                                         GetCallback pCallback);
    // A PNG or JPEG picture, decoded within `limits`. A failure is only logged; the callback does not run.
    static ludo::Routine DownloadImage(std::string pUrl, TextureCallback pCallback,
                                       ludo::PictureDecoder::Limits limits = {});

    // The HTTP client of the running frame loop, shared by the app's requests in flight and gone with
    // the last of them.
    static std::shared_ptr<ludo::HttpClient> Client();
};
