/*
 * Builds and runs a read-only dialog about one file. ShowDocumentProperties turns away paths that
 * are no file, lets AddRows fill a form, and passes the finished dialog to the user-interaction
 * service. Place, size and date come from the file system; the rows after them depend on whether
 * the file is a picture or is read as a drawing with a summary.
 */
#include "library/document_properties.h"

#include "kernel_api/drawing/drawing_summary.h"
#include "kernel_api/path_names.h"
#include "library/ca_list_ctrl.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QLineEdit* ReadOnlyLine(const QString& text, const QString& name) {
    auto* line = new QLineEdit(text);
    line->setReadOnly(true);
    line->setObjectName(name);
    // With the cursor at the start, a path longer than the field shows its beginning rather than
    // its end.
    line->setCursorPosition(0);
    return line;
}

// The file's place, size and date, and what its kind tells of it: a drawing's summary, a
// picture's size in pixels.
void AddRows(QFormLayout& form, const QString& path) {
    const QFileInfo info(path);
    const QLocale locale;
    form.addRow(QObject::tr("File:"), ReadOnlyLine(info.absoluteFilePath(), "file"));
    form.addRow(QObject::tr("Size:"), ReadOnlyLine(locale.formattedDataSize(info.size()), "size"));
    form.addRow(QObject::tr("Modified:"),
                ReadOnlyLine(locale.toString(info.lastModified(), QLocale::LongFormat), "modified"));
    if (GetFileKind(path) == ClipartItem::Picture) {
        // QImageReader gets the size without decoding the whole picture where the format allows
        // it; an invalid size becomes "not readable".
        const QSize size = QImageReader(path).size();
        form.addRow(QObject::tr("Picture:"),
                    ReadOnlyLine(size.isValid()
                                     ? QObject::tr("%1 x %2 pixels").arg(size.width()).arg(size.height())
                                     : QObject::tr("not readable"),
                                 "picture"));
        // Pictures stop here, since the summary below is loaded for drawings.
        return;
    }
    CStdSummaryInfo summary;
    summary.Load(path);
    // The order of this table is the order of the rows. The label is translated when shown, while
    // the second string stays as it is and becomes the field's object name.
    const struct {
        const char* label;
        const char* name;
        QString value;
    } rows[] = {
        {"Title:", "title", summary.GetTitle()},
        {"Subject:", "subject", summary.GetSubject()},
        {"Author:", "author", summary.GetAuthor()},
        {"Keywords:", "keywords", summary.GetKeywords()},
        {"Revision:", "revision", summary.GetRevNum()},
        {"Last saved by:", "last-author", summary.GetLastAuthor()},
        {"Application:", "application", summary.GetAppname()},
    };
    for (const auto& row : rows)
        form.addRow(QObject::tr(row.label), ReadOnlyLine(row.value, row.name));
    auto* comments = new QPlainTextEdit(summary.GetComments());
    comments->setReadOnly(true);
    comments->setObjectName("comments");
    // Limits the box to about five lines of text; longer comments scroll.
    comments->setMaximumHeight(comments->fontMetrics().lineSpacing() * 5);
    form.addRow(QObject::tr("Comments:"), comments);
}

} // namespace

int ShowDocumentProperties(const QString& path, ui::Window* parent) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    // The dialog lives on the stack and owns its child widgets, so they all go when this function
    // returns.
    QDialog dialog(parent ? parent->widget() : nullptr);
    dialog.setWindowTitle(QObject::tr("Properties of %1").arg(GetPathFileName(path)));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    AddRows(*form, path);
    // Adding the form to the dialog's layout also gives the dialog ownership of the fields made
    // without a parent.
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // A Close button has the reject role, so it arrives as rejected, not as accepted.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // The height is taken from the size hint, so this has to follow the last added row.
    dialog.resize(480, dialog.sizeHint().height());
    platform::CurrentUserInteraction().RunDialog({&dialog, kDocumentPropertiesTemplate});
    return 1;
}
