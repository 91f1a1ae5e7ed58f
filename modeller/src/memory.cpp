/*
 * Gives memory back to the C heap; a null pointer does nothing.
 */
#include <modeller/pk_memory.h>

#include <cstdlib>

void PK_MEMORY_free(void* memory) {
    std::free(memory);
}
