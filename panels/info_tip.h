#pragma once
// The info-tip strip: one line of a tips file at a time across the top of the main window, each
// for its own number of seconds. Its colours, border, font and file come from the settings file's
// TIPS section; without a file name the strip is off and ignores every command.

#include "platform/ui/window.h"

#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

// One line of a tips file: the text before the first "#", the seconds after it (0: stays).
struct InfoTipLine {
    QString text;
    int seconds = 0;
};
InfoTipLine ParseInfoTipLine(const QString& line);
// A tips file's lines as UTF-8 text, every line an entry, empty ones too; none when it does not open.
std::vector<InfoTipLine> ReadInfoTipFile(const QString& path);
// The timer's milliseconds for a tip's seconds; a time beyond the timer's range waits the longest.
int InfoTipMilliseconds(int seconds);

class CInfoTip : public ui::Window {
public:
    static constexpr unsigned kTimerId = 8;
    static constexpr unsigned kAfterLastMessage = 6554, kBeforeFirstMessage = 6555;
    static constexpr int kFaceNameRoom = 31;
    static constexpr int kPathRoom = 256;

    CInfoTip();

    // Reads section TIPS of the settings file.
    void LoadSettings(const QString& settingsFile);
    bool IsOn() const { return !m_fileName.isEmpty(); }

    // False when the strip is off or its window cannot be made; a new window reads the tips.
    bool EnsureCreated();
    void Show();
    void Hide();
    // Shows a hidden strip; hides a visible one and moves on to the next tip.
    void Toggle();
    void NextTip();
    void PrevTip();
    void LoadTips();

    int Position() const { return m_position; }
    const QString& CurrentText() const { return m_text; }
    int CurrentTime() const { return m_time; }
    int TipCount() const { return int(m_tips.size()); }
    // Colours as red | green << 8 | blue << 16.
    unsigned BackgroundColour() const { return m_background; }
    unsigned FontColour() const { return m_fontColour; }
    unsigned BorderColour() const { return m_borderColour; }
    int BorderWidth() const { return m_borderWidth; }
    int FontSize() const { return m_fontSize; }
    bool Bold() const { return m_bold; }
    bool Italic() const { return m_italic; }
    const QString& FontName() const { return m_fontName; }

    void Paint(QPainter& painter, const QRect& client) const;
    ui::LResult defaultHandling(const ui::Message& m) override;

private:
    void ShowAfterLast();
    void ShowTip(int index);
    void RestartTimer();
    void Redraw();
    void OnTimer();

    QString m_fileName;
    std::vector<InfoTipLine> m_tips;
    int m_position = 0;
    QString m_text;
    int m_time = 0;
    unsigned m_background = 0xFFFFFF;
    unsigned m_fontColour = 0;
    unsigned m_borderColour = 0;
    int m_borderWidth = 1;
    int m_fontSize = 16;
    bool m_bold = false;
    bool m_italic = false;
    QString m_fontName = QStringLiteral("Arial");
};

// The program's one strip.
CInfoTip& GetInfoTip();
