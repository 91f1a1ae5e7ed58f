/*
 * Reads a form file, fills its placeholders and hands the result to the desktop as a mailto: URL.
 * SendTechnicalSupportRequest() drives the steps: the lines are split into recipient and text, the
 * placeholders are filled in the text alone, and SupportMailUrl() encodes both together with the
 * subject. A callback goes along with the URL; it saves the request in the documents folder and
 * tells the user the outcome. The functions share no state and take their values from the options,
 * the settings file and the global container.
 */
#include "app/support_request.h"

#include "kernel_api/diagnostics/system_info.h"
#include "kernel_api/global_container.h"
#include "kernel_api/module_settings.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/zr_options.h"
#include "platform/core/desktop_open.h"
#include "platform/core/ini_file.h"
#include "platform/core/program_folder.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/frame_window.h"
#include "resources/text_ids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <ctime>

namespace {

constexpr char kDefaultRecipient[] = "support@quenmark.example";
constexpr char kLineEnd[] = "\r\n";

// The cast also gives null when there is no main window, so that case ends in the program's title
// too.
QString ProductName() {
    if (const auto* frame = dynamic_cast<const ui::FrameWindow*>(ui::mainWindow());
        frame && frame->mainWidget())
        return frame->mainWidget()->windowTitle();
    return platform::ProgramTitle();
}

// Reads LF and CR LF files alike. The final line end leaves an empty last part, which is dropped:
// "a\r\n\r\nb\r\n" gives "a", "" and "b". An empty file gives no lines.
QStringList ReadLines(QFile& file) {
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

// The request the mail program could not take, kept for the user to send.
void KeepUnsentRequest(const SupportMail& mail, const QString& subject) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString saved = SaveSupportRequest(folder, mail, subject);
    // An empty path means that saving failed, so the message names the folder instead of a file.
    const QString text = saved.isEmpty()
                             ? platform::LoadText(res::IDS_SUPPORT_NOT_SAVED).arg(folder)
                             : platform::LoadText(res::IDS_SUPPORT_SAVED).arg(saved, mail.recipient);
    platform::ShowMessageBox(text, {}, platform::MessageButtons::Ok,
                             saved.isEmpty() ? platform::MessageIcon::Error : platform::MessageIcon::Warning);
}

} // namespace

bool IsRecipientLine(const QString& line) {
    const qsizetype at = line.indexOf(QLatin1Char('@'), 1);
    if (at < 0 || line.indexOf(QLatin1Char('.'), at + 2) < 0)
        return false;
    // A mailto: URL takes the address as it stands: nothing in it may start a header or a list.
    for (const QChar c : line.trimmed())
        if (c.isSpace() || c.category() == QChar::Other_Control || QStringLiteral("?&%,").contains(c))
            return false;
    return true;
}

SupportMail ReadSupportMail(const QStringList& lines, const QString& defaultRecipient) {
    SupportMail mail{defaultRecipient, {}};
    qsizetype first = 0;
    if (!lines.isEmpty() && IsRecipientLine(lines.first())) {
        // The check allows blanks around the address, so they are taken off here.
        mail.recipient = lines.first().trimmed();
        first = 1;
    }
    for (qsizetype i = first; i < lines.size(); ++i)
        mail.text += lines[i] + QLatin1String(kLineEnd);
    return mail;
}

QString ProductVersionText(int country) {
    static const char* const languages[] = {"Russian", "Chinese", "English",  "German", "Italian",
                                            "Polish",  "Korean",  "Japanese", "Czech"};
    // The country is the index into the names, so their order matters: 2 gives "English", while -1
    // and 9 give "Unknown".
    const char* language =
        country >= 0 && country < int(std::size(languages)) ? languages[country] : "Unknown";
    return QStringLiteral("%1, Language: %2").arg(QLatin1String(kProductVersion), QLatin1String(language));
}

QString AscTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = {};
    // When either call fails the date is empty, and "<Date>" then vanishes from the form.
    if (!localtime_r(&now, &local) || !asctime_r(&local, text))
        return {};
    return QString::fromLatin1(text).trimmed();
}

SupportPlaceholders CurrentSupportPlaceholders() {
    const ZROptions& options = GetOptions();
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    // The fields are filled by position and are all texts, so the compiler would not notice two of
    // them swapped.
    return {options.GetText(opt::UserNameText),
            options.GetText(opt::OrganizationText),
            AscTimeNow(),
            ProductName(),
            platform::LoadText(res::IDS_PRODUCT_VERSION_TYPE),
            ProductVersionText(GlobalContainer::Instance().Country()),
            proxy ? proxy->BuildDate() : QString(),
            GetSystemVersion(),
            GetVideoAdapterName()};
}

QString FillSupportPlaceholders(QString text, const SupportPlaceholders& values) {
    // The closing ">" is part of each name, so "<Product>" does not match the start of
    // "<ProductVersion>".
    const std::pair<const char*, const QString*> table[] = {
        {"<UserName>", &values.userName},
        {"<Organization>", &values.organization},
        {"<Date>", &values.date},
        {"<Product>", &values.product},
        {"<ProductVersionType>", &values.versionType},
        {"<ProductVersion>", &values.version},
        {"<BuildDate>", &values.buildDate},
        {"<OperatingSystem>", &values.system},
        {"<VideoAdapter>", &values.adapter},
    };
    // Each pass works on the result of the one before, so a value that contains a later
    // placeholder has that filled in too.
    for (const auto& [placeholder, value] : table)
        text.replace(QLatin1String(placeholder), *value);
    return text;
}

// Encoding turns an "&" in the text into "%26", so it cannot start another field of the URL, and
// CR LF into "%0D%0A".
QString SupportMailUrl(const SupportMail& mail, const QString& subject) {
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(mail.recipient, "@")) +
           QStringLiteral("?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)) +
           QStringLiteral("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(mail.text));
}

QString DefaultSupportRecipient() {
    return platform::IniFile(GetModuleSettingsFilePath())
        .ReadString(QStringLiteral("SETTINGS"), QStringLiteral("SupportAddress"),
                    QLatin1String(kDefaultRecipient), 256);
}

QString SaveSupportRequest(const QString& folder, const SupportMail& mail, const QString& subject) {
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QDir dir(folder);
    const QString base = platform::LoadText(res::IDS_SUPPORT_FILE_NAME);
    QString path = dir.filePath(base + QStringLiteral(".txt"));
    // Earlier requests are kept: the second file gets " (2)" after its name, the third " (3)".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).txt").arg(base).arg(n));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The text is added after arg() has run, so a "%1" in the form stays as written.
    const QString contents =
        QStringLiteral("To: %1%3Subject: %2%3%3").arg(mail.recipient, subject, kLineEnd) + mail.text;
    // QSaveFile remembers a failed write and commit() then fails, so testing commit() alone is
    // enough. Until then nothing stands under the final name.
    file.write(contents.toUtf8());
    return file.commit() ? path : QString();
}

bool SendTechnicalSupportRequest() {
    QString path = GetOptions().GetText(opt::SupportFormFileText);
    if (path.isEmpty())
        path = platform::AppendProgramPath(QLatin1String(kSupportFormFile));
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        platform::ShowMessageBox(platform::LoadText(res::IDS_SUPPORT_FORM_UNREADABLE) +
                                     QStringLiteral(":\n") + path,
                                 {}, platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return false;
    }
    SupportMail mail = ReadSupportMail(ReadLines(file), DefaultSupportRecipient());
    // The recipient has already been split off, so no filled-in value can change the address.
    mail.text = FillSupportPlaceholders(mail.text, CurrentSupportPlaceholders());
    const QString subject = platform::LoadText(res::IDS_SUPPORT_SUBJECT);
    // The callback holds copies and so does not depend on this function's locals. The true below
    // says that the form was read and passed on, not that a mail was sent.
    platform::OpenWithDesktop(SupportMailUrl(mail, subject),
                              [mail, subject] { KeepUnsentRequest(mail, subject); });
    return true;
}
