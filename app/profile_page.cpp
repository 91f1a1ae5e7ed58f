/*
 * Fills a two-level tree with the current settings and the saved profiles, and runs the buttons
 * that act on it. Clicks and selection changes arrive through the tree's signals and become the
 * page's own check state, which SetState spreads to children, parent and other profiles. The
 * button handlers read that state with CheckedItems, turn display names into registry names and
 * hand them to the profile manager. m_updating is shared by the code that changes the tree, so
 * that its own changes are not taken for the user's. Handlers find their target through the
 * current item, so it must be set before one is called.
 */
#include "app/profile_page.h"

#include "app/edition.h"
#include "app/vek32_app.h"
#include "kernel_api/messages.h"
#include "kernel_api/profiles.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/wait_cursor.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Manager = OstrelProfileManager;
using platform::DialogResult;
using platform::MessageButtons;
using platform::MessageIcon;

// Resource texts of the page.
enum : unsigned {
    kNewProfileName = 41005,
    kAskDeleteItem = 41007,
    kAskDeleteProfile = 41008,
    kAskResetItem = 41009,
    kResetFailed = 41010,
    kResetDone = 41011,
    kAskResetAll = 41012,
    kApplyFailed = 41013,
    kNotLoaded = 41014,
    kNameTaken = 41017,
    kNameUnusable = 41018,
    kImportFailed = 41023,
    kSaveFailed = 41025,
    kAskReplace = 41026,
    kAskApplyImported = 41059,
};
// Kernel messages of the page.
enum : unsigned { kCurrentSettings = 31006, kNoSuchItem = 31015, kDamagedItem = 31016, kFileFilter = 31024 };

// The page's own state is stored beside Qt's check state, so OnItemChanged can compare the two and
// tell a user's click from a state already accepted.
constexpr int kStateRole = Qt::UserRole + 1;

using ui::WaitCursor;

// Callers go on only when the answer equals the consent they name, Yes or Ok, so any other result
// leaves everything as it was.
DialogResult Ask(const QString& text, MessageButtons buttons) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.caption = platform::ProgramTitle();
    request.buttons = buttons;
    request.icon = MessageIcon::Question;
    request.defaultButton = 1; // No, or Cancel
    return platform::CurrentUserInteraction().MessageBox(request);
}

void Tell(unsigned text, MessageIcon icon) {
    platform::ShowMessageBox(platform::LoadText(text), QString(), MessageButtons::Ok, icon);
}

// Two profile names that differ only in letter case count as the same profile, so "Work" and
// "WORK" collide.
bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool Contains(const QStringList& names, const QString& name) {
    return std::any_of(names.begin(), names.end(), [&](const QString& n) { return SameName(n, name); });
}

// Ordinal, case-sensitive order of texts.
void SortChildren(QTreeWidgetItem* parent) {
    // takeChildren detaches the items, so the list alone holds them until addChildren gives them
    // back to the parent. Returning between the two would leak them.
    QList<QTreeWidgetItem*> children = parent->takeChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
                         // Capitals come before small letters in this order: "Zoom" precedes
                         // "area", because Z is 0x5A and a is 0x61.
                         return a->text(0).compare(b->text(0), Qt::CaseSensitive) < 0;
                     });
    parent->addChildren(children);
}

// The report after settings were copied into the current profile: the items that did not load.
struct LoadReport {
    // The text starts with its heading and is never empty, so anyLine has to record whether a line
    // followed it.
    QString text = platform::LoadText(kNotLoaded) + QStringLiteral(":\n");
    bool anyLine = false;

    // A null item is reported with the "no such item" message. Otherwise a LoadState result of 0
    // adds nothing, 2 adds the name with the damaged-item message, and another value adds the bare
    // name.
    void Load(const QString& name, OstrelProfileItem* item) {
        if (!item) {
            Add(name + QStringLiteral(" - ") + ZRGetMessage(kNoSuchItem));
            return;
        }
        if (const int result = item->LoadState(); result != 0)
            Add(result == 2 ? name + QStringLiteral(" - ") + ZRGetMessage(kDamagedItem) : name);
    }
    void Add(const QString& line) {
        text += line + u'\n';
        anyLine = true;
    }
    void Show() const {
        if (anyLine)
            platform::ShowMessageBox(text, QString(), MessageButtons::Ok, MessageIcon::Warning);
    }
};

} // namespace

void RegisterProfilePage() {
    // The page's callback holds a reference to the sheet, so the sheet must still exist whenever a
    // handler closes it.
    SetCustomizePageFactory(CustomizePageSlot::Profiles, [](CZRCustomizeSheet& sheet) {
        return std::make_unique<OstrelProfilePage>([&sheet] { sheet.accept(); });
    });
}

QString ProfileFileFilter() {
    QString filter = ZRGetMessage(kFileFilter);
    // The kernel's text is expected to carry "*.zrenv"; where it doesn't, replace changes nothing
    // and the filter keeps its own pattern.
    filter.replace(QStringLiteral("*.zrenv"), QStringLiteral("*.") + Manager::GetProfileFileExtension());
    // One of the three bits is enough: a code of 512 masked with 1792 gives 512, which is not
    // zero, so the name is exchanged.
    if (GetEditionCode() & (256 | 512 | 1024))
        filter.replace(QStringLiteral("Ostrel CAD"), QStringLiteral("Ostrel EdH"));
    return filter;
}

OstrelProfilePage::OstrelProfilePage(std::function<void()> closeSheet, QWidget* parent)
    : CZRCustomizePage(platform::LoadText(kTemplate), parent), m_closeSheet(std::move(closeSheet)) {
    setWindowTitle(Title());
    setMinimumSize(480, 320);
    // Created without a parent; the layout set on the page below makes the page the owner of the
    // tree and the buttons.
    m_tree = new QTreeWidget;
    m_tree->setHeaderHidden(true);
    // Label editing can start only through OnRename, which first notes the old name. An edit begun
    // by a double click would lack that note.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* buttons = new QVBoxLayout;
    const std::pair<Button, const char*> captions[] = {
        {Apply, "&Apply"},   {New, "&New"},       {Delete, "&Delete"},    {Reset, "Re&set"},
        {Rename, "&Rename"}, {Update, "&Update"}, {Import, "&Import..."}, {Export, "&Export..."}};
    for (const auto& [id, caption] : captions) {
        auto* button = new QPushButton(QString::fromLatin1(caption));
        // The object name is the id in decimal, for instance "1658" for Apply, so a button can be
        // found by its number.
        button->setObjectName(QString::number(id));
        m_buttons[id] = button;
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, id = id] { Press(id); });
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
    connect(m_tree, &QTreeWidget::itemChanged, this, &OstrelProfilePage::OnItemChanged);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
    // Runs when the editor closes, whether the text was accepted or dropped. After a cancelled
    // edit nothing else clears m_editing, and CanDeactivate would go on refusing to let the user
    // leave the page.
    connect(m_tree->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        m_editing = false;
        m_renaming.clear();
    });
    // Must come last: Fill ends in UpdateButtons, which dereferences buttons taken from m_buttons.
    Fill();
}

void OstrelProfilePage::Fill() {
    m_updating = true;
    m_root = new QTreeWidgetItem(m_tree, {ZRGetMessage(kCurrentSettings)});
    for (OstrelProfileItem* item : Manager::Items()) {
        new QTreeWidgetItem(m_root, {item->GetName()});
        // Plain pointers the page never deletes, so the items must outlive it. If two items share
        // a display name, the later one replaces the earlier in the map.
        m_itemsByName[item->GetName()] = item;
    }
    SortChildren(m_root);
    for (const QString& profile : Manager::GetProfiles(true))
        AddProfile(profile);
    m_updating = false;
    // Gives the root and its children their first state, so the page opens with all current
    // settings checked and every profile unchecked.
    SetState(m_root, Checked);
    SortTopLevel();
    UpdateButtons();
}

// Appends the row at the end, unchecked; callers run SortTopLevel afterwards to put it in its
// place.
QTreeWidgetItem* OstrelProfilePage::AddProfile(const QString& name) {
    auto* profile = new QTreeWidgetItem(m_tree, {name});
    // The tree doesn't edit an item without this flag. The root and the child items don't get it,
    // as only profiles can be renamed.
    profile->setFlags(profile->flags() | Qt::ItemIsEditable);
    // Subkeys without a display name get no row, so they can't be checked and are not among the
    // names the buttons pass on.
    for (const Manager::SubKey& subKey : Manager::GetProfileSubKeys(name))
        if (!subKey.displayName.isEmpty())
            new QTreeWidgetItem(profile, {subKey.displayName});
    SortChildren(profile);
    for (int n = 0; n < profile->childCount(); ++n)
        ShowState(profile->child(n), Unchecked);
    ShowState(profile, Unchecked);
    return profile;
}

// Taking rows out changes the current item and sends signals. m_updating keeps OnSelectionChanged
// from reacting to them and checking a whole profile, and the current item is put back before the
// flag is cleared.
void OstrelProfilePage::SortTopLevel() {
    QTreeWidgetItem* current = m_tree->currentItem();
    m_updating = true;
    QList<QTreeWidgetItem*> items;
    while (m_tree->topLevelItemCount() > 0)
        items << m_tree->takeTopLevelItem(0);
    std::stable_sort(items.begin(), items.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        // The root sorts before every profile whatever its caption; only two profiles are compared
        // by text.
        if ((a == m_root) != (b == m_root))
            return a == m_root;
        return a->text(0).compare(b->text(0), Qt::CaseSensitive) < 0;
    });
    m_tree->addTopLevelItems(items);
    if (current)
        m_tree->setCurrentItem(current);
    m_updating = false;
}

// The root is passed over because its text is a caption, which a profile name could happen to
// equal.
QTreeWidgetItem* OstrelProfilePage::FindProfile(const QString& name) const {
    for (int n = 0; n < m_tree->topLevelItemCount(); ++n)
        if (m_tree->topLevelItem(n) != m_root && SameName(m_tree->topLevelItem(n)->text(0), name))
            return m_tree->topLevelItem(n);
    return nullptr;
}

// A null item and an item that never had a state both read as Unchecked, since an absent value
// converts to 0.
int OstrelProfilePage::StateOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, kStateRole).toInt() : Unchecked;
}

// Writes the stored state and the visible box together. The earlier m_updating value is restored
// rather than cleared, because Fill calls this through AddProfile while its own update is still
// running.
void OstrelProfilePage::ShowState(QTreeWidgetItem* item, int state) {
    const bool updating = m_updating;
    m_updating = true;
    item->setData(0, kStateRole, state);
    item->setCheckState(0, state == Checked         ? Qt::Checked
                           : state == PartlyChecked ? Qt::PartiallyChecked
                                                    : Qt::Unchecked);
    m_updating = updating;
}

// Sets an item and carries the change on: down to its children, then up to the parent, or across
// to the other top-level items. PartlyChecked stops at the item, as it doesn't say which children
// are meant. Unchecking the others calls back here with Unchecked, which never reaches
// UncheckOthers, so the recursion ends.
void OstrelProfilePage::SetState(QTreeWidgetItem* item, int state) {
    ShowState(item, state);
    if (state == PartlyChecked)
        return;
    for (int n = 0; n < item->childCount(); ++n)
        ShowState(item->child(n), state);
    if (item->parent())
        Recompute(item->parent());
    else if (state == Checked)
        UncheckOthers(item);
}

// Derives a parent's state from its children. States 1, 0, 1 start as 1, become 2 at the second
// child and stay 2, since no child holds 2. A parent without children is Unchecked. A partial
// check also clears the other top-level items, keeping checks within one of them.
void OstrelProfilePage::Recompute(QTreeWidgetItem* parent) {
    int state = parent->childCount() > 0 ? StateOf(parent->child(0)) : Unchecked;
    for (int n = 1; n < parent->childCount(); ++n)
        if (StateOf(parent->child(n)) != state)
            state = PartlyChecked;
    ShowState(parent, state);
    if (!parent->parent() && state != Unchecked)
        UncheckOthers(parent);
}

void OstrelProfilePage::UncheckOthers(QTreeWidgetItem* topLevel) {
    for (int n = 0; n < m_tree->topLevelItemCount(); ++n)
        if (QTreeWidgetItem* other = m_tree->topLevelItem(n); other != topLevel)
            SetState(other, Unchecked);
}

// Decides what a click does. With three items of which one is checked, clicking that one is
// refused; with two checked, it is unchecked. A top-level item that is partly checked becomes
// fully checked, and one already fully checked stays so.
void OstrelProfilePage::ClickCheck(QTreeWidgetItem* item) {
    const int state = StateOf(item);
    if (QTreeWidgetItem* parent = item->parent(); parent && state != Unchecked) {
        int marked = 0;
        for (int n = 0; n < parent->childCount(); ++n)
            marked += StateOf(parent->child(n)) != Unchecked ? 1 : 0;
        // The last checked item of a profile stays checked.
        if (marked < 2)
            return;
    } else if (!parent && state == Checked) {
        return;
    }
    SetState(item, state != Checked ? Checked : Unchecked);
    // Must precede setCurrentItem: OnSelectionChanged then sees the same top-level item and keeps
    // the single check instead of checking the whole profile.
    m_lastTopLevel = TopLevelOf(item);
    m_tree->setCurrentItem(item);
}

QTreeWidgetItem* OstrelProfilePage::TopLevelOf(QTreeWidgetItem* item) const {
    while (item && item->parent())
        item = item->parent();
    return item;
}

// Moving to another profile checks all of it, which unchecks the one left behind. Moving among
// rows of the same profile leaves a partial choice intact.
void OstrelProfilePage::OnSelectionChanged() {
    if (m_updating)
        return;
    QTreeWidgetItem* topLevel = TopLevelOf(m_tree->currentItem());
    if (topLevel && topLevel != m_lastTopLevel)
        SetState(topLevel, Checked);
    m_lastTopLevel = topLevel;
    UpdateButtons();
}

void OstrelProfilePage::OnItemChanged(QTreeWidgetItem* item, int) {
    if (m_updating)
        return;
    // An edit that leaves the text as it was falls through to the comparison below, where nothing
    // differs.
    if (!m_renaming.isEmpty() && item->text(0) != m_renaming) {
        // The edit's text is only a request: the item keeps its name unless the rename succeeds.
        const QString text = item->text(0);
        m_updating = true;
        item->setText(0, m_renaming);
        m_updating = false;
        // Cleared before the rename, so later changes to items are not read as the end of this
        // edit.
        m_renaming.clear();
        m_editing = false;
        RenameProfileItem(item, text);
        return;
    }
    // The box shows the page's own state; a click asks the page to change it.
    const int state = StateOf(item);
    const Qt::CheckState shown = item->checkState(0);
    // Clicking a checked item makes Qt show it unchecked while the state is still 1. The box is
    // first put back, then ClickCheck decides, so a refused click leaves no box that disagrees
    // with the state.
    if ((shown == Qt::Checked) != (state == Checked) ||
        (shown == Qt::PartiallyChecked) != (state == PartlyChecked)) {
        ShowState(item, state);
        ClickCheck(item);
    }
}

void OstrelProfilePage::UpdateButtons() {
    QTreeWidgetItem* selected = m_tree->currentItem();
    QTreeWidgetItem* parent = selected ? selected->parent() : nullptr;
    const bool ofRoot = selected && (selected == m_root || parent == m_root);
    const bool inProfile = selected && !ofRoot;
    m_buttons[Apply]->setEnabled(inProfile);
    m_buttons[Update]->setEnabled(inProfile);
    m_buttons[New]->setEnabled(selected != nullptr);
    m_buttons[Export]->setEnabled(selected != nullptr);
    // Delete and Reset are shown in turn: Reset for the current settings and their items, Delete
    // otherwise. With nothing selected Delete is visible but disabled.
    m_buttons[Delete]->setVisible(!ofRoot);
    // The top-level count includes the root, so a sole profile gives 2 and can be deleted, while
    // the sole item of a profile gives 1 and can't.
    const int siblings = parent ? parent->childCount() : m_tree->topLevelItemCount();
    m_buttons[Delete]->setEnabled(!ofRoot && selected && siblings > 1);
    m_buttons[Reset]->setVisible(ofRoot);
    m_buttons[Reset]->setEnabled(ofRoot);
    m_buttons[Rename]->setEnabled(selected && selected != m_root && !parent);
}

QStringList OstrelProfilePage::CheckedItems(QTreeWidgetItem* topLevel) const {
    QStringList names;
    for (int n = 0; topLevel && n < topLevel->childCount(); ++n)
        if (StateOf(topLevel->child(n)) != Unchecked)
            names << topLevel->child(n)->text(0);
    return names;
}

// Returns null for a display name no settings item has; callers must test for it or pass it to
// LoadReport, which reports it.
OstrelProfileItem* OstrelProfilePage::ItemOf(const QString& displayName) const {
    const auto it = m_itemsByName.find(displayName);
    return it == m_itemsByName.end() ? nullptr : it->second;
}

// The root's text is only a caption, so it is exchanged for the default profile's name. The
// argument must not be null.
QString OstrelProfilePage::ProfileOf(QTreeWidgetItem* topLevel) const {
    return topLevel == m_root ? Manager::GetDefaultProfileName() : topLevel->text(0);
}

// Without a callback, the constructor's default, the sheet simply stays open.
void OstrelProfilePage::CloseSheetAndIdle() {
    if (m_closeSheet)
        m_closeSheet();
}

void OstrelProfilePage::Press(Button id) {
    // Press can also be called from code, so a disabled or hidden button is refused here.
    // isVisibleTo asks about the button within the page, and so works while the page itself isn't
    // on screen.
    if (!m_buttons.at(id)->isEnabled() || !m_buttons.at(id)->isVisibleTo(this))
        return;
    const std::map<unsigned, void (OstrelProfilePage::*)()> handlers = {
        {Apply, &OstrelProfilePage::OnApply},   {New, &OstrelProfilePage::OnNew},
        {Delete, &OstrelProfilePage::OnDelete}, {Reset, &OstrelProfilePage::OnReset},
        {Rename, &OstrelProfilePage::OnRename}, {Update, &OstrelProfilePage::OnUpdate},
        {Import, &OstrelProfilePage::OnImport}, {Export, &OstrelProfilePage::OnExport}};
    (this->*handlers.at(id))();
}

// The registry names of the checked children that name settings items.
static QStringList RegistryNames(const QStringList& names,
                                 const std::map<QString, OstrelProfileItem*>& items) {
    // Names without a settings item are dropped silently, so the result can be shorter than the
    // input, or empty.
    QStringList registryNames;
    for (const QString& name : names)
        if (const auto it = items.find(name); it != items.end())
            registryNames << it->second->GetRegistryName();
    return registryNames;
}

// Copies the checked items of the profile over the current settings, then has each one load its
// new state. The copy must come first, as loading would otherwise pick up the old values. If it
// fails, nothing is loaded and the sheet stays open.
void OstrelProfilePage::OnApply() {
    QTreeWidgetItem* profile = TopLevelOf(m_tree->currentItem());
    if (!profile || profile == m_root)
        return;
    const QStringList checked = CheckedItems(profile);
    LoadReport report;
    {
        WaitCursor wait;
        if (!Manager::CopyItems(profile->text(0), Manager::GetDefaultProfileName(),
                                RegistryNames(checked, m_itemsByName))) {
            Tell(kApplyFailed, MessageIcon::Error);
            return;
        }
        for (const QString& name : checked)
            report.Load(name, ItemOf(name));
    }
    CloseSheetAndIdle();
    // Shown after the sheet has closed; items that did not load don't undo those that did.
    report.Show();
    if (CVek32App* app = GetVek32App())
        app->OnIdle(0);
}

void OstrelProfilePage::OnNew() {
    QTreeWidgetItem* source = TopLevelOf(m_tree->currentItem());
    if (!source)
        return;
    const QStringList profiles = Manager::GetProfiles(true);
    QString name;
    // Counts up to the first free number: if the names for 1 and 2 are taken, the third turn
    // yields the one for 3. The text needs a %1 place, or each turn would give the same name.
    for (int n = 1; name.isEmpty() || Contains(profiles, name); ++n)
        name = platform::LoadText(kNewProfileName).arg(n);
    const QStringList items = RegistryNames(CheckedItems(source), m_itemsByName);
    {
        WaitCursor wait;
        // The current settings are saved first so the copy takes their present state; a saved
        // profile is copied as it stands.
        if (source == m_root)
            Manager::SaveState();
        if (!Manager::CopyItems(ProfileOf(source), name, items))
            return;
    }
    QTreeWidgetItem* profile = AddProfile(name);
    SortTopLevel();
    m_tree->setFocus();
    // OnRename below works on the current item, so the new profile has to be selected first.
    m_tree->setCurrentItem(profile);
    profile->setExpanded(false);
    SetState(profile, Checked);
    OnRename();
}

void OstrelProfilePage::OnDelete() {
    QTreeWidgetItem* selected = m_tree->currentItem();
    if (!selected || selected == m_root || selected->parent() == m_root)
        return;
    if (QTreeWidgetItem* profile = selected->parent()) {
        OstrelProfileItem* item = ItemOf(selected->text(0));
        // A profile keeps at least one item, and a row without a settings item has no registry
        // name to delete by.
        if (profile->childCount() < 2 || !item)
            return;
        // The manager is called only after a Yes, and the row goes only once the manager has
        // succeeded, so tree and storage stay in step.
        if (Ask(platform::LoadText(kAskDeleteItem).arg(selected->text(0), profile->text(0)),
                MessageButtons::YesNo) == DialogResult::Yes &&
            Manager::DeleteItems(profile->text(0), {item->GetRegistryName()})) {
            // Deleting the item also takes it out of its parent, so Recompute sees only the rest:
            // checks 1, 0 without the second turn the profile from partly to fully checked.
            delete selected;
            Recompute(profile);
        }
        m_tree->setCurrentItem(profile);
        profile->setExpanded(true);
    } else {
        if (Ask(platform::LoadText(kAskDeleteProfile).arg(selected->text(0)), MessageButtons::YesNo) ==
                DialogResult::Yes &&
            Manager::DeleteProfile(selected->text(0))) {
            delete selected;
            // The deleted profile may have held the checks, so they go back to the current
            // settings.
            SetState(m_root, Checked);
            m_tree->setCurrentItem(m_root);
            m_root->setExpanded(false);
        }
    }
    UpdateButtons();
}

void OstrelProfilePage::OnReset() {
    QTreeWidgetItem* selected = m_tree->currentItem();
    if (!selected || (selected != m_root && selected->parent() != m_root))
        return;
    // On the root the reset covers its checked items; on a single row it covers that row, checked
    // or not.
    const bool all = selected == m_root;
    OstrelProfileItem* single = all ? nullptr : ItemOf(selected->text(0));
    if (!all && !single)
        return;
    const QString question =
        all ? platform::LoadText(kAskResetAll) : platform::LoadText(kAskResetItem).arg(selected->text(0));
    if (Ask(question, MessageButtons::YesNo) != DialogResult::Yes)
        return;
    const QString current = Manager::GetDefaultProfileName();
    // When the current profile isn't among the listed ones, the reset ends here without a message
    // and the sheet stays open.
    if (!Contains(Manager::GetProfiles(false), current))
        return;
    bool failed = false;
    {
        WaitCursor wait;
        std::vector<OstrelProfileItem*> items;
        if (all) {
            for (const QString& name : CheckedItems(m_root))
                if (OstrelProfileItem* item = ItemOf(name))
                    items.push_back(item);
                else
                    failed = true;
        } else {
            items.push_back(single);
        }
        QStringList names;
        for (OstrelProfileItem* item : items)
            names << item->GetRegistryName();
        // The call stands before "|| failed" so that it runs even after an earlier failure; the
        // other way round it would be skipped. The loop below does the same, so one failing item
        // doesn't keep the rest from their defaults.
        failed = !Manager::DeleteItems(current, names) || failed;
        for (OstrelProfileItem* item : items)
            failed = !item->RestoreDefaults() || failed;
    }
    // The sheet closes even when something failed, since other items may already have been reset.
    CloseSheetAndIdle();
    if (failed) {
        Tell(kResetFailed, MessageIcon::Error);
        return;
    }
    if (CVek32App* app = GetVek32App())
        app->OnIdle(0);
    Tell(kResetDone, MessageIcon::Information);
}

void OstrelProfilePage::OnRename() {
    QTreeWidgetItem* selected = m_tree->currentItem();
    if (!selected || selected == m_root || selected->parent())
        return;
    m_tree->setFocus();
    m_tree->scrollToItem(selected);
    // Noted before the editor opens, because OnItemChanged recognises the edit by it and puts this
    // name back.
    m_renaming = selected->text(0);
    m_tree->editItem(selected);
    m_editing = true;
}

// Checks run from cheap to costly, and the row's text changes only after the manager has renamed
// the profile. A refusal by the manager itself returns false without a message.
bool OstrelProfilePage::RenameProfileItem(QTreeWidgetItem* item, const QString& to) {
    if (!item || item == m_root || item->parent())
        return false;
    const QString from = item->text(0);
    if (to.isEmpty() || SameName(to, from))
        return false;
    if (Contains(Manager::GetProfiles(false), to)) {
        Tell(kNameTaken, MessageIcon::Error);
        return false;
    }
    if (!Manager::IsValidProfileName(to)) {
        Tell(kNameUnusable, MessageIcon::Error);
        return false;
    }
    {
        WaitCursor wait;
        if (!Manager::RenameProfile(from, to))
            return false;
    }
    // Guarded so that the new text isn't taken for another edit; the sort then moves the row to
    // its new place and keeps the selection.
    m_updating = true;
    item->setText(0, to);
    m_updating = false;
    SortTopLevel();
    return true;
}

void OstrelProfilePage::OnUpdate() {
    QTreeWidgetItem* profile = TopLevelOf(m_tree->currentItem());
    // The question is asked only when a real profile is selected, as the tests before it stop the
    // evaluation.
    if (!profile || profile == m_root ||
        Ask(platform::LoadText(kAskReplace).arg(profile->text(0)), MessageButtons::OkCancel) !=
            DialogResult::Ok)
        return;
    WaitCursor wait;
    // The reverse direction of OnApply: current settings are saved, then copied into the profile,
    // limited to the items checked there.
    Manager::SaveState();
    if (!Manager::CopyItems(Manager::GetDefaultProfileName(), profile->text(0),
                            RegistryNames(CheckedItems(profile), m_itemsByName)))
        Tell(kSaveFailed, MessageIcon::Error); // the profile is as it was
}

void OstrelProfilePage::OnImport() {
    platform::FileChooserRequest request;
    request.filter = ProfileFileFilter();
    const QString path = platform::CurrentUserInteraction().ChooseFile(request);
    if (path.isEmpty())
        return;
    const QString name = Manager::ProfileNameOfFile(path);
    // The comparison ignores letter case, so a file named like an existing profile in other
    // capitals also asks before replacing.
    const bool overwrite = Contains(Manager::GetProfiles(false), name);
    if (overwrite &&
        Ask(platform::LoadText(kAskReplace).arg(name), MessageButtons::OkCancel) != DialogResult::Ok)
        return;
    bool imported = false;
    {
        WaitCursor wait;
        imported = Manager::Import(path, overwrite);
    }
    // A failed import changed nothing: the profile it would have replaced stays as it was.
    if (!imported) {
        Tell(kImportFailed, MessageIcon::Error);
        return;
    }
    // The current settings came in: they take effect at once.
    if (SameName(name, Manager::GetDefaultProfileName())) {
        LoadReport report;
        // All items are loaded here, not just checked ones, because the file replaced the whole
        // current profile. No row is added, as the root already stands for it.
        for (OstrelProfileItem* item : Manager::Items())
            report.Load(item->GetName(), item);
        CloseSheetAndIdle();
        report.Show();
        return;
    }
    // Removes the row of a replaced profile so its items are read anew; for a new name the pointer
    // is null and delete does nothing.
    delete FindProfile(name);
    QTreeWidgetItem* profile = AddProfile(name);
    SortTopLevel();
    SetState(profile, Checked);
    // OnApply takes its profile from the current item, so this must happen before the question
    // below is answered.
    m_tree->setCurrentItem(profile);
    if (Ask(platform::LoadText(kAskApplyImported).arg(name), MessageButtons::YesNo) == DialogResult::Yes)
        OnApply();
}

void OstrelProfilePage::OnExport() {
    QTreeWidgetItem* profile = TopLevelOf(m_tree->currentItem());
    if (!profile)
        return;
    platform::FileChooserRequest request;
    request.save = true;
    request.filter = ProfileFileFilter();
    // The root has no profile name to offer, so the numbered new-profile text with 1 is proposed
    // instead.
    request.proposed = (profile == m_root ? platform::LoadText(kNewProfileName).arg(1) : profile->text(0)) +
                       u'.' + Manager::GetProfileFileExtension();
    const QString path = platform::CurrentUserInteraction().ChooseFile(request);
    if (path.isEmpty())
        return;
    WaitCursor wait;
    // Saved before writing, so an export of the current settings holds their present state. The
    // checks are not consulted: the profile's section is passed as a whole.
    Manager::SaveState();
    const QString name = ProfileOf(profile);
    if (!SaveRegistryKey(Manager::GetProfileSectionName(name), name, path))
        Tell(kSaveFailed, MessageIcon::Error);
}
