/*
 * Undo and redo share one path each for running and for updating, and a pointer to a Drawing
 * member picks the direction. Running steps the drawing and tells the document when something
 * changed; updating reads the step names for the list, the enabled state and the menu text.
 */
#include "kernel_api/documents/undo_commands.h"

#include "kernel_api/documents/vek32_doc.h"
#include "platform/ui/command_update.h"

namespace {

// The entry's own word, without a step name added by an earlier update or its shortcut.
QString EntryWord(const QString& text) {
    // "Undo Move\tCtrl+Z" gives "Undo". When no tab or space is found, left(-1) keeps the whole
    // text.
    const QString head = text.left(text.indexOf(QLatin1Char('\t')));
    return head.left(head.indexOf(QLatin1Char(' ')));
}

int Step(CVek32Doc* document, int count, int (Drawing::*step)(int)) {
    if (!document || count <= 0)
        return 0;
    const int done = (document->GetDrawing().*step)(count);
    if (done > 0)
        document->OnDrawingChanged();
    return done;
}

void Update(QStringList* list, CVek32Doc* document, CCmdUI* ui, QStringList (Drawing::*names)() const) {
    const QStringList steps = document ? (document->GetDrawing().*names)() : QStringList();
    if (list)
        *list = steps;
    if (!ui)
        return;
    ui->enable(!steps.isEmpty());
    // Starting from the bare word keeps step names from piling up with each update.
    if (ui->inMenu && !ui->isSubmenu && !ui->currentText.isEmpty()) {
        const QString word = EntryWord(ui->currentText);
        ui->setText(steps.isEmpty() ? word : word + QLatin1Char(' ') + steps.first());
    }
}

} // namespace

int undo_group(CVek32Doc* document, int count) {
    return Step(document, count, &Drawing::undo);
}

int redo_group(CVek32Doc* document, int count) {
    return Step(document, count, &Drawing::redo);
}

void update_undo(QStringList* list, CVek32Doc* document, CCmdUI* ui) {
    Update(list, document, ui, &Drawing::undoNames);
}

void update_redo(QStringList* list, CVek32Doc* document, CCmdUI* ui) {
    Update(list, document, ui, &Drawing::redoNames);
}
