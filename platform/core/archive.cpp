/*
 * Reads and writes little-endian numbers and length-prefixed texts in a byte buffer, and creates
 * serializable objects by their registered names. All reads pass through Take, which checks the
 * bounds and records failure in a flag that stays set, so a caller can read a whole series and
 * check once.
 */
#include "platform/core/archive.h"

#include <QtEndian>

#include <map>
#include <mutex>

namespace platform {

namespace {

// Length prefixes of the text form.
constexpr quint32 kWide = 0xFF, kUnicodeMark = 0xFFFE, kWordFull = 0xFFFF;

struct ClassTable {
    std::mutex mutex;
    std::map<QString, SerializableFactory> factories;
};

// A function-local static exists from its first use, so classes can register even during static
// initialisation.
ClassTable& Classes() {
    static ClassTable table;
    return table;
}

} // namespace

bool Archive::Take(qsizetype size, const char*& at) {
    // Subtracting the offset avoids an overflow that adding the size to it could cause.
    if (m_failed || !m_loading || m_bytes.size() - m_offset < size) {
        m_failed = true;
        return false;
    }
    at = m_bytes.constData() + m_offset;
    m_offset += size;
    return true;
}

quint32 Archive::ReadUnsigned(int size) {
    const char* at = nullptr;
    // A failed read gives 0, which only the failure flag tells apart from a stored 0.
    if (!Take(size, at))
        return 0;
    switch (size) {
    case 1:
        return quint8(*at);
    case 2:
        return qFromLittleEndian<quint16>(at);
    default:
        return qFromLittleEndian<quint32>(at);
    }
}

void Archive::WriteUnsigned(quint32 value, int size) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    // The low bytes come first, so cutting to size keeps the low part: 0xFFFE in two bytes becomes
    // FE FF.
    m_bytes.append(bytes, size);
}

void Archive::WriteInt(qint32 value) {
    WriteUnsigned(quint32(value), 4);
}

qint32 Archive::ReadInt() {
    return qint32(ReadUnsigned(4));
}

// "AB" becomes FF FE FF 02 41 00 42 00: mark, length in UTF-16 units, units. A length of 300 is
// written as FF 2C 01.
void Archive::WriteString(const QString& text) {
    WriteUnsigned(kWide, 1);
    WriteUnsigned(kUnicodeMark, 2);
    const auto length = quint32(text.size());
    if (length < kWide) {
        WriteUnsigned(length, 1);
    } else if (length < kUnicodeMark) {
        WriteUnsigned(kWide, 1);
        WriteUnsigned(length, 2);
    } else {
        WriteUnsigned(kWide, 1);
        WriteUnsigned(kWordFull, 2);
        WriteUnsigned(length, 4);
    }
    for (QChar c : text)
        WriteUnsigned(c.unicode(), 2);
}

// Also accepts texts without the Unicode mark, which hold one Latin-1 byte per character.
QString Archive::ReadString() {
    bool unicode = false;
    quint32 length = ReadUnsigned(1);
    if (length == kWide) {
        length = ReadUnsigned(2);
        if (length == kUnicodeMark) {
            unicode = true;
            length = ReadUnsigned(1);
            if (length == kWide)
                length = ReadUnsigned(2);
        }
        if (length == kWordFull)
            length = ReadUnsigned(4);
    }
    const char* at = nullptr;
    if (length == 0xFFFFFFFFu || !Take(qsizetype(length) * (unicode ? 2 : 1), at))
        return m_failed = true, QString();
    if (!unicode)
        return QString::fromLatin1(at, qsizetype(length));
    QString text(qsizetype(length), Qt::Uninitialized);
    for (quint32 i = 0; i < length; ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(at + 2 * i));
    return text;
}

void RegisterSerializableClass(const QString& name, SerializableFactory factory) {
    std::lock_guard lock(Classes().mutex);
    Classes().factories[name] = std::move(factory);
}

std::unique_ptr<Serializable> CreateSerializableByName(const QString& name) {
    std::lock_guard lock(Classes().mutex);
    const auto it = Classes().factories.find(name);
    // The factory runs under the lock, so it must not register or create classes by name itself.
    return it == Classes().factories.end() ? nullptr : it->second();
}

} // namespace platform
