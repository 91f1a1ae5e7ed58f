/*
 * Shows a modal dialog with an element's colour and line style and writes the accepted values back
 * to the drawing. The element is looked up by id before the dialog and again after it, so nothing
 * relies on the first pointer once the dialog has run. A style equal to the current one never
 * reaches the drawing, so OK without a change leaves the document alone.
 */
#include "kernel_api/documents/element_properties.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/drawing/line_types.h"
#include "platform/core/user_interaction.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr unsigned kPropertiesDialog = 8003;

} // namespace

bool EditElementProperties(CVek32Doc& document, ElementId id) {
    const DrawingElement* element = document.GetObjectByID(id);
    if (!element)
        return false;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("ElementProperties"));
    dialog.setWindowTitle(QStringLiteral("Properties of %1").arg(document.GetDisplayName(id)));
    auto* colour = new QSpinBox(&dialog);
    colour->setObjectName(QStringLiteral("colour"));
    colour->setRange(0, 255);
    colour->setValue(element->style.colour);
    auto* lineStyle = new QComboBox(&dialog);
    lineStyle->setObjectName(QStringLiteral("lineStyle"));
    // The smaller count bounds the list, so the table is not read past its end. The row number
    // doubles as the LineStyle value in the casts below.
    for (int i = 0; i < std::min(kLineStyleCount, get_linetype_count()); ++i)
        lineStyle->addItem(linetype()[i].name);
    lineStyle->setCurrentIndex(static_cast<int>(element->style.lineStyle));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("&Colour:"), colour);
    form->addRow(QStringLiteral("&Line style:"), lineStyle);
    form->addRow(buttons);
    if (platform::CurrentUserInteraction().RunDialog({&dialog, kPropertiesDialog}) !=
        platform::DialogResult::Ok)
        return false;
    // The element may have gone while the dialog was open.
    element = document.GetObjectByID(id);
    if (!element)
        return false;
    // Starting from a copy of the element's present style keeps whatever other fields the style
    // has.
    ElementStyle style = element->style;
    style.colour = colour->value();
    style.lineStyle = static_cast<LineStyle>(lineStyle->currentIndex());
    if (style == element->style)
        return true;
    // The geometry goes back as it is, and views hear of the change only when the drawing took it.
    const bool changed = document.GetDrawing().changeElement(id, style, element->geometry);
    if (changed)
        document.OnDrawingChanged();
    return changed;
}
