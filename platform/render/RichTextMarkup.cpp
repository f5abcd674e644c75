/*
 * Rewrites tagged label text as pango markup in one left-to-right pass. ToPango hands each
 * bracketed piece to ParseTag: a recognised opener is written out and pushed on a stack, a
 * recognised closer goes to Close, and the remaining characters pass through AppendEscaped. The
 * stack is what lets overlapping tags come out properly nested.
 */
#include "platform/render/RichTextMarkup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/engine/Color.h"

namespace ludo {

namespace {

enum class TagKind { Color, Size, Bold };

struct OpenTag {
    TagKind kind;
    // The opening markup exactly as it was written out, so that Close can write it again when it
    // reopens the tag.
    std::string markup;
};

struct ParsedTag {
    bool closing = false;
    TagKind kind = TagKind::Color;
    std::string markup;
};

void AppendEscaped(std::string& out, char c) {
    switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
    }
}

std::optional<std::string> ColorSpan(std::string_view hex) {
    const std::optional<Color> color = Color::FromHex(hex);
    if (!color || hex.front() != '#') {
        return std::nullopt;
    }
    std::string span = "<span foreground=\"#" + std::string(hex.substr(1, 6)) + "\"";
    if (hex.size() == 9) {
        // Pango takes alpha from 1 to 65535; a fully transparent run still keeps its place in the line.
        const long alpha = std::max(1L, std::lround(color->a * 65535.0f));
        span += " fgalpha=\"" + std::to_string(alpha) + "\"";
    }
    return span + ">";
}

std::optional<std::string> SizeSpan(std::string_view value) {
    double size = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The number must fill the whole value, so "12px" is refused, and writing the test as !(size >
    // 0) refuses NaN too. A value of "12.5" passes and becomes 12800.
    if (error != std::errc() || end != value.data() + value.size() || !(size > 0) || size > 1000) {
        return std::nullopt;
    }
    // The layouts run at 72 dots per inch, so a point is a layout pixel; pango counts 1024ths of one.
    return "<span size=\"" + std::to_string(std::lround(size * 1024)) + "\">";
}

std::optional<ParsedTag> ParseTag(std::string_view tag) {
    if (tag == "</color>") {
        return ParsedTag{true, TagKind::Color, {}};
    }
    if (tag == "</size>") {
        return ParsedTag{true, TagKind::Size, {}};
    }
    if (tag == "</b>") {
        return ParsedTag{true, TagKind::Bold, {}};
    }
    if (tag == "<b>") {
        return ParsedTag{false, TagKind::Bold, "<b>"};
    }
    // The caller passes the text from '<' through '>', so there are at least two characters, and
    // "<>" leaves an empty inner part.
    const std::string_view inner = tag.substr(1, tag.size() - 2);
    if (inner.starts_with('#') && (inner.size() == 7 || inner.size() == 9)) {
        if (auto span = ColorSpan(inner)) {
            return ParsedTag{false, TagKind::Color, *span};
        }
        return std::nullopt;
    }
    if (inner.starts_with("size=")) {
        if (auto span = SizeSpan(inner.substr(5))) {
            return ParsedTag{false, TagKind::Size, *span};
        }
    }
    return std::nullopt;
}

std::string_view CloserOf(const OpenTag& tag) {
    return tag.kind == TagKind::Bold ? "</b>" : "</span>";
}

// With bold and then a colour open, closing bold writes "</span></b>", removes bold from the stack
// and writes the colour's opener again, so the text that follows keeps its colour.
void Close(std::string& out, std::vector<OpenTag>& open, TagKind kind) {
    std::size_t index = open.size();
    while (index > 0 && open[index - 1].kind != kind) {
        --index;
    }
    if (index == 0) {
        return;
    }
    // The index is at least 1 here, so the unsigned countdown stops before it can wrap.
    for (std::size_t i = open.size(); i >= index; --i) {
        out += CloserOf(open[i - 1]);
    }
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(index - 1));
    for (std::size_t i = index - 1; i < open.size(); ++i) {
        out += open[i].markup;
    }
}

}  // namespace

std::string RichTextMarkup::ToPango(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    std::vector<OpenTag> open;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t end = text.find('>', i + 1);
            if (end != std::string_view::npos) {
                if (auto tag = ParseTag(text.substr(i, end - i + 1))) {
                    if (tag->closing) {
                        Close(out, open, tag->kind);
                    } else {
                        out += tag->markup;
                        open.push_back({tag->kind, std::move(tag->markup)});
                    }
                    i = end + 1;
                    continue;
                }
            }
        }
        // Only this one character is escaped when no tag was recognised, and the scan resumes
        // right after it. In "<<b>x" the first '<' becomes "&lt;" and "<b>" is still found as a
        // tag.
        AppendEscaped(out, text[i]);
        ++i;
    }
    for (std::size_t k = open.size(); k > 0; --k) {
        out += CloserOf(open[k - 1]);
    }
    return out;
}

}  // namespace ludo
