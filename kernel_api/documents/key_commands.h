#pragma once
// The kernel's key commands: the codes by which it names a key with or without Ctrl (F1-F12,
// the cursor and editing keys, letters and digits) when it asks the program for the text browser
// of a hot key.

// The code of a virtual key with the Ctrl state; the key itself for keys without a code.
unsigned KeyCommandOfKey(int virtualKey, bool control);
