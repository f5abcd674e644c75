// Writes the seed corpus of the fuzz targets into DIR/gzip, DIR/records and DIR/intake (usually
// fuzz/corpus): the game messages of a running table as GameMessageCorpus makes them, the messages and
// records of the tests, and a few bodies of the shapes the gzip reader knows. A file's name says what it
// holds. Run it again when the records change: `build/fuzz/fuzz/fuzz_write_seeds fuzz/corpus`.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/codec/Gzip.h"
#include "platform/codec/JsonMapper.h"
#include "tests/support/GameMessageCorpus.h"
#include "wire/CompressAndDecomperassion.h"
#include "wire/GameManagerRecords.h"
#include "wire/RequestResponseModel.h"
#include "wire/Root_RestApi.h"

namespace {

namespace fs = std::filesystem;
using Model = RequestResponseModel;
using ludo::GameMessageCorpus;
using ludo::JsonMapper;

// Folder given on the command line. main sets it before the first writer runs, and Write resolves
// each target below it; left empty, the seeds would land under the working directory.
fs::path root;

// Puts one seed at root/target/name. The folder is made when it is not there yet, and a file of
// the same name is replaced, so a second run refreshes the corpus. Files of other names stay, so a
// renamed seed leaves its old file behind.
void Write(const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path folder = root / target;
    fs::create_directories(folder);
    // Binary mode keeps the bytes as given: the gzip bodies hold arbitrary bytes, and a translated
    // line end would change the first line that names a record type.
    std::ofstream out(folder / name, std::ios::binary);
    out << bytes;
}

template <class R>
std::string Json(const R& record) {
    return JsonMapper::Serialize(record);
}

// The launched player sits on chair 2 of the corpus table, so that the intake rotates the chairs.
const std::string kTable = "table-1";
// Guid(102) comes back in Game, where the second winner is Guid(100 + 2), and in Tournament, where
// the first player of the second table is Guid(100 + 2 * 1 + 0). Change them together to keep the
// launched player in those seeds.
std::string LocalPlayer() {
    return GameMessageCorpus::Guid(102);
}

// Gives the launch record as JSON text. It carries the same table id as the messages of Game, and
// WriteIntake puts it on the first line of a seed, so it has to stay one line of text.
std::string Launch() {
    GameManagerRecords::GameInfo_Response launch;
    launch.mq = std::make_shared<GameManagerRecords::Mq>();
    launch.mq->host = "localhost";
    launch.mq->amqpPort = 5671;
    launch.authorization = std::make_shared<GameManagerRecords::Authorization>();
    launch.authorization->accessToken = "token-xyz";
    launch.clientId = "client-1";
    launch.tableId = kTable;
    launch.templateId = GameMessageCorpus::Guid(11);
    launch.playerId = LocalPlayer();
    launch.secretKey = "secret";
    launch.gameType = "TurnLimit";
    return Json(launch);
}

// The messages of one game on the corpus table, in the order the server sends them.
std::vector<std::string> Game() {
    // The order of the calls below is part of the result, because callers pick texts by position:
    // 0 is TableDetail, 1 DiceTurn, 4 TokenPlayed and 6 Result. A message added anywhere but at
    // the end shifts those numbers.
    std::vector<std::string> texts;
    // The step is added before a message is made, so the first text carries 1767000001000 and the
    // seventh, Result, 1767000007000.
    std::int64_t stamp = 1767000000000;
    // Makes an envelope for the action, lets fill change its packet in place, and keeps the
    // serialized text. Since fill gets a reference, whatever it leaves alone stays as Envelope
    // made it.
    const auto next = [&](const char* action, auto fill) {
        stamp += 1000;
        auto message = GameMessageCorpus::Envelope(action, stamp, stamp, kTable);
        fill(*message->responsePacket);
        texts.push_back(Json(*message));
    };
    next("TableDetail", [](Model::TableDetailResponse& packet) {
        GameMessageCorpus::FillTable(*packet.tableModel, "Turn");
        GameMessageCorpus::FillTemplate(*packet.template_);
    });
    next("DiceTurn", [](Model::TableDetailResponse& packet) {
        GameMessageCorpus::FillTable(*packet.tableModel, "Turn");
    });
    next("DiceRolled", [](Model::TableDetailResponse& packet) {
        GameMessageCorpus::FillTable(*packet.tableModel, "Turn");
        // Set after FillTable, so that the roll is the last write to the table.
        packet.tableModel->diceNumber = 6;
    });
    next("TokenTurn", [](Model::TableDetailResponse& packet) {
        GameMessageCorpus::FillTable(*packet.tableModel, "Turn");
    });
    next("TokenPlayed", [](Model::TableDetailResponse& packet) {
        GameMessageCorpus::FillTable(*packet.tableModel, "Turn");
        GameMessageCorpus::AddTokenMovements(*packet.tableModel);
    });
    next("InfoMessage", [](Model::TableDetailResponse& packet) {
        // This message leaves the table as the envelope has it and fills the notice and the
        // leaving chair instead.
        packet.whoLeftGameChairId = 3;
        packet.messageModel->messageType = "KnockOut";
        packet.messageModel->messageTitle = "It\u2019s a tie!";
        packet.messageModel->messageBody = "Sneha Reddy was knocked out";
    });
    next("Result", [](Model::TableDetailResponse& packet) {
        GameMessageCorpus::FillTable(*packet.tableModel, "Result");
        // The place also picks the player: place 1 is Guid(101) with kNames[1], place 2 is
        // Guid(102) with kNames[2]. The scores come out as 90 - 20 = 70 and 90 - 40 = 50.
        for (int place = 1; place <= 2; ++place) {
            auto winner = std::make_shared<Model::WinnerPlayerList>();
            winner->countScore = std::to_string(90 - 20 * place);
            winner->winningPosition = place;
            winner->winningAmount = place == 1 ? 252 : 108;
            winner->playerId = GameMessageCorpus::Guid(100 + static_cast<unsigned>(place));
            winner->playerName = GameMessageCorpus::kNames[place][1];
            winner->userName = GameMessageCorpus::kNames[place][0];
            winner->avatar = GameMessageCorpus::Avatar(200 + static_cast<unsigned>(place));
            packet.tableModel->winnerPlayerList.push_back(winner);
        }
    });
    return texts;
}

// Builds one round of two tables with two players each, and one entrant. WriteRecords takes
// rounds[0], roundTables[1], tablePlayers[0] and initialPlayers[0] out of it without a check, so
// it must keep at least that many.
Model::TournamentDetail Tournament() {
    Model::TournamentDetail detail;
    detail.tournamentId = GameMessageCorpus::Guid(40);
    detail.gameType = "KnockOut";
    detail.calculatedPoolPrize = 1800;
    auto round = std::make_shared<Model::Round>();
    round->roundCount = 1;
    for (unsigned t = 0; t < 2; ++t) {
        auto table = std::make_shared<Model::RoundTable>();
        table->tableId = GameMessageCorpus::Guid(50 + t);
        table->tableStatus = "GameRunning";
        for (unsigned p = 0; p < 2; ++p) {
            auto player = std::make_shared<Model::TablePlayer>();
            // Two players a table give running numbers: 100 and 101 at the first table, 102 and
            // 103 at the second. The same sum without the 100 picks the name, so id and name stay
            // paired.
            player->playerId = GameMessageCorpus::Guid(100 + 2 * t + p);
            player->playerName = GameMessageCorpus::kNames[2 * t + p][1];
            player->playerStatus = "Playing";
            table->tablePlayers.push_back(player);
        }
        round->roundTables.push_back(table);
    }
    detail.rounds.push_back(round);
    // The entrant is the first player of the first table again, with the same id and name but
    // another status.
    auto entrant = std::make_shared<Model::InitialPlayer>();
    entrant->playerId = GameMessageCorpus::Guid(100);
    entrant->playerName = GameMessageCorpus::kNames[0][1];
    entrant->playerStatus = "Qualified";
    detail.initialPlayers.push_back(entrant);
    return detail;
}

// Writes the seeds of the record target, which splits its input at the first newline and looks the
// part before it up in its table of names. A first line that matches no entry exactly is turned
// away there, so a seed's type line must be spelled as in that table.
void WriteRecords(const std::vector<std::string>& game) {
    // Uses one name for both the file and the type line, which suits a single seed per type.
    // Further seeds of a type have a suffix in the file name and so call Write with the type line
    // spelled out.
    const auto record = [](const std::string& name, const std::string& json) {
        Write("records", name, name + "\n" + json);
    };
    record("Response", game[0]);
    Write("records", "Response-TokenPlayed", "Response\n" + game[4]);
    Write("records", "Response-Result", "Response\n" + game[6]);

    Model::TableModel table;
    GameMessageCorpus::FillTable(table, "Turn", true);
    GameMessageCorpus::AddTokenMovements(table);
    record("TableModel", Json(table));
    // The parts are cut from the table filled above. The indexes are not checked: the filled table
    // needs two chairs, three tokens on the second chair and two token movements.
    record("Chair", Json(*table.chairs[1]));
    record("TokenList", Json(*table.chairs[1]->tokenList[2]));
    record("PlayerModel", Json(*table.chairs[1]->playerModel));
    record("TableConfig", Json(*table.tableConfig));
    record("CustomTimer", Json(*table.tableTurnTimer));
    record("TokenMovement", Json(*table.tokenMovements[1]));
    Model::Template pool;
    GameMessageCorpus::FillTemplate(pool);
    pool.kickedTimeStamp = 1767000060000;
    record("Template", Json(pool));
    Model::WinnerPlayerList winner;
    winner.countScore = "75";
    winner.winningPosition = 1;
    winner.winningAmount = 252.5;
    winner.playerId = GameMessageCorpus::Guid(101);
    record("WinnerPlayerList", Json(winner));
    Model::MessageModel notice;
    notice.messageTitle = "It\u2019s a tie!";
    notice.messageBody = "Both players finished level";
    record("MessageModel", Json(notice));

    const Model::TournamentDetail tournament = Tournament();
    record("TournamentDetail", Json(tournament));
    record("Round", Json(*tournament.rounds[0]));
    record("RoundTable", Json(*tournament.rounds[0]->roundTables[1]));
    record("TablePlayer", Json(*tournament.rounds[0]->roundTables[0]->tablePlayers[0]));
    record("InitialPlayer", Json(*tournament.initialPlayers[0]));
    Model::TableDetailResponse packet;
    packet.tableId = kTable;
    // Copies the detail one level deep: the new object's rounds and entrants are the same shared
    // objects as those of tournament, which are just read from here on.
    packet.tournamentDetail = std::make_shared<Model::TournamentDetail>(tournament);
    record("TableDetailResponse", Json(packet));

    // The records of the tests, as they wrote them.
    Write("records", "Response-two-chairs",
          "Response\n"
          R"({"action": "TableDetail", "responsePacket":
        {"tableModel": {"chairs": [{"index": 2, "playerStatus": "DiceTurn", "playerModel": {"playerId": "p2"},
        "tokenList": [{"tokenIndex": 0, "tokenPosition": 12}], "preDefinedStrategyDiceMoves": [6, 3]},
        {"index": 0}]}}})");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: on a detour through one it would
    // become 9007199254740992. The other two values are the smallest and the largest 64-bit signed
    // integer.
    Write("records", "Response-int64-limits",
          "Response\n"
          R"({"timeStamp": 9007199254740993, "et": -9223372036854775808,
            "responsePacket": {"template": {"kickedTimeStamp": 9223372036854775807}}})");
    // Here timeStamp is a string and index has a fraction, unlike in the other seeds. If neither
    // way of reading accepts such a text, the round trip ends there without a failure.
    Write("records", "Response-mistyped",
          "Response\n"
          R"({"errorCode": 0, "success": true, "timeStamp": "12", "action": "DiceRolled",
            "responsePacket": {"tableModel": {"diceNumber": 5, "chairs": [{"index": 3.5}]}}})");
    // The spellings need not survive: 1e1 may be written back as 10, because the round trip
    // compares the first write with the second and not with the input. The null and the unknown
    // nested member test what the reader does with values it has no number for.
    Write(
        "records", "TableConfig-numbers",
        "TableConfig\n"
        R"({"turnTime": 30.0, "limitValue": 1e1, "betAmount": 12.50, "everyWinnerWinningPercentage": [0.7, 0.3],
              "limit": 5, "playerCount": null, "unknown": {"deep": [1, {"x": null}]}})");
    Write("records", "PlayerModel-escapes",
          "PlayerModel\n"
          R"({"playerId": "a\u00e9\n", "play\u0065rName": "\ud83c\udfb2 \"Dice\"", "userName": "\u0000"})");

    Model::GamePlayRequest request;
    request.action = "PlayToken";
    request.tokenIndex = 2;
    request.authorization = "token-xyz";
    request.clientId = "client-1";
    request.tableId = kTable;
    request.uniqueToken = "run-guid";
    record("GamePlayRequest", Json(request));
    Model::LoginResponse login;
    login.playerId = LocalPlayer();
    login.userName = GameMessageCorpus::kNames[2][0];
    login.sound = true;
    login.tokenColor = "GREEN";
    // Relies on LoginResponse coming with an authToken object; in Launch, mq and authorization are
    // made by hand first.
    login.authToken->accessToken = "access";
    record("LoginResponse", Json(login));
    Write("records", "LoginResponse-untyped",
          "LoginResponse\n"
          R"({"gender": "x", "fullName": [1], "sound": true})");
    Model::AuthToken token;
    token.accessToken = "access";
    record("AuthToken", Json(token));
    Model::RecentWinningData recent;
    recent.winningNumber = "12";
    recent.timeStamp = 1767000000.5;
    record("RecentWinningData", Json(recent));
    Model::Version_Data version;
    version.version = "1.7";
    record("Version_Data", Json(version));

    record("GameInfo_Response", Launch());
    GameManagerRecords::Server server;
    server.domain = "games.example";
    record("Server", Json(server));
    GameManagerRecords::Mq mq;
    mq.host = "localhost";
    mq.exchange = "Ludo_Quorvel";
    record("Mq", Json(mq));
    record("Currency", R"({"currencySymbol": "₹"})");
    record("Authorization", R"({"accessToken": "token-xyz"})");
    record("TransactionData", R"({"paymentTransactionRefId": "txn-1", "intentUrl": "upi://pay?pa=x"})");
    // The nested packet has stillMatching false with a table id; the ResponsePacket seed below has
    // the opposite pair, true with an empty id.
    record(
        "Root",
        R"({"success": true, "message": "", "responsePacket": {"stillMatching": false, "tableId": "t-9"}})");
    record("ResponsePacket", R"({"stillMatching": true, "tableId": ""})");
}

// The intake's seeds keep to the members a message needs, as the intake tests write them, so that they
// stay small; one table detail is written in full, as the server sends it.
std::string Message(const std::string& action, std::int64_t stamp, const std::string& table = "",
                    const std::string& packet = R"("tableId":"table-1")") {
    // Both arguments are pasted in as bare JSON members, without outer braces and without
    // escaping. table may be empty, which gives "tableModel":{}, but packet may not, because a
    // comma always follows it. A caller that passes its own packet also loses the default tableId.
    return R"({"success":true,"errorCode":0,"timeStamp":)" + std::to_string(stamp) + R"(,"action":")" +
           action + R"(","responsePacket":{)" + packet + R"(,"tableModel":{)" + table + "}}}";
}

// Gives the "chairs" member for four players, with no comma after it, so it goes last in the
// table. The score goes to chair 1 alone and the others get 0: Chairs(6) gives p-b a 6. Status and
// more are the same on all four chairs; more is pasted in before the closing brace and so has to
// begin with a comma.
std::string Chairs(int score, const std::string& status = "Active", const std::string& more = "") {
    std::string list = R"("chairs":[)";
    const char* ids[] = {"p-a", "p-b", "p-me", "p-d"};
    for (int i = 0; i < 4; ++i) {
        list += std::string(i == 0 ? "" : ",") + R"({"index":)" + std::to_string(i) + R"(,"countScore":)" +
                std::to_string(i == 1 ? score : 0) + R"(,"playerStatus":")" + status +
                R"(","playerModel":{"playerId":")" + ids[i] + R"("})" + more + "}";
    }
    return list + "]";
}

// Each seed has the launch record on its first line and then one message a line, with an empty
// line between batches. In testLaunch the player is p-me, whom Chairs seats on chair 2.
void WriteIntake(const std::vector<std::string>& game) {
    const std::string testLaunch =
        R"({"tableId": "table-1", "templateId": "tpl-1", "playerId": "p-me", "clientId": "client-1",)"
        R"( "secretKey": "s", "authorization": {"accessToken": "token-xyz"}})"
        "\n";
    const std::string tokens = R"(,"tokenList":[{"tokenIndex":0,"tokenPosition":12},{"tokenIndex":1}])";
    // The short DiceTurn is stamped 1767000002000, later than the 1767000001000 of game[0], so it
    // does not count as stale after it.
    Write("intake", "table-detail",
          Launch() + "\n" + game[0] + "\n\n" +
              Message("DiceTurn", 1767000002000, R"("tableStatus":"Turn",)" + Chairs(48, "DiceTurn"),
                      R"("tableId":"table-1")"));
    // One game from table detail to leaving, with stamps rising from 1 to 9. The numbers fit
    // together: token 0 stands at 12, the dice show 6, and the movement takes it from 12 to 18.
    Write(
        "intake", "game",
        testLaunch +
            Message("TableDetail", 1, R"("tableStatus":"Turn","tableConfig":{"turnTime":30},)" + Chairs(0)) +
            "\n\n" +
            Message("DiceTurn", 2, R"("tableTurnTimer":{"countDown":12},)" + Chairs(0, "DiceTurn", tokens)) +
            "\n\n" + Message("DiceRolled", 3, R"("diceNumber":6,)" + Chairs(0, "TokenTurn")) + "\n" +
            Message("TokenTurn", 4, Chairs(0, "TokenTurn")) + "\n\n" +
            Message(
                "TokenPlayed", 5,
                R"("tokenMovements":[{"chairIndex":2,"tokenIndex":0,"tokenLastPosition":12,"tokenPosition":18}],)" +
                    Chairs(6)) +
            "\n\n" +
            Message(
                "InfoMessage", 6, "",
                R"("tableId":"table-1","whoLeftGameChairId":3,"messageModel":{"messageTitle":"It’s a tie!"})") +
            "\n" + Message("SeatLeaved", 7, Chairs(6, "KnockOut")) + "\n\n" +
            Message(
                "Result", 8,
                R"("tableStatus":"Result","winnerPlayerList":[{"countScore":"40","winningPosition":1,"playerId":"p-me"}])") +
            "\n" + Message("LeaveTable", 9) + "\n");
    // A player still waiting in the pool has no table yet, so tableId is empty here.
    const std::string poolLaunch =
        R"({"tableId": "", "templateId": "tpl-1", "playerId": "p-me", "clientId": "client-1", "secretKey": "s"})"
        "\n";
    // A whole member without a comma after it, so it has to come last in the packet.
    const std::string pool =
        R"("template":{"playerCount":4,"betAmount":100,"kickedTimeStamp":1767000060000})";
    // The pool messages pass their own packet and so name no table; the first message with a table
    // id is GetTableDetails, by Message's default. The stamps stay 0 up to there and then rise
    // from 1 to 4.
    Write("intake", "pool",
          poolLaunch + Message("JoinTemplatePool", 0, "", R"("templateId":"tpl-1",)" + pool) + "\n" +
              Message("PoolCountUpdate", 0, "", R"("poolPlayerCount":3,)" + pool) + "\n" +
              Message("MatchingTime", 0, "", R"("matchingTime":20,)" + pool) + "\n\n" +
              Message("GetTableDetails", 0) + "\n\n" +
              Message("WaitingForPlayer", 1,
                      R"("tableStatus":"WaitingForPlayer","customTimer":{"countDown":15})") +
              "\n" +
              Message("WaitingForGame", 2,
                      R"("tableStatus":"WaitingForGame","gamePoolPrize":360,"showEntryFireCrackers":true)") +
              "\n\n" +
              Message("GameStart", 3, R"("tableStatus":"GameRunning","customTimer":{"counter":10})") +
              "\n\n" + Message("UnJoinTemplatePool", 4, "", R"("templateId":"tpl-1")") + "\n");

    // The intake tests' messages: stale stamps, a zero stamp, a ping, a text that is no JSON in the middle
    // of a batch, a dice turn whose score differs from the state's, a failure that ends the game.
    Write("intake", "ordering",
          testLaunch + Message("DiceRolled", 100) + "\n" + Message("DiceRolled", 90) + "\n" +
              Message("DiceRolled", 110) + "\n\n" + Message("DiceRolled", 0) + "\n" +
              Message("DiceRolled", 50) + "\n" + Message("Ping", 5) + "\n");
    // The score of chair 1 moves from 5 to 7 to 9 over the three messages. The last batch holds
    // null and 12345, which are valid JSON but no objects.
    Write("intake", "resync",
          testLaunch + Message("TableDetail", 1, Chairs(5)) + "\n\n" + Message("DiceTurn", 2, Chairs(7)) +
              "\n" + "Ping!!\n" + Message("TokenPlayed", 3, Chairs(9)) + "\n\nnull\n12345\n");
    // Written by hand because Message always reports success and adds a packet, and this reply has
    // neither.
    Write(
        "intake", "failure",
        testLaunch +
            R"({"success":false,"errorCode":2,"timeStamp":4,"action":"DiceTurn","message":"Unauthorised Access"})" +
            "\n");
}

void WriteGzip(const std::vector<std::string>& game) {
    // Gives the compressed text as a string built from a byte range, so zero bytes inside it are
    // kept.
    const auto body = [](const std::string& text) {
        const auto compressed = CompressAndDecomperassion::Compress(text);
        return std::string(compressed.bytes.begin(), compressed.bytes.end());
    };
    Write("gzip", "dice-turn", body(game[1]));
    Write("gzip", "pong", body(R"({"chairId":0,"tokenIndex":0,"action":"Pong"})"));
    Write("gzip", "empty", body(""));
    // A gzip stream may consist of several members whose contents are joined. Neither half is JSON
    // by itself; together they read {"action":"Ping"}.
    Write("gzip", "two-members", body(R"({"action":)") + body(R"("Ping"})"));
    const auto stored = ludo::Gzip::Deflate(std::string_view("stored at level 0, no compression"), 0);
    Write("gzip", "stored", std::string(stored.bytes.begin(), stored.bytes.end()));
    // Header fields the reader must step over: a name, a comment and an extra field (FLG 0x1c).
    std::string fields = body(R"({"action":"Ping"})");
    // Byte 3 holds the header flags: 0x04 for the extra field, 0x08 for the name and 0x10 for the
    // comment add up to 0x1c.
    fields[3] = 0x1c;
    // The optional fields follow the fixed ten bytes in the order extra, name, comment, the last
    // two ending in a zero byte. The extra field opens with its length, 4, low byte first. The
    // count of 6 is needed because the literal has a zero byte in second place, where a plain
    // conversion would stop. The checksum at the end covers the unpacked text, so it still fits.
    fields.insert(10, std::string("\x04\x00xy\x01\x02", 6) + "body.json" + '\0' + "from the tests" + '\0');
    Write("gzip", "header-fields", fields);
    // The codec repairs what it sends, so a body with invalid UTF-8 is deflated as it stands.
    const auto invalid =
        ludo::Gzip::Deflate(std::string_view("{\"m\":\"a\xff\xfe"
                                             "b\"}"));
    // The literal above is split before the b because b is a hex digit and would otherwise be read
    // as part of the \xfe escape.
    Write("gzip", "invalid-utf8", std::string(invalid.bytes.begin(), invalid.bytes.end()));
}

}  // namespace

// Takes exactly one argument; with any other number it prints the usage and returns 2 before
// anything is written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_write_seeds DIR\n");
        return 2;
    }
    root = argv[1];
    // Made once and handed to all three writers, so the folders share the same message texts.
    const std::vector<std::string> game = Game();
    WriteRecords(game);
    WriteIntake(game);
    WriteGzip(game);
    return 0;
}
