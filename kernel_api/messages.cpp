/*
 * Serves interface texts from a table read out of an embedded resource, and strips command letters
 * from captions.
 */
#include "kernel_api/messages.h"

#include "platform/core/texts.h"

#include <QFile>

#include <map>

namespace {

const std::map<unsigned, QString>& Messages() {
    // Built once, at the first look-up. If the resource does not open, the table stays empty for
    // the whole run; of two lines with one id the later wins.
    static const std::map<unsigned, QString> table = [] {
        std::map<unsigned, QString> messages;
        QFile file(":/kernel_messages/messages.txt");
        if (file.open(QIODevice::ReadOnly))
            for (const platform::TextLine& line : platform::ParseTextFile(QString::fromUtf8(file.readAll())))
                messages[line.id] = line.text;
        return messages;
    }();
    return table;
}

} // namespace

bool g_bTraceMessages = false;

QString ZRGetMessage(unsigned id) {
    const auto it = Messages().find(id);
    const QString text = it == Messages().end() ? QString() : it->second;
    // While tracing, an unknown id is still visible: 7 gives "[7] ".
    return g_bTraceMessages ? QStringLiteral("[%1] %2").arg(id).arg(text) : text;
}

QString ZRGetFormatMessage(unsigned id) {
    return ZRGetMessage(id);
}

QString GetStrWithoutCommandLetters(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Steps over the mark and copies the next character unseen, so "A&&B" gives "A&B".
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text[i] == QLatin1Char('&'))
            continue;
        result += text[i];
    }
    return result;
}
