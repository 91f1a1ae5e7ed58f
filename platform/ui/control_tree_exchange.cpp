/*
 * Saves a bar's controls into named sections of a property exchange and rebuilds them from there,
 * along with the user's own images. Storing and loading both recurse through popups: a popup's
 * controls go in a list inside the section of the control that owns it. Images travel separately:
 * userIconIds gathers the ids from the bars, storeUserIcons writes those images as text, and
 * loadUserIcons registers them again under the same ids. The section names and value names are the
 * contract between the two directions, so a change on one side needs the same change on the other.
 */
#include "platform/ui/control_tree_exchange.h"

#include "platform/ui/runtime_classes.h"

#include <QBuffer>
#include <QPixmap>

#include <functional>

namespace ui {

namespace {

const QString kControls = QStringLiteral("Controls");
const QString kCount = QStringLiteral("Count");

// Names a control's section by its position, so index 2 gives "Control2".
QString ControlSection(int index) {
    return QStringLiteral("Control%1").arg(index);
}

// Control kinds as they are stored: never renumber one.
constexpr ControlType kStoredTypes[] = {
    ControlType::Button, ControlType::Popup,    ControlType::SplitButtonPopup,
    ControlType::Edit,   ControlType::ComboBox, ControlType::CheckBox,
    ControlType::Static};

void StoreControl(Control& c, PropExchange& section) {
    // The enumerator's own value is stored, while LoadControl uses it as an index into
    // kStoredTypes, so the two orders must agree.
    int type = static_cast<int>(c.type());
    int id = static_cast<int>(c.id());
    QString caption = c.caption();
    QString parameter = c.parameter();
    bool group = c.beginGroup();
    bool visible = c.isVisible();
    int style = static_cast<int>(c.style());
    int icon = static_cast<int>(c.iconId());
    section.exchange(QStringLiteral("Type"), type, 0);
    section.exchange(QStringLiteral("Id"), id, 0);
    section.exchange(QStringLiteral("Caption"), caption, QString());
    // From here on, most values are written only when they differ from the usual case; LoadControl
    // supplies the default for an absent one.
    if (!parameter.isEmpty())
        section.exchange(QStringLiteral("Parameter"), parameter, QString());
    if (group)
        section.exchange(QStringLiteral("BeginGroup"), group, false);
    if (!visible)
        section.exchange(QStringLiteral("Visible"), visible, true);
    if (c.style() != ButtonStyle::Automatic)
        section.exchange(QStringLiteral("Style"), style, 0);
    if (c.iconId() != c.id())
        section.exchange(QStringLiteral("Icon"), icon, 0);
    if (QString category = c.category(); !category.isEmpty())
        section.exchange(QStringLiteral("Category"), category, QString());
    if (QString runtimeClass = c.runtimeClass(); !runtimeClass.isEmpty())
        section.exchange(QStringLiteral("Class"), runtimeClass, QString());
    c.doPropExchange(section);
    // The nested list goes into this control's own section, giving paths such as Controls,
    // Control2, Controls, Control0.
    if (const CommandBar* popup = c.popupBar())
        storeControls(*popup, section);
}

// Adds the stored control at the end of the bar; false when its kind or id does not read.
bool LoadControl(CommandBar& bar, PropExchange& section) {
    int type = -1, id = -1, style = 0, icon = 0;
    QString caption, parameter, category, runtimeClass;
    bool group = false, visible = true;
    section.exchange(QStringLiteral("Type"), type, -1);
    section.exchange(QStringLiteral("Id"), id, -1);
    // Checked before the control is made, so a bad entry adds nothing to the bar. The table has
    // seven kinds, so 0 to 6 pass and 7 is refused.
    if (type < 0 || type >= int(std::size(kStoredTypes)) || id < 0)
        return false;
    section.exchange(QStringLiteral("Caption"), caption, QString());
    section.exchange(QStringLiteral("Parameter"), parameter, QString());
    section.exchange(QStringLiteral("BeginGroup"), group, false);
    section.exchange(QStringLiteral("Visible"), visible, true);
    section.exchange(QStringLiteral("Style"), style, 0);
    section.exchange(QStringLiteral("Icon"), icon, 0);
    section.exchange(QStringLiteral("Category"), category, QString());
    section.exchange(QStringLiteral("Class"), runtimeClass, QString());
    Control* c = addControlOfClass(bar, runtimeClass, kStoredTypes[type], static_cast<unsigned>(id));
    c->setCategory(category);
    if (!caption.isEmpty())
        c->setCaption(caption);
    c->setParameter(parameter);
    // The new control is already counted here, so a count of 1 means it is the first on the bar,
    // and its group mark is dropped.
    c->setBeginGroup(group && bar.controlCount() > 1);
    if (style >= 0 && style <= static_cast<int>(ButtonStyle::IconAndCaptionBelow))
        c->setStyle(static_cast<ButtonStyle>(style));
    // Zero means no image id was stored, and the control keeps the one it was made with.
    if (icon > 0)
        c->setIconId(static_cast<unsigned>(icon));
    if (CommandBar* popup = c->popupBar()) {
        popup->setTitle(caption);
        // A popup the factory filled (a palette, a list) keeps what it was made with.
        if (popup->controlCount() == 0)
            loadControls(*popup, section);
    }
    c->doPropExchange(section);
    // Applied last, so the stored visibility stands over anything the steps before it set.
    c->setVisible(visible);
    return true;
}

// Walks popups at any depth; the set keeps an image shared by several controls only once.
void CollectUserIcons(const CommandBar& bar, std::set<unsigned>& ids) {
    for (int i = 0; i < bar.controlCount(); ++i) {
        const Control* c = bar.control(i);
        if (ImageManager::isUserIconId(c->iconId()))
            ids.insert(c->iconId());
        if (const CommandBar* popup = c->popupBar())
            CollectUserIcons(*popup, ids);
    }
}

} // namespace

void storeControls(const CommandBar& bar, PropExchange& section) {
    PropExchange& list = *section.section(kControls);
    int count = bar.controlCount();
    list.exchange(kCount, count, 0);
    for (int i = 0; i < count; ++i)
        StoreControl(*bar.control(i), *list.section(ControlSection(i)));
}

bool hasControls(PropExchange& section) {
    if (!section.hasSection(kControls))
        return false;
    // The -1 default tells a missing count from a stored 0, which is a valid empty list.
    int count = -1;
    section.section(kControls)->exchange(kCount, count, -1);
    return count >= 0;
}

bool loadControls(CommandBar& bar, PropExchange& section) {
    if (!hasControls(section))
        return false;
    PropExchange& list = *section.section(kControls);
    int count = 0;
    list.exchange(kCount, count, 0);
    // Reached only once a list is known to exist, so a failed load leaves the bar as it was. A
    // stored count of 0 empties it.
    bar.removeAllControls();
    // Gaps and unreadable entries are skipped and the rest close up: with Control1 missing out of
    // three, Control2 becomes the second control.
    for (int i = 0; i < count; ++i)
        if (list.hasSection(ControlSection(i)))
            LoadControl(bar, *list.section(ControlSection(i)));
    return true;
}

std::set<unsigned> userIconIds(const std::vector<const CommandBar*>& bars) {
    std::set<unsigned> ids;
    for (const CommandBar* bar : bars)
        CollectUserIcons(*bar, ids);
    return ids;
}

void storeUserIcons(const ImageManager& images, const std::set<unsigned>& ids, PropExchange& section) {
    QStringList stored;
    for (unsigned id : ids) {
        const QIcon icon = images.icon(id);
        // Picks the available size with the greatest area, but at least 32 by 32: sizes 16 and 48
        // give 48, while 16 alone leaves the request at 32.
        QSize largest(32, 32);
        for (const QSize& size : icon.availableSizes())
            if (size.width() * size.height() > largest.width() * largest.height())
                largest = size;
        QByteArray png;
        QBuffer buffer(&png);
        if (icon.isNull() || !buffer.open(QIODevice::WriteOnly) || !icon.pixmap(largest).save(&buffer, "PNG"))
            continue;
        QString text = QString::fromLatin1(png.toBase64());
        section.exchange(QStringLiteral("Icon%1").arg(id), text, QString());
        // An id is listed only after its image has been encoded, so skipped images leave no entry
        // in "Ids".
        stored << QString::number(id);
    }
    QString list = stored.join(QLatin1Char(' '));
    section.exchange(QStringLiteral("Ids"), list, QString());
}

void loadUserIcons(ImageManager& images, PropExchange& section) {
    QString list;
    section.exchange(QStringLiteral("Ids"), list, QString());
    for (const QString& number : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Text that is not a number yields 0 here. An image is set only if its id is in the user
        // range and its PNG data decodes; otherwise the entry is passed over and the loop goes on.
        const unsigned id = number.toUInt();
        QString text;
        section.exchange(QStringLiteral("Icon%1").arg(id), text, QString());
        QPixmap pixmap;
        if (ImageManager::isUserIconId(id) &&
            pixmap.loadFromData(QByteArray::fromBase64(text.toLatin1()), "PNG"))
            images.setIcon(id, QIcon(pixmap));
    }
}

} // namespace ui
