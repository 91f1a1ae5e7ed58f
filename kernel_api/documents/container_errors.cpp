/*
 * Turns drawing fault codes into message numbers and kinds, finds and blocks errors of one
 * document, and keeps the run's single store of hidden errors. An error is hidden by its code when
 * it has one and by its exact text otherwise, and adding and testing follow the same choice. The
 * store goes to and from the current user's registry as a count followed by numbered values.
 */
#include "kernel_api/documents/container_errors.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/drawing/drawing_check.h"
#include "platform/core/registry.h"

#include <algorithm>

namespace {

struct CodeText {
    DrawingFaultCode code;
    unsigned message;
    int kind;
};
constexpr CodeText kCodes[] = {
    {DrawingFaultCode::OffPage, 8310, errorkind::Warning},
    {DrawingFaultCode::ZeroLength, 8311, errorkind::Error},
    {DrawingFaultCode::Coincident, 8312, errorkind::Warning},
};

} // namespace

bool errorData::GetStringByCode(int code, unsigned* stringId, int* kind) {
    // ZeroLength, for example, gives message 8311 and kind Error. A code outside the table leaves
    // both outputs untouched.
    for (const CodeText& row : kCodes)
        if (static_cast<int>(row.code) == code) {
            if (stringId)
                *stringId = row.message;
            if (kind)
                *kind = row.kind;
            return true;
        }
    return false;
}

const errorData* ContainerErrors::Find(int key) const {
    const auto it = m_errors.find(key);
    return it == m_errors.end() ? nullptr : &it->second;
}

void ContainerErrors::BlockError(ZRObjectID element) {
    // Id 0 stands for no element and is not stored. Entries already in m_errors stay there.
    if (m_document && element != 0)
        m_document->BlockedElements().insert(element);
}

void errorHiddenData::Add(const errorData& error) {
    if (error.code != 0) {
        // The text of a coded error is dropped, so later errors with that code match whatever they
        // say.
        if (std::find(m_codes.begin(), m_codes.end(), error.code) == m_codes.end())
            m_codes.push_back(error.code);
    } else if (!error.message.isEmpty() &&
               std::find(m_texts.begin(), m_texts.end(), error.message) == m_texts.end()) {
        m_texts.push_back(error.message);
    }
}

bool errorHiddenData::Hides(const errorData& error) const {
    if (error.code != 0)
        return std::find(m_codes.begin(), m_codes.end(), error.code) != m_codes.end();
    return std::find(m_texts.begin(), m_texts.end(), error.message) != m_texts.end();
}

void errorHiddenData::ReadProfile(const QString& keyPath) {
    const platform::RegistryHive& hive = platform::CurrentUserHive();
    // Reading replaces the lists, so a missing key leaves both empty.
    m_codes.clear();
    m_texts.clear();
    const auto count = [&](const QString& name) {
        const auto value = hive.Value(keyPath, name);
        const int* n = value ? std::get_if<int>(&*value) : nullptr;
        // A missing or non-integer count reads as 0; a stored -5 also gives 0, and 2000000 gives
        // 100000.
        return n ? std::clamp(*n, 0, 100000) : 0;
    };
    // Gaps are skipped: with a count of 3 and no Code1, Code0 and Code2 are still read.
    for (int i = 0, n = count(QStringLiteral("CodeCount")); i < n; ++i)
        if (const auto value = hive.Value(keyPath, QStringLiteral("Code%1").arg(i)))
            if (const int* code = std::get_if<int>(&*value); code && *code != 0)
                m_codes.push_back(*code);
    for (int i = 0, n = count(QStringLiteral("TextCount")); i < n; ++i)
        if (const auto value = hive.Value(keyPath, QStringLiteral("Text%1").arg(i)))
            if (const QString* text = std::get_if<QString>(&*value); text && !text->isEmpty())
                m_texts.push_back(*text);
}

void errorHiddenData::WriteProfile(const QString& keyPath) const {
    platform::RegistryHive& hive = platform::CurrentUserHive();
    // Without this, going from five codes to two would leave Code2 to Code4 behind.
    hive.DeleteKey(keyPath);
    hive.SetValue(keyPath, QStringLiteral("CodeCount"), static_cast<int>(m_codes.size()));
    for (std::size_t i = 0; i < m_codes.size(); ++i)
        hive.SetValue(keyPath, QStringLiteral("Code%1").arg(i), m_codes[i]);
    hive.SetValue(keyPath, QStringLiteral("TextCount"), static_cast<int>(m_texts.size()));
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        hive.SetValue(keyPath, QStringLiteral("Text%1").arg(i), m_texts[i]);
}

errorHiddenData& GetHiddenErrorCont() {
    static errorHiddenData store;
    return store;
}
