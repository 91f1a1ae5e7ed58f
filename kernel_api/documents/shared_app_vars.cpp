/*
 * Holds the name and value pairs shared by the whole program, loads them from the profile when
 * first asked for, and writes them back on each accepted change. One check guards the profile, the
 * setter and the dialog, so the list in memory has only well-formed names that differ by more than
 * letter case. The dialog edits its own copy of the rows, and the shared list changes only after
 * it ends with Ok.
 */
#include "kernel_api/documents/shared_app_vars.h"

#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr unsigned kEditDialog = 1708;
const QString kSection = QStringLiteral("SharedVariables");

class SharedVarsDialog : public QDialog {
public:
    explicit SharedVarsDialog(const std::vector<SharedAppVar>& variables) {
        setWindowTitle(QStringLiteral("Shared variables"));
        auto* layout = new QVBoxLayout(this);
        m_table = new QTableWidget(0, 2, this);
        m_table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
        m_table->horizontalHeader()->setStretchLastSection(true);
        for (const SharedAppVar& v : variables)
            AddRow(v);
        layout->addWidget(m_table);
        auto* rowButtons = new QHBoxLayout;
        auto* add = new QPushButton(QStringLiteral("&Add"), this);
        auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
        connect(add, &QPushButton::clicked, this, [this] {
            AddRow({});
            // The new row opens for typing at its name, because an empty name would be refused on
            // OK.
            m_table->editItem(m_table->item(m_table->rowCount() - 1, 0));
        });
        connect(remove, &QPushButton::clicked, this, [this] {
            // The current row is -1 when there is none, and then nothing is removed.
            if (m_table->currentRow() >= 0)
                m_table->removeRow(m_table->currentRow());
        });
        rowButtons->addWidget(add);
        rowButtons->addWidget(remove);
        rowButtons->addStretch();
        layout->addLayout(rowButtons);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        // The method is virtual, so this connection reaches the override below with its check and
        // not the base version.
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }

    void AddRow(const SharedAppVar& v) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_table->setItem(row, 0, new QTableWidgetItem(v.name));
        m_table->setItem(row, 1, new QTableWidgetItem(v.value));
    }

    // Reads the rows back in table order. Names lose surrounding spaces, which the name pattern
    // would refuse, while values stay as typed. A cell without an item counts as empty text.
    std::vector<SharedAppVar> Variables() const {
        std::vector<SharedAppVar> variables;
        for (int row = 0; row < m_table->rowCount(); ++row) {
            const QTableWidgetItem* name = m_table->item(row, 0);
            const QTableWidgetItem* value = m_table->item(row, 1);
            variables.push_back(
                {name ? name->text().trimmed() : QString(), value ? value->text() : QString()});
        }
        return variables;
    }

    // A bad list keeps the dialog open with the reason.
    void accept() override {
        if (const QString problem = CSharedAppVars::Check(Variables()); !problem.isEmpty()) {
            platform::ShowMessageBox(problem, {}, platform::MessageButtons::Ok,
                                     platform::MessageIcon::Warning, this);
            return;
        }
        // Only this call closes the dialog with Ok.
        QDialog::accept();
    }

private:
    // The dialog is its Qt parent and deletes it.
    QTableWidget* m_table;
};

} // namespace

CSharedAppVars& CSharedAppVars::Instance() {
    // Built on the first call, which reads the profile. That call has to come after the
    // application object exists: without one the list starts empty and is not loaded later.
    static CSharedAppVars variables;
    return variables;
}

CSharedAppVars::CSharedAppVars() {
    const platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    const int count = app->GetProfileInt(kSection, QStringLiteral("Count"), 0);
    std::vector<SharedAppVar> stored;
    // Entries are numbered from 1, so a count of 2 reads Name1, Value1, Name2 and Value2. A
    // missing name falls back to empty text, which fails the check and drops the whole list.
    for (int i = 1; i <= count; ++i)
        stored.push_back({app->GetProfileString(kSection, QStringLiteral("Name%1").arg(i), {}),
                          app->GetProfileString(kSection, QStringLiteral("Value%1").arg(i), {})});
    // A profile edited by hand into a bad list starts empty.
    if (Check(stored).isEmpty())
        m_variables = std::move(stored);
}

const std::vector<SharedAppVar>& CSharedAppVars::Variables() const {
    return m_variables;
}

bool CSharedAppVars::SetVariables(std::vector<SharedAppVar> variables) {
    // A bad list is refused as a whole, leaving both the list in memory and the profile as they
    // were.
    if (!Check(variables).isEmpty())
        return false;
    m_variables = std::move(variables);
    Save();
    return true;
}

// Returns the first problem found as text for the user, or an empty string for a good list; an
// empty list is good.
QString CSharedAppVars::Check(const std::vector<SharedAppVar>& variables) {
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QSet<QString> seen;
    for (const SharedAppVar& v : variables) {
        if (v.name.isEmpty())
            return QStringLiteral("Every variable needs a name.");
        if (!kName.match(v.name).hasMatch())
            return QStringLiteral(
                       "\"%1\" is not a variable name: use letters, digits and _, not a digit first.")
                .arg(v.name);
        // Names are compared in lower case, so "Width" and "width" clash, and the message shows
        // the later spelling.
        if (seen.contains(v.name.toLower()))
            return QStringLiteral("The variable \"%1\" is there twice.").arg(v.name);
        seen.insert(v.name.toLower());
    }
    return {};
}

void CSharedAppVars::Save() const {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    // The former count has to be read before it is overwritten below, since it tells how many
    // entries the profile still holds.
    const int old = app->GetProfileInt(kSection, QStringLiteral("Count"), 0);
    for (int i = 0; i < int(m_variables.size()); ++i) {
        app->WriteProfileString(kSection, QStringLiteral("Name%1").arg(i + 1), m_variables[i].name);
        app->WriteProfileString(kSection, QStringLiteral("Value%1").arg(i + 1), m_variables[i].value);
    }
    // Blanks the entries beyond the new end: going from 5 variables to 3 clears numbers 4 and 5.
    for (int i = int(m_variables.size()) + 1; i <= old; ++i) {
        app->WriteProfileString(kSection, QStringLiteral("Name%1").arg(i), {});
        app->WriteProfileString(kSection, QStringLiteral("Value%1").arg(i), {});
    }
    app->WriteProfileInt(kSection, QStringLiteral("Count"), int(m_variables.size()));
}

int CSharedAppVars::RunEditDlg() {
    CSharedAppVars& shared = Instance();
    // The dialog gets its rows from the shared list but does not write to it, so a cancel needs no
    // undoing.
    SharedVarsDialog dialog(shared.Variables());
    if (platform::CurrentUserInteraction().RunDialog({&dialog, kEditDialog}) != platform::DialogResult::Ok)
        return 0;
    // The setter checks the list once more, so 1 means that it was taken over.
    return shared.SetVariables(dialog.Variables()) ? 1 : 0;
}
