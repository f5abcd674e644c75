/*
 * Runs two independent motions: Update turns the ring, while the routine begun in OnEnable spawns
 * avatar cells and hands each to SenderCell, which flies and removes it.
 */
#include "board/RotateSelf.h"

#include "board/SenderCell.h"

void RotateSelf::OnEnable() {
    // A flight lasts 1 s and a cell starts every 0.5 s, so about two are in the air at once.
    StartRoutine(StartAnimation(1, 0.5f));
}

void RotateSelf::Update() {
    if (ludo::ViewObject* ring = anim_Transform.Get()) {
        // The step is per frame, not per second: at 60 frames a second it makes 90 degrees.
        ring->SetRotation(ring->Rotation() - 1.5f);
    }
}

// Runs until the animation is hidden, which stops its routines.
ludo::Routine RotateSelf::StartAnimation(float runSpeed, float speed) {
    while (true) {
        ludo::ViewObject* content = Content.Get();
        ludo::ViewObject* from = PointA.Get();
        ludo::ViewObject* to = PointC.Get();
        if (content != nullptr && from != nullptr && to != nullptr && avatarTemplate.Valid() &&
            !profile_List.empty()) {
            // Both bounds are inclusive, hence the - 1; the check for an empty list above keeps it
            // from wrapping.
            std::uniform_int_distribution<std::size_t> pick(0, profile_List.size() - 1);
            const ludo::Sprite& avatar = profile_List[pick(random)];
            ludo::ViewObject& cell = avatarTemplate.Instantiate(*content);
            cell.SetPosition(from->Position());
            cell.SetActive(true);
            if (auto* sender = cell.GetComponent<SenderCell>()) {
                sender->ShowData(*to, runSpeed, avatar);
            }
        }
        // Waits outside the check, so the loop still yields when a part is missing instead of
        // spinning forever.
        co_await ludo::Wait(speed);
    }
}
