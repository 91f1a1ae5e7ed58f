/*
 * Builds a dialog from a list of items, runs it and writes the answers back through the items'
 * pointers. The dialog keeps one widget per item in the same order, so an item's index also finds
 * its control. Nothing is written until the user confirms, so cancelling leaves the caller's
 * variables as they were.
 */
#include "kernel_api/documents/winsetp.h"

#include "kernel_api/messages.h"
#include "platform/core/user_interaction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

class WinsetpDialog : public QDialog {
public:
    // Each branch must add exactly one entry to m_controls, or the answers of later items would be
    // read from the wrong control.
    WinsetpDialog(const QString& title, const std::vector<WinsetpItem>& items) {
        setWindowTitle(title.isEmpty() ? platform::ProgramTitle() : title);
        auto* layout = new QVBoxLayout(this);
        for (const WinsetpItem& item : items) {
            if (item.kind == WinsetpItem::Label) {
                auto* label = new QLabel(item.caption, this);
                label->setObjectName(QString::number(item.id));
                layout->addWidget(label);
                m_controls.push_back(label);
                continue;
            }
            if (item.kind == WinsetpItem::Text) {
                auto* field = new QLineEdit(item.text ? *item.text : QString(), this);
                field->setObjectName(QString::number(item.id));
                // Zero or less keeps Qt's own limit. A starting text longer than the limit is cut
                // here.
                if (item.maxLength > 0)
                    field->setMaxLength(item.maxLength);
                layout->addWidget(field);
                m_controls.push_back(field);
                continue;
            }
            if (item.kind == WinsetpItem::CheckBox) {
                auto* check = new QCheckBox(ZRGetMessage(item.firstText), this);
                // Without a value pointer the box starts unchecked.
                check->setChecked(item.value && *item.value == item.firstValue);
                layout->addWidget(check);
                m_controls.push_back(check);
                continue;
            }
            // Any remaining kind becomes a pair of radio buttons. Only the first is recorded, as
            // the second is its opposite. A value equal to neither choice selects the second: with
            // choices 1 and 2, a 5 turns into 2 on OK.
            auto* box = new QGroupBox(this);
            auto* rows = new QVBoxLayout(box);
            auto* group = new QButtonGroup(box);
            auto* first = new QRadioButton(ZRGetMessage(item.firstText), box);
            auto* second = new QRadioButton(ZRGetMessage(item.secondText), box);
            group->addButton(first);
            group->addButton(second);
            rows->addWidget(first);
            rows->addWidget(second);
            (item.value && *item.value == item.firstValue ? first : second)->setChecked(true);
            layout->addWidget(box);
            m_controls.push_back(first);
        }
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
    // False for a label or text field, which the cast turns into null.
    bool FirstChosen(std::size_t item) const {
        const auto* button = qobject_cast<const QAbstractButton*>(m_controls[item]);
        return button && button->isChecked();
    }
    QString Text(std::size_t item) const {
        const auto* field = qobject_cast<const QLineEdit*>(m_controls[item]);
        return field ? field->text() : QString();
    }

private:
    std::vector<QWidget*> m_controls; // per item: the label, field, check box, or first choice
};

} // namespace

int winsetp(unsigned dialogId, const QString& title, const std::vector<WinsetpItem>& items) {
    WinsetpDialog dialog(title, items);
    if (platform::CurrentUserInteraction().RunDialog({&dialog, dialogId}) != platform::DialogResult::Ok)
        return 0;
    // The pointers are followed whatever the item's kind: a value pointer on a label or text item
    // receives secondValue, and a text pointer on a choice is emptied. Set only the pointer that
    // fits the kind.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].value)
            *items[i].value = dialog.FirstChosen(i) ? items[i].firstValue : items[i].secondValue;
        if (items[i].text)
            *items[i].text = dialog.Text(i);
    }
    return 1;
}
