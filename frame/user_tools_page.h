#pragma once
// The user tools page: the user's commands in a list, run modally on the tools engine's
// collection. Its editing controls come with the commands' kinds.

#include <QDialog>

class CZRUserCommands;
class QListWidget;

class CZRUserToolsPage : public QDialog {
public:
    static constexpr unsigned kTemplate = 1299;
    static constexpr int kCommandList = 43078;

    explicit CZRUserToolsPage(CZRUserCommands* commands, QWidget* parent = nullptr);
    CZRUserCommands* Commands() const { return m_commands; }
    QListWidget* List() const { return m_list; }

private:
    CZRUserCommands* m_commands;
    QListWidget* m_list;
};
