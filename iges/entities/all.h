#pragma once

// Every entity class the translator reads or writes.
#include "entities/curves.h"
#include "entities/solids.h"
#include "entities/structure.h"
#include "entities/surfaces.h"
