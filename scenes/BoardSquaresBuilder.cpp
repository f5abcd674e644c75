/*
 * Creates the board's squares, yards and tokens as view objects and wires them into the chairs'
 * paths. The ring squares are made first and kept in a local array, because the seats share them:
 * a chair's early path positions point into that array, while its home column and finish are
 * squares of its own. AddSquare makes a square together with its badge holder and registers it
 * with the controller, and AddToken makes a token inside a yard spot. A seat without a chair still
 * gets its squares and tokens; only the wiring is skipped.
 */
#include "scenes/BoardSquaresBuilder.h"

#include <string>

#include "board/Token.h"
#include "board/Waypoint.h"
#include "board/topology/BoardTopology.h"
#include "platform/engine/Button.h"
#include "platform/engine/HorizontalLayout.h"
#include "platform/engine/Image.h"
#include "scenes/GamePlaySceneLayout.h"

namespace {

using ludo::BoardTopology;
using Layout = GamePlaySceneLayout;
using Token = Quorvel::Tournament_Ludo::Token;

void SetSprite(ludo::ViewObject& object, const char* sprite, ludo::Vec2 size) {
    object.SetSize(size);
    object.AddComponent<ludo::Image>().sprite = ludo::Sprite{sprite, nullptr};
}

Waypoint& AddSquare(WayPointController& squares, ludo::ViewObject& badges, TokenSelection& popup,
                    const std::string& name, ludo::Vec3 at, float size) {
    ludo::ViewObject& object = squares.Object().CreateChild(name);
    object.SetLocalPosition(at);
    object.SetSize({size, size});
    auto& highlight = object.AddComponent<ludo::Image>();
    highlight.sprite = ludo::Sprite{"square_highlight", nullptr};
    // The highlight picture is in place from the start but switched off, so marking the square
    // later only takes enabling it.
    highlight.SetEnabled(false);
    // Tokens sharing the square stand side by side, fanned so that each shows and takes its own taps;
    // a crowd closes up rather than spilling far over the neighbouring squares.
    auto& row = object.AddComponent<ludo::HorizontalLayout>();
    row.spacing = Layout::kTokenFanGap;
    row.maxWidth = Layout::kTokenFanWidth;
    auto& square = object.AddComponent<Waypoint>();

    // The holder stands in another layer but takes the same local position as the square, so the
    // badge layer must share its origin with the square layer or badges and popups drift off their
    // squares.
    ludo::ViewObject& holder = badges.CreateChild(name);
    holder.SetLocalPosition(at);
    ludo::ViewObject& score = holder.CreateChild("Score_Transform");
    score.SetLocalPosition({0, Layout::kSquare * 0.55f, 0});
    score.AddComponent<ludo::HorizontalLayout>().spacing = 2;
    score.SetActive(false);
    ludo::ViewObject& anchor = holder.CreateChild("tokenSelection_Transform");
    // With squares of 68 units the anchor lies 108.8 above the square's centre, well clear of the
    // score row at 37.4.
    anchor.SetLocalPosition({0, Layout::kSquare * 1.6f, 0});
    square.Score_Transform = score.GetHandle();
    square.tokenSelection_Transform = anchor.GetHandle();
    square.tokenSelection = ludo::MakeHandle(&popup);
    squares.waypoints.push_back(ludo::MakeHandle(&square));
    return square;
}

Token& AddToken(ludo::ViewObject& spot, const std::string& name) {
    ludo::ViewObject& object = spot.CreateChild(name);
    object.SetSize({Layout::kTokenSlot, Layout::kTokenSlot});
    Token& token = Token::Build(object);
    SetSprite(*object.Find("active_Obj_0"), "token_ring", {88, 88});
    SetSprite(*object.Find("active_Obj_1"), "token_glow", {96, 96});
    ludo::ViewObject& icon = *object.Find("tokenIcone");
    icon.SetSize({Layout::kTokenPicture, Layout::kTokenPicture});
    // The pin's point stands on the square's centre.
    icon.SetLocalPosition({0, Layout::kTokenPicture * 0.22f, 0});
    // The token starts at its yard size and inactive; whoever seats a player has to activate it.
    token.SetScale(Token::kYardScale);
    object.SetActive(false);
    return token;
}

}  // namespace

void BoardSquaresBuilder::Build(WayPointController& squares, ludo::ViewObject& badges, TokenSelection& popup,
                                const std::array<Chair*, 4>& seats) {
    std::array<Waypoint*, BoardTopology::kRingSquares> ring{};
    for (int n = 0; n < BoardTopology::kRingSquares; ++n) {
        ring[static_cast<std::size_t>(n)] =
            &AddSquare(squares, badges, popup, "Ring" + std::to_string(n),
                       Layout::OnBoard(BoardTopology::Ring()[static_cast<std::size_t>(n)]), Layout::kSquare);
    }
    for (int k = 0; k < BoardTopology::kSeats; ++k) {
        Chair* chair = seats[static_cast<std::size_t>(k)];
        const std::string seat = "Seat" + std::to_string(k);
        for (int p = 0; p <= BoardTopology::kLastRingPosition; ++p) {
            if (chair != nullptr) {
                // RingIndex turns the seat's own position p into an index of the shared ring, so
                // two seats whose paths cross hold handles to the same Waypoint. That is what lets
                // their tokens meet on one square.
                chair->waypoint[static_cast<std::size_t>(p)] =
                    ludo::MakeHandle(ring[static_cast<std::size_t>(BoardTopology::RingIndex(k, p))]);
            }
        }
        // Stops before kFinish: the finish is a single larger square made below and stored at that
        // last index, so the path has no gap between the home column and the finish.
        for (int p = BoardTopology::kFirstHomePosition; p < BoardTopology::kFinish; ++p) {
            Waypoint& home = AddSquare(squares, badges, popup, seat + "Home" + std::to_string(p),
                                       Layout::OnBoard(BoardTopology::PathCell(k, p)), Layout::kSquare);
            if (chair != nullptr) {
                chair->waypoint[static_cast<std::size_t>(p)] = ludo::MakeHandle(&home);
            }
        }
        Waypoint& finish = AddSquare(squares, badges, popup, seat + "Finish",
                                     Layout::OnBoard(BoardTopology::FinishSpot(k)), Layout::kSquare * 1.2f);
        ludo::ViewObject& yard = squares.Object().CreateChild(seat + "Yard");
        for (int i = 0; i < BoardTopology::kTokensPerSeat; ++i) {
            ludo::ViewObject& spot = yard.CreateChild("final_Path" + std::to_string(i));
            spot.SetLocalPosition(Layout::OnBoard(BoardTopology::YardSpot(k, i)));
            spot.SetSize({Layout::kYardSpot, Layout::kYardSpot});
            Token& token = AddToken(spot, seat + "Token" + std::to_string(i));
            // The index matches the token's yard spot, so token i, final_Path i and YardSpot(k, i)
            // belong together and must stay in step.
            token.index = i;
            if (chair != nullptr) {
                chair->final_Path[static_cast<std::size_t>(i)] = spot.GetHandle();
                chair->token[static_cast<std::size_t>(i)] = ludo::MakeHandle(&token);
            }
        }
        if (chair != nullptr) {
            chair->waypoint[BoardTopology::kFinish] = ludo::MakeHandle(&finish);
        }
    }
}
