#pragma once
// The kernel's calls on the user interface that commands and the program make: the automatic
// menu, the prompt, the system panel's list and values (through the application proxy), the
// terminate request of the running command, and the kernel's active document.

#include <QString>

class CVek32Doc;
class ZRDocument;

// 0 resets the automatic menu.
void automenu(int state);
int AutomenuState();

// Shows the text as the prompt of the status line.
void out_prompt(const QString& text);
// The prompt of resource text `textId` + 10000.
void prompt(int textId);
const QString& CurrentPrompt();

// Empties the system panel's control list.
void clear_sys();
// A list control (layer, colour) takes an integer; a value field takes it as a number with a
// variable index (-1: none).
void set_syspanel_int(ZRDocument* content, int id, int value);
void set_syspanel_intvar(ZRDocument* content, int id, int value, int variable);

// The user asked the running command to end; the view ends it when it next tests.
void RequestTerminateCommand();
void ResetTerminateCommand();
bool IsTerminateCommandRequested();

// The document the kernel works on: the application's active one.
CVek32Doc* ZRGetActiveDoc();

// The window the next zoom command (1107) shows, in page millimetres: left, top, right, bottom
// (y up, so top is the greater y).
void set_next_zoom(double left, double top, double right, double bottom);
// Takes the window set_next_zoom left, once; false when none waits.
bool take_next_zoom(double* left, double* top, double* right, double* bottom);
