# Turns one lesson document into the pieces of a C++ string literal, to be
# included where the literal is due. Line ends become CR LF, the layout the
# built-in documents carry; every other byte stays as it is.
#   cmake -DINPUT=<lesson.json> -DOUTPUT=<lesson.json.inc> -P embed_lesson.cmake
file(READ "${INPUT}" text)
string(REPLACE "\r" "" text "${text}")
string(STRIP "${text}" text)
string(REPLACE "\\" "\\\\" text "${text}")
string(REPLACE "\"" "\\\"" text "${text}")
string(REPLACE "\t" "\\t" text "${text}")
# One literal piece per line; adjacent literals are joined by the compiler.
string(REPLACE "\n" "\\r\\n\"\n\"" text "${text}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n\"${text}\"\n")
