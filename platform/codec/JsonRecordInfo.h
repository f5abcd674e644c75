#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/codec/JsonField.h"

namespace ludo {

// The description of one record type that the JSON mapper works from: its name for error texts, its
// field list in writing order, and the few typed operations the mapper needs on members that hold
// records of this type (a std::shared_ptr<R> or a std::vector<std::shared_ptr<R>>).
struct JsonRecordInfo {
    std::string_view name;
    std::span<const JsonField> fields;

    // On a std::shared_ptr<R> member: the record, after making a default one when the member is null.
    void* (*recordFor)(void* pointer);
    // On a std::shared_ptr<R> member: the record, or null.
    const void* (*getRecord)(const void* pointer);
    // On a std::vector<std::shared_ptr<R>> member.
    void (*clearList)(void* list, std::size_t reserve);
    void* (*appendRecord)(void* list);
    // The record at `index`, appended as a new default record when the list is that short (or made
    // where the list holds null); and the list cut to `size` records.
    void* (*recordAt)(void* list, std::size_t index);
    void (*truncateList)(void* list, std::size_t size);
    std::size_t (*listSize)(const void* list);
    const void* (*listAt)(const void* list, std::size_t index);

    // Describes R with the given field list; the list must outlive the description (declare it static).
    template <class R>
    static JsonRecordInfo Of(std::string_view name, std::span<const JsonField> fields) {
        using Pointer = std::shared_ptr<R>;
        using List = std::vector<Pointer>;
        return JsonRecordInfo{
            name,
            fields,
            [](void* p) -> void* {
                auto& member = *static_cast<Pointer*>(p);
                if (!member) {
                    member = std::make_shared<R>();
                }
                return member.get();
            },
            [](const void* p) -> const void* { return static_cast<const Pointer*>(p)->get(); },
            [](void* p, std::size_t reserve) {
                auto& list = *static_cast<List*>(p);
                list.clear();
                list.reserve(reserve);
            },
            [](void* p) -> void* { return static_cast<List*>(p)->emplace_back(std::make_shared<R>()).get(); },
            [](void* p, std::size_t i) -> void* {
                auto& list = *static_cast<List*>(p);
                if (i >= list.size()) {
                    // Lists of records are short (chairs, tokens): room for four from the first.
                    if (list.capacity() == 0) {
                        list.reserve(4);
                    }
                    return list.emplace_back(std::make_shared<R>()).get();
                }
                if (!list[i]) {
                    list[i] = std::make_shared<R>();
                }
                return list[i].get();
            },
            [](void* p, std::size_t size) {
                auto& list = *static_cast<List*>(p);
                if (size < list.size()) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(size), list.end());
                }
            },
            [](const void* p) { return static_cast<const List*>(p)->size(); },
            [](const void* p, std::size_t i) -> const void* {
                return (*static_cast<const List*>(p))[i].get();
            },
        };
    }
};

}  // namespace ludo
