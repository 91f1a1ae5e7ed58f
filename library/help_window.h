#pragma once
// The program's help: a help file "name.chm" is shipped as "name.html" beside a context map
// "name.map" (one "<context id> <anchor>" per line), shown in one help window.

#include <QString>

#include <optional>

namespace help {
inline constexpr unsigned Context = 1; // data is a context id
inline constexpr unsigned Index = 3;   // the contents
inline constexpr unsigned Finder = 11;
} // namespace help

struct HelpTopic {
    QString page;   // the HTML file
    QString anchor; // empty: the top of the page
};

// The topic a help request shows; none when the help file is not there. An unknown context id
// shows the top of the page.
std::optional<HelpTopic> FindHelpTopic(const QString& helpFile, unsigned command, unsigned long long data);

// Shows the topic in the help window; false when the help file is not there.
bool ShowHelpWindow(const QString& helpFile, unsigned command, unsigned long long data);
// The topic the help window shows, none while it is hidden or not made.
std::optional<HelpTopic> ShownHelpTopic();
