# Writes OUTPUT, a C++ source holding each file of INPUTS as bytes, named by the file's stem
# (the root object of the layout document).
set(body "")
set(table "")
set(index 0)
foreach(input IN LISTS INPUTS)
  get_filename_component(stem ${input} NAME_WE)
  file(READ ${input} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR byte_count "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 sixteen_bytes)
  string(REGEX REPLACE "(${sixteen_bytes})" "\\1\n    " bytes "${bytes}")
  string(APPEND body "constexpr unsigned char kLayout${index}[] = {\n    ${bytes}};\n")
  string(APPEND table "    {\"${stem}\", as_text(kLayout${index}, ${byte_count})},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE ${OUTPUT} "// Generated at build time from resources/layouts; edit the .xrc files instead.
#include <span>
#include <string_view>

#include \"ui/toolkit/layout_documents.hpp\"

namespace velmor {
namespace {

std::string_view as_text(const unsigned char* bytes, std::size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

${body}
const LayoutDocument kDocuments[] = {
${table}};

}  // namespace

std::span<const LayoutDocument> layout_documents() { return kDocuments; }

}  // namespace velmor
")
