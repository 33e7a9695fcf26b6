#pragma once
// Test helper: the bytes of a zip archive, written with libzip in memory.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>
#include <zip.h>

// stored: the entries kept as they are, without deflate.
inline QByteArray Zip(const std::vector<std::pair<QString, QByteArray>>& files, bool stored = false) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : files) {
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
        if (stored)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    QByteArray result;
    zip_source_open(target);
    char chunk[4096];
    for (zip_int64_t got; (got = zip_source_read(target, chunk, sizeof chunk)) > 0;)
        result.append(chunk, qsizetype(got));
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return result;
}

// An archive holding one file.
inline QByteArray ZipOf(const QString& name, const QByteArray& bytes) {
    return Zip({{name, bytes}});
}
