// Arrays the modeller returns belong to the caller, who frees them here.
#pragma once

void PK_MEMORY_free(void* memory);
