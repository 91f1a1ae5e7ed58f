#include "library/tutor_dlg.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

CTutorDlg::CTutorDlg() : m_browser(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("Tutorials"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->setOpenExternalLinks(true);
    resize(800, 600);
}

CTutorDlg& CTutorDlg::ShowTutor(const QString& startAddress) {
    static CTutorDlg* dialog = new CTutorDlg;
    dialog->m_start = startAddress;
    const QUrl url = QUrl::fromUserInput(startAddress);
    dialog->m_browser->setSource(
        url.isLocalFile() || url.scheme().isEmpty() ? QUrl::fromLocalFile(startAddress) : url);
    dialog->show();
    dialog->raise();
    return *dialog;
}
