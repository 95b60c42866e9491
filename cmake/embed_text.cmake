# tessaloom_embed_text(<target> NAME <ns::symbol> FILE <path>)
# Compiles the bytes of FILE into <target> as
#   namespace ns { extern const std::string_view symbol; }
# regenerated whenever the file changes, so texts such as page scripts and
# style sheets live as ordinary files yet ship inside the binary.
set(TESSALOOM_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(tessaloom_embed_text target)
  cmake_parse_arguments(E "" "NAME;FILE" "" ${ARGN})
  string(REPLACE "::" "_" stem "${E_NAME}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${stem}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${E_FILE} -DOUT=${out} -DNAME=${E_NAME} -P ${TESSALOOM_EMBED_SCRIPT}
    DEPENDS ${E_FILE} ${TESSALOOM_EMBED_SCRIPT}
    COMMENT "Embedding ${E_FILE}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# Script mode: write the generated source.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED IN)
  file(READ ${IN} hex HEX)
  string(LENGTH "${hex}" hex_len)
  math(EXPR size "${hex_len} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REGEX MATCH "^(.*)::([^:]+)$" _ "${NAME}")
  set(ns ${CMAKE_MATCH_1})
  set(sym ${CMAKE_MATCH_2})
  file(WRITE ${OUT}
    "// Generated from ${IN}; edit that file instead.\n"
    "#include <string_view>\n"
    "namespace ${ns} {\n"
    "namespace { constexpr char bytes[] = {${bytes} '\\0'}; }\n"
    "extern const std::string_view ${sym};\n"
    "const std::string_view ${sym}{bytes, ${size}};\n"
    "}\n")
endif()
