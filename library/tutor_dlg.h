#pragma once
// The tutorial dialog: a modeless window that shows a tutorial's pages from its start address.

#include <QDialog>
#include <QString>

class QTextBrowser;

class CTutorDlg : public QDialog {
public:
    // The one tutorial window, made on first use; shows the start address.
    static CTutorDlg& ShowTutor(const QString& startAddress);
    // The address the window was last asked to show.
    const QString& StartAddress() const { return m_start; }

private:
    CTutorDlg();
    QTextBrowser* m_browser;
    QString m_start;
};
