/*
 * Gives the five shared message numbers their single definition, starting at zero.
 */
#include "kernel_api/window_messages.h"

unsigned wm_ZRCommand = 0;
unsigned wm_ZRDropFrag = 0;
unsigned wm_ZRSelChanged = 0;
unsigned wm_ZRBeginDragObject = 0;
unsigned g_wmWSViewCmd = 0;
