#pragma once
// The application's style, keeping the standard icons it has made: Qt's styles make each one
// again from its picture files every time it is asked, and every toolbar, docking pane and child
// window asks at its creation.

#include <QIcon>
#include <QProxyStyle>

#include <map>
#include <tuple>

namespace ui {

class KeptIconsStyle : public QProxyStyle {
public:
    // Over the style the application would have by default.
    KeptIconsStyle();
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    // An icon depends on its kind, the direction of the text and the icon theme.
    using Key = std::tuple<int, bool, QString>;
    mutable std::map<Key, QIcon> icons_;
};

} // namespace ui
