/*
 * Reads a tournament record from JSON, brings it into one message form and hands it to the result
 * panel or the lobby. Open checks the record and the target screen before it activates anything,
 * so a failed call leaves the screens as they were. The screen is then activated first and filled
 * second, because activation resets parts of what it shows.
 */
#include "screens/TournamentScreens.h"

#include "app/Functions.h"

namespace {

using Model = RequestResponseModel;

// A detail without rounds, players and id counts as absent, even when the pointer is set. One of
// the three is enough.
bool HasContent(const Model::TournamentDetail* detail) {
    return detail != nullptr &&
           (!detail->rounds.empty() || !detail->initialPlayers.empty() || !detail->tournamentId.empty());
}

}  // namespace

// Names match exactly in lower case; "Lobby" or an empty name gives no view.
std::optional<TournamentScreens::View> TournamentScreens::ViewNamed(std::string_view name) {
    if (name == "lobby") {
        return View::Lobby;
    }
    if (name == "round") {
        return View::Round;
    }
    if (name == "start") {
        return View::Start;
    }
    if (name == "match") {
        return View::Match;
    }
    if (name == "final") {
        return View::Final;
    }
    return std::nullopt;
}

bool TournamentScreens::Open(std::string_view jsonText, View view, std::string& error) {
    ludo::JsonReadStatus status;
    std::shared_ptr<Model::Response> message =
        TzCommon::Functions::ToObj_FromJson<Model::Response>(jsonText, &status);
    if (!message) {
        error = "not a tournament record: " + status.error;
        return false;
    }
    // A text may parse as a message and still have no packet. An empty one gives the bare detail
    // below a place to go.
    if (!message->responsePacket) {
        message->responsePacket = std::make_shared<Model::TableDetailResponse>();
    }
    if (!HasContent(message->responsePacket->tournamentDetail.get())) {
        // The same text is read a second time, now as a bare detail, and that result replaces the
        // empty one in the packet.
        auto bare = TzCommon::Functions::ToObj_FromJson<Model::TournamentDetail>(jsonText);
        if (!HasContent(bare.get())) {
            error = "the record carries no tournament detail";
            return false;
        }
        message->responsePacket->tournamentDetail = bare;
    }
    const std::shared_ptr<Model::TournamentDetail> detail = message->responsePacket->tournamentDetail;

    if (view == View::Match || view == View::Final) {
        TournamentResult* panel = result.Get();
        if (panel == nullptr) {
            error = "there is no tournament result panel";
            return false;
        }
        // Must come before the routine starts, since the panel's OnEnable hides the headings and
        // cancels the timers.
        panel->Object().SetActive(true);
        panel->StartRoutine(view == View::Match ? panel->ShowGameResult(*message)
                                                : panel->ShowGameResult_Final(*message));
        return true;
    }
    TournamentPlayerJoining* screen = lobby.Get();
    if (screen == nullptr) {
        error = "there is no tournament lobby";
        return false;
    }
    screen->Object().SetActive(true);
    if (view == View::Round) {
        screen->ShowData_Round(detail);
    } else if (view == View::Start) {
        // The bracket is filled before the start step, because filling a slot hides its preview
        // button unless that player's status is "Playing".
        screen->ShowData(detail, false);
        screen->TournamentStart(detail);
    } else {
        screen->ShowData(detail, false);
    }
    return true;
}
