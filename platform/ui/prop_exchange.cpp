/*
 * Keeps settings as a tree of named nodes and moves values between it and the caller's variables,
 * in the direction loading_ gives. An exchange is a view on one node; section() makes and caches a
 * view for a child node, and all views of a tree share ownership of its root. A loading exchange
 * starts from parsed XML, a storing one from an empty root that toXml() or saveToFile() writes out
 * at the end. Views hold plain node pointers, so code that deletes nodes drops the views on them
 * first.
 */
#include "platform/ui/prop_exchange.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace ui {

// One section: it becomes an XML element, its values the attributes and its children the nested
// elements, each kept in insertion order. Children are held by pointer, so a node's address
// survives growth of the vector.
struct PropExchange::Node {
    QString name;
    std::vector<std::pair<QString, QString>> values;
    std::vector<std::unique_ptr<Node>> children;

    // With several children of one name the first one answers.
    Node* child(const QString& n) const {
        for (const auto& c : children)
            if (c->name == n)
                return c.get();
        return nullptr;
    }
};

namespace {

// Names and keys go out as element and attribute names, so they must be valid XML names; values
// are escaped by the writer.
void write(QXmlStreamWriter& w, const PropExchange::Node& node) {
    w.writeStartElement(node.name);
    for (const auto& [key, value] : node.values)
        w.writeAttribute(key, value);
    for (const auto& c : node.children)
        write(w, *c);
    w.writeEndElement();
}

// Expects the reader on a start element and leaves it on the matching end element, which is what
// lets the loop go on to the next sibling. On malformed input the loop simply stops and a partial
// tree comes back, so the caller has to ask the reader for an error.
std::unique_ptr<PropExchange::Node> read(QXmlStreamReader& r) {
    auto node = std::make_unique<PropExchange::Node>();
    node->name = r.name().toString();
    for (const QXmlStreamAttribute& a : r.attributes())
        node->values.emplace_back(a.name().toString(), a.value().toString());
    while (r.readNextStartElement())
        node->children.push_back(read(r));
    return node;
}

std::unique_ptr<PropExchange::Node> copy(const PropExchange::Node& node) {
    auto made = std::make_unique<PropExchange::Node>();
    made->name = node.name;
    made->values = node.values;
    for (const auto& c : node.children)
        made->children.push_back(copy(*c));
    return made;
}

} // namespace

void PropExchange::copySection(const PropExchange& from) {
    // The cached view goes before its node, as it points into it. A pointer that section() gave
    // earlier for this name is dead after the call.
    std::erase_if(sections_, [&](const auto& s) { return s->node_->name == from.node_->name; });
    std::erase_if(node_->children, [&](const auto& c) { return c->name == from.node_->name; });
    node_->children.push_back(copy(*from.node_));
}

PropExchange::PropExchange(std::shared_ptr<Node> root, Node* node, bool loading)
    : root_(std::move(root)), node_(node), loading_(loading) {}

PropExchange::~PropExchange() = default;

std::unique_ptr<PropExchange> PropExchange::forStoring(const QString& rootName) {
    auto root = std::make_shared<Node>();
    root->name = rootName;
    // Taken before root is moved into the constructor, which leaves root empty; the node itself
    // stays where it is.
    Node* node = root.get();
    return std::unique_ptr<PropExchange>(new PropExchange(std::move(root), node, false));
}

std::unique_ptr<PropExchange> PropExchange::fromXml(const QByteArray& xml, const QString& rootName,
                                                    QString* error) {
    QXmlStreamReader r(xml);
    // An empty or broken text fails in the first test and a foreign root in the second, so the
    // message below asks the reader first whether it has an error of its own.
    if (!r.readNextStartElement() || r.name() != rootName) {
        if (error)
            *error =
                r.hasError() ? r.errorString() : QStringLiteral("the root element is not %1").arg(rootName);
        return nullptr;
    }
    std::shared_ptr<Node> root = read(r);
    // Errors deeper in the text show only now, after read() has returned with what it had.
    if (r.hasError()) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(r.lineNumber()).arg(r.errorString());
        return nullptr;
    }
    Node* node = root.get();
    return std::unique_ptr<PropExchange>(new PropExchange(std::move(root), node, true));
}

std::unique_ptr<PropExchange> PropExchange::fromFile(const QString& path, const QString& rootName,
                                                     QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return nullptr;
    }
    return fromXml(file.readAll(), rootName, error);
}

QString PropExchange::name() const {
    return node_->name;
}

// The returned view belongs to this exchange. Asking again for the name gives the same pointer,
// which stays valid until clear() or copySection() drops it.
PropExchange* PropExchange::section(const QString& name) {
    for (const auto& s : sections_)
        if (s->node_->name == name)
            return s.get();
    Node* child = node_->child(name);
    if (!child) {
        auto made = std::make_unique<Node>();
        made->name = name;
        child = made.get();
        // A section missing on load is empty: every key answers its default.
        node_->children.push_back(std::move(made));
    }
    sections_.push_back(std::unique_ptr<PropExchange>(new PropExchange(root_, child, loading_)));
    return sections_.back().get();
}

bool PropExchange::hasSection(const QString& name) const {
    return node_->child(name) != nullptr;
}

void PropExchange::clear() {
    // Views first, then the nodes they point to. Section pointers handed out before are dead
    // afterwards.
    sections_.clear();
    node_->values.clear();
    node_->children.clear();
}

const QString* PropExchange::find(const QString& key) const {
    for (const auto& [k, v] : node_->values)
        if (k == key)
            return &v;
    return nullptr;
}

// A key occurs once in a node: storing it again replaces the value in its old place, as an XML
// element may not repeat an attribute.
void PropExchange::put(const QString& key, const QString& value) {
    for (auto& [k, v] : node_->values)
        if (k == key) {
            v = value;
            return;
        }
    node_->values.emplace_back(key, value);
}

void PropExchange::exchange(const QString& key, int& value, int defaultValue) {
    if (!loading_) {
        put(key, QString::number(value));
        return;
    }
    // ok stays false when the key is missing, so a missing key and text that is no int take the
    // same way to the default. "3000000000" does not fit an int and gives the default too.
    bool ok = false;
    const QString* text = find(key);
    const int read = text ? text->toInt(&ok) : 0;
    value = ok ? read : defaultValue;
}

void PropExchange::exchange(const QString& key, bool& value, bool defaultValue) {
    // Goes through the int form in both directions: true is stored as "1", and on load a number
    // other than 0 is true. "2" loads as true, while the text "true" is no number and gives the
    // default.
    int v = value ? 1 : 0;
    exchange(key, v, defaultValue ? 1 : 0);
    value = v != 0;
}

void PropExchange::exchange(const QString& key, double& value, double defaultValue) {
    if (!loading_) {
        // Seventeen significant digits bring a double back exactly; 0.1 is stored as
        // 0.10000000000000001.
        put(key, QString::number(value, 'g', 17));
        return;
    }
    bool ok = false;
    const QString* text = find(key);
    const double read = text ? text->toDouble(&ok) : 0;
    value = ok ? read : defaultValue;
}

void PropExchange::exchange(const QString& key, QString& value, const QString& defaultValue) {
    if (!loading_) {
        put(key, value);
        return;
    }
    const QString* text = find(key);
    value = text ? *text : defaultValue;
}

// Writes from this exchange's own node down, so called on a subsection it gives a document with
// that section as its root.
QByteArray PropExchange::toXml() const {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    write(w, *node_);
    w.writeEndDocument();
    return out;
}

bool PropExchange::saveToFile(const QString& path, QString* error) const {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place of the target only in commit(), so
    // a failure at one of these steps leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(toXml()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace ui
