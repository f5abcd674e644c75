#include "tests/support/FixedFonts.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace ludo::testing {

std::filesystem::path FixedFonts::Folder() {
    return "/usr/share/fonts/truetype/dejavu";
}

bool FixedFonts::Use() {
    if (!std::filesystem::exists(Folder() / "DejaVuSans.ttf")) {
        return false;
    }
    const std::filesystem::path home = std::filesystem::path(LUDO_BINARY_DIR) / "tests" / "fonts";
    std::error_code error;
    std::filesystem::create_directories(home, error);
    const std::filesystem::path file = home / "fonts.conf";
    // Every family the art and the labels ask for resolves to DejaVu, and no machine's own settings
    // (hinting, sub-pixel order) come in.
    // Written aside and moved into place, so that tests starting side by side never read half a file.
    const std::filesystem::path written = home / ("fonts.conf." + std::to_string(getpid()));
    std::ofstream conf(written, std::ios::trunc);
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
         << "  <dir>" << Folder().string() << "</dir>\n"
         << "  <cachedir>" << (home / "cache").string() << "</cachedir>\n";
    for (const auto& [generic, family] :
         {std::pair{"sans-serif", "DejaVu Sans"}, std::pair{"Sans", "DejaVu Sans"},
          std::pair{"serif", "DejaVu Serif"}, std::pair{"monospace", "DejaVu Sans Mono"}}) {
        conf << "  <alias><family>" << generic << "</family><prefer><family>" << family
             << "</family></prefer></alias>\n";
    }
    conf << "</fontconfig>\n";
    conf.close();
    if (!conf) {
        return false;
    }
    std::filesystem::rename(written, file, error);
    if (error) {
        return false;
    }
    return setenv("FONTCONFIG_FILE", file.c_str(), 1) == 0;
}

}  // namespace ludo::testing
