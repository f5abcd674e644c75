#include "tests/support/FileText.h"

#include <fstream>
#include <iterator>

namespace ludo::testing {

std::string FileText::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace ludo::testing
