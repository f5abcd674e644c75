/*
 * Collects entries in call order and builds the archive only when Bytes is called. Bytes has
 * libzip write into a growing memory buffer, closes the archive, which is when the data is
 * produced, and reads the buffer back. It leaves the collected entries unchanged.
 */
#include "tests/support/TestZip.h"

#include <sys/stat.h>
#include <zip.h>

namespace ludo::testing {

TestZip& TestZip::File(std::string name, std::string content) {
    items_.push_back({Item::Kind::File, std::move(name), std::move(content)});
    return *this;
}

TestZip& TestZip::Directory(std::string name) {
    items_.push_back({Item::Kind::Directory, std::move(name), {}});
    return *this;
}

TestZip& TestZip::Symlink(std::string name, std::string target) {
    items_.push_back({Item::Kind::Symlink, std::move(name), std::move(target)});
    return *this;
}

std::string TestZip::Bytes() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (memory == nullptr) {
        return {};
    }
    // The archive's source is kept past zip_close so that its new bytes can be read back.
    zip_source_keep(memory);
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_source_free(memory);
        return {};
    }
    for (const Item& item : items_) {
        zip_int64_t index = -1;
        if (item.kind == Item::Kind::Directory) {
            index = zip_dir_add(archive, item.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            // The final 0 tells libzip not to free the data. It isn't copied either, so items_
            // must stay unchanged until zip_close has read it.
            zip_source_t* data = zip_source_buffer(archive, item.content.data(), item.content.size(), 0);
            // Overwriting lets a repeated name replace the earlier entry. The archive owns `data`
            // once the add succeeds, so only a failed add frees it here.
            index = zip_file_add(archive, item.name.c_str(), data, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
            if (index < 0) {
                zip_source_free(data);
            }
        }
        if (index >= 0 && item.kind == Item::Kind::Symlink) {
            // A link is stored as a file whose content is the target; the Unix mode in the upper
            // 16 bits of the attributes makes it a link.
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    std::string bytes;
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(memory);
        return {};
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(memory, &stat) == 0 && zip_source_open(memory) == 0) {
        bytes.resize(stat.size);
        const zip_int64_t got = zip_source_read(memory, bytes.data(), bytes.size());
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        zip_source_close(memory);
    }
    zip_source_free(memory);
    return bytes;
}

}  // namespace ludo::testing
