/*
 * Shows prototype folders as tabs, each page a list of one folder's prototypes, and makes a
 * drawing from the chosen one. A list's Create comes first: it makes the widget that AddTab puts
 * on a page and the thumbnail queue that Fill needs. Fill inserts the rows with the plain drawing
 * icon and requests their pictures, which OnImages puts in as they arrive. The tab control holds
 * the view style for its lists and gives it to a list when its tab is shown.
 */
#include "library/start_page_tabs.h"

#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/path_names.h"
#include "library/prototype_folders.h"
#include "library/prototype_override.h"
#include "library/resource_popup.h"
#include "platform/ui/command_update.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

constexpr unsigned kViewStyleMenu = 267, kPageMenu = 636;
constexpr unsigned kOpenPrototypeCommand = 2436;
constexpr int kImageSize = 32, kMaxLabel = 255;

// The view style of each command, in command order 2142 to 2144.
constexpr struct {
    unsigned command;
    ui::ListCtrl::Style style;
} kStyleCommands[] = {{2142, ui::ListCtrl::Style::LargeIcons},
                      {2143, ui::ListCtrl::Style::SmallIcons},
                      {2144, ui::ListCtrl::Style::List}};

QImage Scaled(const QImage& image, int side) {
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

namespace {

constexpr int kTabImageSize = 16;

QString FolderIconPath(const QString& folder) {
    return folder + QStringLiteral("/Library.ico");
}

// Goes through the prototypes in order and stops at the first that gives a picture, so a damaged
// one is passed over. The image is null when none does.
QImage FirstPrototypePicture(const QString& folder) {
    for (const QString& name : PrototypeNames(folder))
        if (QImage image = PrototypeImage(PrototypeFilePath(folder, name), kTabImageSize); !image.isNull())
            return image;
    return {};
}

} // namespace

// One entry per folder, in the same order. An unset entry means the folder has an icon file, so no
// prototype is read; a null image means none gave a picture. Only QImage is used here, as QPixmap
// belongs to the window's thread.
std::vector<std::optional<QImage>> PrototypeTabPictures(const std::vector<QString>& folders) {
    std::vector<std::optional<QImage>> pictures;
    for (const QString& folder : folders)
        pictures.push_back(QFileInfo(FolderIconPath(folder)).isFile()
                               ? std::nullopt
                               : std::optional<QImage>(FirstPrototypePicture(folder)));
    return pictures;
}

QIcon FolderTabIcon(const QString& folder, const std::optional<QImage>& drawn) {
    const QString ico = FolderIconPath(folder);
    if (QFileInfo(ico).isFile()) {
        const QIcon icon(ico);
        // A QIcon made from a file that cannot be decoded is not null itself, so a pixmap is asked
        // for to find out.
        if (!icon.pixmap(kTabImageSize, kTabImageSize).isNull())
            return icon;
    }
    // An unset `drawn` gets here when the icon file gave no pixmap; the prototypes are then read
    // on the spot.
    const QImage picture = drawn ? *drawn : FirstPrototypePicture(folder);
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

// ---- CStartPageTabCtrl

CStartPageTabCtrl::CStartPageTabCtrl() = default;
CStartPageTabCtrl::~CStartPageTabCtrl() = default;

bool CStartPageTabCtrl::Create(ui::Window* parent, unsigned controlId) {
    if (widget() || !parent || !parent->widget())
        return false;
    auto* tabs = new QTabWidget(parent->widget());
    tabs->setDocumentMode(true);
    tabs->setUsesScrollButtons(true);
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int tab) { OnSelChange(tab); });
    setControlId(controlId);
    attachWidget(tabs, QStringLiteral("SysTabControl32"));
    return true;
}

QTabWidget* CStartPageTabCtrl::tabs() const {
    return static_cast<QTabWidget*>(widget());
}

int CStartPageTabCtrl::AddTabImage(const QIcon& icon) {
    m_tabImages.push_back(icon);
    return int(m_tabImages.size()) - 1;
}

int CStartPageTabCtrl::AddTab(CNewTabItemsList& list, const QString& label, int image) {
    QTabWidget* view = tabs();
    if (!view || !list.widget())
        return -1;
    // The first page added to a QTabWidget becomes current and would signal it; blocked, adding a
    // tab does not run OnSelChange.
    const QSignalBlocker quiet(view);
    const QIcon icon =
        image >= 0 && image < int(m_tabImages.size()) ? m_tabImages[std::size_t(image)] : QIcon();
    const int tab = view->addTab(list.widget(), icon, label);
    // Kept in step with the tabs by position, so a tab added elsewhere would shift what TabImage
    // returns.
    m_imageOfTab.push_back(image);
    return tab;
}

int CStartPageTabCtrl::TabImage(int tab) const {
    // -2 means no such tab, which leaves -1 free for a tab added without an image.
    return tab >= 0 && tab < int(m_imageOfTab.size()) ? m_imageOfTab[std::size_t(tab)] : -2;
}

int CStartPageTabCtrl::TabCount() const {
    return tabs() ? tabs()->count() : 0;
}

int CStartPageTabCtrl::ActiveTab() const {
    return tabs() ? tabs()->currentIndex() : -1;
}

void CStartPageTabCtrl::SetActiveTab(int tab) {
    if (tabs())
        tabs()->setCurrentIndex(tab);
}

void CStartPageTabCtrl::OnSelChange(int tab) {
    QTabWidget* view = tabs();
    // QTabWidget reports -1 when no tab is left.
    if (!view || tab < 0)
        return;
    // Other lists keep their old style until their own tab is shown. The style is set before the
    // callback, which thus finds the list in its current look.
    if (auto* list = dynamic_cast<CNewTabItemsList*>(ui::Window::fromWidget(view->widget(tab))))
        list->setStyle(m_viewStyle);
    if (m_onShown)
        m_onShown(tab);
    view->update();
}

// ---- CNewTabItemsList

CNewTabItemsList::CNewTabItemsList(QString folder, QIcon drawingIcon)
    : m_folder(std::move(folder)), m_drawingIcon(std::move(drawingIcon)) {
    ui::MessageMap& map = messageMap();
    // The range runs from the table's first command to its last, so the table must stay in
    // ascending order.
    map.onCommand(kStyleCommands[0].command, kStyleCommands[2].command, [this](unsigned id) {
        for (const auto& entry : kStyleCommands)
            if (entry.command == id)
                SetViewStyle(entry.style);
    });
    map.onUpdate(kStyleCommands[0].command, kStyleCommands[2].command, [this](ui::CommandUpdate& update) {
        CStartPageTabCtrl* tabs = TabCtrl();
        // The check mark follows the style shared by the tabs; a list outside a tab control goes
        // by its own.
        const ui::ListCtrl::Style current = tabs ? tabs->viewStyle() : style();
        update.enable(true);
        for (const auto& entry : kStyleCommands)
            if (entry.command == update.id())
                update.setCheck(entry.style == current ? 1 : 0);
    });
    map.onCommand(kOpenPrototypeCommand, [this](unsigned) {
        if (const int row = focusedRow(); row >= 0)
            CreateFromItem(row);
    });
    map.onUpdate(kOpenPrototypeCommand,
                 [this](ui::CommandUpdate& update) { update.enable(focusedRow() >= 0); });
}

CNewTabItemsList::~CNewTabItemsList() = default;

bool CNewTabItemsList::Create(CStartPageTabCtrl& tabs, unsigned controlId) {
    // The style first, so that no view of the default style is made.
    setStyle(ui::ListCtrl::Style::LargeIcons);
    if (!create(&tabs, controlId))
        return false;
    // Must be the first image added, since Fill gives its rows image 0.
    addImage(m_drawingIcon.pixmap(16, 16).toImage(), m_drawingIcon.pixmap(32, 32).toImage());
    forEachView([](QAbstractItemView& view) {
        QPalette colours = view.palette();
        colours.setColor(QPalette::Base, Qt::white);
        colours.setColor(QPalette::Text, Qt::black);
        view.setPalette(colours);
    });
    m_thumbnails = std::make_unique<ThumbnailQueue>(
        widget(), kImageSize,
        [this](const std::vector<ThumbnailQueue::Answer>& answers) { OnImages(answers); },
        [](const QString& path, int size) {
            // Captures nothing and works from the path and size alone, so it does not touch the
            // list.
            return ThumbnailQueue::Answer{path, PrototypeImage(path, size)};
        });
    return true;
}

CStartPageTabCtrl* CNewTabItemsList::TabCtrl() const {
    // The tab widget puts its pages in a stack of its own: the tab control is further up.
    for (ui::Window* up = parent(); up; up = up->parent())
        if (auto* tabs = dynamic_cast<CStartPageTabCtrl*>(up))
            return tabs;
    return nullptr;
}

void CNewTabItemsList::Fill() {
    if (m_filled || m_folder.isEmpty() || !widget() || count() > 0)
        return;
    // Set before reading, so a folder without prototypes is not read again at the next call.
    m_filled = true;
    for (const QString& name : PrototypeNames(m_folder)) {
        insertItem(name.left(kMaxLabel), 0, nullptr);
        m_thumbnails->Request(PrototypeFilePath(m_folder, name));
    }
}

void CNewTabItemsList::OnImages(const std::vector<ThumbnailQueue::Answer>& answers) {
    // Gathered first, so the view takes the whole batch in one call.
    std::vector<std::pair<int, int>> rowImages;
    for (const ThumbnailQueue::Answer& answer : answers) {
        if (answer.image.isNull())
            continue; // no picture of its own: the drawing icon stays
        // Cut to the same length as the row texts, or a long name would not match its row.
        const QString name = GetPathBaseName(answer.path).left(kMaxLabel);
        for (int row = 0; row < count(); ++row)
            if (itemText(row) == name && PrototypeFilePath(m_folder, name) == answer.path) {
                // An answer carries a path and no row number, so the row is found by its text and
                // the path rebuilt from it.
                rowImages.emplace_back(row, addImage(Scaled(answer.image, 16), Scaled(answer.image, 32)));
                break;
            }
    }
    if (rowImages.empty())
        return;
    setItemImages(rowImages);
    // The pictures differ from the icon in size: the whole view is drawn again.
    if (QAbstractItemView* shown = view())
        shown->viewport()->update();
}

void CNewTabItemsList::SetViewStyle(ui::ListCtrl::Style style) {
    // The tab control is told first, so that lists shown later take the same style; this one
    // changes at once.
    if (CStartPageTabCtrl* tabs = TabCtrl())
        tabs->SetViewStyle(style);
    setStyle(style);
}

void CNewTabItemsList::CreateFromItem(int row) {
    if (row < 0 || row >= count())
        return;
    // The row's text is the prototype's name, from which the path is built again.
    NewDocumentFromPrototype(PrototypeFilePath(m_folder, itemText(row)));
}

bool CNewTabItemsList::OnDoubleClick(int row, const QPoint&) {
    if (row >= 0)
        CreateFromItem(row);
    return true;
}

void CNewTabItemsList::OnContextMenu(int row, const QPoint& screenPoint, bool fromKeyboard) {
    // A menu key has no row under a pointer, so the focused row stands in.
    if (fromKeyboard)
        row = focusedRow();
    if (row < 0) {
        // Off the rows, the menu offers view styles, and only within a tab control.
        if (TabCtrl())
            TrackResourcePopup(kViewStyleMenu, 0, screenPoint, this);
        return;
    }
    // The open command acts on the focused row, so the clicked row must get the focus before the
    // menu runs.
    setFocusedRow(row);
    TrackResourcePopup(kPageMenu, 1, screenPoint, this);
}
