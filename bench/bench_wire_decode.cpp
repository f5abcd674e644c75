// Decoding of broker bodies as the intake does it: gzip-compressed game messages inflated by
// CompressAndDecomperassion::Decompress and read into RequestResponseModel::Response, beside the same
// work done with zlib and nlohmann::json (parse to a DOM, then fill the same record from it by the same
// field lists, so both sides end with the same record). Reported as messages per second (items) and
// MB/s of JSON text (bytes).
//
// The corpus is a game's typical traffic: full table details of four chairs (a turn-limited table, a
// strategy-mode table with its dice moves, a knock-out final with its bracket), a notice, a dice turn, a
// dice roll, a token play with a knock-back and a result, each written with every member as the server
// writes them and compressed at the default level.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/codec/JsonMapper.h"
#include "tests/support/GameMessageCorpus.h"
#include "wire/CompressAndDecomperassion.h"
#include "wire/RequestResponseModel.h"

namespace {

using Model = RequestResponseModel;
using ludo::GameMessageCorpus;
using ludo::JsonField;
using ludo::JsonKind;
using ludo::JsonRecordInfo;

// Holds one message in both forms the benchmarks need: the JSON text, which is also the reference
// CheckCorpus compares against, and the gzip body made from it. MakeCorpus builds the list once,
// Corpus keeps it for the life of the program, and the benchmarks borrow spans of it through
// Selection, so nothing may change a message afterwards. Both decoders are checked on the whole
// list before a timed loop runs, and Report turns the sizes of the selected messages into rates
// and labels.
struct Message {
    std::string name;
    std::string json;
    std::vector<std::uint8_t> body;
};

// The n-th message of a game. Ordering stamps are tick counts above 2^53; 0 puts a message outside the
// ordering.
std::shared_ptr<Model::Response> Envelope(const char* action, int n, bool ordered = true) {
    // Both stamps grow with n, so messages keep their order: n = 3 gives 639036541801264567 and
    // 1767052804623. The Guid is the same for every message.
    return GameMessageCorpus::Envelope(action, ordered ? 639036541801234567LL + 10000LL * n : 0,
                                       1767052800123LL + 1500LL * n, GameMessageCorpus::Guid(7));
}

// Fills the records first and serialises them all in one loop at the end. The order of the list is
// the benchmark argument: 0 is the plain TableDetail, 2 the tournament, 7 the Result. Inserting a
// message earlier shifts the arguments of those after it.
std::vector<Message> MakeCorpus() {
    std::vector<std::pair<std::string, std::shared_ptr<Model::Response>>> records;

    auto detail = Envelope("TableDetail", 0);
    GameMessageCorpus::FillTable(*detail->responsePacket->tableModel, "GameRunning", false);
    GameMessageCorpus::FillTemplate(*detail->responsePacket->template_);
    records.emplace_back("TableDetail", detail);

    auto strategy = Envelope("TableDetail", 1);
    GameMessageCorpus::FillTable(*strategy->responsePacket->tableModel, "GameRunning", true);
    records.emplace_back("TableDetail (strategy)", strategy);

    // A knock-out final: the table detail carries the bracket of eight players, two first matches of four
    // and the final of the four qualifiers.
    auto knockOut = Envelope("TableDetail", 6);
    GameMessageCorpus::FillTable(*knockOut->responsePacket->tableModel, "GameRunning", false);
    // A reference into the record that knockOut owns, so the pushes below land in the message
    // itself.
    auto& bracket = *knockOut->responsePacket->tournamentDetail;
    bracket.tournamentId = GameMessageCorpus::Guid(900);
    bracket.gameType = "KnockOut";
    bracket.calculatedPoolPrize = 7200;
    for (unsigned p = 0; p < 8; ++p) {
        auto player = std::make_shared<Model::InitialPlayer>();
        // Scores are strings in the model; they run from "40" for the first player to "89" for the
        // eighth.
        player->countScore = std::to_string(40 + 7 * p);
        player->playerId = GameMessageCorpus::Guid(100 + p);
        // Four names serve eight players, so player 5 has the name of player 1; the Guid and the
        // avatar still tell them apart.
        player->playerName = GameMessageCorpus::kNames[p % 4][1];
        player->userName = GameMessageCorpus::kNames[p % 4][0];
        player->avatar = GameMessageCorpus::Avatar(200 + p);
        player->playerStatus = p < 4 ? "Qualified" : "KnockOut";
        bracket.initialPlayers.push_back(player);
    }
    for (int stage = 1; stage <= 2; ++stage) {
        auto round = std::make_shared<Model::Round>();
        round->roundCount = stage;
        // The first stage has two tables and the second has one.
        for (unsigned t = 0; t < (stage == 1 ? 2u : 1u); ++t) {
            auto table = std::make_shared<Model::RoundTable>();
            // The stage sets the tens and the table the units, so the three tables get Guid(310),
            // Guid(311) and Guid(320), with no clash with the player ids from 100.
            table->tableId = GameMessageCorpus::Guid(300 + 10 * static_cast<unsigned>(stage) + t);
            table->tableStatus = stage == 1 ? "Result" : "GameRunning";
            for (unsigned p = 0; p < 4; ++p) {
                auto seat = std::make_shared<Model::TablePlayer>();
                // The same numbering as the initial players: seat 2 of the second table (t = 1, p
                // = 2) is Guid(106) with Avatar(206), one of the eight above.
                seat->playerId = GameMessageCorpus::Guid(100 + t * 4 + p);
                seat->playerName = GameMessageCorpus::kNames[p][1];
                seat->userName = GameMessageCorpus::kNames[p][0];
                seat->countryCode = "+91";
                // Other players' phone numbers are not sent.
                seat->avatar = GameMessageCorpus::Avatar(200 + t * 4 + p);
                seat->playerStatus = stage == 1 ? (p < 2 ? "Qualified" : "KnockOut") : "Playing";
                table->tablePlayers.push_back(seat);
            }
            round->roundTables.push_back(table);
        }
        bracket.rounds.push_back(round);
    }
    records.emplace_back("TableDetail (tournament)", knockOut);

    // A notice on an otherwise untouched state: the smallest message the server sends.
    auto notice = Envelope("InfoMessage", 7, false);
    notice->responsePacket->messageModel->messageType = "Info";
    // The escapes are the three UTF-8 bytes of a curly apostrophe, so the corpus has text outside
    // ASCII. The last escape ends at the "s" because that is no hex digit; a letter from a to f
    // there would be taken into it.
    notice->responsePacket->messageModel->messageTitle = "It\xe2\x80\x99s a tie!";
    notice->responsePacket->messageModel->messageBody =
        "Both players reached the same score. Next turn decides.";
    records.emplace_back("InfoMessage", notice);

    auto diceTurn = Envelope("DiceTurn", 2);
    GameMessageCorpus::FillTable(*diceTurn->responsePacket->tableModel, "Turn", false);
    records.emplace_back("DiceTurn", diceTurn);

    auto rolled = Envelope("DiceRolled", 3);
    GameMessageCorpus::FillTable(*rolled->responsePacket->tableModel, "Turn", false);
    records.emplace_back("DiceRolled", rolled);

    auto played = Envelope("TokenPlayed", 4);
    GameMessageCorpus::FillTable(*played->responsePacket->tableModel, "Turn", false);
    GameMessageCorpus::AddTokenMovements(*played->responsePacket->tableModel);
    records.emplace_back("TokenPlayed", played);

    auto result = Envelope("Result", 5);
    result->message = "Game over";
    GameMessageCorpus::FillTable(*result->responsePacket->tableModel, "Result", false);
    for (int i = 0; i < 4; ++i) {
        auto line = std::make_shared<Model::WinnerPlayerList>();
        // The scores are 180, 150 and 120, and "-1" for the last player, which puts a negative
        // number in string form into the corpus.
        line->countScore = i == 3 ? "-1" : std::to_string(180 - 30 * i);
        line->winningPosition = i + 1;
        line->winningAmount = i == 0 ? 252 : i == 1 ? 108 : 0;
        line->playerId = GameMessageCorpus::Guid(100 + static_cast<unsigned>(i));
        line->playerName = GameMessageCorpus::kNames[i][1];
        line->userName = GameMessageCorpus::kNames[i][0];
        line->avatar = GameMessageCorpus::Avatar(200 + i);
        result->responsePacket->tableModel->winnerPlayerList.push_back(line);
    }
    records.emplace_back("Result", result);

    std::vector<Message> corpus;
    for (auto& [name, record] : records) {
        // The text comes from the client's own serialiser, which is what lets CheckCorpus compare
        // a decoded record by writing it out again and matching the strings.
        Message message{name, ludo::JsonMapper::Serialize(*record), {}};
        message.body = CompressAndDecomperassion::Compress(message.json).bytes;
        corpus.push_back(std::move(message));
    }
    return corpus;
}

// The list is built on the first call, which comes while the benchmarks are being registered,
// before main, because EveryMessageAndTheMix asks for its size. Being a local static, it is ready
// whenever it is first asked for, and its address stays fixed for the spans.
const std::vector<Message>& Corpus() {
    static const std::vector<Message> corpus = MakeCorpus();
    return corpus;
}

// zlib side -----------------------------------------------------------------------------------------

// One stream reused with inflateReset and the trailer's size as the first guess, the best a zlib user
// would do; content over 16 MiB is refused as the client does.
bool ZlibGunzip(const std::vector<std::uint8_t>& body, std::string& out) {
    // One stream per thread, zeroed so that zlib uses its default allocators. It must be declared
    // ahead of the flag, whose initialiser uses it.
    thread_local z_stream stream{};
    // Runs once per thread. Adding 16 to the window bits makes zlib expect a gzip header and
    // trailer instead of its own wrapper.
    thread_local bool ready = inflateInit2(&stream, 16 + MAX_WBITS) == Z_OK;
    // 18 bytes are the 10 of the smallest gzip header and the 8 of the trailer; the check also
    // keeps the read of the last four bytes inside the body. The reset sets total_out back to 0,
    // which the final resize relies on.
    if (!ready || inflateReset(&stream) != Z_OK || body.size() < 18) {
        return false;
    }
    const std::uint8_t* t = body.data() + body.size() - 4;
    // The gzip trailer ends with the content's length modulo 2^32, low byte first: 00 10 00 00 is
    // 4096. The top byte is widened before its shift, as it would not fit a signed int from 128
    // up.
    std::size_t size = t[0] | t[1] << 8 | t[2] << 16 | static_cast<std::size_t>(t[3]) << 24;
    constexpr std::size_t kCap = 16u << 20;
    // The length is only a claim of the body, so it is held between 256 bytes and the cap: 0 still
    // gives the first call some room, and a claim of 3 GB allocates 16 MiB.
    out.resize(std::min(std::max<std::size_t>(size, 256), kCap));
    // zlib's input pointer is not const by default, though inflate only reads through it.
    stream.next_in = const_cast<Bytef*>(body.data());
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    for (;;) {
        // Z_FINISH asks for everything in one call. When the guess was right the loop ends here on
        // its first pass.
        int status = inflate(&stream, Z_FINISH);
        if (status == Z_STREAM_END) {
            // Cuts the buffer from its guessed or doubled size to what was really written.
            out.resize(stream.total_out);
            return true;
        }
        // Only a full output buffer below the cap is worth another pass. Z_BUF_ERROR with room
        // left means the input ended early, and any other status is a broken stream.
        if (status != Z_BUF_ERROR || stream.avail_out != 0 || out.size() >= kCap) {
            return false;
        }
        const std::size_t used = out.size();
        // Doubles up to the cap, so a guess of 4 MiB for 10 MiB of content goes to 8 and then 16.
        // The resize may move the buffer, hence next_out is set again from the new data, just past
        // the bytes already written.
        out.resize(std::min(used * 2, kCap));
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        stream.avail_out = static_cast<uInt>(out.size() - used);
    }
}

// Declared ahead because FillMember and FillRecord call each other for nested records.
void FillRecord(const nlohmann::json& object, const JsonRecordInfo& info, void* record);

// Stores an integer only if it fits the target and otherwise leaves the old value: 2147483648 does
// not change an int32, nor does 3.0, which nlohmann holds as a floating-point number.
template <class Int>
void FillInteger(const nlohmann::json& value, Int& out) {
    if (value.is_number_integer()) {
        // The parser keeps non-negative numbers as unsigned and negative ones as signed. Reading a
        // value above the int64 maximum as signed would turn it negative and could let it pass the
        // range test, so the two are compared separately.
        if (value.is_number_unsigned()) {
            auto n = value.get<std::uint64_t>();
            if (n <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
                out = static_cast<Int>(n);
            }
        } else {
            auto n = value.get<std::int64_t>();
            if (n >= std::numeric_limits<Int>::min() && n <= std::numeric_limits<Int>::max()) {
                out = static_cast<Int>(n);
            }
        }
    }
}

// Replaces the whole list, but only when the value is an array. An item that cannot be read keeps
// its place as 0, so [1, "x", 3] becomes 1, 0, 3 and later positions do not shift.
template <class T>
void FillNumbers(const nlohmann::json& value, std::vector<T>& out) {
    if (!value.is_array()) {
        return;
    }
    std::vector<T> list;
    list.reserve(value.size());
    for (const auto& item : value) {
        T number{};
        // Chosen at compile time: integer lists get the range test, while float lists accept any
        // number and narrow it from double.
        if constexpr (std::is_integral_v<T>) {
            FillInteger(item, number);
        } else if (item.is_number()) {
            number = static_cast<T>(item.get<double>());
        }
        list.push_back(number);
    }
    out = std::move(list);
}

// The member arrives as a bare address and field.kind alone says what type lies there, so a kind
// that disagrees with the real member would write through the wrong type. A value of an unsuitable
// JSON type leaves the member as it was, and so does null.
void FillMember(const JsonField& field, const nlohmann::json& value, void* member) {
    if (value.is_null()) {
        return;
    }
    switch (field.kind) {
        case JsonKind::Int32:
            FillInteger(value, *static_cast<std::int32_t*>(member));
            return;
        case JsonKind::Int64:
            FillInteger(value, *static_cast<std::int64_t*>(member));
            return;
        case JsonKind::Float32:
            if (value.is_number()) {
                *static_cast<float*>(member) = static_cast<float>(value.get<double>());
            }
            return;
        case JsonKind::Float64:
            if (value.is_number()) {
                *static_cast<double*>(member) = value.get<double>();
            }
            return;
        case JsonKind::Bool:
            if (value.is_boolean()) {
                *static_cast<bool*>(member) = value.get<bool>();
            }
            return;
        case JsonKind::String:
            // A number is accepted for a string member and stored as its JSON text, so 42 becomes
            // "42".
            if (value.is_string()) {
                *static_cast<std::string*>(member) = value.get_ref<const std::string&>();
            } else if (value.is_number()) {
                *static_cast<std::string*>(member) = value.dump();
            }
            return;
        case JsonKind::Record:
            if (value.is_object()) {
                const JsonRecordInfo& info = field.nested();
                // recordFor turns the member's address into that of the record to fill, and the
                // nested field list drives the recursion.
                FillRecord(value, info, info.recordFor(member));
            }
            return;
        case JsonKind::RecordList:
            if (value.is_array()) {
                const JsonRecordInfo& info = field.nested();
                // The old entries go first, so the list ends with exactly one record per array
                // item; the size is passed along with the clearing.
                info.clearList(member, value.size());
                for (const auto& item : value) {
                    // Appended before the item's type is looked at, so an item that is no object
                    // still takes its place, with nothing filled in.
                    void* record = info.appendRecord(member);
                    if (item.is_object()) {
                        FillRecord(item, info, record);
                    }
                }
            }
            return;
        case JsonKind::Int32List:
            FillNumbers(value, *static_cast<std::vector<std::int32_t>*>(member));
            return;
        case JsonKind::Float32List:
            FillNumbers(value, *static_cast<std::vector<float>*>(member));
            return;
        case JsonKind::OptionalInt32List:
            if (value.is_array()) {
                auto& list = *static_cast<std::optional<std::vector<std::int32_t>>*>(member);
                // Engaged only for an array: [] gives a present but empty list, while a missing or
                // null value leaves the optional untouched.
                list.emplace();
                FillNumbers(value, *list);
            }
            return;
    }
}

// Walks the record's field list and not the JSON keys: unknown keys are ignored, and fields the
// text lacks keep what the record already held.
void FillRecord(const nlohmann::json& object, const JsonRecordInfo& info, void* record) {
    for (const JsonField& field : info.fields) {
        auto it = object.find(field.name);
        if (it != object.end()) {
            FillMember(field, *it, field.member(record));
        }
    }
}

// The caller owns the text buffer, so its capacity carries over from one message to the next.
// Returns null if inflating or parsing fails.
std::shared_ptr<Model::Response> ZlibNlohmannDecode(const Message& message, std::string& text) {
    if (!ZlibGunzip(message.body, text)) {
        return nullptr;
    }
    // The last argument turns exceptions off; a syntax error then gives a discarded value, which
    // the object test below refuses.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        return nullptr;
    }
    auto record = std::make_shared<Model::Response>();
    FillRecord(document, Model::Response::JsonInfo(), record.get());
    return record;
}

// The client's side ---------------------------------------------------------------------------------

std::shared_ptr<Model::Response> LudoDecode(const Message& message) {
    // Unlike the zlib side, this takes no buffer from the caller; the inflated text lives in the
    // result until the record has been read.
    CompressAndDecomperassion::Decompressed text = CompressAndDecomperassion::Decompress(message.body);
    if (!text.ok) {
        return nullptr;
    }
    return ludo::JsonMapper::ParseString<Model::Response>(text.text);
}

// Both sides must end with the same record, or the comparison says nothing.
void CheckCorpus() {
    for (const Message& message : Corpus()) {
        std::string scratch;
        auto ours = LudoDecode(message);
        auto theirs = ZlibNlohmannDecode(message, scratch);
        // Comparing the rewritten text covers every member the serialiser writes in one test, and
        // names the message at fault without a field-by-field comparison.
        if (!ours || !theirs || ludo::JsonMapper::Serialize(*ours) != message.json ||
            ludo::JsonMapper::Serialize(*theirs) != message.json) {
            std::fprintf(stderr, "bench_wire_decode: %s does not decode to itself\n", message.name.c_str());
            std::exit(1);
        }
        // Both limits are inclusive. A change to the corpus that makes a message too small or too
        // large ends the program here, before anything is timed.
        if (message.json.size() < 512 || message.json.size() > 8192) {
            std::fprintf(stderr, "bench_wire_decode: %s is %zu bytes, outside 0.5 to 8 KB\n",
                         message.name.c_str(), message.json.size());
            std::exit(1);
        }
    }
}

// Arguments: index of one message of the corpus, or the corpus size for the whole mix.
std::span<const Message> Selection(const benchmark::State& state) {
    const auto& corpus = Corpus();
    const auto index = static_cast<std::size_t>(state.range(0));
    // With eight messages, 0 to 7 give a span of one and 8 gives them all. The span points into
    // the static corpus, so it outlives the benchmark.
    return index < corpus.size() ? std::span<const Message>(&corpus[index], 1)
                                 : std::span<const Message>(corpus);
}

// Must be called after the timing loop, when the iteration count is final. A thousand iterations
// over eight messages count as 8000 items. The bytes are always those of the JSON text, also for
// the inflate-only runs, so the rates can be compared.
void Report(benchmark::State& state, std::span<const Message> messages) {
    std::size_t bytes = 0;
    for (const Message& message : messages) {
        bytes += message.json.size();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(messages.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.SetLabel(messages.size() == 1 ? messages[0].name + ", " + std::to_string(bytes) + " B JSON, " +
                                              std::to_string(messages[0].body.size()) + " B gzip"
                                        : "mix of " + std::to_string(messages.size()));
}

void BM_Decode_Client(benchmark::State& state) {
    const auto messages = Selection(state);
    for (auto _ : state) {
        for (const Message& message : messages) {
            // The record is released at the end of each pass, so the time includes freeing it as
            // well as building it.
            auto record = LudoDecode(message);
            benchmark::DoNotOptimize(record.get());
        }
    }
    Report(state, messages);
}

void BM_Decode_ZlibNlohmann(benchmark::State& state) {
    const auto messages = Selection(state);
    // Outside the loop, so after the first passes the buffer has grown enough and inflating rarely
    // needs to allocate.
    std::string text;
    for (auto _ : state) {
        for (const Message& message : messages) {
            auto record = ZlibNlohmannDecode(message, text);
            benchmark::DoNotOptimize(record.get());
        }
    }
    Report(state, messages);
}

// The two halves on the mix, to see where the time goes.
void BM_InflateOnly_Client(benchmark::State& state) {
    const auto messages = Selection(state);
    for (auto _ : state) {
        for (const Message& message : messages) {
            auto text = CompressAndDecomperassion::Decompress(message.body);
            benchmark::DoNotOptimize(text.text.data());
        }
    }
    Report(state, messages);
}

void BM_InflateOnly_Zlib(benchmark::State& state) {
    const auto messages = Selection(state);
    std::string text;
    for (auto _ : state) {
        for (const Message& message : messages) {
            benchmark::DoNotOptimize(ZlibGunzip(message.body, text));
        }
    }
    Report(state, messages);
}

void BM_ReadOnly_Client(benchmark::State& state) {
    const auto messages = Selection(state);
    for (auto _ : state) {
        for (const Message& message : messages) {
            // Starts from the stored JSON, so no inflating is timed.
            auto record = ludo::JsonMapper::Parse<Model::Response>(message.json);
            benchmark::DoNotOptimize(record.get());
        }
    }
    Report(state, messages);
}

void BM_ReadOnly_Nlohmann(benchmark::State& state) {
    const auto messages = Selection(state);
    for (auto _ : state) {
        for (const Message& message : messages) {
            // The DOM is built and destroyed in each pass, as part of the cost of this way of
            // reading. No test of the result is needed: CheckCorpus has already parsed these same
            // texts.
            nlohmann::json document = nlohmann::json::parse(message.json, nullptr, false);
            auto record = std::make_shared<Model::Response>();
            FillRecord(document, Model::Response::JsonInfo(), record.get());
            benchmark::DoNotOptimize(record.get());
        }
    }
    Report(state, messages);
}

// A body of many empty members ahead of one large member (a server fault or a forged publish): up to
// the cap on members it inflates in time that follows its bytes; beyond it, it is refused as soon as the
// cap is passed. Argument: the number of empty members.
void BM_Inflate_ManyMembers_Client(benchmark::State& state) {
    const auto emptyMembers = static_cast<std::size_t>(state.range(0));
    // Compressing nothing still gives a complete gzip member with header and trailer. Members may
    // simply be joined end to end, which is how the body is built below.
    const std::vector<std::uint8_t> empty = CompressAndDecomperassion::Compress("").bytes;
    // 4 MiB of one repeated letter compress to very little, so the body stays small beside what it
    // inflates to.
    const std::vector<std::uint8_t> last =
        CompressAndDecomperassion::Compress(std::string(4u << 20, 'L')).bytes;
    std::vector<std::uint8_t> body;
    for (std::size_t i = 0; i < emptyMembers; ++i) {
        body.insert(body.end(), empty.begin(), empty.end());
    }
    body.insert(body.end(), last.begin(), last.end());
    bool ok = false;
    for (auto _ : state) {
        auto text = CompressAndDecomperassion::Decompress(body);
        // Kept outside the loop for the label, which shows whether the body was inflated or
        // refused.
        ok = text.ok;
        benchmark::DoNotOptimize(text.text.data());
    }
    // Counts compressed bytes, unlike Report, because a refused body has no text to measure.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
    state.SetLabel(std::to_string(body.size()) + " B gzip, " + (ok ? "inflated" : "refused"));
}

void EveryMessageAndTheMix(benchmark::internal::Benchmark* bench) {
    bench->ArgName("message");
    // The bound is inclusive on purpose: the last argument equals the corpus size, which Selection
    // reads as the whole mix.
    for (std::size_t i = 0; i <= Corpus().size(); ++i) {
        bench->Arg(static_cast<std::int64_t>(i));
    }
}

void TheMix(benchmark::internal::Benchmark* bench) {
    bench->ArgName("message")->Arg(static_cast<std::int64_t>(Corpus().size()));
}

BENCHMARK(BM_Decode_Client)->Apply(EveryMessageAndTheMix);
BENCHMARK(BM_Decode_ZlibNlohmann)->Apply(EveryMessageAndTheMix);
// The halves are timed on the mix alone, so they compare with the last argument of the two full
// decodes above.
BENCHMARK(BM_InflateOnly_Client)->Apply(TheMix);
BENCHMARK(BM_InflateOnly_Zlib)->Apply(TheMix);
BENCHMARK(BM_ReadOnly_Client)->Apply(TheMix);
BENCHMARK(BM_ReadOnly_Nlohmann)->Apply(TheMix);
// With the large member at the end, 63 makes 64 members in all and 50000 makes 50001, to time one
// body of each outcome.
BENCHMARK(BM_Inflate_ManyMembers_Client)->ArgName("members")->Arg(63)->Arg(50000);

}  // namespace

int main(int argc, char** argv) {
    // Comes before the library sees the arguments, so a failed check ends the program whatever
    // options were given.
    CheckCorpus();
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows; whatever is left is an error, so a mistyped
    // option does not start a long run with the defaults.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
