# Scripts in web pages run in Duktape, built from the source that Debian's duktape-dev ships
# with two switches turned on: the interrupt counter and the execution time check. The packaged
# library has neither, and without them a page's script that never ends could not be stopped.
# Two of its native loops are made to ask the same check (below).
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

# The engine asks the execution time check only between instructions. Two of its native loops can
# run for minutes on one short call: the regular-expression matcher backtracking, and
# Array.prototype.join over a huge length. They ask it too: the matcher every 16384 steps, join
# at each of its intermediate joins (every 4096 elements). A timeout there throws as the
# executor's does, and sets the interrupt counter so that the next instruction, in a catch block
# too, throws again.
file(READ ${QV_DUKTAPE_SOURCE_DIR}/duktape.c qv_duktape_source)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QV_DUKTAPE_SOURCE_DIR}/duktape.c)
function(qv_duktape_patch anchor replacement)
  string(FIND "${qv_duktape_source}" "${anchor}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "duktape.c in ${QV_DUKTAPE_SOURCE_DIR} lacks \"${anchor}\": the time checks cannot be added")
  endif()
  string(REPLACE "${anchor}" "${replacement}" patched "${qv_duktape_source}")
  set(qv_duktape_source "${patched}" PARENT_SCOPE)
endfunction()
qv_duktape_patch("#endif /* DUK_BUILTIN_PROTOS_H_INCLUDED */\n"
  "#endif /* DUK_BUILTIN_PROTOS_H_INCLUDED */\n\
#if defined(DUK_USE_EXEC_TIMEOUT_CHECK)\n\
DUK_LOCAL void duk__native_timeout_check(duk_hthread *thr) {\n\
\tif (DUK_USE_EXEC_TIMEOUT_CHECK(thr->heap->heap_udata)) {\n\
\t\tthr->interrupt_init = 0;\n\
\t\tthr->interrupt_counter = 0;\n\
\t\tDUK_ERROR_RANGE(thr, \"execution timeout\");\n\
\t}\n\
}\n\
#else\n\
#define duk__native_timeout_check(thr) do { } while (0)\n\
#endif\n")
qv_duktape_patch("\t\tre_ctx->steps_count++;\n"
  "\t\tre_ctx->steps_count++;\n\
\t\tif ((re_ctx->steps_count & 0x3fffU) == 0) {\n\
\t\t\tduk__native_timeout_check(re_ctx->thr);\n\
\t\t}\n")
qv_duktape_patch("\t\t\tduk_join(thr, (duk_idx_t) count); /* -> [ sep ToObject(this) len str ] */\n"
  "\t\t\tduk__native_timeout_check(thr);\n\
\t\t\tduk_join(thr, (duk_idx_t) count); /* -> [ sep ToObject(this) len str ] */\n")
file(WRITE ${qv_duktape_dir}/duktape.c.new "${qv_duktape_source}")
file(COPY_FILE ${qv_duktape_dir}/duktape.c.new ${qv_duktape_dir}/duktape.c ONLY_IF_DIFFERENT)
file(REMOVE ${qv_duktape_dir}/duktape.c.new)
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
