/*
 * Maps a configured edition name to its table row and works out the running edition's code.
 * FindEdition does the lookup; GetEditionCode returns g_editionCode when it is nonzero and
 * otherwise lets EditionCodeOf derive a code from the session's modules.
 */
#include "app/edition.h"

#include "kernel_api/global_container.h"
#include "resources/text_ids.h"

#include <iterator>

unsigned g_editionCode = 0;

namespace {

using namespace edition;

// The four rows that are not stored carry exactly the codes EditionCodeOf can derive from the
// modules.
constexpr EditionRow kEditionTable[] = {
    {"EdA", kEdA, false, false, res::IDS_TITLE_EDA, 999},
    {"EdB", kEdB, false, false, res::IDS_TITLE_EDB, 1000},
    {"EdC", kEdC, false, true, res::IDS_TITLE_EDC, 1000},
    {"EdD", kEdD, false, true, res::IDS_TITLE_EDD, 1000},
    {"EdE", kEdE, true, false, kUnchanged, kUnchanged},
    {"EdF", kEdF, true, true, kUnchanged, kUnchanged},
    {"EdG", kEdG, true, false, kUnchanged, kUnchanged},
    {"EdH", kEdH, true, true, res::IDS_TITLE_EDH, 1000},
    {"EdHAdministrator", kEdHAdministrator, true, true, res::IDS_TITLE_EDH_ADMINISTRATOR, 1000},
    {"EdI", kEdI, true, true, res::IDS_TITLE_EDI, 1000},
};

constexpr EditionRow kFallbackEdition = {nullptr, kFallback, false, false, kUnchanged, kUnchanged};

// Kinds the 3D module reports.
constexpr int k3DKindBasic = 1;
constexpr int k3DKindFull = 2;

} // namespace

const EditionRow& FindEdition(const QString& config) {
    for (const EditionRow& row : kEditionTable)
        if (config.compare(QLatin1String(row.config), Qt::CaseInsensitive) == 0)
            return row;
    return kFallbackEdition;
}

// The order of the questions decides: a 3D module of the basic kind gives kEdC (4) even when the
// edit and LT modules are present too. 0 means that nothing matched.
unsigned EditionCodeOf(unsigned storedCode, const GlobalContainer& session) {
    if (storedCode != 0)
        return storedCode;
    const int kind = session._3DModule()->Kind();
    if (kind == k3DKindFull)
        return kEdD;
    if (kind == k3DKindBasic)
        return kEdC;
    if (session.EditModule()->IsPresent())
        return kEdB;
    if (session.LTModule()->IsPresent())
        return kEdA;
    return 0;
}

unsigned GetEditionCode() {
    return EditionCodeOf(g_editionCode, GlobalContainer::Instance());
}
