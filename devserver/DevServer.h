#pragma once

#include <filesystem>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "devserver/BrokerAuthApi.h"
#include "devserver/BrokerLink.h"
#include "devserver/GameClock.h"
#include "devserver/GameServer.h"
#include "devserver/RestApi.h"
#include "devserver/ServerLoop.h"
#include "devserver/ServerSettings.h"
#include "platform/engine/PostQueue.h"
#include "platform/engine/SteadyClock.h"
#include "platform/net/AmqpSettings.h"
#include "platform/net/HttpListener.h"

namespace ludo::devserver {

// The whole reference server: the game server on its loop thread, its broker link, its REST side and the
// answers to the broker's authorisation questions.
// The program makes one from its command line; tests and benchmarks make their own.
class DevServer {
  public:
    static constexpr std::uint16_t kDefaultBrokerAuthPort = 15680;

    struct Config {
        AmqpSettings amqp;
        std::string exchange = "Ludo_Quorvel";
        std::string httpAddress = "127.0.0.1";
        std::uint16_t httpPort = 0;
        // Where the broker's HTTP authorisation backend asks who may log in, bind and publish (its
        // auth_http paths point here); 0 takes a free port, for a server whose players the broker
        // does not need to let in.
        std::string brokerAuthAddress = "127.0.0.1";
        std::uint16_t brokerAuthPort = kDefaultBrokerAuthPort;
        ServerSettings settings = ServerSettings::Defaults();
        GameServer::Options options;
        double speed = 1;
        // The web lobby packed into the web content archive that the versions answer points at; empty
        // serves none.
        std::filesystem::path lobbyFolder = LUDO_SAMPLE_LOBBY_DIR;
        // Where the users and their money are kept (the store "ludo.sqlite" in it); empty keeps them in
        // a temporary folder that goes with the server.
        std::filesystem::path dataFolder;
    };

    explicit DevServer(Config config);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Opens the store, starts the loop, connects to the broker and opens the REST side; false with the
    // reason in `error` when the store, the broker or the address cannot be had.
    bool Start(std::string& error);
    // Closes the broker session, stops the REST side and the loop. Safe to repeat.
    void Stop();

    // The one JSON line the program prints when it is ready.
    std::string ReadyLine() const;
    std::string HttpUrl() const { return http_.BaseUrl(); }
    std::string BrokerAuthUrl() const { return brokerAuth_.BaseUrl(); }
    // The store's file.
    std::filesystem::path StoreFile() const { return storeFile_; }
    ServerLoop& Loop() { return *loop_; }
    GameServer& Server() { return *server_; }
    BrokerLink& Link() { return *link_; }

  private:
    bool OpenStore(std::string& error);
    void MakeServer();

    Config config_;
    std::filesystem::path temporaryFolder_;
    std::filesystem::path storeFile_;
    SteadyClock real_;
    GameClock clock_;
    PostQueue completions_;
    std::unique_ptr<BrokerLink> link_;
    std::unique_ptr<GameServer> server_;
    std::unique_ptr<ServerLoop> loop_;
    std::unique_ptr<RestApi> rest_;
    std::unique_ptr<BrokerAuthApi> authApi_;
    HttpListener http_;
    HttpListener brokerAuth_;
    std::thread thread_;
    bool started_ = false;
};

}  // namespace ludo::devserver
