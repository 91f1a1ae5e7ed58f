#pragma once

#include "kernel_api/profiles.h"

#include <QString>

#include <array>
#include <map>

// The kernel's option store: integer options by index, a settings item of the profiles.
class ZROptions : public OstrelProfileItem {
public:
    ZROptions();

    static constexpr int kCount = 512;

    // 0 for an index outside the store.
    int GetInt(int index) const;
    void SetInt(int index, int value);
    // Empty for a text never set.
    QString GetText(int index) const;
    void SetText(int index, const QString& text);

    // The prototype folders, with a final separator: kind 0 the first (where new drawings' and
    // the dialogs' prototypes are), kind 1 the second (the user's own templates).
    QString GetTemplateFolder(int kind) const;
    void SetTemplateFolder(int kind, const QString& folder);
    // The prototype of a kind of new drawing (1: the 3D module's), a path; empty: the default one.
    QString GetPrototypeName(int kind) const;
    void SetPrototypeName(int kind, const QString& path);

    // The options the user sets in the program itself (the start page at start-up), in the
    // current profile.
    int LoadState() override;
    void SaveState() override;

private:
    std::array<int, kCount> m_values{};
    std::map<int, QString> m_texts;
};

ZROptions& GetOptions();

// The kernel's options of one manipulator command.
struct CMainpulatorOptions {
    bool flags[4] = {};
};
void SetManipulatorOptions(unsigned command, const CMainpulatorOptions& options);
CMainpulatorOptions GetManipulatorOptions(unsigned command);

// The kernel's colour settings by index (0 for an index never set).
void ZRSetColor(int index, int colour);
int ZRGetColor(int index);
