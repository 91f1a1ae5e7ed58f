/*
 * Keeps one modeless dialog behind a function-local static pointer. ShowTutor makes it on first
 * use and afterwards shows and raises the same object, with the page it already has. The
 * destructor clears the pointer, so a later ShowTutor can make another.
 */
#include "library/tutor_dlg.h"

#include "library/embedded_html_view.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

CTutorDlg*& TheDialog() {
    static CTutorDlg* dialog = nullptr;
    return dialog;
}

} // namespace

CTutorDlg::CTutorDlg(const QString& startAddress) : m_start(startAddress) {
    setWindowTitle(QStringLiteral("Tutorials"));
    setModal(false);
    setSizeGripEnabled(true);
    setMinimumSize(400, 400);
    auto* layout = new QVBoxLayout(this);
    // The dialog is a Qt dialog, not one of our windows: the view is made on its own and put in.
    m_view = std::make_unique<CEmbeddedHtmlView>();
    m_view->create(nullptr, ViewId);
    m_view->widget()->setParent(this);
    m_view->widget()->setObjectName(QString::number(ViewId));
    if (auto* browser = m_view->browser())
        browser->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_view->widget(), 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("2"));
    // Close has the reject role in a QDialogButtonBox, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    layout->addWidget(buttons);
    resize(800, 600);
    m_view->Navigate(m_start);
}

CTutorDlg::~CTutorDlg() {
    if (TheDialog() == this)
        TheDialog() = nullptr;
}

CTutorDlg* CTutorDlg::Instance() {
    return TheDialog();
}

CTutorDlg& CTutorDlg::ShowTutor(const QString& startAddress) {
    // The address counts only when the dialog is made; Navigate changes the page of an existing
    // one.
    if (!TheDialog()) {
        TheDialog() = new CTutorDlg(startAddress);
        // Deleting on close would lose the loaded page and make the next ShowTutor start over.
        TheDialog()->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    TheDialog()->show();
    TheDialog()->raise();
    return *TheDialog();
}

void CTutorDlg::Navigate(const QString& address) {
    m_start = address;
    m_view->Navigate(address);
}
