#include "tests/support/FairDiceGame.h"

#include <cstdio>
#include <fstream>

namespace ludo::testing {
namespace {

void Replace(std::string& text, const std::string& from, const std::string& to) {
    if (const auto at = text.find(from); at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
}

bool Is(const std::string& line, const char* action) {
    return line.find(std::string("\"action\":\"") + action + "\"") != std::string::npos;
}

}  // namespace

FairDiceGame::FairDiceGame(const std::filesystem::path& recordedGame) {
    for (std::size_t i = 0; i < seed_.size(); ++i) {
        seed_[i] = static_cast<std::uint8_t>(7 * i + 3);
    }
    std::ifstream file(recordedGame);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty()) {
            plain_.push_back(line);
        }
    }
}

std::vector<std::string> FairDiceGame::Messages(int alteredRoll) const {
    const FairDice dice(seed_, "table-1");
    std::vector<std::string> game;
    int roll = 0;
    for (std::string line : plain_) {
        if (Is(line, "TableDetail")) {
            Replace(line, "\"limit\":\"StrategyMode\"", "\"limit\":\"NoLimit\"");
        } else if (Is(line, "GameStart")) {
            line.insert(1, "\"diceCommitment\":\"" + Commitment() + "\",");
        } else if (Is(line, "DiceRolled")) {
            ++roll;
            const int fair = dice.Roll(static_cast<std::uint64_t>(roll));
            const int shown = roll == alteredRoll ? fair % 6 + 1 : fair;
            for (const char* recorded : {"\"diceNumber\":5", "\"diceNumber\":6"}) {
                Replace(line, recorded, "\"diceNumber\":" + std::to_string(shown));
            }
            line.insert(1, "\"rollNumber\":" + std::to_string(roll) + ",\"rollChairId\":2,");
        } else if (Is(line, "Result")) {
            line.insert(1, "\"diceSeed\":\"" + SeedHex() + "\",");
        }
        game.push_back(line);
    }
    return game;
}

std::string FairDiceGame::Trace(const std::vector<std::string>& messages, double spacing) {
    std::string trace;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        char t[32];
        std::snprintf(t, sizeof t, "%.3f", spacing * static_cast<double>(i));
        trace += std::string("{\"t\":") + t + ",\"kind\":\"message\",\"body\":" + messages[i] + "}\n";
    }
    return trace;
}

}  // namespace ludo::testing
