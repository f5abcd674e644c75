// ludo-art: writes the game screen's art (GameArt) as SVG files, or checks that a folder holds exactly
// what the source draws.
//
//   ludo-art write DIR    writes DIR/<name>.svg for every sprite
//   ludo-art check DIR    exit 1 and the names that differ when DIR is not up to date
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "scenes/GameArt.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[1]) != "write" && std::string(argv[1]) != "check")) {
        std::fprintf(stderr, "usage: ludo-art write|check DIR\n");
        return 2;
    }
    const bool write = std::string(argv[1]) == "write";
    const std::string folder = argv[2];
    int stale = 0;
    for (const GameArt::Asset& asset : GameArt::All()) {
        const std::string path = folder + "/" + asset.name + ".svg";
        if (write) {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << asset.svg;
            if (!file) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
        } else if (Read(path) != asset.svg) {
            std::printf("%s\n", asset.name.c_str());
            ++stale;
        }
    }
    return stale == 0 ? 0 : 1;
}
