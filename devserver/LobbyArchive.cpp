/*
 * Packs a folder tree and a generated configuration into a zip held wholly in memory. Build()
 * first reads every file it accepts into a map from archive name to content, then Zip() turns that
 * map into bytes through libzip. Both report failure as an empty string with the reason in
 * `error`.
 */
#include "devserver/LobbyArchive.h"

#include <zip.h>

#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace ludo::devserver {
namespace {

constexpr const char* kFolder = "ludo/";

bool ReadWhole(const std::filesystem::path& file, std::string& content) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// `entries` must stay unchanged until zip_close() returns, because libzip is given pointers into
// its strings, not copies, and reads them only when the archive is written.
std::string Zip(const std::map<std::string, std::string>& entries, std::string& error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    if (memory == nullptr) {
        error = "cannot make an archive in memory";
        return {};
    }
    // The source outlives zip_close, so that the finished bytes can be read back from it.
    zip_source_keep(memory);
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &zipError);
    if (archive == nullptr) {
        zip_source_free(memory);
        error = "cannot make an archive in memory";
        return {};
    }
    for (const auto& [name, content] : entries) {
        zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (data == nullptr || zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add() takes over the data source only when it succeeds, so after a failure
            // it is still ours to free. The message is built before zip_discard(), which destroys
            // the archive that holds the error text.
            zip_source_free(data);
            error = "cannot add " + name + " to the archive: " + zip_strerror(archive);
            zip_discard(archive);
            zip_source_free(memory);
            return {};
        }
    }
    if (zip_close(archive) != 0) {
        error = std::string("cannot finish the archive: ") + zip_strerror(archive);
        // A failed zip_close() leaves the archive open, so it has to be discarded explicitly.
        zip_discard(archive);
        zip_source_free(memory);
        return {};
    }
    std::string bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(memory, &stat) == 0 && zip_source_open(memory) == 0) {
        bytes.resize(stat.size);
        const zip_int64_t got = zip_source_read(memory, bytes.data(), bytes.size());
        // A failed read returns -1; shrinking to 0 then lets the check for empty bytes below
        // report it.
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        zip_source_close(memory);
    }
    zip_source_free(memory);
    if (bytes.empty()) {
        error = "cannot read the finished archive";
    }
    return bytes;
}

}  // namespace

std::string LobbyArchive::Build(const std::filesystem::path& folder, const std::string& configJson,
                                std::string& error) {
    std::map<std::string, std::string> entries;
    std::error_code failure;
    std::filesystem::recursive_directory_iterator walk(folder, failure);
    if (failure) {
        error = "cannot read the lobby folder " + folder.string() + ": " + failure.message();
        return {};
    }
    for (const auto end = std::filesystem::recursive_directory_iterator(); walk != end;
         walk.increment(failure)) {
        if (failure) {
            error = "cannot read the lobby folder " + folder.string() + ": " + failure.message();
            return {};
        }
        // is_regular_file() follows symbolic links, so a link to a file would pass it; the second
        // test keeps such links out.
        if (!walk->is_regular_file(failure) || walk->is_symlink(failure)) {
            continue;
        }
        // The generic form has forward slashes on every platform, as zip entry names require.
        const std::string relative = walk->path().lexically_relative(folder).generic_string();
        std::string content;
        if (!ReadWhole(walk->path(), content)) {
            error = "cannot read " + walk->path().string();
            return {};
        }
        entries[kFolder + relative] = std::move(content);
    }
    // Written after the walk, so it replaces a config.json that lies at the top of the folder.
    entries[std::string(kFolder) + "config.json"] = configJson;
    return Zip(entries, error);
}

}  // namespace ludo::devserver
