// The document-access wizard, a library of its own that the program loads when the user asks for
// it: protects the active drawing's file from changes, or opens it to changes again.

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/kernel_ui_calls.h"
#include "platform/core/user_interaction.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned kWizardDialog = 1045;
// The file's own mode bits: what the running user may do ("User") says nothing for the superuser.
constexpr QFile::Permissions kWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

bool IsProtected(const QString& path) {
    return !(QFile::permissions(path) & kWrite);
}

// Write access comes back for the owner only: what others may do stays the folder's business.
bool Protect(const QString& path, bool on) {
    const QFile::Permissions now = QFile::permissions(path);
    // Setting, the running user's bits stand for the owner's.
    return QFile::setPermissions(path, on ? now & ~(kWrite | QFile::WriteUser) : now | QFile::WriteOwner);
}

void Tell(QWidget* owner, const QString& text, platform::MessageIcon icon) {
    platform::CurrentUserInteraction().MessageBox(
        {owner, text, QStringLiteral("Document access"), platform::MessageButtons::Ok, icon, 0});
}

} // namespace

// 1 when the drawing's access was set as chosen, 0 when there was nothing to do or it was cancelled.
extern "C" __attribute__((visibility("default"))) int ShowDocAccessWizard(void* owner) {
    QWidget* parent = static_cast<QWidget*>(owner);
    CVek32Doc* document = ZRGetActiveDoc();
    const QString path = document ? document->GetPathName() : QString();
    if (path.isEmpty() || !QFile::exists(path)) {
        Tell(parent, QStringLiteral("Save the drawing to a file first: access is set on the drawing's file."),
             platform::MessageIcon::Information);
        return 0;
    }

    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Document access"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QStringLiteral("Who may change %1?").arg(path));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* open = new QRadioButton(QStringLiteral("&Anyone who opens it"));
    open->setObjectName(QStringLiteral("open"));
    auto* protect = new QRadioButton(QStringLiteral("&Nobody: protect the file from changes"));
    protect->setObjectName(QStringLiteral("protect"));
    (IsProtected(path) ? protect : open)->setChecked(true);
    layout->addWidget(open);
    layout->addWidget(protect);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (platform::CurrentUserInteraction().RunDialog({&dialog, kWizardDialog}) != platform::DialogResult::Ok)
        return 0;

    const bool wanted = protect->isChecked();
    if (wanted == IsProtected(path))
        return 1;
    if (!Protect(path, wanted)) {
        Tell(parent, QStringLiteral("The access of %1 cannot be changed.").arg(path),
             platform::MessageIcon::Error);
        return 0;
    }
    // The drawing takes its file's new state, changes kept.
    document->LockDocumentFile(path);
    return 1;
}
