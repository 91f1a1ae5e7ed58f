/*
 * Turns a workspace into lines of text and back. Writing puts the libraries first and then walks
 * the groups recursively, because the reader resolves each "use" against libraries it has already
 * created. Reading checks the first three lines by position, sends later ones on by their first
 * word, and keeps a stack of open groups with the workspace itself at the bottom. The check for a
 * readable file runs the same parser on a workspace that is then thrown away.
 */
#include "kernel_api/workspace/kws_file.h"

#include "kernel_api/drawing/grb_syntax.h"

#include <QCoreApplication>
#include <QFile>

#include <string>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("KwsFile", text);
}

// Two spaces of indent for each level: "use" with the text Bolts at depth 1 gives two spaces, then
// use "Bolts". Every value passes through quoteGrbText, as the reader accepts only quoted texts in
// these records.
void Append(std::string& out, std::string_view word, std::initializer_list<QString> texts, int depth = 0) {
    out.append(std::size_t(depth) * 2, ' ');
    out += word;
    for (const QString& text : texts) {
        out += ' ';
        out += quoteGrbText(text);
    }
    out += '\n';
}

// A group's libraries are written by name only, before its sub-groups. The closing "end" is what
// tells the reader to return to the parent; the indent is for people.
void AppendGroup(std::string& out, const CZRLibGroup& group, int depth) {
    Append(out, "group", {group.GetName(), group.GetComment(), group.GetCompany()}, depth);
    for (int i = 0; i < group.GetNumLib(); ++i)
        Append(out, "use", {group.GetLib(i)->GetName()}, depth + 1);
    for (int i = 0; i < group.GetNumGroup(); ++i)
        AppendGroup(out, *group.GetGroup(i), depth + 1);
    Append(out, "end", {}, depth);
}

QString Text(const GrbToken& token) {
    return QString::fromUtf8(token.text);
}

} // namespace

// Builds the workspace line by line; the first fault ends the read.
class KwsReader {
public:
    // Serves one read only: the stack, the line count and the finished flag are never reset. Both
    // references must outlive the reader.
    KwsReader(CWorkSpace& workspace, KwsError& error) : m_workspace(workspace), m_error(error) {}

    bool Read(const QByteArray& text) {
        const QList<QByteArray> lines = text.split('\n');
        // A final LF leaves one empty piece after it.
        const qsizetype count = lines.size() - (text.endsWith('\n') ? 1 : 0);
        for (qsizetype i = 0; i < count; ++i) {
            m_line = int(i) + 1;
            QByteArray line = lines[i];
            // Accepts lines that end in CR LF as well as LF.
            if (line.endsWith('\r'))
                line.chop(1);
            // Tested before the line is looked at, so even an empty line after the end record is a
            // fault; only the final LF is allowed.
            if (m_finished)
                return Fail(Tr("Nothing may follow the end of the workspace."));
            if (!ReadLine(line))
                return false;
        }
        m_line = int(count) + 1;
        if (m_line == 1)
            return Fail(Tr("The file is empty."));
        if (!m_finished)
            return Fail(Tr("The file was cut short: the end of the workspace is missing."));
        return true;
    }

private:
    // Takes the line from m_line, which Read() must therefore advance before each ReadLine(). It
    // returns false so that callers can return its result directly.
    bool Fail(const QString& message) {
        m_error.line = m_line;
        m_error.message = message;
        return false;
    }

    bool ReadLine(const QByteArray& line) {
        if (m_line == 1)
            return line == kKwsMagic ? true : Fail(Tr("This is not a workspace file."));
        QString problem;
        const auto tokens =
            splitGrbLine(std::string_view(line.constData(), std::size_t(line.size())), problem);
        if (!tokens)
            return Fail(problem);
        // A record name must be bare: "group" in quotes is a value, not a record. A line without
        // tokens is a fault too.
        if (tokens->empty() || (*tokens)[0].quoted)
            return Fail(Tr("A record must begin with a word."));
        const std::string& word = (*tokens)[0].text;
        const std::vector<GrbToken> values(tokens->begin() + 1, tokens->end());
        if (m_line == 2)
            return word == "version" ? ReadVersion(values) : Fail(Tr("The version is missing."));
        if (m_line == 3)
            return word == "workspace" ? ReadWorkspace(values) : Fail(Tr("The workspace record is missing."));
        if (word == "library")
            return ReadLibrary(values);
        if (word == "group")
            return ReadGroup(values);
        if (word == "use")
            return ReadUse(values);
        if (word == "end")
            return ReadEnd(values);
        if (word == "end-of-workspace") {
            // One entry left on the stack is the workspace itself; more means that a group still
            // waits for its "end".
            if (!values.empty() || m_open.size() > 1)
                return Fail(Tr("A group is not closed before the end of the workspace."));
            m_finished = true;
            return true;
        }
        return Fail(Tr("Unknown record \"%1\".").arg(QString::fromStdString(word)));
    }

    // Must come before the values are indexed: it proves that there are exactly count of them, all
    // quoted. Empty texts pass; names are checked later.
    bool Texts(const std::vector<GrbToken>& values, std::size_t count) {
        if (values.size() != count)
            return Fail(Tr("The record needs %1 values.").arg(count));
        for (const GrbToken& value : values)
            if (!value.quoted)
                return Fail(Tr("A value must be a text in quotes."));
        return true;
    }

    // Accepts 1 up to kKwsVersion, so with the present value 7 is refused as newer.
    bool ReadVersion(const std::vector<GrbToken>& values) {
        const auto version = values.size() == 1 ? parseGrbInteger(values[0].text) : std::nullopt;
        if (!version || *version < 1)
            return Fail(Tr("The version is not valid."));
        if (*version > kKwsVersion)
            return Fail(
                Tr("The workspace was written by a newer version of the program (format %1).").arg(*version));
        return true;
    }

    bool ReadWorkspace(const std::vector<GrbToken>& values) {
        if (!Texts(values, 4))
            return false;
        if (!IsValidItemName(Text(values[0])))
            return Fail(Tr("The workspace's name is not valid."));
        m_workspace.m_name = Text(values[0]);
        m_workspace.m_author = Text(values[1]);
        m_workspace.m_comment = Text(values[2]);
        m_workspace.m_company = Text(values[3]);
        // With the workspace as the bottom entry, top-level groups are created by the same call as
        // nested ones.
        m_open.push_back(&m_workspace);
        return true;
    }

    bool ReadLibrary(const std::vector<GrbToken>& values) {
        if (!Texts(values, 2))
            return false;
        // Refuses a library inside a group and also after a closed one, so the list is complete
        // before the first "use".
        if (m_open.size() != 1 || m_workspace.GetNumGroup() > 0)
            return Fail(Tr("Libraries are listed before the groups."));
        if (!m_workspace.CreateLibrary(Text(values[0]), Text(values[1])))
            return Fail(Tr("The library's name is not valid or is used twice."));
        return true;
    }

    bool ReadGroup(const std::vector<GrbToken>& values) {
        if (!Texts(values, 3))
            return false;
        // The parent is the innermost open group. The new one is pushed below and takes the
        // following records until its "end".
        CZRLibGroup* group = m_open.back()->CreateGroup(Text(values[0]));
        if (!group)
            return Fail(Tr("The group's name is not valid or is used twice."));
        group->SetComment(Text(values[1]));
        group->SetCompany(Text(values[2]));
        m_open.push_back(group);
        return true;
    }

    bool ReadUse(const std::vector<GrbToken>& values) {
        if (!Texts(values, 1))
            return false;
        // The workspace alone makes a size of 1, so a "use" needs at least one open group.
        if (m_open.size() < 2)
            return Fail(Tr("A library is used outside a group."));
        // The group gets the workspace's own library object, not a copy, so a later rename shows
        // in every group that uses it.
        CZRLibrary* library = m_workspace.CZRLibGroup::GetLib(Text(values[0]));
        if (!library)
            return Fail(Tr("The group uses a library the workspace does not list."));
        if (!m_open.back()->AddLib(library))
            return Fail(Tr("The group uses a library twice."));
        return true;
    }

    bool ReadEnd(const std::vector<GrbToken>& values) {
        // Keeps the workspace on the stack; popping it would leave back() with nothing to return.
        if (!values.empty() || m_open.size() < 2)
            return Fail(Tr("An end without a group."));
        m_open.pop_back();
        return true;
    }

    CWorkSpace& m_workspace;
    KwsError& m_error;
    std::vector<CZRLibGroup*> m_open; // the workspace, then the groups being read
    int m_line = 0;
    bool m_finished = false;
};

// Writes the folder text as GetFolder() holds it, not the resolved GetPath(), so relative and
// starred folders still depend on where the files lie.
QByteArray SerializeWorkspace(const CWorkSpace& workspace) {
    std::string out = std::string(kKwsMagic) + "\nversion " + std::to_string(kKwsVersion) + '\n';
    Append(out, "workspace",
           {workspace.GetName(), workspace.GetAuthor(), workspace.GetComment(), workspace.GetCompany()});
    for (int i = 0; i < workspace.GetNumLib(); ++i) {
        const CZRLibrary* library = workspace.GetLib(i);
        Append(out, "library", {library->GetName(), library->GetFolder()});
    }
    for (int i = 0; i < workspace.GetNumGroup(); ++i)
        AppendGroup(out, *workspace.GetGroup(i), 0);
    out += "end-of-workspace\n";
    return QByteArray::fromStdString(out);
}

// After a failure the workspace may hold the records read before the fault, so the caller should
// not use it.
bool ParseWorkspace(const QByteArray& text, CWorkSpace& workspace, KwsError& error) {
    return KwsReader(workspace, error).Read(text);
}

bool IsReadableWorkspaceFile(const QString& path, QString* name) {
    QFile file(path);
    // The size is tested before anything is read, so a huge file never reaches memory; exactly
    // kMaxKwsFileSize still passes. A missing file has size 0 and fails at open().
    if (file.size() > kMaxKwsFileSize || !file.open(QIODevice::ReadOnly))
        return false;
    CWorkSpace workspace;
    KwsError error;
    if (!ParseWorkspace(file.readAll(), workspace, error))
        return false;
    // Set only on success; after a failure the caller's string is untouched.
    if (name)
        *name = workspace.GetName();
    return true;
}
