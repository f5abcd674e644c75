/*
 * Keeps finished games as files whose names carry the end time, so sorting by name is sorting by
 * time and no separate index is needed. Store picks a free id, writes a header line followed by
 * the message lines, then prunes. Listing and pruning both go through Files, which accepts only
 * regular files with the right extension and a well-formed id, so other files in the folder are
 * neither listed nor removed. The folder is read afresh on each call; the object itself holds only
 * its path.
 */
#include "protocol/HandHistory.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/codec/JsonMapper.h"

namespace {

using ludo::JsonField;
using ludo::JsonRecordInfo;
namespace fs = std::filesystem;

// Ids are made here ("g", 16 digits, and "-N" for a second game of the same millisecond), but the page
// hands them back: nothing else ever names a file.
bool IsId(const std::string& id) {
    // Empty text is refused, so an id ending in a bare "-" does not pass.
    const auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // 17 characters are "g" and 16 digits; the limit of 24 leaves room for "-" and up to six more
    // digits. The length is tested first, which keeps the indexing and substr calls below in
    // range.
    if (id.size() < 17 || id.size() > 24 || id[0] != 'g' || !digits(std::string_view(id).substr(1, 16))) {
        return false;
    }
    return id.size() == 17 || (id[17] == '-' && digits(std::string_view(id).substr(18)));
}

// "g" and the end time in milliseconds, zero-padded, so that the names sort as the games ended.
std::string IdOf(std::int64_t endedAt) {
    // A negative time counts as 0, so no minus sign gets into the digits. For example,
    // 1700000000000 has 13 digits and gets three zeros: "g0001700000000000".
    std::string digits = std::to_string(std::max<std::int64_t>(endedAt, 0));
    return "g" + std::string(digits.size() < 16 ? 16 - digits.size() : 0, '0') + digits;
}

}  // namespace

const JsonRecordInfo& HandHistory::Dice::JsonInfo() {
    using R = Dice;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::outcome>("outcome"),           JsonField::Of<&R::reason>("reason"),
        JsonField::Of<&R::commitment>("commitment"),     JsonField::Of<&R::seed>("seed"),
        JsonField::Of<&R::rollsChecked>("rollsChecked"), JsonField::Of<&R::rollsMissing>("rollsMissing"),
    };
    // Static like the field table, so the returned reference stays valid after the call and the
    // record is built once.
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("HandHistory::Dice", fields);
    return info;
}

const JsonRecordInfo& HandHistory::Game::JsonInfo() {
    using R = Game;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::kind>("kind"),
        JsonField::Of<&R::id>("id"),
        JsonField::Of<&R::endedAt>("endedAt"),
        JsonField::Of<&R::tableId>("tableId"),
        JsonField::Of<&R::templateId>("templateId"),
        JsonField::Of<&R::gameSessionId>("gameSessionId"),
        JsonField::Of<&R::mode>("mode"),
        JsonField::Of<&R::playerCount>("playerCount"),
        JsonField::Of<&R::betAmount>("betAmount"),
        JsonField::Of<&R::feeAmount>("feeAmount"),
        JsonField::Of<&R::gamePoolPrize>("gamePoolPrize"),
        JsonField::Of<&R::playerId>("playerId"),
        JsonField::Of<&R::moves>("moves"),
        JsonField::Of<&R::truncated>("truncated"),
        JsonField::Of<&R::seats>("seats"),
        JsonField::Of<&R::standing>("standing"),
        JsonField::Of<&R::dice>("dice"),
    };
    // The names in the table above are the keys of the stored header line, so renaming one affects
    // how files already on disk are read.
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("HandHistory::Game", fields);
    return info;
}

HandHistory::HandHistory(fs::path folder) : folder_(std::move(folder)) {}

HandHistory HandHistory::InDataFolder() {
    return HandHistory(ludo::DataFolder::Path() / kFolder);
}

bool HandHistory::Store(Game& game, const std::string& messageLines, std::string* error) {
    if (!ludo::DataFolder::Ensure(folder_)) {
        if (error != nullptr) {
            *error = "cannot create " + folder_.string();
        }
        return false;
    }
    // Set here whatever the caller left in it, because List passes over a header of another kind.
    game.kind = "game";
    game.id = IdOf(game.endedAt);
    // Two games that end in the same millisecond keep both.
    for (int n = 2; fs::exists(folder_ / (game.id + kExtension)); ++n) {
        // Built from the time again on each round, so suffixes don't pile up: "-2", then "-3", not
        // "-2-3".
        game.id = IdOf(game.endedAt) + "-" + std::to_string(n);
    }
    // The header must stay on one line of its own, since List reads up to the first line break and
    // parses just that.
    const std::string text = ludo::JsonMapper::Write(Game::JsonInfo(), &game) + "\n" + messageLines;
    if (!ludo::AtomicFile::Write(folder_ / (game.id + kExtension), text, {}, error)) {
        return false;
    }
    // Reached only after a successful write, so a failed store costs no older game.
    Prune();
    return true;
}

std::vector<fs::path> HandHistory::Files() const {
    std::vector<fs::path> files;
    std::error_code failed;
    // The error_code forms don't throw: a missing folder gives an empty list, and an error part
    // way ends the walk with what was found so far.
    for (fs::directory_iterator it(folder_, failed), end; !failed && it != end; it.increment(failed)) {
        const fs::path& path = it->path();
        if (path.extension() == kExtension && IsId(path.stem().string()) && it->is_regular_file(failed)) {
            files.push_back(path);
        }
    }
    // Descending names put the newest first; Prune and List both rely on this order.
    std::sort(files.begin(), files.end(), std::greater<>());
    return files;
}

void HandHistory::Prune() const {
    const std::vector<fs::path> files = Files();
    // With 52 files, indexes 50 and 51 go, the two oldest. A file that cannot be removed is left
    // and comes up again at the next prune.
    for (std::size_t i = kKept; i < files.size(); ++i) {
        std::error_code ignored;
        fs::remove(files[i], ignored);
    }
}

std::vector<HandHistory::Game> HandHistory::List() const {
    std::vector<Game> games;
    for (const fs::path& file : Files()) {
        std::ifstream in(file, std::ios::binary);
        std::string first;
        if (!std::getline(in, first)) {
            continue;
        }
        auto game = ludo::JsonMapper::Parse<Game>(first);
        // The id must match the file name, so that an id from the list leads FileOf back to the
        // same file.
        if (game && game->kind == "game" && game->id == file.stem().string()) {
            games.push_back(std::move(*game));
        }
    }
    return games;
}

std::string HandHistory::ListJson() const {
    std::string json = "[";
    for (const Game& game : List()) {
        // Longer than "[" means a game has already been written, so a comma is due.
        if (json.size() > 1) {
            json += ',';
        }
        json += ludo::JsonMapper::Write(Game::JsonInfo(), &game);
    }
    return json + "]";
}

fs::path HandHistory::FileOf(const std::string& id) const {
    // Checked before the path is built, so an id holding separators or ".." cannot lead out of the
    // folder.
    if (!IsId(id)) {
        return {};
    }
    fs::path file = folder_ / (id + kExtension);
    std::error_code failed;
    return fs::is_regular_file(file, failed) ? file : fs::path();
}
