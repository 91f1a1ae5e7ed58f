#pragma once
// The status bar: panes by indicator id, each with width, style and text.

#include "platform/ui/window.h"

#include <QRect>

#include <vector>

class QLabel;
class QStatusBar;
class QWidget;

namespace ui {

class FrameWindow;

namespace panestyle {
inline constexpr unsigned Stretch = 0x0800; // takes a share of the free width
inline constexpr unsigned PopOut = 0x0200;  // raised border
} // namespace panestyle

class StatusBar : public Window {
public:
    StatusBar();
    ~StatusBar() override;

    // Makes the bar as a child of the frame with the control id and shows it there.
    bool create(FrameWindow* frame, unsigned controlId);
    QStatusBar* statusWidget() const;

    // One pane per id, in order; false when the bar has no window.
    bool setIndicators(const std::vector<unsigned>& ids);
    int paneCount() const { return static_cast<int>(panes_.size()); }
    int commandToIndex(unsigned id) const;
    unsigned paneId(int index) const { return panes_.at(index).id; }
    void setPaneInfo(int index, unsigned id, unsigned style, int width);
    unsigned paneStyle(int index) const { return panes_.at(index).style; }
    int paneWidth(int index) const { return panes_.at(index).width; }
    void setPaneText(int index, const QString& text);
    QString paneText(int index) const;
    // The pane's rectangle in the bar's coordinates.
    QRect paneRect(int index) const;
    // The widget that shows the pane; null when there is no such pane.
    QWidget* paneWidget(int index) const;
    void updateAllPanes();

private:
    struct Pane {
        unsigned id = 0;
        unsigned style = 0;
        int width = 0;
        QLabel* label = nullptr;
        int stretch = 0; // the one the bar holds it with
    };
    static int StretchOf(const Pane& pane);
    void layoutPane(Pane& pane);
    std::vector<Pane> panes_;
};

} // namespace ui
