#include "call.h"

#include <modeller/pk_entity.h>

using pk::Session;

PK_ERROR_code_t PK_ENTITY_ask_class(PK_ENTITY_t entity, PK_CLASS_t* entity_class) {
    return pk::run("PK_ENTITY_ask_class", [&](Session& s) {
        if (!entity_class)
            return PK_ERROR_bad_value;
        const pk::Entity* found = s.entities.find(entity);
        if (!found)
            return PK_ERROR_not_an_entity;
        *entity_class = found->cls;
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_ENTITY_delete(int n_entities, const PK_ENTITY_t* entities) {
    return pk::run("PK_ENTITY_delete", [&](Session& s) {
        if (n_entities < 0 || (n_entities > 0 && !entities))
            return PK_ERROR_bad_value;
        // All or nothing: every tag is checked before any is deleted.
        for (int i = 0; i < n_entities; ++i) {
            const pk::Entity* found = s.entities.find(entities[i]);
            if (!found)
                return PK_ERROR_not_an_entity;
            if (found->body != PK_ENTITY_null || found->cls == PK_CLASS_attdef)
                return PK_ERROR_not_free;
        }
        for (int i = 0; i < n_entities; ++i)
            s.entities.erase(entities[i]);
        return PK_ERROR_no_errors;
    });
}
