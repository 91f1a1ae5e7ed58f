#pragma once
// Property exchange: one code path stores settings into, or loads them from, a tree of named
// sections with keyed values, kept as an XML file.

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace ui {

class PropExchange {
public:
    // A storing exchange with an empty root section of the given name.
    static std::unique_ptr<PropExchange> forStoring(const QString& rootName);
    // A loading exchange over an XML text, null with a message when it is not well-formed or its
    // root is not rootName.
    static std::unique_ptr<PropExchange> fromXml(const QByteArray& xml, const QString& rootName,
                                                 QString* error = nullptr);
    static std::unique_ptr<PropExchange> fromFile(const QString& path, const QString& rootName,
                                                  QString* error = nullptr);
    ~PropExchange();

    bool isLoading() const { return loading_; }
    bool isStoring() const { return !loading_; }
    QString name() const;

    // The named subsection: made when storing; when loading, an empty one if it is missing.
    PropExchange* section(const QString& name);
    bool hasSection(const QString& name) const;
    // Drops every value and subsection (storing a section anew).
    void clear();
    // Stores a copy of another exchange's section, values and subsections, under its own name
    // (replacing a subsection of that name).
    void copySection(const PropExchange& from);

    // Store writes the value; load reads it, or the default when the key is missing or bad.
    void exchange(const QString& key, int& value, int defaultValue);
    void exchange(const QString& key, bool& value, bool defaultValue);
    void exchange(const QString& key, double& value, double defaultValue);
    void exchange(const QString& key, QString& value, const QString& defaultValue);

    QByteArray toXml() const;
    // Written whole or not at all.
    bool saveToFile(const QString& path, QString* error = nullptr) const;

    struct Node;

private:
    PropExchange(std::shared_ptr<Node> root, Node* node, bool loading);
    const QString* find(const QString& key) const;
    void put(const QString& key, const QString& value);

    std::shared_ptr<Node> root_;
    Node* node_;
    bool loading_;
    std::vector<std::unique_ptr<PropExchange>> sections_;
};

} // namespace ui
