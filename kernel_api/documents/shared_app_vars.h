#pragma once
// Variables every drawing of the program sees by name, kept in the user's profile.

#include <QString>

#include <vector>

struct SharedAppVar {
    QString name;
    QString value;
    bool operator==(const SharedAppVar&) const = default;
};

class CSharedAppVars {
public:
    static CSharedAppVars& Instance();

    const std::vector<SharedAppVar>& Variables() const;
    // Takes a checked list and keeps it in the profile; false, changing nothing, for a bad one.
    bool SetVariables(std::vector<SharedAppVar> variables);
    // Why a list cannot be taken (a name missing, not a name, or twice), empty when it can.
    static QString Check(const std::vector<SharedAppVar>& variables);

    // The modal editor of the list; OK keeps what was edited. 1 on OK, 0 otherwise.
    static int RunEditDlg();

private:
    CSharedAppVars();
    void Save() const;
    std::vector<SharedAppVar> m_variables;
};
