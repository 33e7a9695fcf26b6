#pragma once
// CClipboard: the system clipboard as the program uses it: Unicode text of a summary or
// log row, and the program's private format holding one packed log entry. The private
// format is registered by name at start-up (CLogbookApp) and travels as a MIME type.

#include <QByteArray>
#include <QString>

class CClipboard final {
public:
    // The name under which the private format is registered.
    static constexpr const char* kPrivateFormatName = "PendraluxGravelynth";

    // Registers the private format and answers its MIME type.
    static QString RegisterFormat(const QString& name);
    // The MIME type of the private format.
    static QString PrivateMimeType();

    // Empties the clipboard and puts the text on it.
    static void SetText(const QString& text);
    // Empties the clipboard and puts the text and the private bytes on it together.
    static void SetTextAndEntry(const QString& text, const QByteArray& packedEntry);
    static QString Text();
    static bool HasEntry();
    // The private bytes, whole; empty when the clipboard holds none.
    static QByteArray Entry();
};
