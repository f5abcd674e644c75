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
pkg_check_modules(MICROHTTPD REQUIRED IMPORTED_TARGET libmicrohttpd)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
# Drawing (the renderer) and the desktop window come as their own targets, so that only the libraries
# that draw or open windows link them and the game itself never sees GTK.
pkg_check_modules(RENDER_LIBS REQUIRED IMPORTED_TARGET cairo pangocairo)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
# Sound on the desktop; only the desktop adapters link it. ALSA is SDL's own way to the device; the
# adapter links it too, to take the messages ALSA writes to the terminal when there is no device.
pkg_check_modules(SDL_AUDIO REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer alsa)
# XTest lets the window's tests press the mouse through the X server, as a person's click arrives.
pkg_check_modules(XTEST REQUIRED IMPORTED_TARGET x11 xtst)

# stb comes as headers; the picture decoder compiles the parts it needs itself.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

add_library(ludo_deps INTERFACE)
add_library(ludo::deps ALIAS ludo_deps)
target_link_libraries(ludo_deps INTERFACE
  Threads::Threads OpenSSL::Crypto spdlog::spdlog simdjson::simdjson utf8cpp
  PkgConfig::LIBDEFLATE PkgConfig::MICROHTTPD PkgConfig::UUID
  PkgConfig::LIBSECRET)
target_include_directories(ludo_deps SYSTEM INTERFACE "${STB_INCLUDE_DIR}")

# Libraries the client opens while it runs (platform/SharedLibrary) instead of linking them, so that a
# start does not load them before its first frame: their headers, and the file names the loader knows
# them by. Programs that call them directly (test helpers, the reference server) link `ludo::opened_deps`.
find_program(LUDO_READELF NAMES readelf REQUIRED)
function(ludo_soname out library)
  execute_process(COMMAND "${LUDO_READELF}" -d "${library}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
  string(REGEX MATCH "Library soname: \\[([^]]+)\\]" found "${dynamic}")
  if(failed OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "cannot read the soname of ${library}")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
list(GET CURL_LINK_LIBRARIES 0 curl_file)
ludo_soname(LUDO_CURL_SONAME "${curl_file}")
list(GET LIBZIP_LINK_LIBRARIES 0 zip_file)
ludo_soname(LUDO_ZIP_SONAME "${zip_file}")
list(GET RSVG_LINK_LIBRARIES 0 rsvg_file)
ludo_soname(LUDO_RSVG_SONAME "${rsvg_file}")
list(GET RABBITMQ_LINK_LIBRARIES 0 rabbitmq_file)
ludo_soname(LUDO_AMQP_SONAME "${rabbitmq_file}")
ludo_soname(LUDO_SSL_SONAME "${OPENSSL_SSL_LIBRARY}")
target_include_directories(ludo_deps SYSTEM INTERFACE ${CURL_INCLUDE_DIRS} ${LIBZIP_INCLUDE_DIRS} ${RABBITMQ_INCLUDE_DIRS})
add_library(ludo_opened_deps INTERFACE)
add_library(ludo::opened_deps ALIAS ludo_opened_deps)
target_link_libraries(ludo_opened_deps INTERFACE PkgConfig::CURL PkgConfig::LIBZIP PkgConfig::RSVG PkgConfig::RABBITMQ
  OpenSSL::SSL)
# GCC 12's LeakSanitizer cannot walk the thread-local storage of a library loaded while the program runs
# (librsvg's, written in Rust, has some) and crashes at the exit's leak check. Sanitizer builds load the
# opened libraries with every program instead; opening one then only finds it loaded.
if(LUDO_SANITIZE OR LUDO_FUZZ)
  add_link_options("LINKER:--no-as-needed")
  target_link_libraries(ludo_deps INTERFACE ludo_opened_deps)
endif()

add_library(ludo_render_deps INTERFACE)
add_library(ludo::render_deps ALIAS ludo_render_deps)
target_link_libraries(ludo_render_deps INTERFACE PkgConfig::RENDER_LIBS)
# librsvg is opened while the program runs (platform/render/RsvgLibrary): its headers only.
target_include_directories(ludo_render_deps SYSTEM INTERFACE ${RSVG_INCLUDE_DIRS})

add_library(ludo_gtk_deps INTERFACE)
add_library(ludo::gtk_deps ALIAS ludo_gtk_deps)
target_link_libraries(ludo_gtk_deps INTERFACE PkgConfig::GTK3)

add_library(ludo_audio_deps INTERFACE)
add_library(ludo::audio_deps ALIAS ludo_audio_deps)
target_link_libraries(ludo_audio_deps INTERFACE PkgConfig::SDL_AUDIO)

# The desktop's phone services: desktop notifications and the location service. Only the desktop
# adapters link them.
pkg_check_modules(LIBNOTIFY REQUIRED IMPORTED_TARGET libnotify)
pkg_check_modules(GEOCLUE REQUIRED IMPORTED_TARGET libgeoclue-2.0)
add_library(ludo_phone_deps INTERFACE)
add_library(ludo::phone_deps ALIAS ludo_phone_deps)
target_link_libraries(ludo_phone_deps INTERFACE PkgConfig::LIBNOTIFY PkgConfig::GEOCLUE)

# The web lobby's view: WebKitGTK (which brings GTK), and EGL, whose driver the view's module starts
# ahead of WebKit. Only the web view's adapters link them.
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
add_library(ludo_webkit_deps INTERFACE)
add_library(ludo::webkit_deps ALIAS ludo_webkit_deps)
target_link_libraries(ludo_webkit_deps INTERFACE PkgConfig::WEBKIT PkgConfig::EGL)

# The reference server keeps its users and their money in SQLite; only the server links it.
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
