#pragma once
// Where the main window was at the last close, and the drawings that were open: kept in the
// profile's "MainWindow" and "OpenDocuments" sections and brought back at the next start.

#include <QRect>

#include <vector>

// The saved rectangle brought onto the screens (their available areas, the primary first): a
// rectangle left of or above every screen, or beyond the right or bottom edge, is moved so that
// it lies on the screen it is nearest; one larger than that screen is made to fit it. A
// rectangle that only hangs partly off a screen stays where it is.
QRect FitWindowRect(QRect saved, const std::vector<QRect>& screens);
// The screens' available areas, the primary first.
std::vector<QRect> ScreenAreas();

// The main window's normal rectangle from the profile, fitted to the screens; by default the
// primary screen's area less 15 pixels on every side.
QRect ReadWindowRect();
void WriteWindowRect(const QRect& rect);
// The saved show state; one that would start the window hidden or minimized starts it normal.
int ReadWindowShowState(int requested);
