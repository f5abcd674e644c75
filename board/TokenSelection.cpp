/*
 * Fills a popup with one entry per token and hands the player's choice to a stored callback.
 * ShowData stores the callback and builds the entries; a tap on an entry or a close button goes
 * through Answer, which runs the callback and then hides the panel. The component sits on the
 * popup object, and only the child panel is shown and hidden.
 */
#include "board/TokenSelection.h"

#include <utility>

#include "board/Token.h"
#include "board/TokenSelectionCell.h"
#include "device/TzSoundManager.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/HorizontalLayout.h"
#include "platform/engine/Image.h"

void TokenSelection::Answer(bool chosen, std::int32_t tokenIndex) {
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Click_Sound();
        sounds->Viberate();
    }
    // The answer may fill the popup again; run the one that was asked.
    Action answered = action;
    // An empty callback is allowed; the popup then just closes.
    if (answered) {
        answered(chosen, tokenIndex);
    }
    Hide();
}

void TokenSelection::Hide() {
    if (ludo::ViewObject* panel = SelectionTransform.Get()) {
        panel->SetActive(false);
    }
}

void TokenSelection::ShowData(const std::vector<Token*>& tokens, const ludo::ViewObject& anchor,
                              Action chosen) {
    ludo::ViewObject* panel = SelectionTransform.Get();
    ludo::ViewObject* holder = container.Get();
    // Both parts are needed. If either is gone, the previous callback and entries stay as they
    // were.
    if (panel == nullptr || holder == nullptr) {
        return;
    }
    panel->SetPosition(anchor.Position());
    panel->SetActive(true);
    action = std::move(chosen);
    // Entries of the previous fill are destroyed first, or old tokens would be offered beside the
    // new ones.
    for (const auto& entry : holder->Children()) {
        entry->Destroy();
    }
    for (Token* token : tokens) {
        if (token == nullptr || !entryTemplate.Valid()) {
            continue;
        }
        ludo::ViewObject& entry = entryTemplate.Instantiate(*holder);
        if (auto* background = holder->GetComponent<ludo::Image>()) {
            background->color = {0, 0, 0, 0};
        }
        if (auto* cell = entry.GetComponent<TokenSelectionCell>()) {
            const ludo::Image* picture = token->tokenIcone.Get();
            // The entry reports the token's own index, not its place in the list: tokens with
            // indexes 1 and 3 answer 1 or 3. A token without a picture gets an empty sprite.
            cell->ShowData(token->index, picture != nullptr ? picture->sprite : ludo::Sprite{},
                           token->TokenScore_Sp, token->score,
                           ludo::Guarded(this, [this](std::int32_t index) { Answer(true, index); }));
        }
    }
}

TokenSelection& TokenSelection::Build(ludo::ViewObject& popup) {
    auto& selection = popup.AddComponent<TokenSelection>();
    selection.entryTemplate = TokenSelectionCell::Template();
    ludo::ViewObject& panel = popup.CreateChild("SelectionTransform");
    panel.SetActive(false);
    selection.SelectionTransform = panel.GetHandle();
    ludo::ViewObject& holder = panel.CreateChild("container");
    holder.AddComponent<ludo::Image>();
    holder.AddComponent<ludo::HorizontalLayout>().spacing = 8;
    selection.container = holder.GetHandle();
    // One loop builds both close buttons, each paired with the handle field it fills. They answer
    // with -1, which is no token's index in the range 0 to 3.
    for (auto [name, field] :
         {std::pair{"Close_Btn", &selection.Close_Btn}, std::pair{"_Close_Btn", &selection._Close_Btn}}) {
        ludo::ViewObject& button = panel.CreateChild(name);
        button.AddComponent<ludo::Image>();
        auto& close = button.AddComponent<ludo::Button>();
        close.AddListener(selection, [&selection] { selection.Answer(false, -1); });
        *field = ludo::MakeHandle(&close);
    }
    return selection;
}
