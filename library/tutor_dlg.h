#pragma once
// The tutorial dialog: a modeless, resizable window showing tutorial pages in the help view; at
// most one exists, and closing it only hides it.

#include <QDialog>
#include <QString>

#include <memory>

class CEmbeddedHtmlView;

class CTutorDlg : public QDialog {
public:
    enum : unsigned { TemplateId = 21230, ViewId = 1000 };

    ~CTutorDlg() override;
    // Makes the one dialog with the start address on first use and shows it; a dialog that
    // exists already is shown as it is.
    static CTutorDlg& ShowTutor(const QString& startAddress);
    // The dialog, null before it was first shown.
    static CTutorDlg* Instance();
    // Keeps the address as the dialog's and shows it.
    void Navigate(const QString& address);

    const QString& StartAddress() const { return m_start; }
    CEmbeddedHtmlView* View() const { return m_view.get(); }

private:
    explicit CTutorDlg(const QString& startAddress);

    QString m_start;
    std::unique_ptr<CEmbeddedHtmlView> m_view;
};
