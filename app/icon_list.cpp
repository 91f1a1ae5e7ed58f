// The icon list the kernel shows objects, commands and documents by: filled at start-up, grown by
// the kernel, and holding documents' own icons cached by path.

#include "app/vek32_app.h"
#include "platform/ui/resource_icons.h"

#include <array>

namespace {

// 0: the document template's icon, in its place at index 82.
constexpr std::array<unsigned, 253> kStartupIcons{
    278,  232,  233,  234,  235,  236,  237,  238,  239,  240,  241,  242,  243,  244,  245,  246,  247,
    248,  249,  250,  251,  252,  253,  254,  255,  256,  257,  258,  259,  260,  261,  262,  263,  264,
    265,  266,  267,  268,  269,  270,  271,  272,  273,  274,  275,  276,  277,  279,  281,  280,  282,
    286,  301,  302,  303,  304,  305,  309,  310,  2969, 2970, 2971, 2979, 2982, 2980, 2981, 2988, 2990,
    2991, 2995, 2992, 2993, 2994, 3003, 3005, 3006, 3007, 3016, 3017, 3022, 3023, 3024, 0,    343,  3025,
    3026, 3027, 3028, 3029, 3030, 3031, 3032, 3033, 3040, 3044, 3045, 3049, 356,  357,  358,  359,  360,
    3050, 3055, 3056, 3057, 4102, 379,  4318, 4319, 4154, 4155, 4156, 4157, 4158, 4159, 385,  4164, 390,
    4165, 4166, 4167, 4168, 4169, 4170, 392,  4173, 4174, 4191, 4192, 4194, 4193, 4199, 4196, 4195, 4198,
    4172, 4175, 4176, 4200, 4201, 393,  4203, 4204, 405,  406,  404,  407,  4214, 4215, 4217, 4216, 408,
    409,  411,  4226, 4227, 4302, 4303, 4317, 4228, 4229, 4230, 4231, 4232, 4233, 4234, 4235, 4237, 4236,
    4243, 4244, 4245, 4246, 4247, 4248, 4249, 4250, 4251, 4256, 4255, 4257, 4258, 4259, 428,  429,  431,
    430,  4274, 4271, 4272, 4273, 4275, 4276, 4277, 4278, 4279, 4280, 4298, 4299, 4289, 4312, 4313, 4315,
    455,  4333, 4334, 4336, 4335, 465,  464,  4351, 4354, 4353, 4352, 4366, 4367, 344,  4382, 4383, 4384,
    4385, 4390, 413,  414,  415,  503,  506,  507,  508,  509,  510,  511,  512,  513,  514,  515,  516,
    517,  518,  519,  520,  521,  522,  523,  524,  525,  526,  531,  532,  533,  110,  1542,
};
constexpr std::size_t kDocumentTemplateIconIndex = 82;
constexpr int kDocumentIconSize = 16;

} // namespace

// The 0 in the table is overwritten in place, not inserted, so the count stays 253 and the icons
// after index 82 keep their positions.
std::vector<unsigned> StartupIconIds(unsigned docTemplateId) {
    std::vector<unsigned> ids(kStartupIcons.begin(), kStartupIcons.end());
    ids[kDocumentTemplateIconIndex] = docTemplateId;
    return ids;
}

// Icons are appended, so an index equals its table position only if the list is empty when this
// runs.
void CVek32App::LoadIcons() {
    // An id the resource module lacks keeps its place with an empty icon, so later indices hold.
    for (unsigned id : StartupIconIds(GetDocTemplateId()))
        AddResourceIcon(id);
}

// The index is the new entry's position: after the 253 start-up icons the next one gets 253.
int CVek32App::AddIcon(const QIcon& icon) {
    m_icons.push_back(icon);
    return int(m_icons.size() - 1);
}

int CVek32App::AddResourceIcon(unsigned id) {
    return AddIcon(LoadResourceIcon(id));
}

QIcon CVek32App::GetIcon(int index) const {
    return index >= 0 && std::size_t(index) < m_icons.size() ? m_icons[std::size_t(index)] : QIcon();
}

// Points at the list's own entry, so an icon later written into that slot shows through the
// pointer, unlike the copy GetIcon returns.
const QIcon* CVek32App::IconAt(int index) const {
    return index >= 0 && std::size_t(index) < m_icons.size() ? &m_icons[std::size_t(index)] : nullptr;
}

// An entry's slot is its lasting place in the icon list, while current is the index to answer
// with, -1 after a failed reload. Keeping them apart lets a document at 253 lose its icon, answer
// -1, and return to 253 later.
int CVek32App::GetDocumentIconIndex(const EmbeddedPath& path) {
    auto cached = m_documentIcons.find(path);
    if (cached != m_documentIcons.end()) {
        if (!cached->second.reload)
            return cached->second.current;
        // Cleared before loading, so that a failed reload is remembered as -1 and the file is not
        // read again until ReplaceDocumentIcon asks for it.
        cached->second.reload = false;
        cached->second.current = -1;
    }
    const QIcon icon = VekLoadDocIcon(path, kDocumentIconSize);
    if (icon.isNull()) {
        // A path without an icon gets an entry too: ReplaceDocumentIcon ignores paths that have
        // none, and could not mark this one for reloading.
        if (cached == m_documentIcons.end())
            m_documentIcons.emplace(path, DocumentIcon{});
        return -1;
    }
    if (cached == m_documentIcons.end()) {
        const int index = AddIcon(icon);
        m_documentIcons.emplace(path, DocumentIcon{index, index, false});
        return index;
    }
    DocumentIcon& entry = cached->second;
    // Only a path that never had an icon takes a new slot; otherwise the old one is overwritten,
    // so indices already handed out show the new picture and the list does not grow.
    if (entry.slot < 0)
        entry.slot = AddIcon(icon);
    else
        m_icons[std::size_t(entry.slot)] = icon;
    entry.current = entry.slot;
    return entry.current;
}

void CVek32App::ReplaceDocumentIcon(const EmbeddedPath& path, const QIcon* icon) {
    const auto cached = m_documentIcons.find(path);
    if (cached == m_documentIcons.end())
        return;
    DocumentIcon& entry = cached->second;
    // A usable icon goes straight into the existing slot, which also ends a pending reload.
    // Without a slot or a usable icon, the entry is only marked, and the next GetDocumentIconIndex
    // call does the loading.
    if (entry.slot >= 0 && icon && !icon->isNull()) {
        m_icons[std::size_t(entry.slot)] = *icon;
        entry.current = entry.slot;
        entry.reload = false;
        return;
    }
    entry.reload = true;
}
