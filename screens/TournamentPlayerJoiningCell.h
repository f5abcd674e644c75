#pragma once

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"
#include "wire/RequestResponseModel.h"

// One slot of the tournament bracket: a player's avatar and name ("You" for the player), the entry
// amount while he waits, the qualified or eliminated marks, and a preview button that lets the player
// watch the slot's table while it plays. A qualified player also appears in the slot of the next stage.
// Every optional part is checked before use.
class TournamentPlayerJoiningCell : public ludo::Behaviour {
  public:
    std::string tableId;
    std::shared_ptr<RequestResponseModel::TablePlayer> tablePlayer;
    ludo::Handle<ludo::ViewObject> outline_TR;
    ludo::Handle<ludo::Image> profile_Img;
    ludo::Handle<ludo::TextLabel> name_Text;
    ludo::Handle<ludo::TextLabel> money_Text;
    ludo::Handle<ludo::ViewObject> qualified_Obj;
    ludo::Handle<ludo::ViewObject> eliminated_Obj;
    ludo::Handle<ludo::ViewObject> searching_Obj;
    ludo::Handle<ludo::ViewObject> main_Obj;
    ludo::Handle<ludo::ViewObject> blocked_Obj;
    ludo::Handle<ludo::Button> preview_Btn;
    ludo::Handle<TournamentPlayerJoiningCell> topCell;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // The player's own slot (or a next-stage slot): the picture at `image` and "You".
    void ShowData(const std::string& image);
    // A bracket player at the table `tableId`, shown by his status.
    void ShowData(std::shared_ptr<RequestResponseModel::TablePlayer> player, const std::string& id);
    // Arms the preview button for the table `id`.
    void StartTournament(const std::string& id);

    // Makes `slot` a bracket slot with "outline_TR", "main_Obj" (holding "profile_Img", "name_Text",
    // "money_Text", "qualified_Obj", "eliminated_Obj" and "blocked_Obj"), "searching_Obj" and
    // "preview_Btn", 240 x 300 pixels.
    static TournamentPlayerJoiningCell& Build(ludo::ViewObject& slot);

  private:
    void Preview();
};
