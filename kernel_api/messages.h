#pragma once

#include <QString>

// The kernel's user-interface texts by number; empty for a number without one.
QString ZRGetMessage(unsigned id);
// The kernel's format texts by number ("%1"-style arguments).
QString ZRGetFormatMessage(unsigned id);

// Messages are traced with their numbers (for translators); OSTREL_STRING_ID=1 switches it on.
extern bool g_bTraceMessages;

// A caption without its command letters (the "&" marks; "&&" stays one "&").
QString GetStrWithoutCommandLetters(const QString& text);
