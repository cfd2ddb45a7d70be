# `qv`: the system's own folders in one static library (its subsystems call each other).
set(QV_SYSTEM_FOLDERS core net ui app web follow schedule match stats account comments news
    video PictureChannel forum coins mall)

set(qv_sources)
foreach(folder IN LISTS QV_SYSTEM_FOLDERS)
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND qv_sources ${folder_sources})
endforeach()
list(FILTER qv_sources EXCLUDE REGEX "/app/main\\.cpp$")

if(qv_sources)
  add_library(qv STATIC ${qv_sources})
  qv_target_defaults(qv)
  target_link_libraries(qv PUBLIC qv_platform)
  target_precompile_headers(qv PRIVATE <nlohmann/json.hpp> <string> <vector> <map> <memory> <functional>)
  qv_unity_by_folder(qv)
else()
  # Nothing of the system is built yet: an empty interface keeps dependants linking.
  add_library(qv INTERFACE)
  target_link_libraries(qv INTERFACE qv_platform)
endif()

if(EXISTS ${PROJECT_SOURCE_DIR}/app/main.cpp)
  add_executable(quorvex ${PROJECT_SOURCE_DIR}/app/main.cpp)
  qv_target_defaults(quorvex)
  target_link_libraries(quorvex PRIVATE qv)
endif()
