#include "client/FirstFrameArt.h"

#include <fstream>
#include <sstream>

std::filesystem::path FirstFrameArt::PathIn(const std::filesystem::path& dataFolder) {
    return dataFolder / kFileName;
}

std::vector<ludo::SpritePrefetch::Request> FirstFrameArt::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {};
    }
    // Read no more than a file of kMostPictures long lines could hold.
    std::string text(kMostPictures * 160, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(text);
}

std::vector<ludo::SpritePrefetch::Request> FirstFrameArt::Parse(std::string_view text) {
    std::vector<ludo::SpritePrefetch::Request> art;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (art.size() < kMostPictures && std::getline(lines, line)) {
        std::istringstream fields(line);
        ludo::SpritePrefetch::Request request;
        std::string rest;
        if (fields >> request.name >> request.width >> request.height && !(fields >> rest)) {
            art.push_back(std::move(request));
        }
    }
    return art;
}

std::string FirstFrameArt::Format(const std::vector<ludo::SpritePrefetch::Request>& art) {
    std::string text;
    for (const ludo::SpritePrefetch::Request& request : art) {
        text +=
            request.name + ' ' + std::to_string(request.width) + ' ' + std::to_string(request.height) + '\n';
    }
    return text;
}
