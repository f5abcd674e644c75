#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/GameServer.h"
#include "devserver/LatencyHistogram.h"
#include "devserver/ServerLoop.h"
#include "platform/net/HttpListenerRequest.h"
#include "platform/net/HttpListenerResponse.h"

namespace ludo::devserver {

// The reference server's REST side, as HttpListener's handler:
//   GET  /api/v1/versions                  the versions and download addresses of the settings file
//   POST /api/v2/updateSetting             a user's sound, vibration and music (Authorization: his token)
//   GET  /api/v2/ludo/amIStillMatching     pool or table of the user of the lobby's "Basic" header
//   GET  /avatars/PLAYER.png               the profile pictures that the users' records point at
//   GET  /ping                             the network probe of the launch record (mq.pingUrl)
//   GET  /dev/templates                    the pool templates
//   POST /dev/launch                       {"templateId", "name"}: a new user and his launch record
//   GET  /dev/stats                        counters and request latencies, for tools and benchmarks
// Everything that touches the game runs on the server's loop; the answer waits for it.
class RestApi {
  public:
    RestApi(ServerLoop& loop, GameServer& server, const LatencyHistogram* latency)
        : loop_(loop), server_(server), latency_(latency) {}

    HttpListenerResponse Handle(const HttpListenerRequest& request);

  private:
    HttpListenerResponse Versions();
    HttpListenerResponse UpdateSetting(const HttpListenerRequest& request);
    HttpListenerResponse StillMatching(const HttpListenerRequest& request);
    HttpListenerResponse Avatar(std::string_view path);
    HttpListenerResponse Templates();
    HttpListenerResponse Launch(const HttpListenerRequest& request);
    HttpListenerResponse Stats();

    ServerLoop& loop_;
    GameServer& server_;
    const LatencyHistogram* latency_;
    std::mutex avatarsLock_;
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> avatars_;
};

}  // namespace ludo::devserver
