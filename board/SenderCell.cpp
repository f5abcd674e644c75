/*
 * Moves a cell to its target with a linear tween and destroys it on completion, so the spawner
 * need not keep track of it.
 */
#include "board/SenderCell.h"

#include "platform/engine/Tweens.h"

void SenderCell::ShowData(const ludo::ViewObject& target, float speed, const ludo::Sprite& sp) {
    if (ludo::Image* image = img.Get()) {
        image->sprite = sp;
    }
    ludo::ViewObject& cell = Object();
    // `speed` is the tween's duration, so a larger value makes a slower flight.
    ludo::Tweens::Move(cell, target.Position(), speed).SetEase(ludo::Ease::Linear).OnComplete(cell, [&cell] {
        cell.Destroy();
    });
}

SenderCell& SenderCell::Build(ludo::ViewObject& cell) {
    auto& sender = cell.AddComponent<SenderCell>();
    sender.text = ludo::MakeHandle(&cell.CreateChild("text").AddComponent<ludo::TextLabel>());
    sender.img = ludo::MakeHandle(&cell.CreateChild("img").AddComponent<ludo::Image>());
    return sender;
}
