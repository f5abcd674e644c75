// The record reader of every message type, with a write-back round trip.
//
// Input: the name of a record type on the first line ("Response", "Chair", "GameInfo_Response", ...)
// and a JSON text after it. The text is read as that record, in place and from a copy (the two must
// agree); a record that reads is written, read again and written again. The two writes must be equal, and
// the second read must take every member back: whatever the client writes, it reads as it wrote it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/codec/JsonMapper.h"
#include "wire/GameManagerRecords.h"
#include "wire/RequestResponseModel.h"
#include "wire/Root_RestApi.h"

namespace {

using Model = RequestResponseModel;
using ludo::JsonMapper;

[[noreturn]] void Fail(std::string_view type, const char* what, std::string_view first,
                       std::string_view second) {
    std::fprintf(stderr, "%.*s: %s\n--- first\n%.*s\n--- second\n%.*s\n", static_cast<int>(type.size()),
                 type.data(), what, static_cast<int>(first.size()), first.data(),
                 static_cast<int>(second.size()), second.data());
    std::abort();
}

template <class R>
void RoundTrip(std::string_view type, std::string_view json) {
    auto copied = JsonMapper::Parse<R>(json);
    // The intake reads delivered bodies where they lie, in the spare room behind the text.
    std::string inPlace(json);
    inPlace.reserve(inPlace.size() + 64);
    auto direct = JsonMapper::ParseString<R>(inPlace);
    if (!copied != !direct) {
        Fail(type, "reading in place and reading a copy disagree on whether the text reads",
             copied ? "read" : "not read", direct ? "read" : "not read");
    }
    if (!copied) {
        return;
    }
    const std::string written = JsonMapper::Serialize(*copied);
    if (JsonMapper::Serialize(*direct) != written) {
        Fail(type, "reading in place and reading a copy give different records", written,
             JsonMapper::Serialize(*direct));
    }
    ludo::JsonReadStatus status;
    auto again = JsonMapper::Parse<R>(written, &status);
    if (!again || !status.clean()) {
        std::string why = status.error;
        for (const std::string& issue : status.issues) {
            why += (why.empty() ? "" : "\n") + issue;
        }
        Fail(type, "the written record does not read back cleanly", written, why);
    }
    const std::string rewritten = JsonMapper::Serialize(*again);
    if (rewritten != written) {
        Fail(type, "the record changed on its way through the writer and the reader", written, rewritten);
    }
}

struct Record {
    std::string_view name;
    void (*roundTrip)(std::string_view type, std::string_view json);
};

// Every record with a field list, under its own (unqualified) name.
constexpr Record kRecords[] = {
    {"CustomTimer", &RoundTrip<Model::CustomTimer>},
    {"TokenList", &RoundTrip<Model::TokenList>},
    {"PlayerModel", &RoundTrip<Model::PlayerModel>},
    {"Chair", &RoundTrip<Model::Chair>},
    {"WinnerPlayerList", &RoundTrip<Model::WinnerPlayerList>},
    {"TokenMovement", &RoundTrip<Model::TokenMovement>},
    {"TableConfig", &RoundTrip<Model::TableConfig>},
    {"Template", &RoundTrip<Model::Template>},
    {"TableModel", &RoundTrip<Model::TableModel>},
    {"MessageModel", &RoundTrip<Model::MessageModel>},
    {"TablePlayer", &RoundTrip<Model::TablePlayer>},
    {"RoundTable", &RoundTrip<Model::RoundTable>},
    {"Round", &RoundTrip<Model::Round>},
    {"InitialPlayer", &RoundTrip<Model::InitialPlayer>},
    {"TournamentDetail", &RoundTrip<Model::TournamentDetail>},
    {"TableDetailResponse", &RoundTrip<Model::TableDetailResponse>},
    {"Response", &RoundTrip<Model::Response>},
    {"GamePlayRequest", &RoundTrip<Model::GamePlayRequest>},
    {"AuthToken", &RoundTrip<Model::AuthToken>},
    {"LoginResponse", &RoundTrip<Model::LoginResponse>},
    {"RecentWinningData", &RoundTrip<Model::RecentWinningData>},
    {"Version_Data", &RoundTrip<Model::Version_Data>},
    {"Server", &RoundTrip<GameManagerRecords::Server>},
    {"Mq", &RoundTrip<GameManagerRecords::Mq>},
    {"Currency", &RoundTrip<GameManagerRecords::Currency>},
    {"Authorization", &RoundTrip<GameManagerRecords::Authorization>},
    {"GameInfo_Response", &RoundTrip<GameManagerRecords::GameInfo_Response>},
    {"TransactionData", &RoundTrip<GameManagerRecords::TransactionData>},
    {"ResponsePacket", &RoundTrip<Root_RestApi::ResponsePacket>},
    {"Root", &RoundTrip<Root_RestApi::Root>},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos) {
        return -1;
    }
    const std::string_view type = input.substr(0, newline);
    for (const Record& record : kRecords) {
        if (record.name == type) {
            record.roundTrip(type, input.substr(newline + 1));
            return 0;
        }
    }
    // Not a record's name: not worth keeping in the corpus.
    return -1;
}
