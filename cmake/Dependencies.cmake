# Every outside library the client uses, gathered behind one interface target `ludo::deps`.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(spdlog REQUIRED)
find_package(simdjson REQUIRED)
find_package(utf8cpp REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(ZLIB REQUIRED)
find_package(nlohmann_json REQUIRED)

pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(RABBITMQ REQUIRED IMPORTED_TARGET librabbitmq)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)

# stb comes as headers; the picture decoder compiles the parts it needs itself.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

add_library(ludo_deps INTERFACE)
add_library(ludo::deps ALIAS ludo_deps)
target_link_libraries(ludo_deps INTERFACE
  Threads::Threads OpenSSL::SSL OpenSSL::Crypto spdlog::spdlog simdjson::simdjson utf8cpp
  PkgConfig::LIBDEFLATE PkgConfig::RABBITMQ PkgConfig::CURL PkgConfig::LIBZIP PkgConfig::UUID
  PkgConfig::LIBSECRET)
target_include_directories(ludo_deps SYSTEM INTERFACE "${STB_INCLUDE_DIR}")

# The web lobby's view and the desktop's phone services: WebKitGTK (which brings GTK), desktop
# notifications and the location service. Only the desktop adapters link them.
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
pkg_check_modules(LIBNOTIFY REQUIRED IMPORTED_TARGET libnotify)
pkg_check_modules(GEOCLUE REQUIRED IMPORTED_TARGET libgeoclue-2.0)
add_library(ludo_webview_deps INTERFACE)
add_library(ludo::webview_deps ALIAS ludo_webview_deps)
target_link_libraries(ludo_webview_deps INTERFACE PkgConfig::WEBKIT PkgConfig::LIBNOTIFY PkgConfig::GEOCLUE)
