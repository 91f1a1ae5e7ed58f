/*
 * Puts an editable combo box on a bar that finds an element of the active drawing by name and
 * selects it. Focus entering the field refills the drop-down from that drawing's list of found
 * names, and Enter runs Search, which updates the list and hands the focus back to the main
 * window.
 */
#include "frame/find_combo_box.h"

#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/window.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>

namespace {

// Focus reaches the box's edit field, not the box itself.
class FocusWatch : public QObject {
public:
    FocusWatch(QObject* parent, CFindComboBox& box) : QObject(parent), m_box(box) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            m_box.OnSetFocus();
        // False lets the edit field handle the event as usual.
        return false;
    }

private:
    CFindComboBox& m_box;
};

void Beep() {
    platform::CurrentUserInteraction().Beep(platform::MessageIcon::Information);
}

} // namespace

CFindComboBox::CFindComboBox(ui::CommandBar* parent)
    : ui::ComboBoxControl(parent, kId, kWidth, true, [this] {
          auto* box = new QComboBox;
          box->setEditable(true);
          // Otherwise Enter would make the box insert the typed text itself, found or not.
          box->setInsertPolicy(QComboBox::NoInsert);
          box->lineEdit()->installEventFilter(new FocusWatch(box, *this));
          QObject::connect(box->lineEdit(), &QLineEdit::returnPressed, box, [this] { Search(); });
          return box;
      }) {}

void CFindComboBox::OnSetFocus() {
    QComboBox* box = comboBox();
    // clear() also empties the edit field, so the text is saved and put back after the refill.
    const QString typed = box->currentText();
    box->clear();
    OstrelServerAppProxy* application = GlobalContainer::Instance().Application();
    if (CVek32Doc* document = application ? application->GetActiveDocument() : nullptr)
        box->addItems(document->GetLastFoundList());
    box->setEditText(typed);
}

void CFindComboBox::Search() {
    QComboBox* box = comboBox();
    const QString name = box->currentText().trimmed();
    if (CZRView* view = name.isEmpty() ? nullptr : ZRGetActiveView()) {
        CVek32Doc* document = view->GetDocument();
        const ElementId element = document ? document->Cont2D().FindElementByName(name, false) : 0;
        if (element && view->SelectObject(element)) {
            // A repeated name moves to the front instead of appearing twice: finding C in A, B, C
            // gives C, A, B.
            QStringList& found = document->GetLastFoundList();
            found.removeOne(name);
            found.prepend(name);
        } else {
            Beep();
        }
    }
    // The field is emptied whether the search succeeded, failed or had no name to look for; only a
    // failed search beeps.
    box->clear();
    box->setEditText({});
    if (ui::Window* main = ui::mainWindow(); main && main->widget())
        main->widget()->setFocus();
}
