#pragma once

#include <filesystem>

namespace ludo::testing {

// Points fontconfig at the DejaVu fonts alone (fonts-dejavu-core, which every machine of the project
// installs), so that text renders with the same glyphs on a fresh machine and on one with many more
// fonts. Fontconfig reads its configuration once per process: call Use() before anything draws text.
class FixedFonts {
  public:
    // Writes the configuration under the build folder and sets FONTCONFIG_FILE to it; false when the
    // fonts are not there.
    static bool Use();
    static std::filesystem::path Folder();
};

}  // namespace ludo::testing
