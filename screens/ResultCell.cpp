/*
 * Turns one player's result record into the texts and colours of a list row. Each of the three
 * ShowData methods picks the score and the closing text for its kind of game, then passes them to
 * Fill, which writes them into the row's labels and images. Template builds the row and wires the
 * handles that Fill writes through, so the two must change together.
 */
#include "screens/ResultCell.h"

#include <algorithm>
#include <cctype>

#include "app/GameManager.h"
#include "app/MoneyFormater.h"
#include "screens/ViewLayout.h"

namespace {

// A handle that yields no label is skipped, so a row wired with just some of its labels can still
// be filled.
void SetText(const ludo::Handle<ludo::TextLabel>& label, const std::string& text, ludo::Color color) {
    if (ludo::TextLabel* target = label.Get()) {
        target->text = text;
        target->color = color;
    }
}

// The score arrives as text, and just the exact text "-1" marks a knocked-out player.
bool KnockedOut(const std::string& countScore) {
    return countScore == "-1";
}

}  // namespace

// The four-iterator form of std::equal also compares lengths, so "Win" and "Winner" differ instead
// of the longer text being read past its end.
bool ResultCell::SameStatus(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::tolower is undefined for negative values other than EOF, and a plain char holding a
        // UTF-8 byte can be negative, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

void ResultCell::Fill(std::int32_t index, const std::string& playerName, const std::string& userName,
                      const std::string& avatar, const std::string& score, const std::string& amount,
                      const Result::ResultColor& resultColor) {
    SetText(rank_Text, std::to_string(index), resultColor.text);
    // The user name stands in when the player name is empty.
    SetText(name_Text, playerName.empty() ? userName : playerName, resultColor.text);
    SetText(score_Text, score, resultColor.text);
    SetText(wining_Text, amount, resultColor.text);
    if (ludo::Image* cell = background.Get()) {
        cell->color = resultColor.cell;
    }
    if (ludo::Image* ring = outline.Get()) {
        ring->color = resultColor.outline;
    }
    GameManager::LoadProfileImage(*this, avatar, profile_Image);
}

void ResultCell::ShowData_G(std::int32_t index, const RequestResponseModel::WinnerPlayerList& data,
                            const Result::ResultColor& resultColor) {
    const std::string amount =
        data.winningAmount > 0 ? "\u20B9 " + MoneyFormater::Converter(data.winningAmount) : "\u20B9 0.00";
    Fill(index, data.playerName, data.userName, data.avatar,
         KnockedOut(data.countScore) ? "K.O." : data.countScore, amount, resultColor);
}

void ResultCell::ShowData_T(std::int32_t index, const RequestResponseModel::WinnerPlayerList& data,
                            const Result::ResultColor& resultColor) {
    // The knock-out is tested first, so a score of "-1" reads "Eliminated" whatever the amount
    // won.
    if (KnockedOut(data.countScore)) {
        Fill(index, data.playerName, data.userName, data.avatar, "K.O.", "Eliminated", resultColor);
    } else {
        // The amount alone decides the word here: 50 gives "Winner", 0 gives "Defeat".
        Fill(index, data.playerName, data.userName, data.avatar, data.countScore,
             data.winningAmount > 0 ? "Winner" : "Defeat", resultColor);
    }
}

// In the final standing playerStatus decides the outcome, in any letter case, and the amount won
// plays no part.
void ResultCell::ShowData_T_F(std::int32_t index, const RequestResponseModel::InitialPlayer& data,
                              const Result::ResultColor& resultColor) {
    std::string score;
    std::string outcome;
    if (SameStatus(data.playerStatus, "Winner")) {
        score = data.countScore;
        outcome = "Winner";
    } else if (SameStatus(data.playerStatus, "Defeat")) {
        score = KnockedOut(data.countScore) ? "K.O." : data.countScore;
        outcome = "Defeat";
    } else {
        // Any other status, an empty one included, lands here. The score stays blank unless it
        // says knocked out, as "-1" or as "K.O." itself: "12" is shown as nothing.
        score = KnockedOut(data.countScore) || SameStatus(data.countScore, "K.O.") ? "K.O." : "";
        outcome = "Eliminated";
    }
    Fill(index, data.playerName, data.userName, data.avatar, score, outcome, resultColor);
}

ludo::ViewTemplate ResultCell::Template() {
    return ludo::ViewTemplate("ResultCell", [](ludo::ViewObject& row) {
        row.SetSize({960, 130});
        auto& cell = row.AddComponent<ResultCell>();
        auto& back = row.AddComponent<ludo::Image>();
        back.sprite.name = "RoundedRow";
        cell.background = ludo::MakeHandle(&back);
        // All text columns share height and font, and take their x from the header's constants so
        // that the heads of a list can line up with them.
        const auto place = [&row](const char* name, float x, float width) -> ludo::TextLabel& {
            auto& label = ViewLayout::Place(row, name, {x, 2}, {width, 60}).AddComponent<ludo::TextLabel>();
            label.fontSize = 34;
            // A long name ends in an ellipsis rather than running into the score.
            label.overflow = ludo::TextLabel::Overflow::Ellipsis;
            return label;
        };
        // The dereference relies on Place having given the object an Image for the sprite name
        // passed to it.
        auto& ring =
            *ViewLayout::Place(row, "outline", {0, 2}, {960, 100}, "RowOutline").GetComponent<ludo::Image>();
        cell.outline = ludo::MakeHandle(&ring);
        cell.rank_Text = ludo::MakeHandle(&place("rank_Text", kRankX, 70));
        cell.profile_Image = ViewLayout::Avatar(row, "profile_Image", {kAvatarX, 2}, {84, 84});
        cell.name_Text = ludo::MakeHandle(&place("name_Text", kNameX, 330));
        cell.score_Text = ludo::MakeHandle(&place("score_Text", kScoreX, 120));
        cell.wining_Text = ludo::MakeHandle(&place("wining_Text", kAmountX, 200));
    });
}
