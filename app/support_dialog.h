#pragma once
// The support dialog: the contact texts of its template become links, a mail address the
// support request and a web address the browser. The About box shares the links' handling.

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;

// One control of a dialog template: a static text, or a push button.
struct DialogItem {
    int id = 0;
    QString text;
    bool button = false;
};
// A dialog template: its caption and controls in tab order.
struct DialogTemplate {
    unsigned id = 0;
    QString caption;
    std::vector<DialogItem> items;
};

inline constexpr int kWebLinkId = 5555;
inline constexpr int kMailLinkId = 5556;

// A link control: "<a href=...>text</a>" with the given id, ready to take a control's place.
QLabel* CreateLinkControl(int id, const QString& url, const QString& text);
// A link was clicked or taken with Return: 5555 opens its URL, 5556 sends the support request.
void OnSupportLink(int controlId, const QString& url);

// The dialog's controls by template; buttons close it, statics stand in a column.
class TemplateDialog : public QDialog {
public:
    explicit TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    unsigned TemplateId() const { return m_templateId; }
    // The control with the id (the first of several), null when the template has none.
    QWidget* Control(int id) const;
    // Puts `replacement` where `control` stands, with its font, and hides the control.
    void ReplaceControl(QWidget* control, QWidget* replacement);
    std::vector<QWidget*> Controls() const;
    int Run();

private:
    unsigned m_templateId;
};

class CSupportDialog : public TemplateDialog {
public:
    static constexpr unsigned kTemplate = 1400;
    static DialogTemplate ShippedTemplate();

    explicit CSupportDialog(const DialogTemplate& dialogTemplate = ShippedTemplate(),
                            QWidget* parent = nullptr);
};
