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
# compile in batches of files of one folder, which spares parsing the same headers once per
# file. Files of one folder must not define the same file-local names (anonymous namespaces
# and `static` share one translation unit per batch). A file that cannot join, or is too heavy
# to share a batch (Boost), goes in QV_UNITY_EXCLUDE and compiles on its own.
#
# The batch files are written by us rather than by CMake's own unity build: they include their
# members by paths relative to the source root ("match/Foo.cpp"), so a batch reads the same in
# every clone of the tree and the compiler cache serves a clone in another folder.
#
# A batch holds files of one folder until their sizes add up to QV_UNITY_BATCH_BYTES or it
# counts QV_UNITY_BATCH files. Most of a sanitized batch's time goes to the templates every file
# instantiates again (std::function, shared pointers, JSON) rather than to the file's own code,
# so large batches cost little more than small ones: at 32 files / 250 KB a cold build takes
# about half the CPU time it takes at 8 files / 60 KB, and the heaviest batch about 50 s, which
# still leaves the build's end balanced on eight cores.
set(QV_UNITY_BATCH 32 CACHE STRING "Most .cpp files of one folder per unity batch")
set(QV_UNITY_BATCH_BYTES 250000 CACHE STRING "Most bytes of source of one folder per unity batch")
# TransferEngine.cpp and DrawingContext.cpp keep file-local types in their Impl: GCC warns
# (-Wsubobject-linkage) when such a file is included into a batch.
set(QV_UNITY_EXCLUDE
  "tests/support/net/WebSocketPeer.cpp"
  "tests/platform/foundation/net/WebSocketPeerTest.cpp"
  "match/SocketManager.cpp"
  "tools/sample-site/TextLiveSocket.cpp"
  "platform/foundation/net/TransferEngine.cpp"
  "platform/graphics/DrawingContext.cpp")

# Writes one batch file of `target` that includes `members` (paths relative to the source
# root) and adds it to the target. The file is rewritten only when its content changes.
function(qv_write_unity_batch target name members)
  set(content "// Made by cmake/QvHelpers.cmake: one unity batch of ${target}.\n")
  foreach(member IN LISTS members)
    string(APPEND content "#include \"${member}\"\n")
  endforeach()
  set(batch_file ${CMAKE_BINARY_DIR}/unity/${target}/${name}.cpp)
  file(CONFIGURE OUTPUT ${batch_file} CONTENT "${content}" @ONLY)
  target_sources(${target} PRIVATE ${batch_file})
endfunction()

function(qv_unity_by_folder target)
  if(NOT QV_UNITY_BUILD)
    return()
  endif()
  get_target_property(target_dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  # Members by folder, in the order the target lists them (sorted by the globs).
  set(keys)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${target_dir})
    # A source the build makes (an embedded text) does not exist yet: it compiles on its own.
    string(FIND "${path}" "${CMAKE_BINARY_DIR}/" in_build_tree)
    if(in_build_tree EQUAL 0)
      continue()
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    if(relative IN_LIST QV_UNITY_EXCLUDE OR relative MATCHES "^\\.\\./")
      continue()
    endif()
    get_filename_component(folder ${relative} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT key IN_LIST keys)
      list(APPEND keys ${key})
      set(members_${key})
    endif()
    list(APPEND members_${key} ${relative})
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  if(NOT keys)
    return()
  endif()
  foreach(key IN LISTS keys)
    set(batch 0)
    set(batch_members)
    set(batch_bytes 0)
    foreach(member IN LISTS members_${key})
      file(SIZE ${PROJECT_SOURCE_DIR}/${member} bytes)
      list(LENGTH batch_members count)
      math(EXPR after "${batch_bytes} + ${bytes}")
      if(count GREATER 0 AND (count GREATER_EQUAL QV_UNITY_BATCH OR after GREATER QV_UNITY_BATCH_BYTES))
        qv_write_unity_batch(${target} "${key}_${batch}" "${batch_members}")
        math(EXPR batch "${batch} + 1")
        set(batch_members)
        set(after ${bytes})
      endif()
      list(APPEND batch_members ${member})
      set(batch_bytes ${after})
    endforeach()
    qv_write_unity_batch(${target} "${key}_${batch}" "${batch_members}")
  endforeach()
  # In a batch every file is an included one, so GCC takes a class deriving from a type of its
  # own file's anonymous namespace (every test fixture kept file-local) for a type leaking out
  # of its header; the warning means nothing here.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
