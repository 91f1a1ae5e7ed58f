#pragma once
// The small window autosave shows while it saves: the name of the drawing being saved.

#include <QDialog>

class QLabel;

class CAutoSaveDialog : public QDialog {
public:
    static constexpr unsigned kTemplateId = 166;
    static constexpr int kTextControl = 1119;

    // Modeless, owned by nothing, centred on `owner` when there is one.
    CAutoSaveDialog(const QString& text, const QWidget* owner);
    void SetText(const QString& text);
    QString Text() const;

private:
    QLabel* m_text;
};
