#pragma once
// The five kinds of user command, by their type value 1-5. Each adds its values to the common
// ones (their registry names below), which the base stores in both forms.

#include "frame/user_commands.h"

class CZRMacroUserCommand : public CZRUserCommand {
public:
    static constexpr int kType = 1;
    // The active drawing's macro of that name, through the kernel's macro manager.
    bool Run() override;
    int GetType() const override { return kType; }
    bool Edit(QWidget* parent) override;

    QString m_macro;

protected:
    unsigned KindTextId() const override { return 41694; }
    QString Target() const override { return m_macro; }
    std::vector<UserCommandField> KindFields() override { return {{"Macro", &m_macro}}; }
};

class CZRExternalAppUserCommand : public CZRUserCommand {
public:
    static constexpr int kType = 2;
    // Starts the program with the arguments (program_start.h); a program that is no executable
    // file, or that does not start, is reported to the user.
    bool Run() override;
    int GetType() const override { return kType; }
    bool Edit(QWidget* parent) override;

    QString m_program;
    QString m_arguments;
    int m_wait = 0;

protected:
    unsigned KindTextId() const override { return 41817; }
    QString Target() const override { return m_program; }
    std::vector<UserCommandField> KindFields() override {
        return {{"App", &m_program}, {"Args", &m_arguments}, {"Wait", &m_wait}};
    }
};

class CZROpenFileUserCommand : public CZRUserCommand {
public:
    static constexpr int kType = 3;
    // Opens the document as a chosen file opens; true whatever the outcome.
    bool Run() override;
    int GetType() const override { return kType; }
    bool Edit(QWidget* parent) override;

    QString m_file;

protected:
    unsigned KindTextId() const override { return 41469; }
    QString Target() const override { return m_file; }
    std::vector<UserCommandField> KindFields() override { return {{"File", &m_file}}; }
};

class CZROpenFolderUserCommand : public CZRUserCommand {
public:
    static constexpr int kType = 4;
    // A floating folder window on the folder.
    bool Run() override;
    int GetType() const override { return kType; }
    bool Edit(QWidget* parent) override;

    QString m_folder;

protected:
    unsigned KindTextId() const override { return 41928; }
    QString Target() const override { return m_folder; }
    std::vector<UserCommandField> KindFields() override { return {{"Folder", &m_folder}}; }
};

class CZROpenLibraryUserCommand : public CZRUserCommand {
public:
    static constexpr int kType = 5;
    // A floating library window on the open workspaces' library of that name.
    bool Run() override;
    int GetType() const override { return kType; }
    bool Edit(QWidget* parent) override;

    QString m_library;
    int m_mode = 0;

protected:
    unsigned KindTextId() const override { return 10459; }
    QString Target() const override { return m_library; }
    std::vector<UserCommandField> KindFields() override {
        return {{"Library", &m_library}, {"Mode", &m_mode}};
    }
};
