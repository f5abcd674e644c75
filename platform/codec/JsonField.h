#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ludo {

struct JsonRecordInfo;

// What a record member holds, as far as the JSON mapper cares. The kind follows from the member's C++
// type, so a field list cannot declare a kind that disagrees with its member.
enum class JsonKind : std::uint8_t {
    Int32,
    Int64,
    Float32,
    Float64,
    Bool,
    String,
    Record,             // std::shared_ptr<R>; null is written as null
    RecordList,         // std::vector<std::shared_ptr<R>>
    Int32List,          // std::vector<std::int32_t>
    Float32List,        // std::vector<float>
    OptionalInt32List,  // std::optional<std::vector<std::int32_t>>; absent is written as null
};

namespace json_detail {

template <class M>
struct MemberTraits;
template <class C, class T>
struct MemberTraits<T C::*> {
    using Class = C;
    using Type = T;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class R>
struct IsSharedPtr<std::shared_ptr<R>> : std::true_type {
    using Element = R;
};

template <class T>
struct IsRecordList : std::false_type {};
template <class R>
struct IsRecordList<std::vector<std::shared_ptr<R>>> : std::true_type {
    using Element = R;
};

template <class T>
constexpr JsonKind KindOf() {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return JsonKind::Int32;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return JsonKind::Int64;
    } else if constexpr (std::is_same_v<T, float>) {
        return JsonKind::Float32;
    } else if constexpr (std::is_same_v<T, double>) {
        return JsonKind::Float64;
    } else if constexpr (std::is_same_v<T, bool>) {
        return JsonKind::Bool;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return JsonKind::String;
    } else if constexpr (IsSharedPtr<T>::value) {
        return JsonKind::Record;
    } else if constexpr (IsRecordList<T>::value) {
        return JsonKind::RecordList;
    } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
        return JsonKind::Int32List;
    } else if constexpr (std::is_same_v<T, std::vector<float>>) {
        return JsonKind::Float32List;
    } else if constexpr (std::is_same_v<T, std::optional<std::vector<std::int32_t>>>) {
        return JsonKind::OptionalInt32List;
    } else {
        static_assert(sizeof(T) == 0, "this member type has no JSON mapping");
    }
}

template <auto Member>
void* Access(void* record) {
    using Class = typename MemberTraits<decltype(Member)>::Class;
    return &(static_cast<Class*>(record)->*Member);
}

constexpr std::uint64_t NameWord(std::string_view name, std::size_t from) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8 && from + i < name.size(); ++i) {
        word |= std::uint64_t{static_cast<unsigned char>(name[from + i])} << (8 * i);
    }
    return word;
}

template <class R>
const JsonRecordInfo& InfoOf() {
    return R::JsonInfo();
}

}  // namespace json_detail

// One member of a record: its JSON name, its kind and how to reach it in a record of the owning type.
// Field lists are arrays of these, in the order the writer emits them.
struct JsonField {
    std::string_view name;
    JsonKind kind;
    void* (*member)(void* record);
    // The nested record's description, for Record and RecordList members.
    const JsonRecordInfo& (*nested)();
    // The first sixteen bytes of the name as two little-endian words (zero past its end), so that a
    // reader can match a key against the name without a call to compare the bytes.
    std::uint64_t head[2];

    const void* Member(const void* record) const { return member(const_cast<void*>(record)); }

    // Declares the member `Member` under the JSON name `name`, e.g. JsonField::Of<&Chair::index>("index").
    template <auto Member>
    static constexpr JsonField Of(std::string_view name) {
        using Type = typename json_detail::MemberTraits<decltype(Member)>::Type;
        constexpr JsonKind kind = json_detail::KindOf<Type>();
        const JsonRecordInfo& (*nested)() = nullptr;
        if constexpr (kind == JsonKind::Record) {
            nested = &json_detail::InfoOf<typename json_detail::IsSharedPtr<Type>::Element>;
        } else if constexpr (kind == JsonKind::RecordList) {
            nested = &json_detail::InfoOf<typename json_detail::IsRecordList<Type>::Element>;
        }
        return JsonField{name,
                         kind,
                         &json_detail::Access<Member>,
                         nested,
                         {json_detail::NameWord(name, 0), json_detail::NameWord(name, 8)}};
    }
};

}  // namespace ludo
