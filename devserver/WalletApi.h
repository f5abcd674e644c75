#pragma once

#include <string>
#include <string_view>

#include "devserver/GameServer.h"
#include "devserver/ServerLoop.h"
#include "platform/net/HttpListenerRequest.h"
#include "platform/net/HttpListenerResponse.h"

namespace ludo::devserver {

// The sign-in and the wallet of the REST side, for the web lobby:
//   POST /dev/signin                      {"name"}: the account record of that name's user
//   GET  /api/v2/wallet/balance           the balance of the user of the access token in Authorization
//   GET  /api/v2/wallet/history           the balance and the newest lines of its history
//   POST /api/v2/wallet/addCash           {"amount"}: a payment to make at the payment provider
//   GET  /api/v2/wallet/payments/REF      the state of one of the user's payments
//   POST /dev/pay                         {"reference"}: the development payment provider's confirmation
// Everything runs on the server's loop, where the store is used; the answer waits for it.
class WalletApi {
  public:
    WalletApi(ServerLoop& loop, GameServer& server) : loop_(loop), server_(server) {}

    static bool Serves(std::string_view path);
    HttpListenerResponse Handle(const HttpListenerRequest& request);

    // The most history lines one answer carries.
    static constexpr int kHistoryLines = 50;

  private:
    HttpListenerResponse SignIn(const HttpListenerRequest& request);
    HttpListenerResponse Wallet(const HttpListenerRequest& request, bool history);
    HttpListenerResponse AddCash(const HttpListenerRequest& request);
    HttpListenerResponse PaymentOf(const HttpListenerRequest& request, std::string_view reference);
    HttpListenerResponse Pay(const HttpListenerRequest& request);

    ServerLoop& loop_;
    GameServer& server_;
};

}  // namespace ludo::devserver
