/*
 * Holds the kernel's settings in memory: integers in a fixed array, and texts, manipulator options
 * and colours in maps that grow on demand. Reading an index outside the array or a key never set
 * gives a neutral value, and an integer write outside the array is dropped. The store is built at
 * the first GetOptions call, where its constructor fills in the defaults. LoadState then overlays
 * the entries listed in kProfileOptions, and SaveState writes those same entries back.
 */
#include "kernel_api/zr_options.h"

#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/messages.h"
#include "kernel_api/option_ids.h"
#include "platform/core/program_folder.h"
#include "platform/core/win_app.h"

#include <map>

namespace {
constexpr unsigned kUserTemplatesText = 2821; // the second template folder's name
} // namespace

ZROptions::ZROptions() : OstrelProfileItem(QStringLiteral("Options"), QStringLiteral("Options")) {
    // The kernel's defaults where 0 is not.
    m_values[opt::ReopenDocuments] = 1;
    m_values[opt::RecentFileCount] = 4;
    m_values[opt::DynamicToolbar] = 1;
    m_values[opt::ShowStartPage] = 1;
    // Must run before the second template folder is set below, because that path is made by
    // appending to this text; hence also the final slash.
    SetText(opt::TemplateFolderText, platform::AppendProgramPath(QLatin1String(kPrototypesFolder)) + u'/');
    SetText(opt::AnnotationPrototypeText, platform::AppendProgramPath(QLatin1String(kAnnotationPrototype)));
    SetText(opt::TemplateFolderText + 1,
            GetText(opt::TemplateFolderText) + ZRGetMessage(kUserTemplatesText) + u'/');
}

// The two kinds use neighbouring text indices, so kind 1 reads TemplateFolderText + 1; another
// kind gives an empty string instead of an unrelated text.
QString ZROptions::GetTemplateFolder(int kind) const {
    return kind == 0 || kind == 1 ? GetText(opt::TemplateFolderText + kind) : QString();
}

void ZROptions::SetTemplateFolder(int kind, const QString& folder) {
    if (kind == 0 || kind == 1)
        SetText(opt::TemplateFolderText + kind, folder);
}

QString ZROptions::GetPrototypeName(int kind) const {
    return kind == 0 || kind == 1 ? GetText(opt::PrototypeNameText + kind) : QString();
}

void ZROptions::SetPrototypeName(int kind, const QString& path) {
    if (kind == 0 || kind == 1)
        SetText(opt::PrototypeNameText + kind, path);
}

namespace {
// The options kept in the profile, by their entry names.
constexpr struct {
    int option;
    const char* entry;
} kProfileOptions[] = {{opt::ShowStartPage, "ShowStartPage"}};
} // namespace

int ZROptions::LoadState() {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return 1;
    // The value already held serves as the default, so an entry missing from the profile leaves
    // ShowStartPage at the 1 set by the constructor.
    for (const auto& kept : kProfileOptions)
        m_values[kept.option] = app->GetProfileInt(GetCurrentSectionName(), QString::fromLatin1(kept.entry),
                                                   m_values[kept.option]);
    return 0;
}

void ZROptions::SaveState() {
    if (platform::WinApp* app = platform::WinApp::Current())
        for (const auto& kept : kProfileOptions)
            app->WriteProfileInt(GetCurrentSectionName(), QString::fromLatin1(kept.entry),
                                 m_values[kept.option]);
}

int ZROptions::GetInt(int index) const {
    return index >= 0 && index < kCount ? m_values[index] : 0;
}

void ZROptions::SetInt(int index, int value) {
    if (index >= 0 && index < kCount)
        m_values[index] = value;
}

QString ZROptions::GetText(int index) const {
    const auto it = m_texts.find(index);
    return it == m_texts.end() ? QString() : it->second;
}

void ZROptions::SetText(int index, const QString& text) {
    m_texts[index] = text;
}

ZROptions& GetOptions() {
    // The constructor asks for the program path and a kernel message, so the first call must come
    // when both are available.
    static ZROptions options;
    return options;
}

namespace {
// A function-local static exists from its first use on, even when that use comes from another
// static object's constructor.
std::map<unsigned, CMainpulatorOptions>& ManipulatorOptions() {
    static std::map<unsigned, CMainpulatorOptions> options;
    return options;
}
std::map<int, int>& Colours() {
    static std::map<int, int> colours;
    return colours;
}
} // namespace

void SetManipulatorOptions(unsigned command, const CMainpulatorOptions& options) {
    ManipulatorOptions()[command] = options;
}

CMainpulatorOptions GetManipulatorOptions(unsigned command) {
    const auto it = ManipulatorOptions().find(command);
    return it == ManipulatorOptions().end() ? CMainpulatorOptions{} : it->second;
}

void ZRSetColor(int index, int colour) {
    Colours()[index] = colour;
}

int ZRGetColor(int index) {
    const auto it = Colours().find(index);
    return it == Colours().end() ? 0 : it->second;
}
