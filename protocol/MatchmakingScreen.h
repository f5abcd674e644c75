#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "wire/RequestResponseModel.h"

// The pool matchmaking screen (PlayerJoining) as the game's dispatcher and table lifecycle see it: its
// routines fed with the merged table state as it was when their message arrived (see GamePlayEvents),
// the two start hand-overs, its visibility and the two flags that decide how a returning player is
// shown the start of a game.
class MatchmakingScreen {
  public:
    using Response = RequestResponseModel::Response;
    using Message = std::shared_ptr<const Response>;

    virtual ~MatchmakingScreen() = default;

    virtual ludo::Routine PoolCountUpdate(Message message) = 0;
    virtual ludo::Routine ShowTemplateData(Message message) = 0;
    virtual ludo::Routine ShowData(Message message) = 0;
    virtual void GameStartEvent(std::int32_t countDown, const std::string& potPrize,
                                bool showEntryFireCrackers) = 0;
    virtual void GameStartEvent_(std::int32_t countDown, const std::string& potPrize,
                                 bool showEntryFireCrackers) = 0;

    // Shown or hidden (the screen's object).
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // Whether the screen takes input (its component).
    virtual void SetEnabled(bool enabled) = 0;

    virtual bool IsAllReady() const = 0;
    virtual bool IsPush() const = 0;
    virtual void SetPush(bool push) = 0;
};
