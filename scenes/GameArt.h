#pragma once

#include <string>
#include <vector>

// The game screen's art, drawn for this project: every sprite of the game scene as an SVG text, its
// colours from the board palette and the board's squares, yards, home columns and finish triangles
// placed from the board topology. `ludo-art` writes them to assets/<name>.svg; a test keeps the files
// and this source in step.
class GameArt {
  public:
    struct Asset {
        std::string name;
        std::string svg;
    };

    static std::vector<Asset> All();
};
