/*
 * Opens a zip from memory or from a file through the libzip function table, lists its entries and
 * streams their unpacked bytes to a callback. Either way of opening first closes what was open,
 * clears the old error and binds the library. Entries and ReadEntry then work on the one open
 * handle until Close, and a failing open or read leaves its reason in error_.
 */
#include "platform/codec/ZipArchive.h"

#include <sys/stat.h>

#include "platform/codec/ZipLibrary.h"

namespace ludo {

ZipArchive::~ZipArchive() {
    Close();
}

// Copies the text, which matters for messages owned by a zip_error_t: they must be taken before
// error_fini releases them.
void ZipArchive::SetError(std::string_view what) {
    error_ = std::string(what);
}

bool ZipArchive::Bind() {
    std::string missing;
    zip_ = ZipLibrary::Get(&missing);
    if (zip_ == nullptr) {
        SetError("zip archives cannot be read: " + missing);
    }
    return zip_ != nullptr;
}

bool ZipArchive::Open(std::span<const char> buffer) {
    Close();
    error_.clear();
    if (!Bind()) {
        return false;
    }
    const ZipLibrary& zip = *zip_;
    zip_error_t error;
    zip.error_init(&error);
    // The source does not copy the buffer and does not free it (freep 0).
    zip_source_t* source = zip.source_buffer_create(buffer.data(), buffer.size(), 0, &error);
    if (source == nullptr) {
        SetError(zip.error_strerror(&error));
        zip.error_fini(&error);
        return false;
    }
    // ZIP_CHECKCONS makes libzip compare the archive's headers with each other and refuse one that
    // is inconsistent. On success the archive owns the source.
    archive_ = zip.open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive_ == nullptr) {
        SetError(zip.error_strerror(&error));
        // Without an archive the source is still ours to free.
        zip.source_free(source);
        zip.error_fini(&error);
        return false;
    }
    zip.error_fini(&error);
    return true;
}

bool ZipArchive::OpenFile(const std::filesystem::path& path) {
    Close();
    error_.clear();
    if (!Bind()) {
        return false;
    }
    const ZipLibrary& zip = *zip_;
    int code = 0;
    archive_ = zip.open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive_ == nullptr) {
        zip_error_t error;
        zip.error_init_with_code(&error, code);
        SetError(zip.error_strerror(&error));
        zip.error_fini(&error);
        return false;
    }
    return true;
}

// Clearing the handle makes a second call harmless, as when the destructor follows an explicit
// Close. The error text is kept.
void ZipArchive::Close() {
    if (archive_ != nullptr) {
        // Read-only: nothing is written back; the source goes with the archive.
        zip_->discard(archive_);
        archive_ = nullptr;
    }
}

std::vector<ZipArchive::Entry> ZipArchive::Entries() {
    std::vector<Entry> entries;
    if (archive_ == nullptr) {
        return entries;
    }
    const zip_int64_t count = zip_->get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_->stat_init(&stat);
        const auto index = static_cast<zip_uint64_t>(i);
        // Names are taken as stored: the extractor judges them, libzip should not guess an encoding.
        if (zip_->stat_index(archive_, index, ZIP_FL_ENC_RAW, &stat) != 0 ||
            (stat.valid & ZIP_STAT_NAME) == 0) {
            continue;
        }
        Entry entry;
        entry.index = index;
        entry.name = stat.name;
        // An unknown size is listed as 0, so 0 does not prove that the entry is empty.
        entry.size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
        entry.isDirectory = !entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\');
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Only archives made on Unix keep a file mode in the upper 16 bits of the attributes. For
        // example, 0xA1FF0000 shifted down gives 0xA1FF, octal 120777, a symbolic link. For other
        // systems the name alone decides whether it is a directory.
        if (zip_->file_get_external_attributes(archive_, index, 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX) {
            const auto mode = static_cast<mode_t>(attributes >> 16);
            entry.isSymlink = S_ISLNK(mode);
            entry.isDirectory = entry.isDirectory || S_ISDIR(mode);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool ZipArchive::ReadEntry(std::uint64_t index, const Sink& sink) {
    if (archive_ == nullptr) {
        SetError("archive is not open");
        return false;
    }
    zip_file_t* file = zip_->fopen_index(archive_, index, 0);
    if (file == nullptr) {
        SetError(zip_->strerror(archive_));
        return false;
    }
    char buffer[kCopyBufferSize];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_->fread(file, buffer, sizeof(buffer));
        if (got < 0) {
            SetError(zip_->file_strerror(file));
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        // The sink gets data before the checksum is known, so a caller must not rely on what it
        // has gathered until ReadEntry returns true.
        if (!sink(std::span<const char>(buffer, static_cast<std::size_t>(got)))) {
            SetError("entry refused by the reader");
            ok = false;
            break;
        }
    }
    // A wrong CRC shows only when the entry is closed after its last byte.
    if (zip_->fclose(file) != 0 && ok) {
        SetError(zip_->strerror(archive_));
        ok = false;
    }
    return ok;
}

}  // namespace ludo
