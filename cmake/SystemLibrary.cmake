# `qv`: the system's own folders in one static library (its subsystems call each other). The
# program around it (program/: its composition, window, script runs, options) builds below.
set(QV_SYSTEM_FOLDERS core net ui app web follow schedule match stats account comments news
    video PictureChannel forum coins mall)

set(qv_sources)
foreach(folder IN LISTS QV_SYSTEM_FOLDERS)
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND qv_sources ${folder_sources})
endforeach()

if(qv_sources)
  add_library(qv STATIC ${qv_sources})
  qv_target_defaults(qv)
  target_link_libraries(qv PUBLIC qv_platform)
  target_precompile_headers(qv PRIVATE <nlohmann/json.hpp> <string> <vector> <map> <memory> <functional>)
  qv_unity_by_folder(qv)
  # The text-live socket's Boost.Beast templates make this file's -O1 compile the longest of
  # the build: it is unoptimised in every Debug build, also where the rest is built at -O1.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/match/SocketManager.cpp TARGET_DIRECTORY qv
    PROPERTIES COMPILE_OPTIONS $<$<CONFIG:Debug>:-O0>)
else()
  # Nothing of the system is built yet: an empty interface keeps dependants linking.
  add_library(qv INTERFACE)
  target_link_libraries(qv INTERFACE qv_platform)
endif()

# `qv_composition`: the program's composition (program/composition), which registers the screens
# opened by name and hands the shell the pages' services. The program and the test support both
# compose the application with it before it launches.
file(GLOB composition_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/program/composition/*.cpp)
add_library(qv_composition STATIC ${composition_sources})
qv_target_defaults(qv_composition)
target_link_libraries(qv_composition PUBLIC qv)
qv_unity_by_folder(qv_composition)

# `qv_program`: the desktop program's parts (options, devices, clock, script runs, window);
# `quorvex`: the executable. Tests link qv_program to reach the parts.
if(EXISTS ${PROJECT_SOURCE_DIR}/program/main.cpp)
  file(GLOB program_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/program/*.cpp)
  list(FILTER program_sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(qv_program STATIC ${program_sources})
  qv_target_defaults(qv_program)
  target_link_libraries(qv_program PUBLIC qv qv_composition)
  target_include_directories(qv_program PRIVATE ${SDL2_INCLUDE_DIRS})
  target_compile_definitions(qv_program PRIVATE QV_SOURCE_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
  qv_unity_by_folder(qv_program)

  add_executable(quorvex ${PROJECT_SOURCE_DIR}/program/main.cpp)
  qv_target_defaults(quorvex)
  target_link_libraries(quorvex PRIVATE qv_program)
endif()
