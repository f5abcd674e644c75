/*
 * Assembles the server from its parts, brings them up in order and takes them down again. Start
 * puts the store, key and registry into config_.options, builds the game server and the objects
 * around it, runs the server's loop on thread_, opens the two HTTP listeners and last waits for
 * the broker. Broker completions reach that loop through completions_, and table results are
 * posted to it through SetHome. Stop shuts the sources of new work first, then the table loops,
 * then the server's loop; the destructor calls it before it lets those objects go.
 */
#include "devserver/DevServer.h"

#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <utility>

#include "devserver/AmqpUrl.h"
#include "devserver/CredentialKey.h"
#include "devserver/LobbyArchive.h"
#include "devserver/RandomSource.h"
#include "devserver/ServerRegistry.h"
#include "platform/Log.h"
#include "platform/engine/ThreadName.h"

namespace ludo::devserver {

// The link is made here, before there is a loop or a game server, because MakeServer hands it to
// the GameServer as its message sink; Attach ties it to both afterwards.
DevServer::DevServer(Config config) : config_(std::move(config)), clock_(real_, config_.speed) {
    link_ = std::make_unique<BrokerLink>(completions_);
}

DevServer::~DevServer() {
    Stop();
    // Destroyed before the temporary folder goes, so that the store's file is closed first.
    authApi_.reset();
    rest_.reset();
    loop_.reset();
    server_.reset();
    if (!temporaryFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporaryFolder_, ignored);
    }
}

bool DevServer::OpenStore(std::string& error) {
    std::filesystem::path folder = config_.dataFolder;
    if (folder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ludo-devserver-XXXXXX").string();
        // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a temporary folder for the data store: " + std::string(std::strerror(errno));
            return false;
        }
        // Setting temporaryFolder_ is what makes the destructor delete the folder; one given in
        // the configuration is left alone.
        folder = temporaryFolder_ = pattern;
    }
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed) {
        error = "cannot make the data folder " + folder.string() + ": " + failed.message();
        return false;
    }
    storeFile_ = folder / "ludo.sqlite";
    std::shared_ptr<AccountStore> accounts = AccountStore::Open(storeFile_, error);
    if (!accounts) {
        return false;
    }
    config_.options.accounts = std::move(accounts);
    // The servers that share the folder share the key of the credentials and know each other by tag.
    std::optional<CredentialKey> key = CredentialKey::Load(folder / "server.key", error);
    if (!key) {
        return false;
    }
    config_.options.credentials = std::make_shared<const CredentialKey>(*key);
    RandomSource tags(config_.options.seed);
    std::shared_ptr<ServerRegistry> registry = ServerRegistry::Claim(
        folder, [&tags] { return tags.Id("").substr(0, 4); }, error);
    if (!registry) {
        return false;
    }
    Log::Info("server tag " + registry->Tag());
    config_.options.registry = std::move(registry);
    Log::Info(temporaryFolder_.empty() ? "users and wallets are kept in " + storeFile_.string()
                                       : "no --data folder: users and wallets last only as long as this run");
    return true;
}

void DevServer::MakeServer() {
    server_ = std::make_unique<GameServer>(clock_, *link_, config_.settings, config_.options);
    loop_ = std::make_unique<ServerLoop>(*server_, completions_);
    link_->Attach(*loop_, *server_);
    // The table loops hand their results over through this, so that OnResult runs on the server's
    // loop and not on a table's thread.
    server_->SetHome([loop = loop_.get()](std::function<void()> job) { loop->Post(std::move(job)); });
    rest_ = std::make_unique<RestApi>(*loop_, *server_, &link_->Latency());
    authApi_ = std::make_unique<BrokerAuthApi>(*loop_, *server_);
}

bool DevServer::Start(std::string& error) {
    if (!OpenStore(error)) {
        return false;
    }
    MakeServer();
    server_->StartLoops();
    thread_ = std::thread([this] {
        ThreadName::Set("ludo-server");
        loop_->Run();
    });
    // Set as soon as the thread runs, so that Stop cleans up after the failures below; returning
    // false by itself leaves the loops running.
    started_ = true;

    HttpListener::Options http;
    http.address = config_.httpAddress;
    http.port = config_.httpPort;
    if (!http_.Start(
            http, [this](const HttpListenerRequest& request) { return rest_->Handle(request); }, &error)) {
        return false;
    }
    // The broker asks here from the first login on, the server's own included.
    HttpListener::Options auth;
    auth.address = config_.brokerAuthAddress;
    auth.port = config_.brokerAuthPort;
    if (!brokerAuth_.Start(
            auth, [this](const HttpListenerRequest& request) { return authApi_->Handle(request); }, &error)) {
        error = "cannot answer the broker's authorisation questions on " + config_.brokerAuthAddress + ":" +
                std::to_string(config_.brokerAuthPort) + ": " + error;
        return false;
    }
    // These are the server's own broker account. CreateLaunch copies the record and puts the
    // player's user name and password in.
    GameManagerRecords::Mq mq;
    mq.host = config_.amqp.host;
    mq.amqpPort = config_.amqp.port;
    mq.virtualHost = config_.amqp.virtualHost;
    mq.userName = config_.amqp.user;
    mq.password = config_.amqp.password;
    mq.exchange = config_.exchange;
    mq.exchangeType = BrokerLink::kExchangeType;
    mq.sslEnable = config_.amqp.tls;
    // Read after the listener has started: with a configured port of 0 the real port is known only
    // then.
    std::string url = http_.BaseUrl();
    if (!config_.lobbyFolder.empty()) {
        // The pages find the server through config.json inside the archive.
        const std::string archive =
            LobbyArchive::Build(config_.lobbyFolder, "{\"restHost\": " + Outbox::Quoted(url) + "}\n", error);
        if (archive.empty()) {
            return false;
        }
        rest_->SetWebContent(std::make_shared<const std::string>(archive), url + "/content/ludo.zip");
    }
    // The server's state belongs to its loop, so it is set there. The captures by reference need
    // Call to have run the job when it returns.
    loop_->Call([&] {
        server_->SetBroker(mq);
        server_->SetPublicUrl(url);
        return true;
    });

    // The promise is shared with the callback, so an answer that comes after the wait below was
    // given up still finds it alive.
    auto opened = std::make_shared<std::promise<AmqpResult>>();
    link_->Open(config_.amqp, config_.exchange, config_.options.registry->Tag(),
                [opened](const AmqpResult& result) { opened->set_value(result); });
    auto future = opened->get_future();
    // Leaves room for one connect and four requests at their full time: 5 s and 2 s would give 13
    // s.
    auto limit = config_.amqp.connectTimeout + config_.amqp.requestTimeout * 4;
    if (future.wait_for(limit) != std::future_status::ready) {
        error = "the broker at " + AmqpUrl::Redacted(config_.amqp) + " did not answer";
        return false;
    }
    AmqpResult result = future.get();
    if (!result.ok) {
        error = "cannot use the broker at " + AmqpUrl::Redacted(config_.amqp) + ": " + result.error;
        return false;
    }
    Log::Info("ready: REST on " + url + ", broker " + AmqpUrl::Redacted(config_.amqp) + ", exchange " +
              config_.exchange + ", the broker's authorisation questions on " + brokerAuth_.BaseUrl());
    return true;
}

void DevServer::Stop() {
    if (!started_) {
        return;
    }
    started_ = false;
    http_.Stop();
    brokerAuth_.Stop();
    // The session closes while the loop still runs its completions; then no delivery can come.
    auto closed = std::make_shared<std::promise<void>>();
    link_->Close([closed] { closed->set_value(); });
    // The wait is bounded, so a broker that does not confirm the close delays the shutdown by ten
    // seconds at most.
    closed->get_future().wait_for(std::chrono::seconds(10));
    // The game loops end before the server's own loop, which they hand their results to.
    server_->StopLoops();
    loop_->Stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::string DevServer::ReadyLine() const {
    std::string templates;
    for (const auto& t : config_.settings.templates) {
        if (!templates.empty()) {
            templates += ',';
        }
        templates += Outbox::Quoted(t->templateId);
    }
    std::string seed = config_.options.seed ? std::to_string(*config_.options.seed) : "null";
    char speed[32];
    // %g drops trailing zeros, so a speed of 1 prints as 1 and 2.5 as 2.5, both valid JSON
    // numbers.
    std::snprintf(speed, sizeof speed, "%g", config_.speed);
    return "{\"ready\": true, \"http\": " + Outbox::Quoted(http_.BaseUrl()) +
           ", \"brokerAuth\": " + Outbox::Quoted(brokerAuth_.BaseUrl()) +
           ", \"amqp\": " + Outbox::Quoted(AmqpUrl::Redacted(config_.amqp)) +
           ", \"exchange\": " + Outbox::Quoted(config_.exchange) + ", \"server\": " +
           Outbox::Quoted(config_.options.registry ? config_.options.registry->Tag() : "") +
           ", \"loops\": " + std::to_string(config_.options.loops) + ", \"templates\": [" + templates +
           "], \"speed\": " + speed + ", \"seed\": " + seed + "}";
}

}  // namespace ludo::devserver
