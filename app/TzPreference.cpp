/*
 * Keeps two texts on disk and turns each failed read into a default value. Both pass through the
 * same PathOf, WriteFile and ReadFile; the user record is also sealed before the write and opened
 * after the read, with the key that UserFileKey fetches. The functions here hold no state of their
 * own, so a read goes to the file again and a save or a read of an existing record asks the key
 * store again. PrepareUserKey may run first but need not, since the other calls fetch the key
 * themselves.
 */
#include "app/TzPreference.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "platform/AesGcm.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/KeyStore.h"
#include "platform/Log.h"
#include "platform/PlatformServices.h"
#include "platform/engine/WorkerThread.h"

namespace {

// A platform without a key store gives a failed Result like a key that could not be loaded, so
// saving and reading need to check only `ok`.
ludo::KeyStore::Result UserFileKey() {
    const auto& store = ludo::PlatformServices::Current().keyStore;
    if (!store) {
        return {false, {}, "no key store on this platform"};
    }
    return store->LoadOrCreateKey(TzPreference::kUserFileKeyName);
}

}  // namespace

std::filesystem::path TzPreference::PathOf(const std::string& key) {
    // The "{0}/{1}.json" form: the data path, '/', the key and ".json".
    return ludo::DataFolder::Path().string() + "/" + key + ".json";
}

bool TzPreference::WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    if (!ludo::DataFolder::Ensure(path.parent_path())) {
        ludo::Log::Error("Cannot create the data folder " + path.parent_path().string());
        return false;
    }
    // Written beside the file and renamed over it, so that a crash leaves the old value or the new one.
    std::string error;
    // Mode 0600 leaves the file readable and writable by its owner alone; the version file gets it
    // too, as both values are written here.
    if (!ludo::AtomicFile::Write(path, bytes, {.mode = 0600, .sync = true}, &error)) {
        ludo::Log::Error("Cannot write " + path.string() + ": " + error);
        return false;
    }
    return true;
}

bool TzPreference::ReadFile(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void TzPreference::Remove(const std::string& key) {
    // With an error code the call does not throw, and a file that is already gone is no error, so
    // removing twice does no harm.
    std::error_code ignored;
    std::filesystem::remove(PathOf(key), ignored);
}

bool TzPreference::saveHtmlVersion(const std::string& text) {
    return WriteFile(PathOf(kHtmlVersionKey), text);
}

std::string TzPreference::getHtmlVersion() {
    std::string text;
    // The default stands only for a file that cannot be opened; an empty file gives back an empty
    // text.
    if (!ReadFile(PathOf(kHtmlVersionKey), text)) {
        return "0.0";
    }
    return text;
}

void TzPreference::removeHtmlVersion() {
    Remove(kHtmlVersionKey);
}

void TzPreference::PrepareUserKey(ludo::WorkerThread& worker) {
    std::shared_ptr<ludo::KeyStore> store = ludo::PlatformServices::Current().keyStore;
    if (!store) {
        return;
    }
    // The job holds its own reference to the store, which so lives until the job ends. The key
    // itself is dropped here; a failure is only logged, and the later read or write asks again.
    worker.Run([store](std::stop_token) {
        const ludo::KeyStore::Result key = store->LoadOrCreateKey(kUserFileKeyName);
        if (!key.ok) {
            ludo::Log::Warning("The key of the stored user is not at hand: " + key.error);
        }
    });
}

bool TzPreference::saveLoggedInData(const std::string& text) {
    const ludo::KeyStore::Result key = UserFileKey();
    if (!key.ok) {
        // Never in clear: without a key the user simply logs in again next time.
        ludo::Log::Error("The logged-in user is not stored: " + key.error);
        return false;
    }
    const ludo::AesGcm::Result sealed = ludo::AesGcm::Seal(key.key, text);
    if (!sealed.ok) {
        ludo::Log::Error("The logged-in user is not stored: " + sealed.error);
        return false;
    }
    return WriteFile(PathOf(kLoggedInDataKey), sealed.bytes);
}

std::string TzPreference::getLoggedInData() {
    const std::filesystem::path path = PathOf(kLoggedInDataKey);
    std::string sealed;
    // The file is read before the key is asked for, so a run with no stored user returns without
    // touching the key store.
    if (!ReadFile(path, sealed)) {
        return "";
    }
    const ludo::KeyStore::Result key = UserFileKey();
    if (!key.ok) {
        ludo::Log::Error("The stored user cannot be read: " + key.error);
        return "";
    }
    const ludo::AesGcm::Result opened = ludo::AesGcm::Open(key.key, sealed);
    if (!opened.ok) {
        ludo::Log::Warning("The stored user in " + path.string() + " cannot be read (" + opened.error +
                           "); it counts as no stored user");
        return "";
    }
    return opened.bytes;
}

void TzPreference::removeLoggedInData() {
    Remove(kLoggedInDataKey);
}
