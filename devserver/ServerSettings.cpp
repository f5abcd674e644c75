/*
 * Reads the pool templates and versions from JSON and accepts them only when all the templates
 * pass. Load hands a file's text to Parse, which maps it, runs Check on the templates and refuses
 * repeated ids; Defaults sends the built-in text the same way. Failures in Load and Parse come
 * back as an empty optional with the reason in `error`.
 */
#include "devserver/ServerSettings.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/codec/JsonMapper.h"

namespace ludo::devserver {
namespace {

// Defaults dereferences the parsed result without a test, so an edit here must still satisfy
// Check: turns-4, for one, has 3 winners and 3 shares, 50 + 30 + 20 = 100.
constexpr const char* kDefaults = R"({"templates": [
  {"templateId": "classic-4", "limit": "NoLimit", "playerCount": 4, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 2, "everyWinnerWinningPercentage": [70, 30], "limitValue": 0, "turnTime": 15},
  {"templateId": "classic-2", "limit": "NoLimit", "playerCount": 2, "betAmount": 5, "feeAmount": 0.5,
   "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 0, "turnTime": 15},
  {"templateId": "turns-4", "limit": "TurnLimit", "playerCount": 4, "betAmount": 20, "feeAmount": 2,
   "totalNumberOfWinners": 3, "everyWinnerWinningPercentage": [50, 30, 20], "limitValue": 10, "turnTime": 10},
  {"templateId": "time-3", "limit": "TimeLimit", "playerCount": 3, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 2, "everyWinnerWinningPercentage": [60, 40], "limitValue": 300, "turnTime": 10},
  {"templateId": "strategy-2", "limit": "StrategyMode", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 8, "turnTime": 10}
]})";

// Template ids travel in requests, logs and file names of tools: letters, digits, '-', '_' and '.'.
bool IsPlainId(std::string_view id) {
    if (id.empty() || id.size() > 64) {
        return false;
    }
    for (char c : id) {
        // Spelled-out ranges, unlike isalnum, do not depend on the locale.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.';
        if (!plain) {
            return false;
        }
    }
    return true;
}

}  // namespace

const JsonRecordInfo& ServerSettings::JsonInfo() {
    using R = ServerSettings;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::templates>("templates"),
        JsonField::Of<&R::versions>("versions"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("ServerSettings", fields);
    return info;
}

// Returns the first rule broken, or an empty string when the template passes. The mode is parsed
// early because the limit rules further down depend on it.
std::string ServerSettings::Check(const PoolTemplate& t) {
    if (!IsPlainId(t.templateId)) {
        return "a template id must be 1 to 64 letters, digits, '-', '_' or '.'";
    }
    std::optional<GameMode> mode = ParseGameMode(t.limit);
    if (!mode) {
        return "limit must be \"NoLimit\", \"TurnLimit\", \"TimeLimit\" or \"StrategyMode\"";
    }
    if (t.playerCount < 2 || t.playerCount > 4) {
        return "playerCount must be 2, 3 or 4";
    }
    // Written as !(x >= 0) so that a NaN, for which x >= 0 is false, is refused too.
    if (!(t.betAmount >= 0) || !(t.feeAmount >= 0) || t.feeAmount > t.betAmount) {
        return "betAmount and feeAmount must not be negative, and the fee not above the bet";
    }
    if (t.totalNumberOfWinners < 1 || t.totalNumberOfWinners > t.playerCount) {
        return "totalNumberOfWinners must be between 1 and playerCount";
    }
    if (static_cast<int>(t.everyWinnerWinningPercentage.size()) != t.totalNumberOfWinners) {
        return "everyWinnerWinningPercentage needs one share per winner";
    }
    double sum = 0;
    for (float share : t.everyWinnerWinningPercentage) {
        if (!(share >= 0)) {
            return "a winner's share must not be negative";
        }
        sum += share;
    }
    // Leaves room for rounding in fractional shares: three of 33.333 sum to 99.999 and pass, three
    // of 33.3 sum to 99.9 and do not.
    if (std::abs(sum - 100) > 0.01) {
        return "the winners' shares must add up to 100";
    }
    // NoLimit is exempt, so its templates may keep a limitValue of 0, as the defaults do.
    if (*mode != GameMode::NoLimit && !(t.limitValue >= 1)) {
        return "limitValue must be at least 1 in this mode";
    }
    // Rounds are whole, so 10 passes and 10.5 does not; TimeLimit is left out and may be
    // fractional or above 1000.
    if ((*mode == GameMode::TurnLimit || *mode == GameMode::StrategyMode) &&
        (t.limitValue != std::floor(t.limitValue) || t.limitValue > 1000)) {
        return "limitValue must be a whole number of rounds, at most 1000";
    }
    if (t.turnTime < 1 || t.turnTime > 3600) {
        return "turnTime must be 1 to 3600 seconds";
    }
    return {};
}

std::optional<ServerSettings> ServerSettings::Parse(std::string_view json, std::string& error) {
    JsonReadStatus status;
    auto settings = JsonMapper::Parse<ServerSettings>(json, &status);
    if (!settings) {
        error = status.error;
        return std::nullopt;
    }
    // A document that was mapped but left issues is refused as well; only the first issue is
    // reported.
    if (!status.issues.empty()) {
        error = status.issues.front();
        return std::nullopt;
    }
    if (settings->templates.empty()) {
        error = "no pool templates";
        return std::nullopt;
    }
    std::set<std::string> ids;
    for (const auto& t : settings->templates) {
        if (std::string problem = Check(*t); !problem.empty()) {
            error = "template \"" + t->templateId + "\": " + problem;
            return std::nullopt;
        }
        // insert yields false for an id already in the set; unique ids let Find stop at its first
        // match.
        if (!ids.insert(t->templateId).second) {
            error = "template \"" + t->templateId + "\" appears twice";
            return std::nullopt;
        }
    }
    return std::move(*settings);
}

std::optional<ServerSettings> ServerSettings::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto settings = Parse(text.str(), error);
    if (!settings) {
        // Puts the path before Parse's reason, as in "server.json: no pool templates".
        error = path + ": " + error;
    }
    return settings;
}

ServerSettings ServerSettings::Defaults() {
    std::string error;
    return *Parse(kDefaults, error);
}

// Scans the list for an exact, case-sensitive match and returns null when there is none. The
// shared pointer keeps the template alive for the caller even after the settings object is gone.
std::shared_ptr<const PoolTemplate> ServerSettings::Find(std::string_view templateId) const {
    for (const auto& t : templates) {
        if (t->templateId == templateId) {
            return t;
        }
    }
    return nullptr;
}

}  // namespace ludo::devserver
