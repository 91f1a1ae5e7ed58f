/*
 * Runs panel combos that hold a name beside the list selection, so a name missing from the list is
 * still kept and returned. SetData stores the name and then looks for its item; a user's choice
 * stores the name first and then executes the control. The material check box picks which of two
 * lists the material combo shows and makes it refill. The font combo keeps its default entry at
 * item 0, where an empty name leads, and an event filter on its edit handles keys and focus.
 */
#include "panels/name_combos.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/drafting_tables.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "panels/sys_panel_ids.h"
#include "panels/sys_panel_toolbar.h"
#include "platform/ui/owner_draw_combo.h"
#include "platform/ui/window.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>

#include <algorithm>

namespace {

bool LessWithoutCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

CVek32Doc* ActiveDocument() {
    OstrelServerAppProxy* application = GlobalContainer::Instance().Application();
    return application ? application->GetActiveDocument() : nullptr;
}

} // namespace

// ---- the base

CNameComboBox::CNameComboBox(ui::CommandBar* parent, unsigned id, int width, bool editable,
                             MakeComboBox makeCombo)
    : ui::ComboBoxControl(parent, id, width, editable, std::move(makeCombo)) {}

void CNameComboBox::Reset() {
    m_name.clear();
    comboBox()->setCurrentIndex(-1);
}

bool CNameComboBox::SetData(ZRDocument*, const PanelData& data) {
    const QString* name = std::get_if<QString>(&data);
    // Data of another kind is refused before anything changes.
    if (!name)
        return false;
    m_name = *name;
    // findText gives -1 for an unknown name, which clears the selection while m_name keeps the
    // name for GetData.
    comboBox()->setCurrentIndex(comboBox()->findText(m_name, Qt::MatchExactly));
    return true;
}

void CNameComboBox::onSelectionChanged() {
    m_name = comboBox()->currentText();
    onExecute();
}

// ---- materials

CMaterialComboBox::CMaterialComboBox(ui::CommandBar* parent)
    : CNameComboBox(parent, syspanel::CtlMaterial, 145, false) {}

bool CMaterialComboBox::SetData(ZRDocument*, const PanelData& data) {
    const QString* name = std::get_if<QString>(&data);
    if (!name)
        return false;
    m_name = *name;
    // Refill selects by m_name, so the name has to be stored first.
    Refill();
    if (parent())
        parent()->updateControls();
    return true;
}

void CMaterialComboBox::Refill() {
    // Cleared before the checks, so without a document or a 3D module the combo ends up empty
    // rather than showing another drawing's materials.
    comboBox()->clear();
    CVek32Doc* document = ActiveDocument();
    ZR3DGateway* gateway = Get3DGateway();
    if (!document || !gateway)
        return;
    std::vector<QString> names;
    gateway->MaterialNames(document, m_listKind, names);
    int selected = -1;
    for (const QString& name : names) {
        comboBox()->addItem(name);
        if (name == m_name)
            selected = comboBox()->count() - 1; // the last of that name
    }
    comboBox()->setCurrentIndex(selected);
}

void CMaterialComboBox::onSelectionChanged() {
    // With no item selected the name becomes empty, whatever text the combo shows.
    m_name = comboBox()->currentIndex() >= 0 ? comboBox()->currentText() : QString();
    onExecute();
}

CMaterialCheckBox::CMaterialCheckBox(ui::CommandBar* parent)
    : ui::CheckBoxControl(parent, syspanel::CtlMaterialCheck) {}

bool CMaterialCheckBox::SetData(ZRDocument*, const PanelData& data) {
    const int* state = std::get_if<int>(&data);
    if (!state)
        return false;
    m_state = *state;
    checkBox()->setChecked(m_state != 0);
    ApplyToMaterials();
    return true;
}

void CMaterialCheckBox::onToggled() {
    // The new state comes from m_state, not from the box: any nonzero value turns to 0, and 0
    // turns to 1. The box is then set to match.
    m_state = m_state ? 0 : 1;
    checkBox()->setChecked(m_state != 0);
    ApplyToMaterials();
    onExecute();
}

void CMaterialCheckBox::ApplyToMaterials() {
    CSysPanelToolbar* panel = GetSysPanelToolbar();
    auto* materials =
        panel ? dynamic_cast<CMaterialComboBox*>(panel->FindRegisteredControl(syspanel::CtlMaterial))
              : nullptr;
    if (!materials)
        return;
    // The kind must be set before the refill, which reads it to choose the list. The combo is
    // looked up by id at the time of use and may be absent from the panel.
    materials->SetListKind(m_state != 0);
    materials->Refill();
}

// ---- fonts

// The font combo's edit: Enter and Esc carry the combo out, and leaving it may make a variable.
class CFontComboBoxEditCtrl : public QObject {
public:
    explicit CFontComboBoxEditCtrl(CFontComboBox& combo) : m_combo(combo) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape)
                return false;
            m_combo.OnEditExecute();
            // True keeps the key from the line edit's own handling; the focus events below return
            // false, as the edit still needs them.
            return true;
        }
        case QEvent::FocusIn:
            m_combo.OnEditFocusGained();
            return false;
        case QEvent::FocusOut:
            m_combo.OnEditFocusLost();
            return false;
        default:
            return false;
        }
    }

private:
    CFontComboBox& m_combo;
};

QStringList SystemFontNames() {
    // Names that also stand for a bitmap font stay out for the program's life.
    static QSet<QString> excluded;
    QStringList kept;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isSmoothlyScalable(family))
            kept << family;
        else
            excluded.insert(family);
    }
    // This second pass removes names that an earlier call, or a later item of the loop above, put
    // into the set after they had passed the scalable test.
    kept.removeIf([](const QString& name) { return excluded.contains(name); });
    std::stable_sort(kept.begin(), kept.end(), LessWithoutCase);
    return kept;
}

QStringList ShxFontNames(const QString& folder) {
    QStringList names = QDir(folder).entryList({QStringLiteral("*.shx")}, QDir::Files, QDir::NoSort);
    std::sort(names.begin(), names.end()); // one order whatever the folder's
    // A stable sort keeps the plain order among names equal but for case: B.shx, a.shx, A.shx
    // first become A, B, a, and then A, a, B.
    std::stable_sort(names.begin(), names.end(), LessWithoutCase);
    return names;
}

CFontComboBox::CFontComboBox(ui::CommandBar* parent)
    : CNameComboBox(parent, syspanel::CtlFont, 265, true, [] { return new ui::OwnerDrawComboBox; }),
      m_edit(std::make_unique<CFontComboBoxEditCtrl>(*this)) {
    // The list has to be in place before AddFonts, because List() casts whatever list the combo
    // holds to CFontComboBoxList.
    static_cast<ui::OwnerDrawComboBox*>(comboBox())->setList(new CFontComboBoxList);
    AddFonts();
    comboBox()->setCurrentIndex(-1);
    comboBox()->lineEdit()->installEventFilter(m_edit.get());
}

CFontComboBox::~CFontComboBox() {
    comboBox()->lineEdit()->removeEventFilter(m_edit.get());
}

CFontComboBoxList* CFontComboBox::List() const {
    return static_cast<CFontComboBoxList*>(static_cast<ui::OwnerDrawComboBox*>(comboBox())->list());
}

void CFontComboBox::AddFonts() {
    CFontComboBoxList& list = *List();
    // The default entry must come first: RefreshDefaultEntry, SetData and SelectStoredName all
    // take item 0 for it. SHX files follow, then system fonts, so on equal names the SHX item is
    // found first.
    list.AddFont(DefaultText(), FontRecord{});
    for (const QString& file : ShxFontNames(SHXFONT::FontPath()))
        if (file.size() <= kMaxFaceName)
            list.AddFont(file, FontRecord{FontRecord::kShx, file});
    for (const QString& family : SystemFontNames())
        list.AddFont(family, FontRecord{FontRecord::kSystem, family});
}

QString CFontComboBox::DefaultText() const {
    const unsigned message = g_fDefaultCtrlValue ? syspanel::MsgDefaultTextKernel : syspanel::MsgDefaultText;
    QString font;
    if (g_fDefaultCtrlValue)
        font = g_csDefaultFontName;
    else if (CVek32Doc* document = ActiveDocument())
        font = document->GetPageStatus(-1).fontName;
    // The result is the message followed by the font name in brackets; with neither the global
    // default in force nor an active document, the brackets stay empty.
    return ZRGetMessage(message) + QStringLiteral(" (") + font + u')';
}

void CFontComboBox::RefreshDefaultEntry() {
    // Taking out item 0 can move the selection. One item goes and one comes in at the same place,
    // so the saved index still points at the same font afterwards.
    const int selected = comboBox()->currentIndex();
    comboBox()->removeItem(0);
    List()->InsertFont(0, DefaultText(), FontRecord{});
    comboBox()->setCurrentIndex(selected);
}

FontRecord CFontComboBox::Record(int item) const {
    const std::shared_ptr<const FontRecord> record = List()->Record(item);
    return record ? *record : FontRecord{};
}

bool CFontComboBox::SetData(ZRDocument* document, const PanelData& data) {
    const QString* name = std::get_if<QString>(&data);
    if (!name)
        return false;
    m_document = document;
    RefreshDefaultEntry();
    m_name = *name;
    // An empty name stands for the default entry.
    comboBox()->setCurrentIndex(m_name.isEmpty() ? 0 : comboBox()->findText(m_name, Qt::MatchExactly));
    return true;
}

void CFontComboBox::Reset() {
    comboBox()->setCurrentIndex(-1);
    m_name.clear();
}

int CFontComboBox::SelectedFontKind() const {
    // No selection (-1) is raised to 0 and so counts as the default entry.
    switch (Record(std::max(comboBox()->currentIndex(), 0)).kind) {
    case FontRecord::kSystem:
        return kKindSystem;
    case FontRecord::kShx:
        return kKindShx;
    default:
        return kKindDefault;
    }
}

void CFontComboBox::onSelectionChanged() {
    // The name comes from the item's record, not its visible text; otherwise the default entry's
    // message would be taken for a font name.
    m_name = Record(std::max(comboBox()->currentIndex(), 0)).faceName.left(kMaxFaceName + 1);
    onExecute();
}

void CFontComboBox::OnEditExecute() {
    // Executed before the focus moves, because the move makes the edit lose focus and
    // OnEditFocusLost may then rewrite its text.
    onExecute();
    if (ui::Window* main = ui::mainWindow(); main && main->widget())
        main->widget()->setFocus();
}

void CFontComboBox::OnEditFocusGained() {
    // An empty name shows the default entry's text, which is cleared here so that typing starts on
    // an empty line.
    if (m_name.isEmpty())
        comboBox()->setEditText(QString());
}

void CFontComboBox::OnEditFocusLost() {
    const QString typed = comboBox()->currentText();
    // Text starting with $ becomes a text variable and stays in the edit. Other text is dropped
    // for the stored name, as is $ text while SetData has not yet supplied a document.
    if (typed.startsWith(u'$') && m_document) {
        int index = -1;
        m_document->create_text_var(typed, &index, QStringLiteral("\"\""), 255, 0);
        return;
    }
    SelectStoredName();
}

void CFontComboBox::SelectStoredName() {
    const int index = m_name.isEmpty() ? 0 : comboBox()->findText(m_name, Qt::MatchExactly);
    comboBox()->setCurrentIndex(index);
    // A stored name missing from the list gives -1, and the edit then shows the name itself.
    comboBox()->setEditText(index >= 0 ? comboBox()->itemText(index) : m_name);
}
