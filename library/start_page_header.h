#pragma once
// The start page's header band: a picture 166 pixels high across the top of the page. The
// installation may put its own "header.bmp" and background colour beside the program; the
// shipped picture is widened by repeating its right part when the window is wider.

#include <QColor>
#include <QImage>
#include <QString>

inline constexpr int kHeaderHeight = 166;
inline constexpr int kHeaderResourceWidth = 1926;
// The shipped picture's part that repeats: its columns 466 to 1925.
inline constexpr int kHeaderTileStart = 466;
inline constexpr int kHeaderTileWidth = 1460;
inline const QColor kStartPageBackground(190, 216, 247);

struct StartPageHeader {
    QImage bitmap;
    QColor background = kStartPageBackground;
};

// The installation's header and colour when its "header.bmp" reads, else the shipped picture and
// the default colour. The colour comes from section "Background", keys R, G, B of the ini file.
// Of the shipped picture only the first `pageWidth` columns are kept: it is 1.3 MB decoded, and a
// page that grows has it made again by HeaderForWidth.
StartPageHeader LoadStartPageHeader(const QString& headerFile, const QString& iniFile, const QImage& resource,
                                    int pageWidth);
// The width a header narrower than the client is widened to.
int WidenedHeaderWidth(int clientWidth);
// The header for a client `clientWidth` wide: `current` when it is wide enough, else the shipped
// picture's first 1926 columns followed by its repeating part until the client is covered.
// `current` stays when the shipped picture is missing.
QImage HeaderForWidth(const QImage& current, const QImage& resource, int clientWidth);
