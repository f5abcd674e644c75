/*
 * Checks the pieces around the board: squares and their tokens, the start count-down, the dice
 * strip, the token choice and the searching animation. The pieces are wired by hand from handles,
 * then driven by calls, taps and stepped time, and the tests read the resulting view objects.
 * Objects removed from the view stay among their parent's children until a frame passes, so
 * helpers skip those queued for removal or a test steps before counting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/DiceNumberHandeler.h"
#include "board/RotateSelf.h"
#include "board/SenderCell.h"
#include "board/Spinner.h"
#include "board/Token.h"
#include "board/TokenSelection.h"
#include "board/WayPointController.h"
#include "board/Waypoint.h"
#include "platform/engine/Button.h"
#include "platform/engine/HorizontalLayout.h"
#include "platform/engine/TextLabel.h"
#include "screens/DilogBox.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HeadlessSounds.h"

namespace {

using ::testing::ElementsAre;
using Token = Quorvel::Tournament_Ludo::Token;
using ludo::testing::EngineTest;

// A square inside a square layer, with tokens of the given players standing on it.
class WaypointTest : public ludo::testing::EngineTest {
  protected:
    ludo::ViewObject& layer = Root("WayPointController");
    WayPointController& squares = layer.AddComponent<WayPointController>();
    ludo::ViewObject& object = layer.CreateChild("Ring5");
    ludo::Image& highlight = object.AddComponent<ludo::Image>();
    ludo::HorizontalLayout& layout = object.AddComponent<ludo::HorizontalLayout>();
    Waypoint& square = object.AddComponent<Waypoint>();
    // The badges hang under a root of their own, apart from the square whose children are the
    // tokens.
    ludo::ViewObject& badges = Root("Badges").CreateChild("Score_Transform");
    std::vector<Token*> tokens;

    // Highlight and badges start hidden, so a test that finds them shown knows that the square did
    // it.
    void SetUp() override {
        highlight.SetEnabled(false);
        square.Score_Transform = badges.GetHandle();
        badges.SetActive(false);
    }
    // The square is never told about a token; being a child of its object is what makes the token
    // stand there. The list here only serves the test.
    Token& Add(const std::string& player, int index, int score = 0) {
        Token& token = Token::Build(object.CreateChild("Token" + std::to_string(tokens.size())));
        token.PlayerID = player;
        token.index = index;
        token.score = score;
        token.TokenScore_Sp = ludo::Sprite{"score_" + player, nullptr};
        tokens.push_back(&token);
        return token;
    }
    struct Found {
        bool several = false;
        bool done = false;
        // No case expects -2, so an answer that never came cannot be mistaken for the -1 that
        // means no choice.
        int index = -2;
    };
    Found Find(const std::string& player) {
        Found found;
        // The callback captures a local by reference, which works because it runs before
        // FindSelfPlayers returns.
        square.FindSelfPlayers(player, [&found](bool several, bool done, int index) {
            found = {several, done, index};
        });
        return found;
    }
    std::vector<std::string> Badges() const {
        std::vector<std::string> out;
        for (const auto& badge : badges.Children()) {
            // Cleared badges remain children until the next frame; they count as gone already.
            if (!badge->IsDestroyQueued()) {
                out.push_back(badge->Find("img")->GetComponent<ludo::Image>()->sprite.name + " " +
                              badge->Find("text")->GetComponent<ludo::TextLabel>()->text);
            }
        }
        return out;
    }
};

// A choice is only reported when the player has two or more tokens here. With B 0, A 3 and A 1
// standing, asking for A gives 3, the first in standing order and not the lowest. A single own
// token gives -1, like none at all.
TEST_F(WaypointTest, FindSelfPlayersAnswersWithTheFirstOfSeveralOwnTokens) {
    const struct {
        std::vector<std::pair<std::string, int>> standing;  // player, token index
        std::string asked;
        bool several;
        int index;
    } cases[] = {
        {{{"A", 2}}, "A", false, -1},
        {{{"A", 2}, {"B", 0}}, "A", false, -1},
        {{{"B", 0}, {"A", 3}, {"A", 1}}, "A", true, 3},
        {{{"A", 1}, {"A", 0}}, "B", false, -1},
        {{}, "A", false, -1},
    };
    for (const auto& c : cases) {
        for (Token* token : tokens) {
            token->Object().Destroy();
        }
        // The pointers are dropped before the frame that removes the tokens, and that frame must
        // pass before new ones stand here.
        tokens.clear();
        Step();
        for (const auto& [player, index] : c.standing) {
            Add(player, index);
        }
        const Found found = Find(c.asked);
        EXPECT_EQ(found.several, c.several);
        EXPECT_TRUE(found.done) << "always done";
        EXPECT_EQ(found.index, c.index);
    }
}

TEST_F(WaypointTest, AHiddenTokenDoesNotStandOnTheSquare) {
    Add("A", 0);
    // Two tokens of A stand here but one is inactive, which leaves one that counts.
    Add("A", 1).Object().SetActive(false);
    EXPECT_FALSE(Find("A").several);
}

TEST_F(WaypointTest, ScoreBadgesAreAddedForScoringTokensAndAllClearedTogether) {
    Add("A", 0, 12);
    // A score of 0 gets no badge, so B is missing from the list below.
    Add("B", 1, 0);
    Add("C", 2, 7);
    square.ShowScore(true);
    EXPECT_TRUE(badges.ActiveSelf());
    EXPECT_THAT(Badges(), ElementsAre("score_A 12", "score_C 7"));
    // Showing does not clear first: two badges and two more make four, and a single hide removes
    // them all.
    square.ShowScore(true);
    EXPECT_EQ(Badges().size(), 4u) << "the badges of a second show come on top";
    square.ShowScore(false);
    EXPECT_TRUE(Badges().empty());
    EXPECT_FALSE(badges.ActiveSelf());
}

// Each flash switches the highlight off half a second after its own start. The second starts at
// 0.3 s and would last until 0.8 s, but the first one's end at 0.5 s already turns it off.
TEST_F(WaypointTest, OverlappingFlashesEndWithTheFirstOnesHalfSecond) {
    const ludo::Color green{0, 1, 0, 1};
    square.ActiveBack(green);
    StepFor(0.3);
    EXPECT_TRUE(highlight.Enabled());
    EXPECT_EQ(highlight.color, green);
    square.ActiveBack({1, 0, 0, 1});
    StepFor(0.21);
    EXPECT_FALSE(highlight.Enabled()) << "the first flash's end turns the highlight off";
    StepFor(0.3);
    EXPECT_FALSE(highlight.Enabled());
}

// The call flips isUpdate and the layout follows it: the first call leaves the layout on, the
// second turns it off.
TEST_F(WaypointTest, StartUpdateSwitchesTheLayoutEachCall) {
    EXPECT_TRUE(layout.Enabled());
    square.StartUpdate();
    EXPECT_TRUE(square.isUpdate);
    EXPECT_TRUE(layout.Enabled());
    square.StartUpdate();
    EXPECT_FALSE(square.isUpdate);
    EXPECT_FALSE(layout.Enabled());
}

TEST_F(WaypointTest, ThePointsButtonShowsTheScoresAndTheNextTapHidesThem) {
    ludo::ViewObject& button = Root("Points_Btn");
    squares.Points_Btn = ludo::MakeHandle(&button.AddComponent<ludo::Button>());
    squares.waypoints.push_back(ludo::MakeHandle(&square));
    // Called by hand once the button and the list are in place, because the component was added
    // before either existed.
    squares.Awake();
    Add("A", 0, 5);
    squares.Points_Btn->Click();
    EXPECT_THAT(Badges(), ElementsAre("score_A 5"));
    squares.Points_Btn->Click();
    EXPECT_TRUE(Badges().empty());
    EXPECT_FALSE(badges.ActiveSelf());
}

// The start count-down with the app's sounds.
class SpinnerTest : public ludo::testing::EngineTest {
  protected:
    GameManager& root = Root("GameManager").AddComponent<GameManager>();
    ludo::testing::HeadlessSounds sounds{root, Root("Sounds")};
    ludo::ViewObject& container = Root("timerContainer_Obj");
    Spinner& spinner = Spinner::Build(container);
    ludo::ViewObject& panel = *spinner.Count_Obj;
    ludo::ViewObject& particles = *spinner.Particle_Obj;

    // One frame lets the sound manager start; the journal is then emptied so that Slaps counts
    // only what the count-down plays.
    void SetUp() override {
        Step();
        sounds.Clear();
    }
    // The numbers shown, one a frame when they change, and the slaps heard.
    std::vector<std::string> Watch(double seconds) {
        std::vector<std::string> seen;
        // Adding 0.5 rounds to the nearest frame count; a quotient of 454.9999 would otherwise
        // lose a frame.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) {
            Step();
            // A dash stands for the hidden panel, so the end of a count appears in the list too.
            const std::string shown = panel.ActiveSelf() ? spinner.counterText->text : "-";
            // Only changes are kept, which makes the list independent of how many frames each
            // number lasts.
            if (seen.empty() || seen.back() != shown) {
                seen.push_back(shown);
            }
        }
        return seen;
    }
    int Slaps() const {
        return static_cast<int>(
            std::count(sounds.Journal().begin(), sounds.Journal().end(), "play Slap_Source"));
    }
};

TEST_F(SpinnerTest, AnyTimeFromOneRunsTheCountThreeTwoOneZeroAndHidesItself) {
    particles.SetActive(true);
    // The 10 only has to be at least 1; this form counts from 3 whatever it is given.
    spinner.Show_CounterTimer(10);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(spinner.counterText->text, "3");
    // The panel is hidden within 4.55 s, a little before its container, which follows in the next
    // tenth of a second.
    EXPECT_THAT(Watch(4.55), ElementsAre("3", "2", "1", "0", "-"));
    EXPECT_TRUE(container.ActiveSelf()) << "the close's last tenth";
    StepFor(0.1);
    EXPECT_FALSE(container.ActiveSelf());
    EXPECT_FALSE(particles.ActiveSelf());
    EXPECT_EQ(Slaps(), 4);
}

// Counts down from the 5 it was given, shows six numbers but slaps only for the last four, and
// still shows the 0 after six seconds.
TEST_F(SpinnerTest, TheUnderscoreFormCountsFromTheTimeGiven) {
    spinner.Show_CounterTimer_(5);
    EXPECT_THAT(Watch(6.0), ElementsAre("5", "4", "3", "2", "1", "0"));
    EXPECT_EQ(Slaps(), 4) << "only 3, 2, 1 and 0";
    EXPECT_FLOAT_EQ(spinner.counterImage->fillAmount, 0);
}

TEST_F(SpinnerTest, ATimeBelowOneHidesAtOnceOrPlaysTheCloseForTheUnderscoreForm) {
    spinner.Show_CounterTimer(3);
    StepFor(0.5);
    particles.SetActive(true);
    // Stops the running count and hides panel, particles and container within the call, with no
    // frame in between.
    spinner.Show_CounterTimer(0);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FALSE(particles.ActiveSelf());
    EXPECT_FALSE(container.ActiveSelf());

    container.SetActive(true);
    spinner.Show_CounterTimer(3);
    StepFor(0.8);
    // The underscore form plays the closing animation instead, so panel and container are still
    // visible right after the call and gone 0.75 s later.
    spinner.Show_CounterTimer_(0);
    EXPECT_TRUE(panel.ActiveSelf()) << "closing";
    EXPECT_TRUE(container.ActiveSelf()) << "the close is seen";
    StepFor(0.75);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FALSE(container.ActiveSelf());
}

// A count restarted while the previous count's panel closes keeps its panel: the earlier close belongs to
// the earlier count.
TEST_F(SpinnerTest, AnEarlierCountsCloseDoesNotHideACountStartedSince) {
    spinner.Show_CounterTimer(3);
    StepFor(4.0);  // the close started at 3.8 s
    ASSERT_TRUE(panel.ActiveSelf());
    container.SetActive(true);
    spinner.Show_CounterTimer(3);
    // The first count's close would have ended within this time, 4.9 s after its start, and would
    // have hidden the panel under the new count.
    StepFor(0.9);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_TRUE(container.ActiveSelf());
    EXPECT_EQ(spinner.counterText->text, "3");
    EXPECT_THAT(Watch(4.0), ElementsAre("3", "2", "1", "0", "-"));
    StepFor(0.2);
    EXPECT_FALSE(container.ActiveSelf()) << "the new count ends by itself";
}

TEST_F(SpinnerTest, TheMatchmakingScreenStopsTheCountAndSetsTheFireCrackers) {
    // Used through the StartCountDown interface, so the calls are tested as a caller sees them who
    // does not know the Spinner.
    StartCountDown& countDown = spinner;
    countDown.Show_CounterTimer(3);
    StepFor(1.5);
    countDown.StopCounting();
    countDown.SetShowEntryFireCrackers(true);
    // Long enough for the count to reach 0 had it not been stopped at 2.
    StepFor(3);
    EXPECT_EQ(spinner.counterText->text, "2") << "stopped where it was";
    EXPECT_TRUE(spinner.showEntryFireCrackers);
}

TEST_F(SpinnerTest, TheParticlesHideEvenWhenThePanelWasAlreadyGone) {
    particles.SetActive(true);
    spinner.Show_CounterTimer(3);
    StepFor(2.0);
    // The panel is hidden from outside in mid-count; the end of the count must still reach the
    // particles.
    panel.SetActive(false);
    StepFor(2.0);
    EXPECT_FALSE(particles.ActiveSelf());
}

TEST_F(EngineTest, TheStrategyStripIsRebuiltFromTheValues) {
    DiceNumberHandeler& strip = DiceNumberHandeler::Build(Root("diceNumberHandeler"));
    // Lists the pictures of the live cells only, as a rebuild leaves the old ones queued until the
    // next frame.
    const auto cells = [&strip] {
        std::vector<std::string> out;
        for (const auto& cell : strip.parent->Children()) {
            if (!cell->IsDestroyQueued()) {
                out.push_back(cell->GetComponent<ludo::Image>()->sprite.name);
            }
        }
        return out;
    };
    // The first value goes to the fixed start cell and the rest become new cells: 6 stays apart, 2
    // and 5 follow.
    strip.ShowData({6, 2, 5});
    EXPECT_EQ(strip.startNumberCell->img->sprite.name, "dice_6");
    EXPECT_THAT(cells(), ElementsAre("dice_2", "dice_5"));
    EXPECT_FALSE(strip.isFirstTime);
    strip.ShowData({});
    EXPECT_TRUE(cells().empty());
    EXPECT_EQ(strip.startNumberCell->img->sprite.name, "dice_6") << "the fixed cell keeps its last picture";
    // An empty list sets the flag again, so the strip is back in its state before any value.
    EXPECT_TRUE(strip.isFirstTime);
}

TEST_F(EngineTest, TheTokenChoiceAnswersWithTheEntryOrACloseAndHides) {
    ludo::ViewObject& popupObject = Root("tokenSelection");
    TokenSelection& popup = TokenSelection::Build(popupObject);
    ludo::ViewObject& anchor = Root("tokenSelection_Transform");
    anchor.SetLocalPosition({120, -40, 0});
    std::vector<Token*> tokens;
    for (int i = 0; i < 2; ++i) {
        Token& token = Token::Build(Root("Token" + std::to_string(i)));
        // The index differs from the position in the list, which shows below that the answer
        // carries the token's index.
        token.index = i + 1;
        token.score = 10 * (i + 1);
        token.tokenIcone->sprite = ludo::Sprite{"token_red", nullptr};
        token.TokenScore_Sp = ludo::Sprite{"score_red", nullptr};
        tokens.push_back(&token);
    }
    std::vector<std::pair<bool, int>> answers;
    popup.ShowData(tokens, anchor,
                   [&answers](bool chosen, int index) { answers.emplace_back(chosen, index); });
    ludo::ViewObject& panel = *popup.SelectionTransform;
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(panel.Position(), anchor.Position());
    ASSERT_EQ(popup.container->ChildCount(), 2u);
    // Fully transparent, so the container behind the entries is not seen.
    EXPECT_EQ(popup.container->GetComponent<ludo::Image>()->color, (ludo::Color{0, 0, 0, 0}));
    ludo::ViewObject& second = *popup.container->Child(1);
    EXPECT_EQ(second.Find("scoreText")->GetComponent<ludo::TextLabel>()->text, "20");
    EXPECT_EQ(second.Find("tokenImg")->GetComponent<ludo::Image>()->sprite.name, "token_red");
    second.GetComponent<ludo::Button>()->Click();
    EXPECT_FALSE(panel.ActiveSelf());
    popup.ShowData(tokens, anchor,
                   [&answers](bool chosen, int index) { answers.emplace_back(chosen, index); });
    // The entries of the first showing leave with this frame; counting before it could include
    // them.
    Step();
    EXPECT_EQ(popup.container->ChildCount(), 2u) << "entries are replaced, not added";
    popup._Close_Btn->Click();
    EXPECT_FALSE(panel.ActiveSelf());
    // Tapping the second entry gives true with index 2, and the close button gives false with -1.
    // Each popup answers once.
    EXPECT_THAT(answers, ElementsAre(std::pair{true, 2}, std::pair{false, -1}));
}

TEST_F(EngineTest, TheSearchingAnimationTurnsAndSendsAvatarsWhileShown) {
    ludo::ViewObject& object = Root("RotateSelf");
    // Kept inactive while the handles, pictures and template are set, since activating it sends
    // the first avatar at once.
    object.SetActive(false);
    auto& searching = object.AddComponent<RotateSelf>();
    searching.anim_Transform = object.CreateChild("anim_Transform").GetHandle();
    searching.Content = object.CreateChild("Content").GetHandle();
    ludo::ViewObject& a = object.CreateChild("PointA");
    ludo::ViewObject& c = object.CreateChild("PointC");
    a.SetLocalPosition({-300, 0, 0});
    c.SetLocalPosition({300, 0, 0});
    searching.PointA = a.GetHandle();
    searching.PointC = c.GetHandle();
    searching.profile_List = {ludo::Sprite{"avatar_1", nullptr}, ludo::Sprite{"avatar_2", nullptr}};
    searching.avatarTemplate =
        ludo::ViewTemplate("SenderCell", [](ludo::ViewObject& cell) { SenderCell::Build(cell); });
    object.SetActive(true);
    const auto flying = [&searching] { return searching.Content->ChildCount(); };
    EXPECT_EQ(flying(), 1u) << "the first avatar leaves at once";
    Steps(10);
    // Ten frames at -1.5 degrees each.
    EXPECT_NEAR(searching.anim_Transform->Rotation(), -15, 1e-3);
    StepFor(0.5);
    EXPECT_EQ(flying(), 2u);
    const ludo::ViewObject& first = *searching.Content->Child(0);
    const std::string sprite = first.Find("img")->GetComponent<ludo::Image>()->sprite.name;
    // Which of the two pictures is picked is not fixed, so either is accepted.
    EXPECT_TRUE(sprite == "avatar_1" || sprite == "avatar_2");
    EXPECT_GT(first.Position().x, -300);
    // The first avatar has landed and a third has set out by now, so the number in flight stays at
    // two.
    StepFor(0.6);
    EXPECT_EQ(flying(), 2u) << "each lands and goes after one second";
    object.SetActive(false);
    StepFor(2);
    // Showing it again may send one avatar at once, but hiding it directly afterwards must keep
    // others from following.
    object.SetActive(true);
    object.SetActive(false);
    EXPECT_LE(flying(), 1u) << "no avatars while hidden";
}

}  // namespace
