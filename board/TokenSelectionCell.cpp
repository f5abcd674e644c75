/*
 * Shows one token's picture and score and passes the token's index to a callback when tapped.
 * Template attaches the tap listener before ShowData has filled the cell, so the listener reads
 * index and action at the moment of the tap.
 */
#include "board/TokenSelectionCell.h"

#include <string>
#include <utility>

#include "platform/engine/ViewObject.h"

void TokenSelectionCell::ShowData(std::int32_t tokenIndex, const ludo::Sprite& img, const ludo::Sprite& sp,
                                  std::int32_t score, std::function<void(std::int32_t)> tapped) {
    // Index and action belong together: a tap hands the stored index to whatever action is stored.
    index = tokenIndex;
    action = std::move(tapped);
    // A part whose handle is empty is skipped, and the rest of the cell is still filled.
    if (ludo::Image* picture = tokenImg.Get()) {
        picture->sprite = img;
    }
    if (ludo::Image* badge = scoreImg.Get()) {
        badge->sprite = sp;
    }
    if (ludo::TextLabel* label = scoreText.Get()) {
        label->text = std::to_string(score);
    }
}

ludo::ViewTemplate TokenSelectionCell::Template() {
    return ludo::ViewTemplate("TokenSelectionCell", [](ludo::ViewObject& root) {
        root.SetSize({110, 110});
        auto& button = root.AddComponent<ludo::Button>();
        auto& cell = root.AddComponent<TokenSelectionCell>();
        cell.btn = ludo::MakeHandle(&button);
        button.AddListener(cell, [&cell] {
            // An entry that was built but not yet filled has no action, and a tap on it does
            // nothing.
            if (cell.action) {
                cell.action(cell.index);
            }
        });
        ludo::ViewObject& token = root.CreateChild("tokenImg");
        token.SetSize({72, 72});
        token.SetLocalPosition({0, 10, 0});
        cell.tokenImg = ludo::MakeHandle(&token.AddComponent<ludo::Image>());
        ludo::ViewObject& badge = root.CreateChild("scoreImg");
        badge.SetSize({40, 40});
        badge.SetLocalPosition({32, -32, 0});
        cell.scoreImg = ludo::MakeHandle(&badge.AddComponent<ludo::Image>());
        ludo::ViewObject& score = root.CreateChild("scoreText");
        score.SetSize({40, 40});
        // The label has the badge's size and position, so the number sits on the badge; a change
        // to one needs the same change to the other.
        score.SetLocalPosition({32, -32, 0});
        auto& label = score.AddComponent<ludo::TextLabel>();
        label.fontSize = 20;
        cell.scoreText = ludo::MakeHandle(&label);
    });
}
