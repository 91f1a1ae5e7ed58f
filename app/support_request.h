#pragma once
// The technical-support request: a form filled with the user, the date, the product and the
// machine, handed to the user's mail program as a mailto: URL. The program sends no mail itself;
// when the mail program cannot take it, the request is kept as a file the user can send.

#include <QString>
#include <QStringList>

inline constexpr char kSupportFormFile[] = "TechnicalSupportForm.txt";
inline constexpr char kProductVersion[] = "12.0.57.0";

struct SupportMail {
    QString recipient;
    QString text;
};

// A first line that is an address: an "@" after its first character and a "." at least two
// characters after it, and nothing a mailto: recipient cannot carry (blanks inside, controls,
// "?", "&", "%", ",").
bool IsRecipientLine(const QString& line);
// The form's lines as the mail: a recipient line names the recipient and leaves the text, else
// `defaultRecipient` takes the mail; every text line ends in CR LF.
SupportMail ReadSupportMail(const QStringList& lines, const QString& defaultRecipient);

struct SupportPlaceholders {
    QString userName, organization, date, product, versionType, version, buildDate, system, adapter;
};
// The values of this run and machine.
SupportPlaceholders CurrentSupportPlaceholders();
// Replaces "<UserName>", "<Organization>", "<Date>", "<Product>", "<ProductVersionType>",
// "<ProductVersion>", "<BuildDate>", "<OperatingSystem>" and "<VideoAdapter>", in that order.
QString FillSupportPlaceholders(QString text, const SupportPlaceholders& values);
// "12.0.57.0, Language: " and the language of the kernel's country setting.
QString ProductVersionText(int country);
// The local time as the C library's asctime writes it, without its line end.
QString AscTimeNow();

// mailto:<recipient>?subject=...&body=... with every reserved character percent-encoded.
QString SupportMailUrl(const SupportMail& mail, const QString& subject);
// The default recipient: the settings file's SETTINGS "SupportAddress", else the maker's.
QString DefaultSupportRecipient();

// Writes the request whole to a new file in `folder`; its path, empty when it could not be written.
QString SaveSupportRequest(const QString& folder, const SupportMail& mail, const QString& subject);

// Command 1048 and the support dialog's mail link. False when the form could not be read (the
// user was told, nothing was sent).
bool SendTechnicalSupportRequest();
