# Writes OUT, a C++ source holding every file under WEB_DIR as bytes, for host::staticFiles().
# Run as: cmake -DWEB_DIR=... -DOUT=... -P embed_web.cmake
set(files "")
if(EXISTS "${WEB_DIR}")
  file(GLOB_RECURSE files RELATIVE "${WEB_DIR}" "${WEB_DIR}/*")
  list(SORT files)
endif()

set(arrays "")
set(entries "")
set(index 0)
foreach(f IN LISTS files)
  # Names become C++ string literals: leave out the few that would need escaping.
  if(f MATCHES "[\"\\\\]" OR f MATCHES "(^|/)\\.")
    message(WARNING "web/${f} is not embedded (hidden, or a name with quotes or backslashes)")
    continue()
  endif()
  file(READ "${WEB_DIR}/${f}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  if(size EQUAL 0)
    set(bytes "0")
  else()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  endif()
  string(APPEND arrays "const unsigned char file${index}[] = {${bytes}};\n")
  string(APPEND entries
         "      {\"${f}\", {reinterpret_cast<const char*>(file${index}), ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(text "// Generated from web/ by src/host/web/embed_web.cmake at build time; do not edit.
#include \"host/web/static_files.h\"

namespace host {
namespace {
${arrays}}  // namespace

const std::vector<StaticFile>& staticFiles() {
  static const std::vector<StaticFile> files = {
${entries}  };
  return files;
}

}  // namespace host
")
file(WRITE "${OUT}.new" "${text}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
