/*
 * Sets up the game screen and handles its Refresh button. Awake fills in whichever of the session
 * and CloseAsync were not wired and connects the buttons. Start then reads the launch data and
 * login held by GameManager and turns the token colour into an index, which drives both the seat
 * painting and the board's rotation. Refresh asks the session to close and races the answer
 * against a timer, with one shared flag deciding which of the two loads the scene.
 */
#include "board/GamePlayManager.h"

#include <memory>
#include <utility>

#include "app/GameManager.h"
#include "board/BoardPalette.h"
#include "device/TzSoundManager.h"
#include "platform/engine/FrameLoop.h"
#include "transport/RabbitMQSession.h"

namespace {

void ClickFeedback() {
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Click_Sound();
        sounds->Viberate();
    }
}

}  // namespace

// The order of BoardPalette::Seats() becomes the order of color_Get. ColorIndex and
// SetTheColorInTable both count on it, so reordering the palette would paint seats in the wrong
// colours.
std::vector<GamePlayManager::Color_Get> GamePlayManager::PaletteColors() {
    std::vector<Color_Get> colors;
    for (const BoardPalette::SeatColor& seat : BoardPalette::Seats()) {
        const std::string key = seat.key;
        colors.push_back({BoardPalette::ToColor(seat.lite), BoardPalette::ToColor(seat.dark),
                          ludo::Sprite{"token_" + key, nullptr}, ludo::Sprite{"score_" + key, nullptr}});
    }
    return colors;
}

// The match is exact and case-sensitive: "yellow" falls through to 0, just as an empty string
// does.
std::int32_t GamePlayManager::ColorIndex(const std::string& tokenColor) {
    if (tokenColor == "YELLOW") {
        return 1;
    }
    if (tokenColor == "BLUE") {
        return 2;
    }
    if (tokenColor == "RED") {
        return 3;
    }
    return 0;
}

void GamePlayManager::Awake() {
    if (!session) {
        session = std::make_shared<RabbitMQSession>();
    }
    if (!CloseAsync) {
        // The lambda holds its own reference to the session, so it keeps that session alive and
        // goes on closing it even if the member is later pointed at another one. The session must
        // therefore exist before this step.
        CloseAsync = [session = session](CloseAction action) { session->CloseAsync(std::move(action)); };
    }
    if (ludo::Button* button = Setting_Btn.Get()) {
        button->AddListener(this, [this] { OpenSettings(); });
    }
    if (ludo::Button* button = Referash_Btn.Get()) {
        button->AddListener(this, [this] { Refresh(); });
    }
}

// The rest waits for the first frame, when the whole screen is awake: the network icon can only start its
// probe once its object is active.
void GamePlayManager::Start() {
    const GameManager* root = GameManager::Instance;
    const GameManager::GameInfo_Response* launch = root != nullptr ? root->gameInfo_responnse.get() : nullptr;
    // Missing launch data counts as classic; just the game type "NoLimit" hides the decorations.
    const bool classic = launch == nullptr || launch->gameType != "NoLimit";
    for (const auto& decoration : classic_Objs) {
        if (ludo::ViewObject* object = decoration.Get()) {
            object->SetActive(classic);
        }
    }
    const std::string tokenColor =
        root != nullptr && root->tempLoginResponse ? root->tempLoginResponse->tokenColor : std::string();
    SetTheColorInTable(ColorIndex(tokenColor));
    if (NetworkStrengthChecker* checker = networkStrengthChecker.Get()) {
        checker->Show(true, launch != nullptr && launch->mq ? launch->mq->pingUrl : std::string());
    }
}

void GamePlayManager::OnEnable() {
    if (session) {
        session->SetTableRoutingKey("");
    }
}

void GamePlayManager::OnDisable() {
    if (session) {
        session->UnSubscribeAll();
    }
}

void GamePlayManager::OpenSettings() {
    ClickFeedback();
    if (ludo::ViewObject* panel = setting_Panel_Obj.Get()) {
        panel->SetActive(true);
    }
}

// One tap leaves the table once and reloads the game screen once: when the session has closed, or when
// it has not closed within the time-out. A completion that comes after the reload does nothing.
void GamePlayManager::Refresh() {
    if (refreshing_) {
        return;
    }
    // Set before anything that could run the reload, and not cleared again in this class, so
    // further taps are ignored.
    refreshing_ = true;
    ClickFeedback();
    // The flag lives on the heap because the timer and the session each keep a copy of `reload`
    // after this method has returned, and both copies must see the same value.
    auto reloaded = std::make_shared<bool>(false);
    // The reload captures the loop instead of `this`, so a late completion does not touch the
    // manager.
    ludo::FrameLoop* loop = &Loop();
    auto reload = [reloaded, loop] {
        if (*reloaded) {
            return;
        }
        *reloaded = true;
        loop->Scenes().LoadScene("GamePlayScene");
    };
    // The timer is armed before the close is requested, so the reload still comes if the session
    // never answers.
    Invoke("Referash", refreshCloseTimeout, reload);
    if (CloseAsync) {
        CloseAsync(reload);
    } else {
        reload();
    }
}

void GamePlayManager::SetTheColorInTable(std::int32_t index) {
    // Brings any index into 0 to 3, negative ones too: -1 gives (-1 + 4) % 4 = 3, and 5 gives 1.
    const std::int32_t first = ((index % 4) + 4) % 4;
    for (std::size_t k = 0; k < color_Set.size() && k < 4; ++k) {
        // Colours follow on from the player's own, wrapping after the fourth. With index 2 (BLUE),
        // seats 0 to 3 take colours 2, 3, 0, 1: BLUE, RED, GREEN, YELLOW.
        const std::size_t colour = (static_cast<std::size_t>(first) + k) % 4;
        if (colour >= color_Get.size()) {
            continue;
        }
        const Color_Get& c = color_Get[colour];
        const Color_Set& s = color_Set[k];
        if (ludo::Image* image = s.image.Get()) {
            image->color = c.darkColor;
        }
        for (const auto* text : {&s.text_01, &s.text_02}) {
            if (ludo::TextLabel* label = text->Get()) {
                label->color = c.darkColor;
            }
        }
        if (Chair* chair = s.chair.Get()) {
            chair->color = c.liteColor;
            chair->sprite = c.token;
            chair->TokenScore_Sp = c.tokenScore;
        }
    }
    if (ludo::ViewObject* board = tableTransform.Get()) {
        // One quarter turn per colour step keeps the art in line with the seats painted above:
        // index 2 gives 180 degrees.
        board->SetRotation(static_cast<float>(first) * 90.0f);
    }
}
