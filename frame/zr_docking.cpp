#include "frame/zr_docking.h"

bool SuppressTabSelection = false;
