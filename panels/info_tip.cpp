/*
 * The strip shows one tip at a time, and its state is the position, text and seconds of the
 * current entry. LoadSettings must come first, because the file name it reads decides whether the
 * strip is on; the window and the tips are then made on first use by EnsureCreated. The position
 * runs from -1, before the first tip, to TipCount(), after the last, and both ends show a message
 * with no time limit. When a tip's time runs out the strip hides and moves to the next tip, which
 * waits there until Show or Toggle brings the strip back.
 */
#include "panels/info_tip.h"

#include "kernel_api/messages.h"
#include "platform/core/ini_file.h"
#include "platform/ui/frame_window.h"

#include <QFile>
#include <QMainWindow>
#include <QPainter>
#include <QWidget>

#include <limits>

namespace {

constexpr char kSection[] = "TIPS";

// The strip's widget: its paints go to the window object.
class InfoTipStrip : public QWidget {
public:
    // The widget keeps a reference to the tip object, which must outlive it. The flags and the
    // attribute keep the strip from taking the focus or activation from the window the user works
    // in.
    InfoTipStrip(const CInfoTip& tip, QWidget* owner)
        : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_tip(tip) {
        setObjectName(QStringLiteral("InfoTip"));
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_tip.Paint(painter, rect());
    }

private:
    const CInfoTip& m_tip;
};

// Red is the lowest byte: 0x102030 gives red 48, green 32, blue 16.
QColor ToColor(unsigned colour) {
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// Reads three keys, such as BK_R, BK_G and BK_B. The mask keeps a component from spilling into its
// neighbour: 300 becomes 44. A default of 255 for each gives 0xFFFFFF, white.
unsigned ReadColour(const platform::IniFile& ini, const char* prefix, int defaultComponent) {
    const auto component = [&](const char* suffix) {
        return unsigned(ini.ReadInt(kSection, QString::fromLatin1(prefix) + QLatin1String(suffix),
                                    defaultComponent)) &
               0xFF;
    };
    return component("_R") | component("_G") << 8 | component("_B") << 16;
}

} // namespace

// Only the first "#" divides the line: "Save often#5" gives the text "Save often" and 5 seconds. A
// line without one is all text and has no time limit.
InfoTipLine ParseInfoTipLine(const QString& line) {
    const qsizetype mark = line.indexOf(QLatin1Char('#'));
    if (mark < 0)
        return {line, 0};
    // Leading digits after optional blanks and sign, 0 when there are none.
    return {line.left(mark), platform::LeadingInt(line.mid(mark + 1))};
}

std::vector<InfoTipLine> ReadInfoTipFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not a line of its own
    std::vector<InfoTipLine> tips;
    tips.reserve(lines.size());
    for (QString& line : lines) {
        // The file is opened without text translation, so lines ending in CR LF still carry the CR
        // here.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        tips.push_back(ParseInfoTipLine(line));
    }
    return tips;
}

// The bound is tested before multiplying, so the product cannot overflow: 2147483 seconds gives
// 2147483000, while 2147484 gives the longest time, as does a negative value.
int InfoTipMilliseconds(int seconds) {
    constexpr int longest = std::numeric_limits<int>::max();
    if (seconds < 0 || seconds > longest / 1000)
        return longest;
    return seconds * 1000;
}

CInfoTip::CInfoTip() = default;

// Tips already loaded are not touched; a new file name takes effect at the next LoadTips. A
// missing FONT_NAME keeps the current face, while the other keys fall back to the fixed defaults
// given here.
void CInfoTip::LoadSettings(const QString& settingsFile) {
    const platform::IniFile ini(settingsFile);
    m_fileName = ini.ReadString(kSection, QStringLiteral("FILENAME"), {}, kPathRoom);
    m_background = ReadColour(ini, "BK", 255);
    m_fontColour = ReadColour(ini, "FONT", 0);
    m_borderColour = ReadColour(ini, "BORDER", 0);
    m_borderWidth = ini.ReadInt(kSection, QStringLiteral("BORDER_WIDTH"), 1);
    m_fontSize = ini.ReadInt(kSection, QStringLiteral("FONT_SIZE"), 16);
    m_bold = ini.ReadInt(kSection, QStringLiteral("FONT_BOLD"), 0) != 0;
    m_italic = ini.ReadInt(kSection, QStringLiteral("FONT_ITALIC"), 0) != 0;
    // A face name has room for 31 characters; a longer one is cut there.
    m_fontName =
        ini.ReadString(kSection, QStringLiteral("FONT_NAME"), m_fontName, kPathRoom).left(kFaceNameRoom);
}

bool CInfoTip::EnsureCreated() {
    if (!IsOn())
        return false;
    if (widget())
        return true;
    const ui::Window* main = ui::mainWindow();
    auto* strip = new InfoTipStrip(*this, main ? main->widget() : nullptr);
    strip->setGeometry(100, 100, 300, 30);
    // The widget is attached before LoadTips, which ends in a redraw that looks it up.
    attachWidget(strip, QStringLiteral("CInfoTip"));
    LoadTips();
    return true;
}

void CInfoTip::Show() {
    if (!EnsureCreated())
        return;
    if (const auto* frame = dynamic_cast<const ui::MdiFrameWindow*>(ui::mainWindow());
        frame && frame->mainWidget()) {
        const QRect outer = frame->mainWidget()->frameGeometry();
        // The height is one text line and both borders: 16 + 2 * 1 = 18 with the default settings.
        // Without such a frame the strip keeps the geometry it has.
        widget()->setGeometry(outer.left(), outer.top(), outer.width(), m_fontSize + 2 * m_borderWidth);
    }
    show(true);
    RestartTimer();
}

// The timer is left running; if it fires while the strip is hidden, OnTimer just stops it.
void CInfoTip::Hide() {
    if (EnsureCreated())
        show(false);
}

void CInfoTip::Toggle() {
    if (!EnsureCreated())
        return;
    if (!isVisible()) {
        Show();
        return;
    }
    // Hiding first means the next tip is set out of sight and appears at the next Show.
    Hide();
    NextTip();
}

// Pinning the position at TipCount() keeps repeated steps forward from running on. With 3 tips it
// stays 3, and one step back gives 2, the last tip.
void CInfoTip::ShowAfterLast() {
    m_position = TipCount();
    m_text = ZRGetMessage(kAfterLastMessage);
    m_time = 0;
}

void CInfoTip::ShowTip(int index) {
    m_text = m_tips[std::size_t(index)].text;
    m_time = m_tips[std::size_t(index)].seconds;
}

void CInfoTip::NextTip() {
    if (!IsOn())
        return;
    killTimer(kTimerId);
    ++m_position;
    if (m_position >= TipCount() || m_position < 0)
        ShowAfterLast();
    else
        ShowTip(m_position);
    RestartTimer();
    Redraw();
}

void CInfoTip::PrevTip() {
    if (!IsOn())
        return;
    killTimer(kTimerId);
    --m_position;
    // Held at -1, so a single step forward reaches the first tip however often the user stepped
    // back.
    if (m_position < 0) {
        m_position = -1;
        m_text = ZRGetMessage(kBeforeFirstMessage);
        m_time = 0;
    } else if (m_position < TipCount()) {
        ShowTip(m_position);
    } else {
        m_position = -1;
        m_text.clear();
        m_time = 0;
    }
    RestartTimer();
    Redraw();
}

// The position survives a reload if the new list still reaches that far. A file that does not open
// gives no tips, so position 0 already counts as after the last. The timer is not restarted here;
// Show, NextTip and PrevTip do that.
void CInfoTip::LoadTips() {
    if (!IsOn())
        return;
    m_tips = ReadInfoTipFile(m_fileName);
    if (m_position >= TipCount()) {
        ShowAfterLast();
    } else if (m_position < 0) {
        // Before the first tip the strip says so, as stepping back there does.
        m_text = ZRGetMessage(kBeforeFirstMessage);
        m_time = 0;
    } else {
        ShowTip(m_position);
    }
    Redraw();
}

// Stopping the old timer first gives the current tip its full time. With a time of 0 none is
// started and the tip stays.
void CInfoTip::RestartTimer() {
    killTimer(kTimerId);
    if (m_time != 0 && widget())
        setTimer(kTimerId, InfoTipMilliseconds(m_time));
}

void CInfoTip::Redraw() {
    if (QWidget* strip = widget())
        strip->repaint();
}

void CInfoTip::OnTimer() {
    if (!IsOn())
        return;
    // Stopping the timer makes each tick a single shot. NextTip below starts one for the new tip
    // although the strip is now hidden; Show restarts it, so the tip gets its full time on screen.
    killTimer(kTimerId);
    if (!isVisible())
        return;
    Hide();
    NextTip();
}

ui::LResult CInfoTip::defaultHandling(const ui::Message& m) {
    if (m.id == ui::msg::Timer && m.wParam == kTimerId) {
        OnTimer();
        return 0;
    }
    return ui::Window::defaultHandling(m);
}

void CInfoTip::Paint(QPainter& painter, const QRect& client) const {
    if (!IsOn())
        return;
    painter.fillRect(client, ToColor(m_background));
    QPen border(ToColor(m_borderColour), m_borderWidth);
    // Mitred joins keep the corners of a wide border square.
    border.setJoinStyle(Qt::MiterJoin);
    painter.setPen(border);
    const int inset = m_borderWidth / 2;
    // The pen is centred on the rectangle's edge, so the rectangle moves in by half the border.
    // For width 1 the inset is 0 and only right and bottom lose a pixel, because drawRect draws
    // those edges one pixel beyond the rectangle's size.
    painter.drawRect(client.adjusted(inset, inset, -inset - (m_borderWidth % 2 ? 1 : 0), -inset - 1));
    QFont font(m_fontName);
    // A pixel size must be above 0, and the settings file may hold 0 or less.
    font.setPixelSize(std::max(m_fontSize, 1));
    font.setWeight(m_bold ? QFont::Bold : QFont::Normal);
    font.setItalic(m_italic);
    font.setStyleStrategy(QFont::PreferOutline);
    painter.setFont(font);
    painter.setPen(ToColor(m_fontColour));
    const QRect line(client.left(), client.top() + m_borderWidth + 1, client.width(), client.height());
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, m_text);
}

CInfoTip& GetInfoTip() {
    static CInfoTip tip;
    return tip;
}
