/*
 * Opens the whole game play scene through the shared fixture and compares what it built with
 * independent sources: the fields holding its parts, the board topology, a recorded game and the
 * art in the assets folder. The scene tests call OpenScreen before they touch canvas, gamePlay or
 * comm, then look parts up by path and compare addresses, so a second object of the same name does
 * not pass for the first. Input goes in as taps, clicks or recorded messages, and time moves only
 * when a test steps it. The two GameArtTest cases need no scene and read the art list and its
 * files directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "board/CountAndTimer.h"
#include "board/Spinner.h"
#include "protocol/GamePlayRequest.h"
#include "scenes/GameArt.h"
#include "screens/PlayerJoining.h"
#include "screens/Result.h"
#include "screens/Setting.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/scenes/GamePlaySceneFixture.h"
#include "transport/RabbitMQClient.h"

namespace scenes_test {
namespace {

using ludo::testing::FileText;

// The path has no trailing slash, so callers add one before the file name.
std::string AssetsFolder() {
    return std::string(LUDO_SOURCE_DIR) + "/assets";
}

// Scene dumps and tests find the screen's parts by the names of the fields that hold them.
TEST_F(GamePlaySceneTest, TheTreeIsNamedAfterTheFieldsThatHoldItsParts) {
    OpenScreen();
    auto* manager = Find("GamePlayManager").GetComponent<GamePlayManager>();
    auto* seats = Board("playerController").GetComponent<PlayerController>();
    // Filled after OpenScreen because the rows dereference the fields. The two timerContainer_Obj
    // rows together require spinner and countDown_Obj to hold one and the same object.
    const struct {
        const char* path;
        const ludo::ViewObject* held;
    } cases[] = {
        {"GamePlayManager/tableTransform", manager->tableTransform.Get()},
        {"GamePlayManager/TopBar/Setting_Btn", &manager->Setting_Btn->Object()},
        {"GamePlayManager/TopBar/Referash_Btn", &manager->Referash_Btn->Object()},
        {"GamePlayManager/TopBar/networkStrengthChecker", &manager->networkStrengthChecker->Object()},
        {"setting_Panel_Obj", manager->setting_Panel_Obj.Get()},
        {"GamePlayManager/gamePlay/WaypointContainer", gamePlay->WaypointContainer.Get()},
        {"result_Obj", gamePlay->result_Obj.Get()},
        {"PlayerJoining", gamePlay->PlayerJoining.Get()},
        {"GamePlayManager/gamePlay/homeEffect", gamePlay->homeEffect.Get()},
        {"GamePlayManager/gamePlay/homeEffect/homeEffect_Text", &gamePlay->homeEffect_Text->Object()},
        {"GamePlayManager/gamePlay/PrizePanel/poolPrize_Text_2", &gamePlay->poolPrize_Text_2->Object()},
        {"GamePlayManager/gamePlay/diceNumberHandeler", &gamePlay->diceNumberHandeler->Object()},
        {"GamePlayManager/gamePlay/playerController", &gamePlay->playerController->Object()},
        {"GamePlayManager/gamePlay/WayPointController", &seats->WayPointController->Object()},
        {"GamePlayManager/countAndTime_Obj", &seats->countAndTime_Obj->Object()},
        {"MessageBox_Obj", comm->MessageBox_Obj.Get()},
        {"timerContainer_Obj", comm->spinner.Get()},
        {"timerContainer_Obj", comm->countDown_Obj.Get()},
        {"ClosingLoader_Obj", comm->ClosingLoader_Obj.Get()},
        {"GamePlayManager/TopBar/sessionID_Text", &comm->sessionID_Text->Object()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(canvas->Find(c.path), c.held) << c.path;
    }
    // The alert and the loader are the app root's, which outlive the scene.
    EXPECT_EQ(canvas->Find("alert_Obj"), nullptr);
    EXPECT_EQ(canvas->Find("Loader_Obj"), nullptr);
    for (int k = 0; k < 4; ++k) {
        const Chair& chair = Seat(k);
        EXPECT_EQ(chair.Object().Name(), "Seat" + std::to_string(k));
        EXPECT_EQ(seats->chairs[static_cast<std::size_t>(k)].Get(), &chair);
        // The pairs hold pointers to the chair's fields, so nothing is copied. A braced list in a
        // range-for needs elements of one type: the names decay to const char* whatever their
        // length, and the fields must therefore share a type too.
        for (const auto& [field, name] :
             {std::pair{&chair.dice_Obj, "dice_Obj"}, std::pair{&chair.turn_Obj, "turn_Obj"},
              std::pair{&chair.turn_Obj_1, "turn_Obj_1"}, std::pair{&chair.isSelf_Obj, "isSelf_Obj"},
              std::pair{&chair.KnockOut_Obj, "KnockOut_Obj"},
              std::pair{&chair.userIcone_Obj, "userIcone_Obj"},
              std::pair{&chair.firstAndLast_Obj, "firstAndLast_Obj"}}) {
            // The search starts at this chair, which is why the four seats can use the same part
            // names without being confused.
            EXPECT_EQ(field->Get(), chair.Object().Find(name)) << k << " " << name;
        }
        EXPECT_EQ(chair.main_dice_Obj.Get() != nullptr, k == 0) << "the big dice is the local player's";
        for (int i = 0; i < 4; ++i) {
            const Token& token = SeatToken(k, i);
            // Token names carry the seat and then the token, so seat 2's last token is
            // "Seat2Token3".
            EXPECT_EQ(token.Object().Name(), "Seat" + std::to_string(k) + "Token" + std::to_string(i));
            EXPECT_EQ(token.index, i);
            EXPECT_EQ(chair.final_Path[static_cast<std::size_t>(i)]->Name(),
                      "final_Path" + std::to_string(i));
        }
    }
}

// Counts exact matches in the object itself and everything below it. Find returns a single object
// and so cannot reveal a duplicate; this count can.
int CountNamed(const ludo::ViewObject& object, const std::string& name) {
    int n = object.Name() == name ? 1 : 0;
    for (const auto& child : object.Children()) {
        n += CountNamed(*child, name);
    }
    return n;
}

// The screens around the board are the real ones, each held once: the board, the dispatcher and the
// matchmaking screen all reach the same objects.
TEST_F(GamePlaySceneTest, TheScreensAroundTheBoardAreWiredToTheBoardAndToEachOther) {
    OpenScreen();
    auto* joining = Find("PlayerJoining").GetComponent<PlayerJoining>();
    ASSERT_NE(joining, nullptr);
    // Both sides are compared as the base type, because a base pointer may differ in address from
    // the derived one. An expired link yields null and fails, since joining was checked to be
    // non-null just above.
    EXPECT_EQ(comm->playerJoining.lock().get(), static_cast<MatchmakingScreen*>(joining));
    EXPECT_EQ(gamePlay->PlayerJoining.Get(), &joining->Object());

    // One count-down holder: the matchmaking screen hands over to the board's count-down in it.
    EXPECT_EQ(CountNamed(*canvas, "timerContainer_Obj"), 1);
    EXPECT_EQ(joining->timerContainer_Obj.Get(), comm->spinner.Get());
    EXPECT_EQ(joining->timerContainer_Obj.Get(), comm->countDown_Obj.Get());
    EXPECT_EQ(joining->Spinner(),
              static_cast<StartCountDown*>(Find("timerContainer_Obj").GetComponent<Spinner>()));

    auto* panel = Find("result_Obj").GetComponent<Result>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(scenePanel.lock().get(), static_cast<GameResultScreen*>(panel));
    EXPECT_EQ(CountNamed(*canvas, "result_Obj"), 1);

    auto* manager = Find("GamePlayManager").GetComponent<GamePlayManager>();
    ludo::ViewObject& settings = Find("setting_Panel_Obj");
    EXPECT_NE(settings.GetComponent<Setting>(), nullptr);
    EXPECT_EQ(CountNamed(*canvas, "setting_Panel_Obj"), 1);
    // The closed state is checked before the tap, so the open state afterwards can be put down to
    // the button.
    EXPECT_FALSE(settings.ActiveSelf());
    EXPECT_TRUE(Tap(manager->Setting_Btn->Object()));
    EXPECT_TRUE(settings.ActiveSelf());

    // The mode counter finds the scene's own request sender.
    auto* counter = Find("GamePlayManager/countAndTime_Obj").GetComponent<CountAndTimer>();
    // The finder has to be set before the next line calls it, hence an assertion that stops the
    // test.
    ASSERT_TRUE(counter->findGamePlayRequest);
    const auto found = counter->findGamePlayRequest();
    EXPECT_EQ(found.get(),
              static_cast<TableRequests*>(Find("GamePlayCommunication").GetComponent<GamePlayRequest>()));
}

// The app's own session object stays untouched when the scene is given a session of its own: the board
// and the screens reach the broker only through the scene's.
TEST_F(GamePlaySceneTest, TheBoardAndTheScreensReachTheBrokerOnlyThroughTheScenesSession) {
    // The app's session sits under a root of its own, so it can still be read after the canvas is
    // destroyed. Its marker is written before OpenScreen, which lets the later comparisons notice
    // a write made while the scene opens, refreshes or goes away.
    auto& appSession = Root("RabbitMQClient").AddComponent<RabbitMQClient>();
    Step();
    appSession.table_RoutingKey = "app-table";
    OpenScreen();
    EXPECT_EQ(appSession.table_RoutingKey, "app-table");

    Find("PlayerJoining").GetComponent<PlayerJoining>()->ReferashBtn->Click();
    Step();
    // An exact count also catches a close sent twice, once by the screen and again by something it
    // notifies.
    EXPECT_EQ(session->closes, 1) << "the matchmaking screen's Refresh closes the scene's session";

    // The step after Destroy lets the teardown run before the counter is read.
    canvas->Destroy();
    Step();
    EXPECT_EQ(session->unsubscribeAlls, 1) << "the board unsubscribes the scene's session as it goes";
    EXPECT_EQ(appSession.table_RoutingKey, "app-table");
}

// The board's result handler shows the scene's result panel with the recorded game's standing.
TEST_F(GamePlaySceneTest, TheResultOfARecordedGameFillsTheScenesResultPanel) {
    recordResult = false;
    OpenScreen();
    std::ifstream file(std::string(LUDO_SOURCE_DIR) + "/tests/unit/scenes/data/pool_game.jsonl");
    std::vector<std::string> game;
    // Each line is one message. A file that cannot be opened gives no lines, and the size check
    // below then stops the test before front() or back() touches an empty vector.
    for (std::string line; std::getline(file, line);) {
        game.push_back(line);
    }
    ASSERT_GE(game.size(), 2u);
    // Only the first and last messages are delivered, so the standing has to come from the last
    // one and not from turns played in between. The steps give each message time to take effect
    // before the panel is read.
    Receive(game.front());
    StepFor(0.5);
    Receive(game.back());
    StepFor(2.5);
    ASSERT_TRUE(Find("result_Obj").ActiveSelf());
    const ludo::ViewObject& rows = Find("result_Obj/container");
    // An assertion, because back() is called on these children further down.
    ASSERT_EQ(rows.Children().size(), 4u);
    std::vector<std::string> names;
    for (const auto& row : rows.Children()) {
        names.push_back(row->Find("name_Text")->GetComponent<ludo::TextLabel>()->text);
    }
    // ElementsAre compares order as well as content, so the order of the rows is the order of the
    // standing.
    EXPECT_THAT(names, ::testing::ElementsAre("Ravi Kumar", "Bala Krishnan", "dev_99", "Asha Rao"));
    EXPECT_EQ(rows.Children().back()->Find("score_Text")->GetComponent<ludo::TextLabel>()->text, "K.O.");
    EXPECT_TRUE(Find("result_Obj/winObj").ActiveSelf()) << "the local player came first";
    EXPECT_FALSE(Find("result_Obj/looseObj").ActiveSelf());
}

// Every square of every seat's path is the square the board topology gives that position.
TEST_F(GamePlaySceneTest, EverySeatsPathRunsOverTheTopologysSquares) {
    OpenScreen();
    // Positions are taken relative to the board's centre, so moving the board on the screen does
    // not disturb this test.
    const ludo::Vec3 centre = Board("WayPointController").Position();
    for (int k = 0; k < 4; ++k) {
        for (int p = 0; p <= ludo::BoardTopology::kFinish; ++p) {
            const Waypoint* square = Seat(k).waypoint[static_cast<std::size_t>(p)].Get();
            ASSERT_NE(square, nullptr) << k << " " << p;
            const ludo::BoardPoint place = ludo::BoardTopology::Place(k, 0, p);
            const ludo::Vec3 at = square->Object().Position() - centre;
            // Squares are 68 units wide and 7.5 is the middle of the topology's grid. The y axis
            // is flipped, as the topology counts downwards and the scene upwards: a place at x
            // 0.5, y 0.5 is expected at -476, 476.
            EXPECT_NEAR(at.x, (place.x - 7.5) * 68, 1e-3) << k << " " << p;
            EXPECT_NEAR(at.y, (7.5 - place.y) * 68, 1e-3) << k << " " << p;
            // Ring squares are shared, so the name follows the ring index and not the seat:
            // positions of different seats with equal indexes must lead to a square of the same
            // name.
            if (ludo::BoardTopology::IsOnRing(p)) {
                EXPECT_EQ(square->Object().Name(),
                          "Ring" + std::to_string(ludo::BoardTopology::RingIndex(k, p)));
            }
        }
        for (int i = 0; i < 4; ++i) {
            const ludo::BoardPoint spot = ludo::BoardTopology::YardSpot(k, i);
            const ludo::Vec3 at = Seat(k).final_Path[static_cast<std::size_t>(i)]->Position() - centre;
            EXPECT_NEAR(at.x, (spot.x - 7.5) * 68, 1e-3);
            EXPECT_NEAR(at.y, (7.5 - spot.y) * 68, 1e-3);
        }
    }
    // That is 76 squares: 52 for the ring, counted once although all four seats use it, and six
    // for each seat. A ring built per seat would raise the number.
    EXPECT_EQ(Board("WayPointController").GetComponent<WayPointController>()->waypoints.size(), 52u + 4 * 6);
}

// The screen fits a portrait phone: every picture lies on the screen, whose origin is its bottom left.
TEST_F(GamePlaySceneTest, EveryPictureOfTheScreenLiesOnThePortraitScreen) {
    OpenScreen();
    // An explicit stack walks the tree. Inactive objects are visited too, so panels that are still
    // closed must fit the screen as well.
    std::vector<const ludo::ViewObject*> open{canvas};
    while (!open.empty()) {
        const ludo::ViewObject* object = open.back();
        open.pop_back();
        // Children are queued before the image test, because an object without a picture may still
        // have pictures below it.
        for (const auto& child : object->Children()) {
            open.push_back(child.get());
        }
        if (object->GetComponent<ludo::Image>() == nullptr) {
            continue;
        }
        const ludo::Vec3 at = object->Position();
        const ludo::Vec3 scale = object->WorldScale();
        // Position is treated as the picture's centre. One 200 wide at scale 0.5 reaches 50 to
        // each side, so with the half unit of tolerance its x may run from 49.5 to 1030.5.
        const float halfWidth = object->Size().x * scale.x / 2;
        const float halfHeight = object->Size().y * scale.y / 2;
        EXPECT_GE(at.x - halfWidth, -0.5) << object->Name();
        EXPECT_LE(at.x + halfWidth, 1080 + 0.5) << object->Name();
        EXPECT_GE(at.y - halfHeight, -0.5) << object->Name();
        EXPECT_LE(at.y + halfHeight, 1920 + 0.5) << object->Name();
    }
}

// Gathers the sprite names of a subtree, each once. Images with an empty sprite name are left out,
// since there is no file to look for.
std::set<std::string> SpritesOf(const ludo::ViewObject& object) {
    std::set<std::string> names;
    if (const auto* image = object.GetComponent<ludo::Image>();
        image != nullptr && !image->sprite.name.empty()) {
        names.insert(image->sprite.name);
    }
    for (const auto& child : object.Children()) {
        names.merge(SpritesOf(*child));
    }
    return names;
}

// Works in both places an asset must exist: the list that GameArt gives and the folder on disk.
TEST_F(GamePlaySceneTest, EverySpriteTheScreenNamesIsAnAssetOfItsArt) {
    OpenScreen();
    std::set<std::string> named = SpritesOf(*canvas);
    // Palette and dice sprites are added by hand, so they are checked even if the freshly opened
    // screen does not show them.
    for (const auto& colour : GamePlayManager::PaletteColors()) {
        named.insert(colour.token.name);
        named.insert(colour.tokenScore.name);
    }
    for (int face = 1; face <= 6; ++face) {
        named.insert("dice_" + std::to_string(face));
    }
    std::set<std::string> drawn;
    for (const auto& asset : GameArt::All()) {
        // insert reports false in second for a name already present, which would mean two assets
        // writing to one file.
        EXPECT_TRUE(drawn.insert(asset.name).second) << "twice: " << asset.name;
    }
    for (const auto& name : named) {
        EXPECT_TRUE(drawn.count(name) == 1) << name;
        EXPECT_TRUE(std::filesystem::exists(AssetsFolder() + "/" + name + ".svg")) << name;
    }
}

// The art in assets/ is what the source draws: `ludo-art write assets` after a change.
TEST(GameArtTest, TheAssetsFolderHoldsTheArtTheSourceDraws) {
    for (const auto& asset : GameArt::All()) {
        EXPECT_EQ(FileText::Read(AssetsFolder() + "/" + asset.name + ".svg"), asset.svg) << asset.name;
    }
}

// Each picture is an SVG that librsvg reads and draws at its size.
TEST(GameArtTest, EveryPictureRendersWithLibrsvg) {
    // Declared outside the loop so the folder lasts until every picture has been written and
    // measured.
    ludo::testing::TempFolder folder;
    for (const auto& asset : GameArt::All()) {
        const std::string png = (folder.Path() / (asset.name + ".png")).string();
        // The single quotes keep paths with spaces in one piece. If rsvg-convert is not installed,
        // the shell returns a non-zero status and the expectation below fails.
        const std::string command =
            "rsvg-convert '" + AssetsFolder() + "/" + asset.name + ".svg' -o '" + png + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << asset.name;
        // file_size throws if no picture was written. The lower bound rejects an empty or cut-off
        // file that came with a zero exit status.
        EXPECT_GT(std::filesystem::file_size(png), 200u) << asset.name;
    }
}

}  // namespace
}  // namespace scenes_test
