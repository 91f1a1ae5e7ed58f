#include "resources/text_ids.h"
