/*
 * Writes and reads the system clipboard through Qt's MIME data objects. Each setter fills a fresh
 * object and hands it over whole, so text and entry arrive together; HasEntry and Entry ask for
 * the same type that SetTextAndEntry writes.
 */
#include "ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QString CClipboard::RegisterFormat(const QString& name) {
    // X11 and Wayland take any MIME type; the x- prefix keeps it out of the registered tree.
    return QLatin1String("application/x-") + name;
}

QString CClipboard::PrivateMimeType() {
    return RegisterFormat(QLatin1String(kPrivateFormatName));
}

void CClipboard::SetText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    // The clipboard takes ownership of the object, so nothing deletes it here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void CClipboard::SetTextAndEntry(const QString& text, const QByteArray& packedEntry) {
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(PrivateMimeType(), packedEntry);
    QGuiApplication::clipboard()->setMimeData(data);
}

QString CClipboard::Text() {
    return QGuiApplication::clipboard()->text();
}

bool CClipboard::HasEntry() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A null answer from the clipboard counts as no entry.
    return data && data->hasFormat(PrivateMimeType());
}

QByteArray CClipboard::Entry() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(PrivateMimeType()) : QByteArray();
}
