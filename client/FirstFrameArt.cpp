/*
 * Turns the record of a first frame into text and back. Read loads a bounded piece of the file and
 * hands it to Parse, which accepts the line shapes that Format writes. A line that does not fit is
 * dropped alone, and the lines around it still count.
 */
#include "client/FirstFrameArt.h"

#include <cstdio>
#include <fstream>
#include <sstream>

std::filesystem::path FirstFrameArt::PathIn(const std::filesystem::path& dataFolder) {
    return dataFolder / kFileName;
}

FirstFrameArt::Contents FirstFrameArt::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {};
    }
    // Read no more than a file of kMostLines long lines could hold.
    std::string text(kMostLines * 160, '\0');
    // A file shorter than the buffer leaves the stream in a failed state, which is expected here;
    // gcount still tells how many bytes arrived, and the resize cuts off the zero padding.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(text);
}

FirstFrameArt::Contents FirstFrameArt::Parse(std::string_view text) {
    Contents contents;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (std::size_t count = 0; count < kMostLines && std::getline(lines, line); ++count) {
        std::istringstream fields(line);
        std::string kind;
        std::string rest;
        fields >> kind;
        if (kind == "art") {
            ludo::SpritePrefetch::Request request;
            // The last extraction has to fail: "art coin 64 64 x" has a field too many and is
            // dropped whole.
            if (fields >> request.name >> request.width >> request.height && !(fields >> rest)) {
                contents.art.push_back(std::move(request));
            }
        } else if (kind == "text") {
            ludo::TextRenderer::Face face;
            std::string weight;
            if (fields >> face.size >> weight && (weight == "regular" || weight == "bold") &&
                !(fields >> rest)) {
                face.bold = weight == "bold";
                contents.faces.push_back(face);
            }
        }
    }
    return contents;
}

std::string FirstFrameArt::Format(const Contents& contents) {
    std::string text;
    for (const ludo::SpritePrefetch::Request& request : contents.art) {
        text += "art " + request.name + ' ' + std::to_string(request.width) + ' ' +
                std::to_string(request.height) + '\n';
    }
    for (const ludo::TextRenderer::Face& face : contents.faces) {
        char size[32];
        // "%g" writes no trailing zeros, so 24 becomes "24" and 22.5 stays "22.5".
        std::snprintf(size, sizeof size, "%g", static_cast<double>(face.size));
        text += std::string("text ") + size + (face.bold ? " bold\n" : " regular\n");
    }
    return text;
}
