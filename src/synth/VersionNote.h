/* The file version of a synthesizer library, carried as an ELF note so that
 * it can be read from the file without loading it.
 *
 * Note owner "PXTONE", type 1, description: four little-endian 16-bit words,
 * major, minor, release, build (so 0.9.1.8 is {0, 9, 1, 8}). A library with no
 * such note has no version; a note of that owner and type whose description is
 * not exactly 8 bytes is malformed. */
#ifndef PUCHIPORO_VERSION_NOTE_H
#define PUCHIPORO_VERSION_NOTE_H

#include <stdint.h>

#define PXTONE_VERSION_NOTE_OWNER "PXTONE"
#define PXTONE_VERSION_NOTE_TYPE 1u

struct PxtoneVersionNote {
    uint32_t nameSize; /* 7: "PXTONE" and its NUL */
    uint32_t descSize; /* 8 */
    uint32_t type;     /* PXTONE_VERSION_NOTE_TYPE */
    char name[8];      /* padded to 4 bytes */
    uint16_t words[4];
};

/* Places the note into the library being built. */
#define PXTONE_DEFINE_VERSION_NOTE(major, minor, release, build)                                   \
    __attribute__((section(".note.pxtone.version"), used,                                          \
                   aligned(4))) static const struct PxtoneVersionNote pxtoneVersionNote = {        \
        7, 8, PXTONE_VERSION_NOTE_TYPE, PXTONE_VERSION_NOTE_OWNER, {major, minor, release, build}}

#endif
