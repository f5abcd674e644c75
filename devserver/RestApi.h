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
#include "devserver/WalletApi.h"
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
//   GET  /dev/stats[?reset=1]              counters and request latencies (then started afresh), for
//                                          tools and benchmarks
//   GET  /content/ludo.zip                 the web content archive (the sample lobby), when there is one
//   the sign-in and the wallet of WalletApi
// The requests of the lobby's pages (/dev/templates, /dev/launch and the sign-in and the wallet) also
// answer a page of the client's local web server (http://127.0.0.1:PORT) across origins, preflight
// included.
// Everything that touches the game runs on the server's loop; the answer waits for it.
class RestApi {
  public:
    RestApi(ServerLoop& loop, GameServer& server, LatencyHistogram* latency)
        : loop_(loop), server_(server), latency_(latency), wallet_(loop, server) {}

    HttpListenerResponse Handle(const HttpListenerRequest& request);

    // The web content archive to serve and its address; the versions answer points at it when the
    // settings name no archive of their own.
    void SetWebContent(std::shared_ptr<const std::string> archive, std::string url);

    // Whether a page of `origin` may read the lobby's answers: the loopback address on any port.
    static bool IsLocalPageOrigin(std::string_view origin);

  private:
    HttpListenerResponse Versions();
    HttpListenerResponse UpdateSetting(const HttpListenerRequest& request);
    HttpListenerResponse StillMatching(const HttpListenerRequest& request);
    HttpListenerResponse Avatar(std::string_view path);
    HttpListenerResponse Templates();
    HttpListenerResponse Launch(const HttpListenerRequest& request);
    HttpListenerResponse Stats(bool reset);
    HttpListenerResponse WebContent();
    HttpListenerResponse ForPage(const HttpListenerRequest& request, HttpListenerResponse response) const;

    ServerLoop& loop_;
    GameServer& server_;
    LatencyHistogram* latency_;
    WalletApi wallet_;
    std::mutex avatarsLock_;
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> avatars_;
    mutable std::mutex contentLock_;
    std::shared_ptr<const std::string> webContent_;
    std::string webContentUrl_;
};

}  // namespace ludo::devserver
