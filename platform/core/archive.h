#pragma once
// The class library's archives: a byte stream that a record stores itself into or loads itself
// from, and records made by their class name, so an archive can hold a record of a class that
// only its writer knows by name.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

class Archive {
public:
    // An archive that stores into an empty buffer.
    Archive() = default;
    // An archive that loads from the bytes.
    explicit Archive(QByteArray bytes) : m_bytes(std::move(bytes)), m_loading(true) {}

    bool IsStoring() const { return !m_loading; }
    bool IsLoading() const { return m_loading; }
    const QByteArray& Bytes() const { return m_bytes; }
    // A load that met the end of the bytes, or a form it does not know, fails from there on and
    // gives zeros and empty texts.
    bool Failed() const { return m_failed; }

    void WriteInt(qint32 value);
    qint32 ReadInt();
    // The standard form of a text: a length prefix that marks UTF-16 text, then the UTF-16
    // units. Reading also takes a prefix of 8-bit text, read as Latin-1 characters.
    void WriteString(const QString& text);
    QString ReadString();

private:
    bool Take(qsizetype size, const char*& at);
    quint32 ReadUnsigned(int size);
    void WriteUnsigned(quint32 value, int size);

    QByteArray m_bytes;
    qsizetype m_offset = 0;
    bool m_loading = false;
    bool m_failed = false;
};

// A record that can be stored in and loaded from an archive, and made by its class name.
class Serializable {
public:
    virtual ~Serializable() = default;
    virtual void Serialize(Archive& archive) = 0;
    virtual QString ClassName() const = 0;
    virtual int Schema() const { return 1; }
};

using SerializableFactory = std::function<std::unique_ptr<Serializable>()>;
// Registers a class for creation by name (once at start-up); a later registration replaces it.
void RegisterSerializableClass(const QString& name, SerializableFactory factory);
// A new record of the class of that name; null for a name not registered.
std::unique_ptr<Serializable> CreateSerializableByName(const QString& name);

} // namespace platform
