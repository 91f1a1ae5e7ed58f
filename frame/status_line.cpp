#include "frame/status_line.h"

#include "frame/frame_ids.h"
#include "platform/core/texts.h"

namespace {
QString FirstLine(const QString& text) {
    return text.left(text.indexOf(QLatin1Char('\n')));
}
} // namespace

bool CStatusLine::SetupPanes(int screenWidth) {
    if (!setIndicators({kPanePrompt, kPaneMessage, kPaneX, kPaneY, kPaneExtra}))
        return false;
    const int s = screenWidth / 4 - 15;
    setPaneInfo(0, kPanePrompt, ui::panestyle::Stretch, s);
    setPaneInfo(1, kPaneMessage, ui::panestyle::Stretch, s + 30);
    for (int i = 2; i < 5; ++i)
        setPaneInfo(i, paneId(i), ui::panestyle::PopOut, 100);
    setPaneText(0, QStringLiteral(">"));
    setPaneText(1, platform::LoadText(res::IDS_STATUS_READY));
    for (int i = 2; i < 5; ++i)
        setPaneText(i, QString());
    updateAllPanes();
    return true;
}

void CStatusLine::SetPrompt(const QString& text) {
    setPaneText(0, FirstLine(text));
}
void CStatusLine::SetMessage(const QString& text) {
    setPaneText(1, FirstLine(text));
}
