# Every outside library the build links, found once as imported targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(PSL REQUIRED IMPORTED_TARGET libpsl)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(CRYPTO REQUIRED IMPORTED_TARGET libcrypto libssl)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo pangocairo)
pkg_check_modules(IMAGECODECS REQUIRED IMPORTED_TARGET libpng libjpeg libwebp libwebpdemux)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# The media stand-ins: reading, decoding, converting and joining movies; reading HTML pages;
# the voice that reads text aloud.
pkg_check_modules(AVFORMAT REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale libswresample)
pkg_check_modules(ESPEAK REQUIRED IMPORTED_TARGET espeak-ng)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
find_library(GIF_LIBRARY gif REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(Boost 1.74 REQUIRED)
# Web pages: HTML and CSS laid out by litehtml (which parses with gumbo).
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)
find_library(LITEHTML_LIBRARY litehtml REQUIRED)
# Scripts in web pages (the engine built from its packaged source).
include(${CMAKE_CURRENT_LIST_DIR}/Duktape.cmake)
