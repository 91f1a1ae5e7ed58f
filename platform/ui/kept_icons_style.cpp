/*
 * Answers a request for a standard icon from its map and asks the base style only for a key not
 * met before; the widget and the rest of the option play no part in the key.
 */
#include "platform/ui/kept_icons_style.h"

#include <QGuiApplication>
#include <QStyleOption>

namespace ui {

KeptIconsStyle::KeptIconsStyle() = default;

QIcon KeptIconsStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                   const QWidget* widget) const {
    const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    const Key key{int(which), rightToLeft, QIcon::themeName()};
    if (const auto it = icons_.find(key); it != icons_.end())
        return it->second;
    return icons_[key] = QProxyStyle::standardIcon(which, option, widget);
}

} // namespace ui
