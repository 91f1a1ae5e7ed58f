/*
 * Reads and writes the main window's rectangle and show state in the profile. ReadWindowRect
 * builds the rectangle from four entries, each with its own default, and passes it through
 * FitWindowRect, which picks one screen and shrinks or moves the rectangle to suit it.
 * ReadWindowShowState replaces a saved state that would hide the window. Without a current
 * application the readers return defaults and the writer does nothing.
 */
#include "frame/window_placement.h"

#include "platform/core/win_app.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

const QString kMainWindow = QStringLiteral("MainWindow");

// Rectangles that do not overlap intersect in an invalid one, which counts as 0.
int Area(const QRect& r) {
    return r.isValid() ? r.width() * r.height() : 0;
}

// How far the point lies outside the area, squared; 0 inside.
long long DistanceSquared(const QRect& area, QPoint p) {
    // For an area from 0 to 1919, x = 2000 gives max(-2000, 0, 81) = 81; inside the area both
    // outer terms are 0 or less.
    const long long dx = std::max({area.left() - p.x(), 0, p.x() - area.right()});
    const long long dy = std::max({area.top() - p.y(), 0, p.y() - area.bottom()});
    return dx * dx + dy * dy;
}

// The screen the rectangle lies on most; off every screen, the one nearest its centre.
QRect NearestScreen(const QRect& rect, const std::vector<QRect>& screens) {
    // Needs at least one screen, which FitWindowRect makes sure of. Of equal overlaps max_element
    // takes the first, so the primary wins a tie.
    const auto onMost = std::max_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
        return Area(a.intersected(rect)) < Area(b.intersected(rect));
    });
    if (Area(onMost->intersected(rect)) > 0)
        return *onMost;
    return *std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
        return DistanceSquared(a, rect.center()) < DistanceSquared(b, rect.center());
    });
}

} // namespace

std::vector<QRect> ScreenAreas() {
    std::vector<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.push_back(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.push_back(screen->availableGeometry());
    return areas;
}

QRect FitWindowRect(QRect saved, const std::vector<QRect>& screens) {
    saved = saved.normalized();
    if (screens.empty())
        return saved;
    const QRect area = NearestScreen(saved, screens);
    if (saved.width() > area.width())
        saved.setWidth(area.width());
    if (saved.height() > area.height())
        saved.setHeight(area.height());
    // Sideways, only a rectangle wholly past an edge is moved: on 0 to 1919, one starting at 1900
    // stays. Downwards any overhang counts: with the area's bottom at 1079, a rectangle from 900
    // to 1199 moves up to 780 to 1079.
    if (saved.left() > area.right())
        saved.moveRight(area.right());
    if (saved.bottom() > area.bottom())
        saved.moveBottom(area.bottom());
    if (saved.right() < area.left())
        saved.moveLeft(area.left());
    if (saved.top() < area.top())
        saved.moveTop(area.top()); // the caption must stay where it can be grabbed
    // Made to fit: now wholly on the screen.
    if (saved.width() == area.width())
        saved.moveLeft(area.left());
    if (saved.height() == area.height())
        saved.moveTop(area.top());
    return saved;
}

QRect ReadWindowRect() {
    const std::vector<QRect> screens = ScreenAreas();
    const QRect primary = screens.empty() ? QRect(0, 0, 1024, 768) : screens.front();
    const QRect fallback = primary.adjusted(15, 15, -15, -15);
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return fallback;
    const auto read = [&](const char* entry, int value) {
        return app->GetProfileInt(kMainWindow, QString::fromLatin1(entry), value);
    };
    // Right and Bottom are kept exclusive.
    const QRect saved(
        QPoint(read("Left", fallback.left()), read("Top", fallback.top())),
        QPoint(read("Right", fallback.right() + 1) - 1, read("Bottom", fallback.bottom() + 1) - 1));
    return FitWindowRect(saved, screens);
}

void WriteWindowRect(const QRect& rect) {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    app->WriteProfileInt(kMainWindow, QStringLiteral("Left"), rect.left());
    app->WriteProfileInt(kMainWindow, QStringLiteral("Top"), rect.top());
    // QRect's right() is left + width - 1, so a window at 100 and 800 wide has 899 and is stored
    // as 900; ReadWindowRect takes the 1 off again.
    app->WriteProfileInt(kMainWindow, QStringLiteral("Right"), rect.right() + 1);
    app->WriteProfileInt(kMainWindow, QStringLiteral("Bottom"), rect.bottom() + 1);
}

int ReadWindowShowState(int requested) {
    platform::WinApp* app = platform::WinApp::Current();
    const int state = app ? app->GetProfileInt(kMainWindow, QStringLiteral("State"), requested) : requested;
    using App = platform::WinApp;
    switch (state) {
    case App::Hide:
    case App::ShowMinimized:
    case App::Minimize:
    case App::ShowMinNoActive:
        // A hidden or minimized start is kept only when the caller asks for that very state: saved
        // Minimize with ShowNormal requested gives ShowNormal.
        return state == requested ? requested : App::ShowNormal;
    default:
        return state;
    }
}
