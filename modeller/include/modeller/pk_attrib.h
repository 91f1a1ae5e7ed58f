// Attributes: named definitions with typed fields, attached to bodies and their topology. The session
// holds the system definitions, among them "SDL/TYSA_COLOUR" (field 0: red, green, blue in 0..1).
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_types.h>

inline constexpr const char* PK_ATTDEF_colour_name = "SDL/TYSA_COLOUR";

// attdef is PK_ENTITY_null when the session has no definition of that name.
PK_ERROR_code_t PK_ATTDEF_find(const char* name, PK_ATTDEF_t* attdef);
// An owner holds at most one attribute of a definition: a new one replaces the old.
PK_ERROR_code_t PK_ATTRIB_create_empty(PK_ENTITY_t owner, PK_ATTDEF_t attdef, PK_ATTRIB_t* attrib);
PK_ERROR_code_t PK_ATTRIB_set_doubles(PK_ATTRIB_t attrib, int field, int n_doubles, const double* doubles);
PK_ERROR_code_t PK_ATTRIB_ask_doubles(PK_ATTRIB_t attrib, int field, int* n_doubles, double** doubles);
// The owner's attributes of that definition, or of every definition when attdef is PK_ENTITY_null.
PK_ERROR_code_t PK_ENTITY_ask_attribs(PK_ENTITY_t entity, PK_ATTDEF_t attdef, int* n_attribs,
                                      PK_ATTRIB_t** attribs);
