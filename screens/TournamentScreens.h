#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Handle.h"
#include "screens/TournamentPlayerJoining.h"
#include "screens/TournamentResult.h"

// Opens the tournament screens with a tournament record, since no server message leads to them. The
// record is read from a JSON text in the form of a game message (a `Response` whose packet carries the
// `tournamentDetail` and, for a match result, the match's `tableModel`); a bare `TournamentDetail`
// record is taken as well.
class TournamentScreens {
  public:
    // Which display the record is shown in: the bracket ("lobby"), the bracket with the count-down
    // before a stage ("round"), the bracket with the final's preview armed ("start"), one match's
    // result ("match") or the final standing ("final").
    enum class View { Lobby, Round, Start, Match, Final };

    ludo::Handle<TournamentPlayerJoining> lobby;
    ludo::Handle<TournamentResult> result;

    // The view of that name, or none.
    static std::optional<View> ViewNamed(std::string_view name);

    // Shows the record of `jsonText` in `view`. False, with the reason in `error`, when the text holds
    // no tournament record or the screen for the view is missing.
    bool Open(std::string_view jsonText, View view, std::string& error);
};
