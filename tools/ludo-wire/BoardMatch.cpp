/*
 * Compares the token objects in a client's dump with the token positions in a server message.
 * LastDump walks the trace backwards to the last dump, then further back to the nearest message
 * that carries tokens, and hands the two lines to Compare. Compare turns the table so that the
 * local player's chair is seat 0, and SpotOf gives the place where a position belongs. The small
 * JSON helpers answer with null or an empty string where something is missing, so odd trace lines
 * end in a verdict and not in a failed lookup.
 */
#include "tools/ludo-wire/BoardMatch.h"

#include <rapidjson/document.h>

#include <array>
#include <map>
#include <string_view>

#include "board/topology/BoardTopology.h"

namespace {

using ludo::BoardTopology;

// Where one token object of a dump hangs and whether it shows.
struct DrawnToken {
    std::string parent;
    bool active = false;
};

// FindMember may be used on objects alone, hence the first test. A missing member, one of another
// type and an empty string look the same to the caller. The view points into the document, which
// must outlive it.
std::string_view StringOf(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return {};
    }
    const auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsString()
               ? std::string_view(member->value.GetString(), member->value.GetStringLength())
               : std::string_view();
}

const rapidjson::Value* Member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto member = object.FindMember(name);
    return member != object.MemberEnd() ? &member->value : nullptr;
}

// The chairs of a message line's table, or null.
const rapidjson::Value* ChairsOf(const rapidjson::Document& line) {
    const rapidjson::Value* body = Member(line, "body");
    const rapidjson::Value* packet = body != nullptr ? Member(*body, "responsePacket") : nullptr;
    const rapidjson::Value* table = packet != nullptr ? Member(*packet, "tableModel") : nullptr;
    const rapidjson::Value* chairs = table != nullptr ? Member(*table, "chairs") : nullptr;
    // Exactly kSeats chairs are required, since Compare picks chairs by a remainder of kSeats.
    return chairs != nullptr && chairs->IsArray() && chairs->Size() == BoardTopology::kSeats ? chairs
                                                                                             : nullptr;
}

// A message whose token lists are all empty says nothing about where the tokens stand, so LastDump
// looks further back.
bool CarriesTokens(const rapidjson::Value& chairs) {
    for (const auto& chair : chairs.GetArray()) {
        const rapidjson::Value* tokens = Member(chair, "tokenList");
        if (tokens != nullptr && tokens->IsArray() && !tokens->Empty()) {
            return true;
        }
    }
    return false;
}

// "Seat{s}Token{i}" objects of the dump, by name.
std::map<std::string, DrawnToken> TokensOf(const rapidjson::Document& dump) {
    std::map<std::string, DrawnToken> tokens;
    const rapidjson::Value* objects = Member(dump, "objects");
    if (objects == nullptr || !objects->IsArray()) {
        return tokens;
    }
    for (const auto& object : objects->GetArray()) {
        const std::string_view path = StringOf(object, "path");
        // Splits at the last slash: "A/B/Seat0Token1" gives the parent "A/B" and the name
        // "Seat0Token1". An object without a slash has no parent to compare and is skipped.
        const auto slash = path.rfind('/');
        if (slash == std::string_view::npos) {
            continue;
        }
        const std::string_view name = path.substr(slash + 1);
        if (!name.starts_with("Seat") || name.find("Token") == std::string_view::npos) {
            continue;
        }
        const rapidjson::Value* active = Member(object, "active");
        // A missing active member counts as hidden, and of two objects with the same name the
        // later one is kept.
        tokens[std::string(name)] = {std::string(path.substr(0, slash)),
                                     active != nullptr && active->IsBool() && active->GetBool()};
    }
    return tokens;
}

bool ParseLine(const std::string& text, rapidjson::Document& into) {
    into.Parse(text.c_str(), text.size());
    return !into.HasParseError() && into.IsObject();
}

}  // namespace

// Whatever is not yard, ring or finish is taken for a home square: seat 1 at 53 gives
// "Seat1Home53". The position must therefore be valid, which Compare checks first. The token
// number matters in the yard alone, where each token has a spot of its own.
std::string BoardMatch::SpotOf(int seat, int token, int position) {
    const std::string name = "Seat" + std::to_string(seat);
    if (position == BoardTopology::kYard) {
        return name + "Yard/final_Path" + std::to_string(token);
    }
    if (BoardTopology::IsOnRing(position)) {
        return "Ring" + std::to_string(BoardTopology::RingIndex(seat, position));
    }
    if (position == BoardTopology::kFinish) {
        return name + "Finish";
    }
    return name + "Home" + std::to_string(position);
}

BoardMatch::Verdict BoardMatch::Compare(const std::string& dumpLine, const std::string& messageLine) const {
    rapidjson::Document dump;
    rapidjson::Document message;
    if (!ParseLine(dumpLine, dump) || StringOf(dump, "kind") != "dump") {
        return {false, "the dump line is not a dump"};
    }
    if (!ParseLine(messageLine, message) || ChairsOf(message) == nullptr) {
        return {false, "the message line carries no table of four chairs"};
    }
    const rapidjson::Value& chairs = *ChairsOf(message);
    const std::map<std::string, DrawnToken> drawn = TokensOf(dump);

    // The local player's chair comes first on the board.
    int first = -1;
    for (rapidjson::SizeType c = 0; c < chairs.Size(); ++c) {
        const rapidjson::Value* player = Member(chairs[c], "playerModel");
        if (player != nullptr && StringOf(*player, "playerId") == localPlayerId_) {
            first = static_cast<int>(c);
        }
    }
    if (first < 0) {
        return {false, "the local player has no chair at the table"};
    }

    // Once the game is over the result screen puts the whole board away; where each token hangs still
    // counts.
    bool boardShows = false;
    // One active token is enough to say that the board shows. When none is active, the hidden test
    // below does not apply.
    for (const auto& [name, token] : drawn) {
        boardShows = boardShows || token.active;
    }
    int checked = 0;
    for (int seat = 0; seat < BoardTopology::kSeats; ++seat) {
        // With the local player on chair 2, seats 0, 1, 2 and 3 take chairs 2, 3, 0 and 1.
        const rapidjson::Value& chair =
            chairs[static_cast<rapidjson::SizeType>((seat + first) % BoardTopology::kSeats)];
        const std::string_view status = StringOf(chair, "playerStatus");
        const rapidjson::Value* tokens = Member(chair, "tokenList");
        // Empty and knocked-out chairs have no tokens in play.
        if (status == "None" || status == "KnockOut" || tokens == nullptr || !tokens->IsArray()) {
            continue;
        }
        for (const auto& token : tokens->GetArray()) {
            const rapidjson::Value* index = Member(token, "tokenIndex");
            const rapidjson::Value* position = Member(token, "tokenPosition");
            // The types are tested before GetInt and the ranges before SpotOf, which does not
            // check them.
            if (index == nullptr || position == nullptr || !index->IsInt() || !position->IsInt() ||
                !BoardTopology::IsValidToken(index->GetInt()) ||
                !BoardTopology::IsValidPosition(position->GetInt())) {
                return {false, "the message has a token out of range"};
            }
            const std::string name =
                "Seat" + std::to_string(seat) + "Token" + std::to_string(index->GetInt());
            const std::string spot = SpotOf(seat, index->GetInt(), position->GetInt());
            const auto found = drawn.find(name);
            if (found == drawn.end()) {
                return {false, name + " is not in the dump"};
            }
            const std::string& parent = found->second.parent;
            if (!found->second.active && boardShows) {
                return {false,
                        name + " is hidden; the server has it at " + std::to_string(position->GetInt())};
            }
            // The leading slash makes the match start at a whole path part, so a parent whose name
            // merely ends in the spot's name is refused.
            if (!parent.ends_with("/" + spot)) {
                return {false, name + " hangs under " + parent.substr(parent.rfind('/') + 1) +
                                   "; the server has it at " + std::to_string(position->GetInt()) + " (" +
                                   spot + ")"};
            }
            ++checked;
        }
    }
    return {true, std::to_string(checked) + " tokens where the server has them" +
                      (boardShows ? "" : " (the board is put away)")};
}

BoardMatch::Verdict BoardMatch::LastDump(const std::vector<std::string>& traceLines) const {
    // The index is tested before it is lowered, so it can be unsigned and an empty trace skips the
    // loop. A trace of five lines is searched in the order 4, 3, 2, 1, 0.
    for (std::size_t d = traceLines.size(); d-- > 0;) {
        rapidjson::Document line;
        if (!ParseLine(traceLines[d], line) || StringOf(line, "kind") != "dump") {
            continue;
        }
        // Starts just below the dump, because a message that came after it cannot show in it.
        for (std::size_t m = d; m-- > 0;) {
            rapidjson::Document candidate;
            if (ParseLine(traceLines[m], candidate) && StringOf(candidate, "kind") == "message" &&
                ChairsOf(candidate) != nullptr && CarriesTokens(*ChairsOf(candidate))) {
                return Compare(traceLines[d], traceLines[m]);
            }
        }
        // The search ends with the last dump; an earlier one is not tried.
        return {false, "no game message with tokens before the last dump"};
    }
    return {false, "the trace has no dump"};
}
