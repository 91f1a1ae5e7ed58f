#pragma once
// The kernel's registered window messages, filled in by the program at start-up; 0 before.

extern unsigned wm_ZRCommand;
extern unsigned wm_ZRDropFrag;
extern unsigned wm_ZRSelChanged;
extern unsigned wm_ZRBeginDragObject;
// The library browser's notifications ("WM_WSVIEWCMD"), which the program registers with these.
extern unsigned g_wmWSViewCmd;
