# Scripts in web pages run in Duktape, built from the source that Debian's duktape-dev ships
# with two switches turned on: the interrupt counter and the execution time check. The packaged
# library has neither, and without them a page's script that never ends could not be stopped.
# Its time readings go to the engine's clock (ScriptEngine.cpp), so tests can time scripts.
set(QV_DUKTAPE_SOURCE_DIR /usr/share/duktape CACHE PATH "Folder of duktape.c, duktape.h and duk_config.h")
if(NOT EXISTS ${QV_DUKTAPE_SOURCE_DIR}/duktape.c)
  message(FATAL_ERROR "duktape.c not found in ${QV_DUKTAPE_SOURCE_DIR}: run scripts/install-deps (duktape-dev)")
endif()

set(qv_duktape_dir ${CMAKE_BINARY_DIR}/duktape)
file(READ ${QV_DUKTAPE_SOURCE_DIR}/duk_config.h qv_duk_config)
string(REPLACE "#undef DUK_USE_INTERRUPT_COUNTER" "#define DUK_USE_INTERRUPT_COUNTER"
  qv_duk_config "${qv_duk_config}")
string(REPLACE "#undef DUK_USE_EXEC_TIMEOUT_CHECK"
  "#if defined(__cplusplus)\nextern \"C\"\n#endif\nint qv_duktape_timed_out(void *udata);\n#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) qv_duktape_timed_out((udata))"
  qv_duk_config "${qv_duk_config}")
# A page's Date and performance.now read the clock its script engine is timed by.
string(REPLACE "#undef DUK_USE_DATE_GET_NOW"
  "#if defined(__cplusplus)\nextern \"C\"\n#endif\ndouble qv_duktape_now(void *ctx);\n#define DUK_USE_DATE_GET_NOW(ctx) qv_duktape_now((void *) (ctx))"
  qv_duk_config "${qv_duk_config}")
string(REPLACE "#undef DUK_USE_GET_MONOTONIC_TIME\n"
  "#if defined(__cplusplus)\nextern \"C\"\n#endif\ndouble qv_duktape_uptime(void *ctx);\n#define DUK_USE_GET_MONOTONIC_TIME(ctx) qv_duktape_uptime((void *) (ctx))\n"
  qv_duk_config "${qv_duk_config}")
file(WRITE ${qv_duktape_dir}/duk_config.h.new "${qv_duk_config}")
file(COPY_FILE ${qv_duktape_dir}/duk_config.h.new ${qv_duktape_dir}/duk_config.h ONLY_IF_DIFFERENT)
configure_file(${QV_DUKTAPE_SOURCE_DIR}/duktape.c ${qv_duktape_dir}/duktape.c COPYONLY)
configure_file(${QV_DUKTAPE_SOURCE_DIR}/duktape.h ${qv_duktape_dir}/duktape.h COPYONLY)

add_library(qv_duktape STATIC ${qv_duktape_dir}/duktape.c)
target_include_directories(qv_duktape SYSTEM PUBLIC ${qv_duktape_dir})
# The engine is outside code: optimised in every build (a script loop runs ten times slower at
# -O1 under the sanitizers) and not warned about. Its property code adds a zero offset to a null
# pointer, which UndefinedBehaviorSanitizer's pointer-overflow check reports; every other check stays.
target_compile_options(qv_duktape PRIVATE -O2 -w)
if(QV_SANITIZE)
  target_compile_options(qv_duktape PRIVATE -fno-sanitize=pointer-overflow)
endif()
target_link_libraries(qv_duktape PRIVATE m)
