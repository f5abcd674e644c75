/*
 * Covers the small parts around the client's main loop: reading the command line, finding and
 * tapping a button by its path, dumping the object tree as JSON, writing the trace, and taking
 * control lines from a descriptor. The first two tests call static functions on plain strings. The
 * others run on the engine fixture's loop, with a scene that holds only what the test puts in it,
 * and check the written JSON by parsing it again.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/ClientOptions.h"
#include "client/ControlChannel.h"
#include "client/SceneDump.h"
#include "client/TapTarget.h"
#include "client/Trace.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Toggle.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace {

using ludo::testing::EngineTest;

TEST(ClientOptions, ReadsEveryFlagAndRefusesBadUsage) {
    std::string error;
    // One call mixes flags that take a value with flags that stand alone, so a value taken for a
    // flag, or the other way round, would show. The flags not given here, the link and the
    // environment, are checked for their defaults.
    auto options =
        ClientOptions::Parse({"--headless", "--launch", "l.json", "--size", "1080x1920", "--exit-after",
                              "2.5", "--trace", "-", "--autoplay", "--rest-host", "http://127.0.0.1:9"},
                             error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->autoplay);
    EXPECT_EQ(options->launchFile, "l.json");
    EXPECT_EQ(options->width, 1080);
    EXPECT_EQ(options->height, 1920);
    EXPECT_DOUBLE_EQ(options->exitAfter, 2.5);
    EXPECT_EQ(options->traceFile, "-");
    EXPECT_EQ(options->appLink, "");
    EXPECT_EQ(options->environment, GameManager::Environment::Production);

    // Each name is matched exactly, with its capitals; "devlocal" and "Local" are among the
    // refused arguments below.
    for (const auto& [name, environment] : {std::pair{"DevLocal", GameManager::Environment::DevLocal},
                                            std::pair{"DevLive", GameManager::Environment::DevLive},
                                            std::pair{"Staging", GameManager::Environment::Staging},
                                            std::pair{"Production", GameManager::Environment::Production}}) {
        auto chosen = ClientOptions::Parse({"--environment", name}, error);
        ASSERT_TRUE(chosen) << error;
        EXPECT_EQ(chosen->environment, environment) << name;
    }

    // An argument without a flag in front is taken as the app link, and the value of --data-dir
    // before it must not be mistaken for one.
    auto linked = ClientOptions::Parse({"--data-dir", "d", "ludo://payment?AddCash=T-1"}, error);
    ASSERT_TRUE(linked) << error;
    EXPECT_EQ(linked->appLink, "ludo://payment?AddCash=T-1");

    // The list covers an unknown flag, flags whose value is missing or empty, and values that are
    // malformed or out of range. "10x10" has the right form and is refused for being too small,
    // while "20x20x" is refused for what follows the second number.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--launch"},
        {"--size", "100"},
        {"--size", "10x10"},
        {"--size", "20x20x"},
        {"--exit-after", "0"},
        {"--exit-after", "soon"},
        {"--replay"},
        {"--tournament", ""},
        {"--environment"},
        {"--environment", "devlocal"},
        {"--environment", "Local"},
        // Only links of the app's own scheme are taken from the command line, and only one.
        {"https://example.com/pay"},
        {"file:///etc/passwd"},
        {"l.json"},
        {"ludo://payment?AddCash=A", "ludo://payment?AddCash=B"},
    };
    for (const auto& args : bad) {
        // The text is emptied for each case, so that a message left from the case before cannot
        // pass for this one's.
        error.clear();
        EXPECT_FALSE(ClientOptions::Parse(args, error)) << args.front();
        EXPECT_FALSE(error.empty());
    }
}

// The wanted path may be the tail of the full path, but it has to begin where a name begins.
// "MySeat0/dice_Obj" does end in "Seat0/dice_Obj", yet the match would start in the middle of a
// name, so it is refused. An empty path matches nothing, although every string ends in it.
TEST(TapTarget, APathMatchesOnlyAtANameBoundary) {
    EXPECT_TRUE(TapTarget::PathMatches("GamePlayScene/Board/Seat0/dice_Obj", "Seat0/dice_Obj"));
    EXPECT_TRUE(
        TapTarget::PathMatches("GamePlayScene/Board/Seat0/dice_Obj", "GamePlayScene/Board/Seat0/dice_Obj"));
    EXPECT_FALSE(TapTarget::PathMatches("GamePlayScene/Board/MySeat0/dice_Obj", "Seat0/dice_Obj"));
    EXPECT_FALSE(TapTarget::PathMatches("GamePlayScene/Board/Seat0/dice_Obj", ""));
}

class ClientViewTest : public EngineTest {
  protected:
    void SetUp() override {
        // The scene's builder does nothing, so the dump lists just the objects a test creates.
        loop.Scenes().Register("GamePlayScene", 2, [](ludo::Scene&) {});
    }
};

TEST_F(ClientViewTest, TheDumpListsTheTreeInOrderAndATapTakesTheFirstLiveButton) {
    loop.Scenes().LoadScene("GamePlayScene");
    Step();
    auto& board = Root("Board");
    // The hidden dice is created before the visible one and so comes first in the tree. Only its
    // parent is switched off, which means that the search and the dump have to take the parents'
    // state into account.
    auto& hidden = board.CreateChild("Seat1").CreateChild("dice_Obj");
    hidden.AddComponent<ludo::Button>();
    hidden.Parent()->SetActive(false);
    auto& dice = board.CreateChild("Seat0").CreateChild("dice_Obj");
    dice.SetLocalPosition({10, 20, 0});
    int taps = 0;
    dice.AddComponent<ludo::Button>().AddListener(dice, [&] { ++taps; });
    auto& image = dice.AddComponent<ludo::Image>();
    image.sprite.name = "Dice_3";
    // One half has an exact binary form, so it can be compared with == after the way through
    // float, text and double.
    image.fillAmount = 0.5f;
    auto& label = board.CreateChild("name_Text").AddComponent<ludo::TextLabel>();
    // The quotes and the markup must come back unchanged from the JSON, which they do only if the
    // dump escapes them.
    label.text = "<#FBC02D>You</color> \"1\"";
    board.CreateChild("soundTG").AddComponent<ludo::Toggle>().SetIsOn(true, false);

    rapidjson::Document dump;
    dump.Parse(SceneDump::Objects(loop).c_str());
    ASSERT_TRUE(dump.IsArray());
    std::vector<std::string> paths;
    for (const auto& object : dump.GetArray())
        paths.push_back(object["path"].GetString());
    // Parents come before their children, and siblings in the order they were created. The numbers
    // used below index this list: 2 is the hidden dice, 4 the visible one, 5 the label and 6 the
    // toggle.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"GamePlayScene/Board", "GamePlayScene/Board/Seat1",
                                        "GamePlayScene/Board/Seat1/dice_Obj", "GamePlayScene/Board/Seat0",
                                        "GamePlayScene/Board/Seat0/dice_Obj", "GamePlayScene/Board/name_Text",
                                        "GamePlayScene/Board/soundTG"}));
    const auto& diceEntry = dump[4];
    EXPECT_EQ(diceEntry["x"].GetDouble(), 10);
    EXPECT_STREQ(diceEntry["sprite"].GetString(), "Dice_3");
    EXPECT_EQ(diceEntry["fill"].GetDouble(), 0.5);
    EXPECT_STREQ(diceEntry["color"].GetString(), "#FFFFFFFF");
    EXPECT_TRUE(diceEntry["interactable"].GetBool());
    EXPECT_FALSE(dump[2]["active"].GetBool());
    EXPECT_STREQ(dump[5]["text"].GetString(), "<#FBC02D>You</color> \"1\"");
    EXPECT_TRUE(dump[6]["isOn"].GetBool());

    // The bare name fits both dice, so this result rests on the first one being skipped as not
    // live.
    ludo::ViewObject* target = TapTarget::Find(loop, "dice_Obj");
    ASSERT_EQ(target, &dice) << "the hidden seat's dice is passed over";
    EXPECT_TRUE(TapTarget::Tap(*target));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(TapTarget::Find(loop, "Seat2/dice_Obj"), nullptr);
}

TEST_F(ClientViewTest, TraceLinesAreJsonWithTimeAndKind) {
    ludo::testing::TempFolder folder;
    const std::string path = (folder.Path() / "trace.jsonl").string();
    {
        // The trace lives in its own block, so that it is closed before the file is read back.
        Trace trace;
        ASSERT_TRUE(trace.Open(path));
        trace.OnRequest(R"({"action":"RollDice","authorization":""})");
        // Text that is no JSON record must still give a line that parses, as the check of each
        // line below demands.
        trace.OnRequest("(not a request record)");
        trace.OnMessage(R"({"action":"DiceRolled"})");
        trace.OnHttp("GET", "http://127.0.0.1:1/api/v1/versions", 200);
        trace.OnScene("loaded", "GamePlayScene");
        // Loading the scene here adds no line of its own: the kinds below hold a single "scene",
        // from the OnScene call above.
        loop.Scenes().LoadScene("GamePlayScene");
        Step();
        // The quote in the name would break the JSON line if the path were written unescaped.
        trace.OnTap(Root("Board").CreateChild("Refer\"ash_Btn"), false);
        trace.Exit(0);
    }
    std::ifstream in(path);
    std::vector<std::string> kinds;
    for (std::string line; std::getline(in, line);) {
        rapidjson::Document doc;
        doc.Parse(line.c_str());
        // This has to stop the test, since looking up a field in something that is not an object
        // is an error in rapidjson.
        ASSERT_TRUE(doc.IsObject()) << line;
        ASSERT_TRUE(doc["t"].IsNumber());
        kinds.push_back(doc["kind"].GetString());
        if (kinds.back() == "tap") {
            EXPECT_STREQ(doc["path"].GetString(), "GamePlayScene/Board/Refer\"ash_Btn");
            EXPECT_FALSE(doc["ok"].GetBool());
        }
    }
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"request", "request", "message", "http", "scene", "tap", "exit"}));
}

TEST_F(ClientViewTest, ControlLinesReachTheMainLoopInOrder) {
    // A pipe stands in for standard input, so the test decides where the text is cut into pieces.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::vector<std::string> lines;
    {
        // The channel reads from fds[0], so it is destroyed at the end of this block, before the
        // descriptors are closed.
        ControlChannel channel(
            loop.Posts(), [&](const std::string& line) { lines.push_back(line); }, fds[0]);
        // The input holds a line ending in \r\n, an empty line and an unfinished one. The \r is
        // dropped, the empty line is passed over, and "screensh" is held back until its newline
        // has come.
        const std::string input = "dump\r\ntap Seat0/dice_Obj\n\nscreensh";
        ASSERT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        // The lines arrive through the loop's posts, so the loop has to be stepped for the
        // callback to run.
        ASSERT_TRUE(StepUntil([&] { return lines.size() == 2; }));
        ASSERT_EQ(::write(fds[1], "ot a.png\n", 9), 9);
        ASSERT_TRUE(StepUntil([&] { return lines.size() == 3; }));
    }
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(lines, (std::vector<std::string>{"dump", "tap Seat0/dice_Obj", "screenshot a.png"}));
}

}  // namespace
