#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Chair.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Color.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"
#include "transport/BrokerSession.h"
#include "transport/NetworkStrengthChecker.h"

// The game screen's board root. It paints the four seats and turns the board art so that the local
// player always sits at the bottom left with the colour of his choice, wires the Settings and Refresh
// buttons, shows the decorations of the classic modes and starts the network quality icon.
class GamePlayManager : public ludo::Behaviour {
  public:
    // One seat colour: its two shades and the token and score badge pictures of that colour.
    struct Color_Get {
        ludo::Color liteColor;
        ludo::Color darkColor;
        ludo::Sprite token;
        ludo::Sprite tokenScore;
    };
    // One painted seat panel.
    struct Color_Set {
        ludo::Handle<Chair> chair;
        ludo::Handle<ludo::Image> image;
        ludo::Handle<ludo::TextLabel> text_01;
        ludo::Handle<ludo::TextLabel> text_02;
    };
    using CloseAction = std::function<void()>;

    ludo::Handle<ludo::ViewObject> setting_Panel_Obj;
    ludo::Handle<ludo::Button> Setting_Btn;
    ludo::Handle<ludo::Button> Referash_Btn;
    // GREEN, YELLOW, BLUE, RED.
    std::vector<Color_Get> color_Get = PaletteColors();
    // Entry k paints board seat k.
    std::vector<Color_Set> color_Set;
    ludo::Handle<ludo::ViewObject> tableTransform;
    ludo::Handle<NetworkStrengthChecker> networkStrengthChecker;
    std::vector<ludo::Handle<ludo::ViewObject>> classic_Objs;

    // The broker session (the app's RabbitMQClient when not wired): the board clears its table key when
    // it becomes active and unsubscribes when it goes.
    std::shared_ptr<BrokerSession> session;
    // The session's CloseAsync (the default when not wired); its action runs once the session is shut
    // down.
    std::function<void(CloseAction action)> CloseAsync;
    // How long the Refresh button waits for the session to close before it reloads anyway.
    double refreshCloseTimeout = 3;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void SetTheColorInTable(std::int32_t index);

    // The colour index of an account's token colour: "GREEN" (or none) 0, "YELLOW" 1, "BLUE" 2, "RED" 3,
    // anything else 0.
    static std::int32_t ColorIndex(const std::string& tokenColor);
    static std::vector<Color_Get> PaletteColors();

  private:
    void OpenSettings();
    void Refresh();

    bool refreshing_ = false;
};
