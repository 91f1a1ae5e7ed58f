// Transmit and receive: parts written to and read from files through the registered frustrum. A file is
// the frustrum's header, then a versioned text body of ours with the bodies, their topology, geometry in
// metres and attributes.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_types.h>

typedef int PK_transmit_format_t;
inline constexpr PK_transmit_format_t PK_transmit_format_text_c = 18220;

typedef int PK_receive_version_t;
// Files of this format version or older are read.
inline constexpr PK_receive_version_t PK_receive_version_compatible_c = 23440;

typedef struct PK_PART_transmit_o_s {
    int o_t_version = 3;
    PK_transmit_format_t transmit_format = PK_transmit_format_text_c;
} PK_PART_transmit_o_t;

typedef struct PK_PART_receive_o_s {
    int o_t_version = 4;
    PK_transmit_format_t transmit_format = PK_transmit_format_text_c;
    PK_LOGICAL_t receive_user_fields = PK_LOGICAL_false; // user fields are not offered: must stay false
    PK_receive_version_t receive_version = PK_receive_version_compatible_c;
} PK_PART_receive_o_t;

// Writes the parts (none is a valid file) under key; on failure no file is left behind.
PK_ERROR_code_t PK_PART_transmit(int n_parts, const PK_PART_t* parts, const char* key,
                                 const PK_PART_transmit_o_t* options);
// Reads every part of the file under key. A file that is not ours, or is cut short, is refused and
// nothing is created. The array is the caller's, freed with PK_MEMORY_free.
PK_ERROR_code_t PK_PART_receive(const char* key, const PK_PART_receive_o_t* options, int* n_parts,
                                PK_PART_t** parts);
