#pragma once
// The kernel's undo and redo of a document: whole steps of its drawing, and the updates of the
// controls that run them.

#include "kernel_api/zr_command.h"

#include <QStringList>

class CVek32Doc;

// Undo or redo up to count steps of the drawing and show the result; returns the steps done.
int undo_group(CVek32Doc* document, int count);
int redo_group(CVek32Doc* document, int count);

// Enabled while there is a step to undo (redo); a menu entry names the next step. A list, when
// given, receives the step names, the next first.
void update_undo(QStringList* list, CVek32Doc* document, CCmdUI* ui);
void update_redo(QStringList* list, CVek32Doc* document, CCmdUI* ui);
