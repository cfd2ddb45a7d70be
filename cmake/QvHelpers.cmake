# Compile settings shared by our own targets.
function(qv_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# Adds every .cpp below `dir` (recursively) to `target`; a component's own file list.
function(qv_add_sources target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  target_sources(${target} PRIVATE ${sources})
endfunction()

# Unity build (on when QV_UNITY_BUILD is set, as scripts/test does): a target's .cpp files
# compile in batches of at most QV_UNITY_BATCH files of one folder, which spares parsing the
# same headers once per file. Files of one folder must not define the same file-local names
# (anonymous namespaces and `static` share one translation unit per batch). A file that
# cannot join, or is too heavy to share a batch (Boost), goes in QV_UNITY_EXCLUDE and
# compiles on its own.
set(QV_UNITY_BATCH 8 CACHE STRING "Most .cpp files of one folder per unity batch")
# TransferEngine.cpp and DrawingContext.cpp keep file-local types in their Impl: GCC warns
# (-Wsubobject-linkage) when such a file is included into a batch.
set(QV_UNITY_EXCLUDE
  "tests/support/net/WebSocketPeer.cpp"
  "tests/platform/foundation/net/WebSocketPeerTest.cpp"
  "platform/foundation/net/TransferEngine.cpp"
  "platform/graphics/DrawingContext.cpp")

function(qv_unity_by_folder target)
  if(NOT QV_UNITY_BUILD)
    return()
  endif()
  get_target_property(target_dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(joining)
  set(folders)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${target_dir})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    if(relative IN_LIST QV_UNITY_EXCLUDE)
      continue()
    endif()
    get_filename_component(folder ${relative} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(APPEND joining ${path})
    list(APPEND folders ${key})
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
      set(position_${key} 0)
    endif()
    math(EXPR count_${key} "${count_${key}} + 1")
  endforeach()
  # Even batches per folder: n files in ceil(n / QV_UNITY_BATCH) batches, consecutive files
  # together.
  list(LENGTH joining total)
  if(total EQUAL 0)
    return()
  endif()
  math(EXPR last "${total} - 1")
  foreach(i RANGE ${last})
    list(GET joining ${i} path)
    list(GET folders ${i} key)
    set(position ${position_${key}})
    math(EXPR batches "(${count_${key}} + ${QV_UNITY_BATCH} - 1) / ${QV_UNITY_BATCH}")
    math(EXPR batch "${position} * ${batches} / ${count_${key}}")
    math(EXPR position_${key} "${position} + 1")
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${key}_${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # In a batch every file is an included one, so GCC takes a class deriving from a type of its
  # own file's anonymous namespace (every test fixture kept file-local) for a type leaking out
  # of its header; the warning means nothing here.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()
