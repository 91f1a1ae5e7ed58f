#pragma once
// What the kernel offers the panel's lists besides the drawing's own tables: hatch patterns, the
// folder of SHX fonts, arrow pictures and the kernel's default text font.

#include <QString>
#include <QStringList>

// Hatch pattern names, in the order the kernel numbers them.
QStringList get_patterns();

struct SHXFONT {
    // The folder whose "*.shx" files are the SHX fonts; the program folder's "Fonts" unless set.
    static QString FontPath();
    static void SetFontPath(const QString& folder);
};

// Arrow types 0 (none) to 36 at a line end, each with its picture.
inline constexpr int kArrowTypeCount = 37;
// The bitmap of an arrow type, pointing to the line's start; 0 for a type outside the table.
int GetArrowBitmapID(int arrowType);

// The text font of new drawings and of values that show the kernel's default.
extern QString g_csDefaultFontName;
// The profile section under which the colour dialog keeps its size and the user's colours.
QString ZRGetColorsCurrentSectionName();
// True while the colour dialog of the panel is open: the kernel leaves the focus alone then.
extern bool no_set_focus_color_dlg;
