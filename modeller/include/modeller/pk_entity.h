// Calls that take an entity of any class.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_types.h>

PK_ERROR_code_t PK_ENTITY_ask_class(PK_ENTITY_t entity, PK_CLASS_t* entity_class);
// A copy of free geometry, or of a body with its attributes.
PK_ERROR_code_t PK_ENTITY_copy(PK_ENTITY_t entity, PK_ENTITY_t* copy);
// Deletes free geometry, bodies (with all their topology and attributes) and attributes.
PK_ERROR_code_t PK_ENTITY_delete(int n_entities, const PK_ENTITY_t* entities);
