# Writes a C++ source that holds a text file's bytes, for files the program carries inside
# itself (run as a build step, so a change to the text file rebuilds the source):
#
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DHEADER=dir/Name.h -DNAMESPACE=a::b -DFUNCTION=name
#         -P cmake/EmbedText.cmake
#
# The source includes HEADER and defines `const char* NAMESPACE::FUNCTION()`, returning the
# text with a terminating zero. The bytes are written as numbers, so any text embeds as it is.
# SOURCE_NAME (optional) is how the made source names the text file in its first line.
foreach(variable INPUT OUTPUT HEADER NAMESPACE FUNCTION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "EmbedText.cmake needs -D${variable}=...")
  endif()
endforeach()

file(READ ${INPUT} bytes HEX)
# Sixteen bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n    " bytes "${bytes}")
if(DEFINED SOURCE_NAME)
  set(input_name ${SOURCE_NAME})
else()
  get_filename_component(input_name ${INPUT} NAME)
endif()

set(content "// Made by cmake/EmbedText.cmake from ${input_name}: edit that file, not this one.\n")
string(APPEND content "#include \"${HEADER}\"\n\n")
string(APPEND content "namespace ${NAMESPACE} {\n\nnamespace {\n\n")
string(APPEND content "constexpr char kText[] = {\n    ${bytes}'\\0'};\n\n}  // namespace\n\n")
string(APPEND content "const char* ${FUNCTION}() { return kText; }\n\n}  // namespace ${NAMESPACE}\n")

# Rewritten only when it changes, so an unchanged text compiles nothing again.
file(WRITE ${OUTPUT}.new "${content}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
