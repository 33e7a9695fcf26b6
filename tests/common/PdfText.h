#pragma once
// Test helper: the text of a PDF as poppler's pdftotext reads it back, one string per page (the
// tool ends every page with a form feed), kept in the order of the page's layout.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

inline QStringList PdfPages(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(120000)) << "pdftotext " << path.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // The last page's form feed leaves an empty piece behind it.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}
