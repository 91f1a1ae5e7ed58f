/*
 * Makes the toolbars of add-on applications, finds them again after a layout was loaded, and gives
 * their commands images. Both creation functions first look for a bar with the same key and name
 * and reclaim it; otherwise they add one under the next free id. m_bUsed and m_nSavedVisible link
 * the runs: DoPropExchange stores the visibility of a claimed bar, and Reclaim applies it when the
 * add-on asks for that bar in a later run.
 */
#include "frame/app_custom_tool_bar.h"

#include "kernel_api/documents/application_manager.h"
#include "platform/ui/prop_exchange.h"
#include "platform/ui/resource_icons.h"

#include <algorithm>

namespace {

constexpr int kSmallImage = 16;

const QString kKey = QStringLiteral("Application_ID");
const QString kName = QStringLiteral("Application_Toolbar_Name");
const QString kSavedVisible = QStringLiteral("Application_Toolbar_Visible");
const QString kUsed = QStringLiteral("Application_Toolbar_Used");

bool IsAddOnStarted(const QString& key) {
    // Native applications are asked first, and a managed one with the same key counts only when no
    // native one is found. An unknown key counts as not started.
    if (const CZRApplication* native = CZRApplicationManager::Instance().GetApplication(key))
        return native->IsStarted();
    const CZRManagedApplication* managed = ApplicationManager::Proxy()->GetApplication(key);
    return managed && managed->IsStarted();
}

// The images of a new bar's buttons from the resources; false when the small strip is named but
// does not give images.
bool LoadButtonImages(ui::ImageManager& images, std::span<const unsigned> buttons, unsigned smallBitmap,
                      unsigned largeBitmap) {
    if (smallBitmap == 0)
        return true;
    const QPixmap small = LoadResourceBitmap(smallBitmap);
    const QPixmap large = largeBitmap ? LoadResourceBitmap(largeBitmap) : QPixmap();
    return !small.isNull() && SetCommandBitmapImages(images, buttons, small, large);
}

Qt::ToolBarArea AreaOf(unsigned dockPosition) {
    switch (dockPosition) {
    case kDockAppToolBarLeft:
        return Qt::LeftToolBarArea;
    case kDockAppToolBarRight:
        return Qt::RightToolBarArea;
    case kDockAppToolBarBottom:
        return Qt::BottomToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}

// An existing bar of the add-on: a visibility a layout gave it wins, and a bar not yet claimed in
// this run shows accordingly and is claimed.
unsigned Reclaim(CZRAppCustomToolBar& bar, bool visible) {
    // With a stored 0 the bar stays hidden even if the add-on asks for it to be shown; with -1 the
    // add-on's wish stands.
    if (bar.m_nSavedVisible != -1)
        visible = bar.m_nSavedVisible != 0;
    if (!bar.m_bUsed) {
        bar.setBarVisible(visible);
        bar.m_bUsed = true;
    }
    return bar.barId();
}

unsigned AddBar(ui::CommandBars& bars, const QString& key, const QString& name,
                std::span<const unsigned> buttons, bool visible, unsigned dockPosition) {
    std::vector<unsigned> taken;
    for (const CZRAppCustomToolBar* bar : AppToolBars(bars))
        taken.push_back(bar->barId());
    const unsigned id = NextAppToolBarId(std::move(taken));
    if (id == 0)
        return 0;
    auto made = std::make_unique<CZRAppCustomToolBar>(&bars, id);
    made->setTitle(name);
    auto* bar = static_cast<CZRAppCustomToolBar*>(bars.addToolBar(std::move(made), AreaOf(dockPosition)));
    if (!bar)
        return 0;
    bar->enableDocking(kAppToolBarDocking);
    // AreaOf gives the top area for 0 and for floating too, and neither names a neighbour. Any
    // other value that leads to the top is taken as a bar's id; when no such bar is found, the new
    // one stays where addToolBar put it.
    const bool besideBar = AreaOf(dockPosition) == Qt::TopToolBarArea && dockPosition != 0 &&
                           dockPosition != kDockAppToolBarFloating;
    if (ui::CommandBar* neighbour = besideBar ? bars.findBar(dockPosition) : nullptr)
        bars.dockRightOf(bar, neighbour);
    bar->m_strApplicationKey = key;
    bar->m_strToolbarName = name;
    bar->setButtons({buttons.begin(), buttons.end()});
    bar->setBarVisible(visible);
    if (dockPosition == kDockAppToolBarFloating)
        bars.floatBar(bar);
    bar->m_bUsed = true;
    return id;
}

} // namespace

void CZRAppCustomToolBar::DoPropExchange(ui::PropExchange& px) {
    px.exchange(kKey, m_strApplicationKey, QString());
    px.exchange(kName, m_strToolbarName, QString());
    // The visibility is noted only for a bar claimed in this run. An unclaimed one keeps the value
    // loaded earlier, so a run without the add-on does not lose it.
    if (px.isStoring() && m_bUsed)
        m_nSavedVisible = isBarVisible() ? 1 : 0;
    px.exchange(kSavedVisible, m_nSavedVisible, -1);
    px.exchange(kUsed, m_bUsed, false);
    // The stored flag tells of the run that saved the layout, so on loading it gives way to
    // whether the add-on is started now. The key must have been read by then.
    if (px.isLoading())
        m_bUsed = IsAddOnStarted(m_strApplicationKey);
}

// Sorting lets one pass find the gap: 21000, 21001 and 21003 give 21002. Duplicates and ids below
// the range are passed over, being smaller than the id sought. With the whole range taken, id
// reaches 31000 and the result is 0.
unsigned NextAppToolBarId(std::vector<unsigned> taken) {
    std::ranges::sort(taken);
    unsigned id = kFirstAppToolBarId;
    for (unsigned t : taken) {
        if (t > id)
            break;
        if (t == id)
            ++id;
    }
    return id > kLastAppToolBarId ? 0 : id;
}

std::vector<CZRAppCustomToolBar*> AppToolBars(const ui::CommandBars& bars) {
    std::vector<CZRAppCustomToolBar*> found;
    for (ui::CommandBar* bar : bars.bars())
        if (auto* appBar = dynamic_cast<CZRAppCustomToolBar*>(bar))
            found.push_back(appBar);
    return found;
}

CZRAppCustomToolBar* FindAppToolBar(const ui::CommandBars& bars, const QString& key, const QString& name) {
    const std::vector<CZRAppCustomToolBar*> all = AppToolBars(bars);
    const auto found = std::find_if(all.rbegin(), all.rend(), [&](const CZRAppCustomToolBar* bar) {
        return bar->m_strApplicationKey == key && bar->m_strToolbarName == name;
    });
    return found == all.rend() ? nullptr : *found;
}

bool SetCommandBitmapImages(ui::ImageManager& images, std::span<const unsigned> ids, const QPixmap& small,
                            const QPixmap& large) {
    // Narrower than one image, the strip has no images to give (and would leave a large strip's
    // width to divide by nothing).
    if (small.width() < kSmallImage)
        return false;
    const std::vector<QIcon> smallImages = SplitBitmap(small, kSmallImage);
    // The large strip is cut by count, not by a fixed size: a small strip 48 wide holds 3 images,
    // so a large one 96 wide gives images 32 wide.
    const int count = small.width() / kSmallImage;
    std::vector<QIcon> largeImages =
        large.isNull() ? std::vector<QIcon>{} : SplitBitmap(large, large.width() / count);
    for (std::size_t i = 0; i < ids.size() && i < smallImages.size(); ++i) {
        QIcon icon = smallImages[i];
        if (i < largeImages.size())
            for (const QSize size : largeImages[i].availableSizes())
                icon.addPixmap(largeImages[i].pixmap(size));
        images.setIcon(ids[i], icon);
    }
    // The small images are already set by now, even when a large strip that gave no images makes
    // the result false.
    return large.isNull() || !largeImages.empty();
}

void SetCommandImage(ui::ImageManager& images, unsigned id, const QPixmap& small, const QPixmap& large) {
    QIcon icon;
    for (const QPixmap& picture : {small, large})
        if (!picture.isNull())
            icon.addPixmap(picture);
    if (!icon.isNull())
        images.setIcon(id, icon);
}

unsigned CreateAppToolBar(ui::CommandBars& bars, const QString& key, const QString& name,
                          unsigned smallBitmap, unsigned largeBitmap, std::span<const unsigned> buttons,
                          bool visible, unsigned dockPosition) {
    if (CZRAppCustomToolBar* bar = FindAppToolBar(bars, key, name))
        return Reclaim(*bar, visible);
    // The images come first, so a failure here leaves no half-made bar behind.
    if (!LoadButtonImages(bars.images(), buttons, smallBitmap, largeBitmap))
        return 0;
    return AddBar(bars, key, name, buttons, visible, dockPosition);
}

unsigned CreateAppToolBarWithButtons(ui::CommandBars& bars, const QString& key, const QString& name,
                                     std::span<const unsigned> buttons, bool visible) {
    if (CZRAppCustomToolBar* bar = FindAppToolBar(bars, key, name))
        return Reclaim(*bar, visible);
    // No images are set here, so the buttons depend on what the image manager holds for their ids.
    // The 0 docks the bar at the top without a neighbour.
    return AddBar(bars, key, name, buttons, visible, 0);
}
