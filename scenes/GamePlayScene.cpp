/*
 * Builds the view tree of a table in code and stores handles to its parts in the components that
 * run the game. Build creates the canvas and the main components first, then passes them to one
 * helper per region of the screen, and each helper creates objects, styles them and fills in the
 * component fields that point at them. Sibling order is stacking order, so the sequence of the
 * helpers, and of the CreateChild calls inside them, decides what covers what. Some helpers also
 * use handles that an earlier one filled in. The canvas stays inactive until the wiring is
 * finished.
 */
#include "scenes/GamePlayScene.h"

#include <array>
#include <string>
#include <utility>

#include "app/GameManager.h"
#include "board/AlertMessaging.h"
#include "board/AlertMessagingCell.h"
#include "board/BoardPalette.h"
#include "board/CountAndTimer.h"
#include "board/DiceNumberHandeler.h"
#include "board/GamePlay.h"
#include "board/GamePlayManager.h"
#include "board/PlayerController.h"
#include "board/Spinner.h"
#include "board/TokenSelection.h"
#include "board/WayPointController.h"
#include "device/TzSoundManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/HorizontalLayout.h"
#include "platform/engine/Image.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/StaticLayer.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/VerticalLayout.h"
#include "protocol/GamePlayCommunication.h"
#include "protocol/GamePlayRequest.h"
#include "scenes/BoardSquaresBuilder.h"
#include "scenes/GamePlaySceneLayout.h"
#include "scenes/GamePlayScreens.h"
#include "scenes/SeatViewsBuilder.h"
#include "screens/DilogBox.h"
#include "screens/Loader.h"
#include "transport/NetworkStrengthChecker.h"

namespace {

using Layout = GamePlaySceneLayout;

const ludo::Color kWhite{1, 1, 1, 1};

ludo::Color Palette(BoardPalette::Rgb rgb) {
    return BoardPalette::ToColor(rgb);
}

// The position is relative to the parent and names the middle of the object. A child at {} with
// its parent's size therefore covers the parent exactly, as the background does on the canvas.
ludo::ViewObject& Child(ludo::ViewObject& parent, const std::string& name, ludo::Vec3 at, ludo::Vec2 size) {
    ludo::ViewObject& object = parent.CreateChild(name);
    object.SetLocalPosition(at);
    object.SetSize(size);
    return object;
}

// Returns the component that was added, so that a caller can put it in a handle or go on styling
// it. Each call adds another Image, so call it only for an object that has none yet.
ludo::Image& Picture(ludo::ViewObject& object, const std::string& sprite) {
    auto& image = object.AddComponent<ludo::Image>();
    image.sprite = ludo::Sprite{sprite, nullptr};
    return image;
}

ludo::TextLabel& Label(ludo::ViewObject& object, float size, ludo::Color color, std::string text = {}) {
    auto& label = object.AddComponent<ludo::TextLabel>();
    label.fontSize = size;
    label.color = color;
    label.text = std::move(text);
    return label;
}

// The picture and the button sit on the same object. A caller that needs the icon later can get it
// from the button's own object.
ludo::Button& IconButton(ludo::ViewObject& parent, const std::string& name, ludo::Vec3 at,
                         const std::string& sprite) {
    ludo::ViewObject& object = Child(parent, name, at, {84, 84});
    Picture(object, sprite);
    return object.AddComponent<ludo::Button>();
}

// A dialog's backdrop: the dim layer its opacity group fades.
void DimBackdrop(DilogBox& dialog) {
    // A dialog without a background group is left as it is.
    if (ludo::OpacityGroup* group = dialog.background.Get()) {
        group->Object().SetSize({Layout::kScreenWidth, Layout::kScreenHeight});
        Picture(group->Object(), "backdrop");
    }
}

// A notice of the in-game strip, styled: a panel with the type icon on the left, the title and body.
ludo::ViewTemplate NoticeTemplate() {
    // The lambda runs on the root of a notice, so the handles it stores in the cell point into
    // that same notice. The boxes are placed around the middle of the 960 wide panel: the icon
    // spans -448 to -352 and the title -330 to 450, which keeps them apart. Vertically the title
    // covers 9 to 59 and the message -61 to 9, so they meet without overlapping.
    return ludo::ViewTemplate("AlertMessagingCell", [](ludo::ViewObject& root) {
        root.SetSize({960, 150});
        Picture(root, "notice_panel");
        auto& cell = root.AddComponent<AlertMessagingCell>();
        cell.img = ludo::MakeHandle(&Picture(Child(root, "img", {-400, 0, 0}, {96, 96}), ""));
        cell.title = ludo::MakeHandle(
            &Label(Child(root, "title", {60, 34, 0}, {780, 50}), 36, Palette(BoardPalette::kGold)));
        cell.message = ludo::MakeHandle(&Label(Child(root, "message", {60, -26, 0}, {780, 70}), 28, kWhite));
    });
}

// The points button belongs to the squares' controller, so that controller has to exist before the
// bar is built.
void BuildTopBar(ludo::ViewObject& canvas, GamePlayManager& manager, WayPointController& squares,
                 GamePlayCommunication& comm, const GamePlayScene::Options& options) {
    ludo::ViewObject& bar = Child(canvas, "TopBar", {0, Layout::kTopBarY, 0}, {Layout::kScreenWidth, 84});
    manager.Setting_Btn = ludo::MakeHandle(&IconButton(bar, "Setting_Btn", {-470, 0, 0}, "btn_settings"));
    manager.Referash_Btn = ludo::MakeHandle(&IconButton(bar, "Referash_Btn", {-370, 0, 0}, "btn_refresh"));
    squares.Points_Btn = ludo::MakeHandle(&IconButton(bar, "Points_Btn", {370, 0, 0}, "btn_points"));
    ludo::ViewObject& signal = Child(bar, "networkStrengthChecker", {470, 0, 0}, {72, 72});
    auto& checker = signal.AddComponent<NetworkStrengthChecker>();
    checker.SignelImage = ludo::MakeHandle(&Picture(signal, "network_4"));
    // The sprites are pushed in rising order, so that index and level agree: network_SPs[0] is
    // network_0 and network_SPs[4] is network_4.
    for (int level = 0; level <= 4; ++level) {
        checker.network_SPs.push_back(ludo::Sprite{"network_" + std::to_string(level), nullptr});
    }
    // Both fields take the address, so the default and the host in use agree from the start. With
    // an empty address neither is touched and the checker keeps its own values.
    if (!options.probeAddress.empty()) {
        checker.defaultHostToPing = options.probeAddress;
        checker.hostToPing = options.probeAddress;
    }
    manager.networkStrengthChecker = ludo::MakeHandle(&checker);
    comm.sessionID_Text = ludo::MakeHandle(
        &Label(Child(bar, "sessionID_Text", {0, 14, 0}, {520, 32}), 22, Palette(BoardPalette::kPanelShade)));
    ludo::ViewObject& round = Child(bar, "round_Text", {0, -22, 0}, {520, 36});
    comm.round_Text = ludo::MakeHandle(&Label(round, 28, kWhite));
    // Only the object is hidden; the label is already wired, so its text can be set before it is
    // shown.
    round.SetActive(false);
}

void BuildPrizeAndCounter(ludo::ViewObject& canvas, GamePlay& gamePlay, PlayerController& seats,
                          GamePlayManager& manager) {
    ludo::ViewObject& prize = Child(gamePlay.Object(), "PrizePanel", Layout::kPrizePanel, {500, 108});
    Picture(prize, "prize_panel");
    // One prize or three, the lines stand in the middle of the panel.
    auto& lineUp = prize.AddComponent<ludo::VerticalLayout>();
    // With no spacing, three lines of 31 take 93 of the panel's 108, so they fit even when all are
    // shown.
    lineUp.centred = true;
    lineUp.spacing = 0;
    const ludo::Color gold = Palette(BoardPalette::kGold);
    const std::array<ludo::Handle<ludo::TextLabel>*, 3> lines = {
        &gamePlay.poolPrize_Text_1, &gamePlay.poolPrize_Text_2, &gamePlay.poolPrize_Text_3};
    for (int i = 0; i < 3; ++i) {
        ludo::ViewObject& line = Child(prize, "poolPrize_Text_" + std::to_string(i + 1), {}, {460, 31});
        ludo::TextLabel& label = Label(line, i == 0 ? 28.0f : 25.0f, i == 0 ? gold : kWhite);
        label.overflow = ludo::TextLabel::Overflow::Ellipsis;
        *lines[static_cast<std::size_t>(i)] = ludo::MakeHandle(&label);
        line.SetActive(i == 0);
    }
    // Until the game's start names the prizes, the panel says what it is for.
    gamePlay.poolPrize_Text_1->text = "Prize Pool";
    // The plate is a separate object behind the counter, created first so that the counter is
    // drawn over it. It goes into classic_Objs, as the board's frame does, which lets the manager
    // treat the two as a group without touching the counter itself.
    ludo::ViewObject& plate = Child(canvas, "classic_CounterPlate", Layout::kCounter, {500, 108});
    Picture(plate, "counter_panel");
    manager.classic_Objs.push_back(plate.GetHandle());
    ludo::ViewObject& counterObject = Child(canvas, "countAndTime_Obj", Layout::kCounter, {480, 100});
    CountAndTimer& counter = CountAndTimer::Build(counterObject);
    // The label called value carries the caption, and the one called text carries the number below
    // it.
    counter.value->fontSize = 26;
    counter.value->color = Palette(BoardPalette::kPanelShade);
    counter.value->Object().SetLocalPosition({0, 26, 0});
    // "Turns Left" and "Time Left" on one line above the number.
    counter.value->Object().SetSize({440, 40});
    counter.text->fontSize = 44;
    counter.text->color = gold;
    counter.text->Object().SetLocalPosition({0, -16, 0});
    counter.text->Object().SetSize({440, 56});
    seats.countAndTime_Obj = ludo::MakeHandle(&counter);
}

// The start count-down in the matchmaking screen's holder: the screen shows the holder when it hands over.
void BuildCountDown(ludo::ViewObject& container, GamePlayCommunication& comm) {
    // Spinner::Build creates the objects and this function only restyles them. It dereferences the
    // dialog, its box, the ring and the text without checks, so the spinner has to provide them
    // all.
    Spinner& spinner = Spinner::Build(container);
    ludo::ViewObject& panel = *spinner.Count_Obj;
    panel.SetSize({Layout::kScreenWidth, Layout::kScreenHeight});
    ludo::ViewObject& particles = *spinner.Particle_Obj;
    particles.SetLocalPosition({0, 120, 0});
    particles.SetSize({1080, 1080});
    Picture(particles, "fire_crackers");
    auto* dialog = panel.GetComponent<DilogBox>();
    DimBackdrop(*dialog);
    dialog->box->SetSize({440, 440});
    Picture(*dialog->box, "countdown_panel");
    ludo::ViewObject& ring = spinner.counterImage->Object();
    ring.SetSize({380, 380});
    spinner.counterImage->sprite = ludo::Sprite{"countdown_ring", nullptr};
    spinner.counterImage->color = Palette(BoardPalette::kGold);
    // The ring is moved to the end first and the text after it, so the number ends up above the
    // ring where both share a parent. Swapping the two calls would put the ring over the number.
    ring.SetAsLastSibling();
    spinner.counterText->fontSize = 180;
    spinner.counterText->color = kWhite;
    spinner.counterText->Object().SetSize({300, 220});
    spinner.counterText->Object().SetAsLastSibling();
    container.SetActive(false);
    // The matchmaking screen shows and hides the count-down's holder; the turn poll hides it as a whole.
    comm.spinner = container.GetHandle();
    comm.countDown_Obj = container.GetHandle();
}

// The screens around the board (matchmaking, count-down, result, settings, tournament), then the notice
// strip over them and the closing loader over everything.
void BuildOverlays(ludo::ViewObject& canvas, GamePlayManager& manager, GamePlay& gamePlay,
                   GamePlayCommunication& comm) {
    // The screens come first because the count-down is built inside the matchmaking screen's
    // timerContainer_Obj. They are children of the canvas, not of the manager object, so they
    // cover the board and the top bar.
    GamePlayScreens screens = GamePlayScreens::Build(canvas, comm);
    gamePlay.PlayerJoining = screens.playerJoining->Object().GetHandle();
    BuildCountDown(*screens.playerJoining->timerContainer_Obj, comm);
    gamePlay.result_Obj = screens.result->Object().GetHandle();
    gamePlay.result = screens.result->AsGameResultScreen();
    manager.setting_Panel_Obj = screens.setting->Object().GetHandle();

    ludo::ViewObject& notices = Child(canvas, "MessageBox_Obj", {0, 690, 0}, {960, 150});
    AlertMessaging& strip = AlertMessaging::Build(notices);
    strip.noticeTemplate = NoticeTemplate();
    comm.MessageBox_Obj = notices.GetHandle();

    ludo::ViewObject& closing =
        Child(canvas, "ClosingLoader_Obj", {}, {Layout::kScreenWidth, Layout::kScreenHeight});
    Loader::Build(closing);
    closing.SetActive(false);
    comm.ClosingLoader_Obj = closing.GetHandle();
}

// Lays out the table from the bottom up and hands the squares' controller back through squaresOut,
// which the caller needs for the top bar.
void BuildBoard(ludo::ViewObject& managerObject, GamePlayManager& manager, GamePlay& gamePlay,
                PlayerController& seats, WayPointController*& squaresOut) {
    ludo::ViewObject& board =
        Child(managerObject, "tableTransform", Layout::kBoardCentre, {Layout::kBoardArt, Layout::kBoardArt});
    Picture(board, "board");
    // The board's art never changes once drawn: it is painted from one cached picture, made again only
    // when the board turns for another seat colour. Tokens, highlights and dice sit outside it, on the
    // board controller's layers.
    board.AddComponent<ludo::StaticLayer>();
    manager.tableTransform = board.GetHandle();
    // The frame is a sibling of the board and not its child, so turning tableTransform leaves the
    // frame upright.
    ludo::ViewObject& frame =
        Child(managerObject, "classic_Frame", Layout::kBoardCentre, {Layout::kBoardArt, Layout::kBoardArt});
    Picture(frame, "classic_frame");
    frame.AddComponent<ludo::StaticLayer>();
    manager.classic_Objs.push_back(frame.GetHandle());
    // gamePlay was created before the board and the frame and would lie beneath them. Moving it to
    // the end brings the squares, tokens and seats above the board's art. The name must match the
    // one given in Build, since the result is dereferenced unchecked.
    managerObject.Find("gamePlay")->SetAsLastSibling();

    ludo::ViewObject& root = gamePlay.Object();
    // The square layer, badges and moving layer share the board's centre and size, so a position
    // in one means the same point in the others.
    ludo::ViewObject& squareLayer =
        Child(root, "WayPointController", Layout::kBoardCentre, {Layout::kBoardArt, Layout::kBoardArt});
    auto& squares = squareLayer.AddComponent<WayPointController>();
    ludo::ViewObject& badges =
        Child(root, "Badges", Layout::kBoardCentre, {Layout::kBoardArt, Layout::kBoardArt});
    ludo::ViewObject& moving =
        Child(root, "WaypointContainer", Layout::kBoardCentre, {Layout::kBoardArt, Layout::kBoardArt});
    gamePlay.WaypointContainer = moving.GetHandle();
    ludo::ViewObject& popupObject = Child(root, "tokenSelection", {}, {640, 180});
    TokenSelection& popup = TokenSelection::Build(popupObject);
    ludo::ViewObject& panel = *popup.SelectionTransform;
    panel.SetSize({640, 180});
    Picture(panel, "selection_panel");
    for (const char* name : {"Close_Btn", "_Close_Btn"}) {
        ludo::ViewObject& close = *panel.Find(name);
        close.SetSize({56, 56});
        close.GetComponent<ludo::Image>()->sprite = ludo::Sprite{"btn_x", nullptr};
    }
    // The two close buttons sit at the upper right and upper left corners of the 640 by 180 panel.
    // Only the right one starts visible.
    panel.Find("Close_Btn")->SetLocalPosition({300, 72, 0});
    panel.Find("_Close_Btn")->SetLocalPosition({-300, 72, 0});
    panel.Find("_Close_Btn")->SetActive(false);

    ludo::ViewObject& seatsObject = seats.Object();
    // playerController was created in Build, before the layers above, so it has to be moved over
    // them. The finish effect and the dice strip are created later and therefore lie over the
    // seats.
    seatsObject.SetAsLastSibling();
    std::array<Chair*, 4> chairs{};
    // The same index k is used for the object's name, the chairs array and the seat list, and
    // color_Set is filled in that order too. Code that pairs these lists by index depends on this.
    for (int k = 0; k < 4; ++k) {
        Chair& chair =
            SeatViewsBuilder::Build(seatsObject.CreateChild("Seat" + std::to_string(k)), k, k == 0);
        chairs[static_cast<std::size_t>(k)] = &chair;
        seats.chairs[static_cast<std::size_t>(k)] = ludo::MakeHandle(&chair);
        manager.color_Set.push_back({ludo::MakeHandle(&chair),
                                     ludo::MakeHandle(chair.userIcone_Obj->GetComponent<ludo::Image>()),
                                     chair.playerName_Text, chair.ScoreText});
        // A seat shows once the table state seats someone there.
        chair.Object().SetActive(false);
    }
    // This has to follow the loop and the popup, because it receives the badges layer, the popup
    // and all four chairs.
    BoardSquaresBuilder::Build(squares, badges, popup, chairs);
    seats.WayPointController = ludo::MakeHandle(&squares);
    squaresOut = &squares;

    ludo::ViewObject& effect = Child(root, "homeEffect", Layout::kBoardCentre, {440, 440});
    Picture(effect, "home_effect");
    gamePlay.homeEffect = effect.GetHandle();
    gamePlay.homeEffect_Text = ludo::MakeHandle(
        &Label(Child(effect, "homeEffect_Text", {}, {300, 120}), 96, Palette(BoardPalette::kGold)));
    effect.SetActive(false);

    ludo::ViewObject& strip =
        Child(root, "diceNumberHandeler", Layout::kStrategyStrip, Layout::kStrategyStripSize);
    DiceNumberHandeler& dice = DiceNumberHandeler::Build(strip);
    Picture(strip, "strip_panel");
    // The next value stands apart on the left, larger; the later ones share the rest of the frame and
    // close up when there are many, so that none leaves it.
    ludo::ViewObject& first = dice.startNumberCell->Object();
    // The first cell spans -218 to -134 and the row of later ones -114 to 218. That leaves a gap
    // of 20 and keeps the whole group centred on the strip.
    first.SetLocalPosition({-176, 0, 0});
    first.SetSize({84, 84});
    ludo::ViewObject& later = *dice.parent;
    later.SetLocalPosition({52, 0, 0});
    later.SetSize({332, 64});
    if (auto* row = later.GetComponent<ludo::HorizontalLayout>()) {
        row->spacing = 10;
        // This limit equals the row's width set above; change the two together, or the cells no
        // longer fit the space reserved for them.
        row->maxWidth = 332;
    }
    gamePlay.diceNumberHandeler = ludo::MakeHandle(&dice);
}

}  // namespace

// The options are moved into the builder function, which keeps them, including the shared session,
// for as long as the registration holds it. Each run of the builder reads the same options.
void GamePlayScene::Register(ludo::SceneManager& scenes, Options options) {
    scenes.Register(kName, kBuildIndex,
                    [options = std::move(options)](ludo::Scene& scene) { Build(scene, options); });
}

ludo::ViewObject& GamePlayScene::Build(ludo::Scene& scene, const Options& options) {
    ludo::ViewObject& canvas = scene.CreateRoot("Canvas");
    // Inactive from the start, so that no component becomes active while its handles are still
    // empty.
    canvas.SetActive(false);
    canvas.SetSize({Layout::kScreenWidth, Layout::kScreenHeight});
    canvas.SetLocalPosition(Layout::kScreenCentre);
    Picture(Child(canvas, "Background", {}, {Layout::kScreenWidth, Layout::kScreenHeight}),
            "game_background");

    ludo::ViewObject& commObject = canvas.CreateChild("GamePlayCommunication");
    auto& request = commObject.AddComponent<GamePlayRequest>();
    auto& comm = commObject.AddComponent<GamePlayCommunication>();
    // The sound manager is looked up when the call is made, not when the scene is built, so one
    // that appears later is still found. Without one the call does nothing.
    request.StopAllSound = [] {
        if (TzSoundManager* sounds = TzSoundManager::Instance) {
            sounds->StopAllSound();
        }
    };

    ludo::ViewObject& managerObject =
        Child(canvas, "GamePlayManager", {}, {Layout::kScreenWidth, Layout::kScreenHeight});
    auto& manager = managerObject.AddComponent<GamePlayManager>();
    manager.session = options.session;
    manager.CloseAsync = options.closeSession;
    ludo::ViewObject& gamePlayObject =
        Child(managerObject, "gamePlay", {}, {Layout::kScreenWidth, Layout::kScreenHeight});
    auto& gamePlay = gamePlayObject.AddComponent<GamePlay>();
    ludo::ViewObject& seatsObject = gamePlayObject.CreateChild("playerController");
    auto& seats = seatsObject.AddComponent<PlayerController>();
    gamePlay.playerController = ludo::MakeHandle(&seats);

    // BuildBoard sets this pointer and BuildTopBar dereferences it, so the board has to be built
    // first.
    WayPointController* squares = nullptr;
    BuildBoard(managerObject, manager, gamePlay, seats, squares);
    BuildPrizeAndCounter(managerObject, gamePlay, seats, manager);
    BuildTopBar(managerObject, manager, *squares, comm, options);
    BuildOverlays(canvas, manager, gamePlay, comm);

    // countAndTime_Obj is filled in by BuildPrizeAndCounter, so this line cannot move above that
    // call.
    seats.countAndTime_Obj->findGamePlayRequest = GamePlayScreens::FindGamePlayRequest;
    comm.request = ludo::MakeHandle(&request);
    // Points at the GamePlayEvents base while sharing ownership with the component itself, so no
    // second owner is created. shared_from_this requires that a shared_ptr already owns the
    // component, which is why this comes after AddComponent.
    comm.gamePlay =
        std::shared_ptr<GamePlayEvents>(gamePlay.shared_from_this(), static_cast<GamePlayEvents*>(&gamePlay));
    // The board's manager and the communication object receive the same session, so both work over
    // one connection.
    comm.session = options.session;
    comm.recorder.historyFolder = options.historyFolder;
    // BuildOverlays must have set MessageBox_Obj by now, since its handle is passed on here. The
    // caller's function runs after the app's bindings, so whatever it replaces wins; an empty
    // function is skipped, because calling one would throw.
    comm.services = GameScreenServices::ForApp(comm.MessageBox_Obj);
    if (options.services) {
        options.services(comm.services);
    }
    // Must stay last: from here on the components may run, and they expect their fields, session
    // and services to be in place.
    canvas.SetActive(true);
    return canvas;
}
