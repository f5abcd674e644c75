/*
 * Fills one notice and runs its life as a chain of callbacks: ShowData sets the texts and icon and
 * calls Open_Top, whose finished tween queues Close_Top, whose finished tween destroys the whole
 * notice object.
 */
#include "board/AlertMessagingCell.h"

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Tweens.h"
#include "platform/engine/ViewObject.h"

const ludo::Sprite* AlertMessagingCell::IconFor(const std::string& messageType) const {
    // The table holds pointers to this cell's own members, so the result is valid only as long as
    // the cell. The match is exact; "PawnKilled", for one, has no row and gives null.
    const std::pair<const std::string*, const ludo::Sprite*> icons[] = {
        {&SkipTurn, &heart_SP}, {&ThreeSixInARow, &dice_SP}, {&Warning, &warning_SP},
        {&Info, &info_SP},      {&Error, &error_SP},         {&Success, &success_SP},
    };
    for (const auto& [type, sprite] : icons) {
        if (*type == messageType) {
            return sprite;
        }
    }
    return nullptr;
}

void AlertMessagingCell::ShowData(const RequestResponseModel::MessageModel& data) {
    if (ludo::TextLabel* label = title.Get()) {
        label->text = data.messageTitle;
    }
    if (ludo::TextLabel* label = message.Get()) {
        label->text = data.messageBody;
    }
    if (ludo::Image* icon = img.Get()) {
        const ludo::Sprite* sprite = IconFor(data.messageType);
        if (sprite != nullptr) {
            icon->sprite = *sprite;
        }
        // Without a matching sprite the image is switched off, so no placeholder shows.
        icon->SetEnabled(sprite != nullptr);
    }
    Open_Top();
}

void AlertMessagingCell::Open_Top() {
    ludo::ViewObject& notice = Object();
    // Only y changes: on a screen 1920 high the notice starts at y = -1920 and moves to 0. The
    // start has to be set before the tween, which moves on from the current position.
    ludo::Vec3 start = notice.LocalPosition();
    start.y = -Loop().ScreenSize().y;
    notice.SetLocalPosition(start);
    // The tween belongs to the notice object, which outlives this cell if the cell alone is removed.
    ludo::Tweens::LocalMoveY(notice, 0, time).SetEase(ludo::Ease::OutExpo).OnComplete(this, [this] {
        Invoke("Close_Top", 3, [this] { Close_Top(); });
    });
}

void AlertMessagingCell::Close_Top() {
    ludo::ViewObject& notice = Object();
    // The 0.2 s here is separate from the time field, which changes the opening only.
    ludo::Tweens::LocalMoveY(notice, -Loop().ScreenSize().y, 0.2)
        .SetEase(ludo::Ease::InExpo)
        .OnComplete(notice, [&notice] { notice.Destroy(); });
}

// Every instance gets its own children, and the handles are filled before ShowData can use them.
ludo::ViewTemplate AlertMessagingCell::Template() {
    return ludo::ViewTemplate("AlertMessagingCell", [](ludo::ViewObject& root) {
        auto& cell = root.AddComponent<AlertMessagingCell>();
        cell.img = ludo::MakeHandle(&root.CreateChild("img").AddComponent<ludo::Image>());
        cell.title = ludo::MakeHandle(&root.CreateChild("title").AddComponent<ludo::TextLabel>());
        cell.message = ludo::MakeHandle(&root.CreateChild("message").AddComponent<ludo::TextLabel>());
    });
}
