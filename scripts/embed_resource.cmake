# Turns a binary file into a C source that exports it as <SYMBOL>_data and
# <SYMBOL>_size, so that the synthesizer library can find it with dlsym.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}"
"/* Generated from ${INPUT}. */\n#include <stdint.h>\n"
"__attribute__((visibility(\"default\"))) const unsigned char ${SYMBOL}_data[${size}] = {\n  ${bytes}\n};\n"
"__attribute__((visibility(\"default\"))) const uint32_t ${SYMBOL}_size = ${size};\n")
