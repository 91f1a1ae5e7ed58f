/*
 * Shows libraries as rows of a four-column table and lets the user edit, re-folder, open and sort
 * them. Each row carries a raw pointer to its library, and the row's texts are rewritten from that
 * library after a change. Refill builds the rows for the chosen workspace or for all of them, then
 * sorts if a column is chosen. Widths, sort and size live in public fields that one table ties to
 * profile keys: the constructor reads them, and OnOK gathers the widths and writes them all.
 * Placement is computed by a free function that needs no widgets.
 */
#include "library/libraries_dlg.h"

#include "kernel_api/documents/lib_icons.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/clipart_view.h"
#include "library/dialog_texts.h"
#include "platform/core/texts.h"
#include "platform/core/win_app.h"
#include "platform/ui/docking.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Positions in the icon list that WriteRow loads, so they depend on the order in which
// LoadStandardLibIcons fills it.
constexpr int kLibraryImage = 3, kMissingLibraryImage = 8;
// Room kept below the buttons.
constexpr int kBottomRoom = 20;

constexpr int kDataRole = Qt::UserRole + 1;

// Gives null for a null row and for a row without a stored pointer. The void* type must match what
// AddRow stores, or value<void*>() finds nothing.
CZRLibrary* LibraryOf(const QTreeWidgetItem* row) {
    return row ? static_cast<CZRLibrary*>(row->data(0, kDataRole).value<void*>()) : nullptr;
}

// The column numbers must keep the order of columnTitles and of the widths in OnInitDialog. Sort
// compares these same texts, so a change here also changes the sort order.
QString LibraryColumn(const CZRLibrary& library, int column) {
    switch (column) {
    case 0:
        return library.GetName();
    case 1:
        return library.GetWorkSpace() ? library.GetWorkSpace()->GetName() : QString();
    case 2:
        return library.GetFolder();
    default:
        return library.GetPath(false);
    }
}

// The profile keys, with the folder column's width under "PathColWidth" and the path column's
// under "FolderColWidth", as the values have always been stored.
struct ProfileValue {
    const char* key;
    // A pointer to member lets the constructor and SaveProfile walk one table, so a value added
    // here is both read and written.
    int CLibrariesDlg::*field;
    int fallback;
};
constexpr ProfileValue kProfile[] = {
    {"NameColWidth", &CLibrariesDlg::nameWidth, 80},
    {"WorkspaceColWidth", &CLibrariesDlg::workspaceWidth, 80},
    {"PathColWidth", &CLibrariesDlg::folderWidth, 150},
    {"FolderColWidth", &CLibrariesDlg::pathWidth, 150},
    {"SortType", &CLibrariesDlg::sortDescending, 0},
    {"SortColumn", &CLibrariesDlg::sortColumn, -1},
    {"cx", &CLibrariesDlg::savedWidth, 0},
    {"cy", &CLibrariesDlg::savedHeight, 0},
};

} // namespace

// An empty search text counts as not found. Only the first match goes: "LIB" replaced by "Parts"
// in "C:\Lib\lib" gives "C:\Parts\lib".
bool ReplaceFirstNoCase(const QString& find, const QString& replacement, QString& text) {
    // Searched in the text itself: an upper-cased copy can be longer ("ß" gives "SS") and its
    // index would cut the text in the wrong place.
    const qsizetype at = find.isEmpty() ? -1 : text.indexOf(find, 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    text = text.left(at) + replacement + text.mid(at + find.size());
    return true;
}

// The three left buttons run from the left margin and OK is held to the right one. With w 520, h
// 360, m 8, d 24, bh 24, bw 80 and ow 80, the buttons span 308 to 332 down, starting at 8, 96, 184
// and 432 across, and the list spans 40 to 300, one margin above them.
std::optional<LibrariesLayout> LayOutLibrariesDialog(int w, int h, int m, int d, int bh, int bw, int ow) {
    if (w < 6 * m + 3 * bw + ow || h < 6 * m + d + bh)
        return std::nullopt;
    // Right and bottom are exclusive here, while QRect's corner points belong to the rectangle.
    const auto box = [](int left, int top, int right, int bottom) {
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    };
    const int top = h - m - bh - kBottomRoom, bottom = h - m - kBottomRoom;
    // The boxes are matched by position, so they must follow the member order of LibrariesLayout.
    return LibrariesLayout{
        box(m, m, w - m, m + d),
        box(m, d + 2 * m, w - m, h - 2 * m - bh - kBottomRoom),
        box(m, top, m + bw, bottom),
        box(bw + 2 * m, top, 2 * m + 2 * bw, bottom),
        box(3 * m + 2 * bw, top, 3 * m + 2 * bw + ow, bottom),
        box(w - m - bw, top, w - m, bottom),
    };
}

// Replace.

CReplaceDlg::CReplaceDlg(QWidget* parent) : CWorkspaceDialog(Template, dlgtext::ReplaceTitle, parent) {
    auto* layout = new QFormLayout(m_body);
    m_find = Add(new QLineEdit(m_body), Find);
    m_replacement = Add(new QLineEdit(m_body), Replacement);
    layout->addRow(platform::LoadText(dlgtext::Find), m_find);
    layout->addRow(platform::LoadText(dlgtext::ReplaceWith), m_replacement);
}

void CReplaceDlg::OnInitDialog() {
    m_find->setText(findText);
    m_replacement->setText(replaceText);
}

// The texts are copied out before the check. An empty search text beeps and leaves the dialog
// open, while an empty replacement is accepted and makes OnReplace delete the match.
void CReplaceDlg::OnOK() {
    findText = m_find->text();
    replaceText = m_replacement->text();
    if (findText.isEmpty()) {
        QApplication::beep();
        return;
    }
    accept();
}

// The libraries.

CLibrariesDlg::CLibrariesDlg(CWSGroup* workspaces, QWidget* parent)
    : CWorkspaceDialog(Template, dlgtext::LibrariesTitle, parent, Frame::Free),
      workspaces(workspaces), columnTitles{platform::LoadText(dlgtext::ColumnName),
                                           platform::LoadText(dlgtext::ColumnWorkspace),
                                           platform::LoadText(dlgtext::ColumnFolder),
                                           platform::LoadText(dlgtext::ColumnPath)} {
    // Without an application object the fields keep the defaults of their declarations.
    if (platform::WinApp* app = platform::WinApp::Current())
        for (const ProfileValue& value : kProfile)
            this->*value.field =
                app->GetProfileInt(ProfileSection(), QString::fromLatin1(value.key), value.fallback);
    m_workspaces = Add(new QComboBox(this), Workspaces);
    m_list = Add(new QTreeWidget(this), List);
    m_properties = Add(new QPushButton(platform::LoadText(dlgtext::Properties), this), Properties);
    m_replace = Add(new QPushButton(platform::LoadText(dlgtext::Replace), this), Replace);
    m_open = Add(new QPushButton(platform::LoadText(dlgtext::Open), this), Open);
    m_ok = Add(new QPushButton(QStringLiteral("OK"), this), Ok);
    m_ok->setDefault(true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->header()->setSectionsClickable(true);
    // A stretched last column would report the filled width, and OnOK would then store that
    // instead of the width the user chose.
    m_list->header()->setStretchLastSection(false);
    // Sort orders the rows itself; the widget's own sorting could move rows while WriteRow changes
    // their texts.
    m_list->setSortingEnabled(false);
    // activated comes only from a choice by the user, so filling the box in OnInitDialog does not
    // start a Refill.
    connect(m_workspaces, &QComboBox::activated, this, [this] { Refill(); });
    connect(m_properties, &QPushButton::clicked, this, [this] { OnProperties(); });
    connect(m_replace, &QPushButton::clicked, this, [this] { OnReplace(); });
    connect(m_open, &QPushButton::clicked, this, [this] { OnOpen(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    // With several rows selected a double click does nothing, since the properties are edited for
    // one library at a time.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (SelectedRows().size() < 2)
            OnProperties();
    });
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnHeaderClicked(column); });
    setSizeGripEnabled(true);
    resize(520, 360);
}

QString CLibrariesDlg::ProfileSection() {
    return platform::WinApp::Current() ? GetCurrentSectionName() + QStringLiteral("\\Dialog")
                                       : QStringLiteral("WSVIEWPARAM");
}

void CLibrariesDlg::OnInitDialog() {
    m_workspaces->clear();
    // This first entry has no data, and Refill takes the resulting null pointer as the choice of
    // all workspaces.
    m_workspaces->addItem(platform::LoadText(dlgtext::AllWorkspaces));
    for (int i = 0; workspaces && i < workspaces->GetWorkSpaceNum(); ++i)
        if (CWorkSpace* workspace = workspaces->GetWorkSpace(i))
            m_workspaces->addItem(workspace->GetName(), QVariant::fromValue<void*>(workspace));
    m_workspaces->setCurrentIndex(0);
    m_list->setColumnCount(4);
    m_list->setHeaderLabels(QStringList(columnTitles.begin(), columnTitles.end()));
    // The widths are set before Refill, which then decides on its own whether column 1 is shown.
    const int widths[] = {nameWidth, workspaceWidth, folderWidth, pathWidth};
    for (int column = 0; column < 4; ++column)
        m_list->setColumnWidth(column, widths[column]);
    m_list->setIconSize(QSize(16, 16));
    Refill();
    // The saved size comes back whenever it is not smaller than the one the dialog starts with.
    minWidth = width();
    minHeight = height();
    setMinimumSize(minWidth, minHeight);
    if (savedWidth >= minWidth && savedHeight >= minHeight)
        resize(savedWidth, savedHeight);
    // Called directly because a resize to the size the dialog already has brings no resize event.
    LayOut(width(), height());
}

// Clearing deletes the row items, so row pointers obtained earlier must not be used afterwards.
// The libraries themselves are not touched.
void CLibrariesDlg::Refill() {
    m_list->clear();
    workspaceIndex = m_workspaces->currentIndex();
    auto* chosen = static_cast<CWorkSpace*>(m_workspaces->currentData().value<void*>());
    const auto addAll = [this](CWorkSpace* workspace) {
        for (int i = 0; i < workspace->GetNumLib(); ++i)
            if (CZRLibrary* library = workspace->GetLib(i))
                AddRow(library);
    };
    if (chosen) {
        addAll(chosen);
        // Width 0 hides the workspace column, which would repeat one name in every row. It is
        // shown only for all workspaces, and only if there is more than one.
        m_list->setColumnWidth(1, 0);
    } else {
        for (int i = 0; workspaces && i < workspaces->GetWorkSpaceNum(); ++i)
            if (CWorkSpace* workspace = workspaces->GetWorkSpace(i))
                addAll(workspace);
        m_list->setColumnWidth(1, workspaces && workspaces->GetWorkSpaceNum() > 1 ? workspaceWidth : 0);
    }
    if (sortColumn != -1)
        Sort();
}

// The tree owns the new row. The pointer must be stored before WriteRow, which finds the library
// through it.
void CLibrariesDlg::AddRow(CZRLibrary* library) {
    auto* row = new QTreeWidgetItem(m_list);
    row->setData(0, kDataRole, QVariant::fromValue<void*>(library));
    WriteRow(row);
}

void CLibrariesDlg::WriteRow(QTreeWidgetItem* row) {
    const CZRLibrary* library = LibraryOf(row);
    if (!library)
        return;
    // Loaded once, at the first row written, and shared by later dialogs.
    static const std::vector<QIcon> icons = [] {
        std::vector<QIcon> loaded;
        LoadStandardLibIcons(loaded);
        return loaded;
    }();
    for (int column = 0; column < 4; ++column)
        row->setText(column, LibraryColumn(*library, column));
    // The lowest bit of state picks image 3, otherwise image 8. at() throws if the loaded list is
    // too short.
    row->setIcon(0, icons.at(std::size_t(library->state & 1 ? kLibraryImage : kMissingLibraryImage)));
}

// The column may come from the profile, so a number outside 0 to 3 leaves the rows as they are.
void CLibrariesDlg::Sort() {
    if (sortColumn < 0 || sortColumn > 3)
        return;
    std::vector<QTreeWidgetItem*> rows;
    // Taking a row out passes its ownership here without deleting it; each one must be added back
    // below.
    while (m_list->topLevelItemCount() > 0)
        rows.push_back(m_list->takeTopLevelItem(0));
    const int column = sortColumn;
    const bool descending = sortDescending == 1;
    // Equal texts keep their present order in both directions, so sorting by folder and then by
    // name leaves equal names in folder order.
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int order = QString::compare(a->text(column), b->text(column), Qt::CaseSensitive);
        return descending ? order > 0 : order < 0;
    });
    for (QTreeWidgetItem* row : rows)
        m_list->addTopLevelItem(row);
}

// A second click on the same column turns the direction round; another column starts ascending.
void CLibrariesDlg::OnHeaderClicked(int column) {
    if (column == sortColumn)
        sortDescending = sortDescending ? 0 : 1;
    else {
        sortColumn = column;
        sortDescending = 0;
    }
    Sort();
}

// Walks the table from top to bottom, so the rows come in the order shown and OnOpen opens them in
// that order.
std::vector<QTreeWidgetItem*> CLibrariesDlg::SelectedRows() const {
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* row = m_list->topLevelItem(i); row->isSelected())
            rows.push_back(row);
    return rows;
}

void CLibrariesDlg::OnProperties() {
    QTreeWidgetItem* row = m_list->currentItem();
    // The current row can be unselected, for instance after a Ctrl click, and is then not edited.
    CZRLibrary* library = row && row->isSelected() ? LibraryOf(row) : nullptr;
    if (!library)
        return;
    if (!EditLibraryProperties(*library, library->GetWorkSpace(), this))
        return;
    // Only the texts and icon are renewed; the row keeps its place even if the sorted column
    // changed.
    WriteRow(row);
    m_list->setFocus();
}

void CLibrariesDlg::OnReplace() {
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.empty())
        return;
    CReplaceDlg dialog(this);
    if (dialog.DoModal() != platform::DialogResult::Ok)
        return;
    for (QTreeWidgetItem* row : rows) {
        CZRLibrary* library = LibraryOf(row);
        if (!library)
            continue;
        QString folder = library->GetFolder();
        // A library whose folder lacks the text is left alone and is not attached again.
        if (!ReplaceFirstNoCase(dialog.findText, dialog.replaceText, folder))
            continue;
        library->AttachFolder(folder);
        WriteRow(row);
    }
}

void CLibrariesDlg::OnOpen() {
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (rows.empty())
        return;
    ui::DockingPane* previous = nullptr;
    for (QTreeWidgetItem* row : rows) {
        // Each call receives the pane of the last window opened; a library that gives no view or
        // no pane leaves that value as it was.
        CClipartView* view = OpenLibraryWindow(LibraryOf(row), previous, nullptr);
        if (!view)
            continue;
        view->defaultAction = WSViewParam().defaultAction;
        if (ui::DockingPane* pane = GetWindowDockingPane(view))
            previous = pane;
    }
    if (previous && previous->manager())
        previous->manager()->showPane(previous);
    // Closes the dialog even if no window opened. It goes past OnOK, so the widths are not
    // gathered and SaveProfile is not called here.
    accept();
}

// Only the widths need reading from the list: the sort fields follow the header clicks and the
// size follows LayOut.
void CLibrariesDlg::OnOK() {
    nameWidth = m_list->columnWidth(0);
    folderWidth = m_list->columnWidth(2);
    pathWidth = m_list->columnWidth(3);
    // A hidden workspace column keeps its last width.
    if (const int width = m_list->columnWidth(1); width != 0)
        workspaceWidth = width;
    SaveProfile();
    accept();
}

void CLibrariesDlg::SaveProfile() const {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    for (const ProfileValue& value : kProfile)
        app->WriteProfileInt(ProfileSection(), QString::fromLatin1(value.key), this->*value.field);
}

void CLibrariesDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut(event->size().width(), event->size().height());
}

void CLibrariesDlg::LayOut(int width, int height) {
    const int margin = 8;
    const int comboHeight = m_workspaces->sizeHint().height();
    const int buttonHeight = m_properties->sizeHint().height();
    // Properties, Replace and OK share the widest of their hints, at least 80: hints of 75, 96 and
    // 60 make all three 96 wide. Open is measured separately.
    const int buttonWidth = std::max(
        {m_properties->sizeHint().width(), m_replace->sizeHint().width(), m_ok->sizeHint().width(), 80});
    const int openWidth = std::max(m_open->sizeHint().width(), 80);
    const auto places =
        LayOutLibrariesDialog(width, height, margin, comboHeight, buttonHeight, buttonWidth, openWidth);
    // Too small an area leaves the controls where they were and the saved size at the last one
    // that fitted.
    if (!places)
        return;
    savedWidth = width;
    savedHeight = height;
    m_workspaces->setGeometry(places->workspaces);
    m_list->setGeometry(places->list);
    m_properties->setGeometry(places->properties);
    m_replace->setGeometry(places->replace);
    m_open->setGeometry(places->open);
    m_ok->setGeometry(places->ok);
}
