/*
 * Builds a modeless, fixed-caption window around one label whose text can be replaced while it is
 * open.
 */
#include "app/auto_save_dialog.h"

#include "platform/core/texts.h"
#include "platform/ui/dialog_frame.h"
#include "resources/text_ids.h"

#include <QLabel>
#include <QVBoxLayout>

CAutoSaveDialog::CAutoSaveDialog(const QString& text, const QWidget* owner) : m_text(new QLabel(text, this)) {
    setWindowTitle(platform::LoadText(res::IDS_AUTOSAVE_CAPTION));
    setModal(false);
    m_text->setObjectName(QString::number(kTextControl));
    m_text->setMinimumWidth(240);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    ui::useDialogFrame(*this);
    adjustSize();
    // Centring comes last because rect() has its final size only after adjustSize; without an
    // owner the position is left alone.
    if (owner)
        move(owner->frameGeometry().center() - rect().center());
}

void CAutoSaveDialog::SetText(const QString& text) {
    m_text->setText(text);
}

QString CAutoSaveDialog::Text() const {
    return m_text->text();
}
