/*
 * Supplies fixed tables and settings for drafting lists: pattern names, arrow bitmap ids, the SHX
 * font folder and the colour section's name.
 */
#include "kernel_api/drafting_tables.h"

#include "kernel_api/profiles.h"
#include "platform/core/program_folder.h"

QString g_csDefaultFontName = QStringLiteral("GOST type A");
bool no_set_focus_color_dlg = false;

namespace {
constexpr int kFirstArrowBitmap = 4500;
QString& FontFolder() {
    static QString folder;
    return folder;
}
} // namespace

// The position in this list is the pattern's number, so inserting or reordering names shifts the
// numbers.
QStringList get_patterns() {
    return {QStringLiteral("ANSI31"), QStringLiteral("ANSI32"), QStringLiteral("ANSI37"),
            QStringLiteral("BRICK"),  QStringLiteral("CROSS"),  QStringLiteral("DOTS"),
            QStringLiteral("EARTH"),  QStringLiteral("GRAVEL"), QStringLiteral("HONEY")};
}

QString SHXFONT::FontPath() {
    return FontFolder().isEmpty() ? platform::AppendProgramPath(QStringLiteral("Fonts")) : FontFolder();
}

// An empty folder brings back the default under the program folder.
void SHXFONT::SetFontPath(const QString& folder) {
    FontFolder() = folder;
}

QString ZRGetColorsCurrentSectionName() {
    return OstrelProfileManager::GetProfileSectionName(OstrelProfileManager::GetDefaultProfileName()) +
           QStringLiteral("\\Colors");
}

// Type 0 gives 4500 and type 36 gives 4536; -1 or 37 gives 0.
int GetArrowBitmapID(int arrowType) {
    return arrowType >= 0 && arrowType < kArrowTypeCount ? kFirstArrowBitmap + arrowType : 0;
}
