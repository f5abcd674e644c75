/*
 * Fills a strip of dice pictures from a list of values. ShowData clears the cells of the last
 * list, puts the first valid value into the fixed start cell and creates a cell from the template
 * under `parent` for each later one. SpriteFor maps a value to its picture and turns away values
 * no die can show. Build must have set up the pictures and handles first.
 */
#include "board/DiceNumberHandeler.h"

#include <string>

#include "app/GameManager.h"
#include "platform/engine/HorizontalLayout.h"

const ludo::Sprite* DiceNumberHandeler::SpriteFor(std::int32_t value) const {
    if (value < 1 || value > 6) {
        GameManager::DebugLog("A strategy dice value outside 1 to 6 was skipped: " + std::to_string(value));
        return nullptr;
    }
    // Points into this component's own array, so the caller copies the sprite and does not keep or
    // free the pointer.
    return &diceNumberSprites[static_cast<std::size_t>(value - 1)];
}

void DiceNumberHandeler::ShowData(const std::vector<std::int32_t>& diceNumbers) {
    // Reset on each call, because the flag is a field and the last list has left it false.
    isFirstTime = true;
    if (ludo::ViewObject* holder = parent.Get()) {
        for (const auto& cell : holder->Children()) {
            cell->Destroy();
        }
    }
    for (const std::int32_t value : diceNumbers) {
        const ludo::Sprite* face = SpriteFor(value);
        if (face == nullptr) {
            // A skipped value does not use up the start cell: for 0, 3, 5 the 3 goes to the start
            // cell and the 5 to a new one.
            continue;
        }
        if (isFirstTime) {
            isFirstTime = false;
            if (Cell* first = startNumberCell.Get()) {
                if (ludo::Image* picture = first->img.Get()) {
                    picture->sprite = *face;
                }
            }
            continue;
        }
        ludo::ViewObject* holder = parent.Get();
        if (holder == nullptr || !cellTemplate.Valid()) {
            continue;
        }
        ludo::ViewObject& added = cellTemplate.Instantiate(*holder);
        added.SetActive(true);
        if (auto* cell = added.GetComponent<Cell>()) {
            if (ludo::Image* picture = cell->img.Get()) {
                picture->sprite = *face;
            }
        }
    }
}

ludo::ViewTemplate DiceNumberHandeler::CellTemplate() {
    return ludo::ViewTemplate("Cell", [](ludo::ViewObject& root) {
        root.SetSize({64, 64});
        auto& cell = root.AddComponent<Cell>();
        // The image sits on the same object as the Cell, and ShowData reaches it through img.
        cell.img = ludo::MakeHandle(&root.AddComponent<ludo::Image>());
    });
}

DiceNumberHandeler& DiceNumberHandeler::Build(ludo::ViewObject& strip) {
    auto& handler = strip.AddComponent<DiceNumberHandeler>();
    for (std::int32_t value = 1; value <= 6; ++value) {
        handler.diceNumberSprites[static_cast<std::size_t>(value - 1)] =
            ludo::Sprite{"dice_" + std::to_string(value), nullptr};
    }
    ludo::ViewObject& first = strip.CreateChild("startNumberCell");
    auto& cell = first.AddComponent<Cell>();
    cell.img = ludo::MakeHandle(&first.AddComponent<ludo::Image>());
    handler.startNumberCell = ludo::MakeHandle(&cell);
    ludo::ViewObject& holder = strip.CreateChild("parent");
    holder.AddComponent<ludo::HorizontalLayout>().spacing = 10;
    handler.parent = holder.GetHandle();
    return handler;
}
