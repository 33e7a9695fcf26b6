// The setup library is loaded by an installer with the program gone or never present: it
// must need nothing of the program, neither its code nor its libraries.

#include <QFile>
#include <cstring>
#include <elf.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The DT_NEEDED entries of a 64-bit ELF shared object, read from its section table.
std::vector<std::string> NeededLibraries(const QByteArray& file) {
    std::vector<std::string> needed;
    if (size_t(file.size()) < sizeof(Elf64_Ehdr) || std::memcmp(file.constData(), ELFMAG, SELFMAG) != 0 ||
        file[EI_CLASS] != ELFCLASS64)
        return needed;
    const auto* data = reinterpret_cast<const unsigned char*>(file.constData());
    const size_t size = size_t(file.size());
    Elf64_Ehdr header;
    std::memcpy(&header, data, sizeof header);
    auto section = [&](size_t i) {
        Elf64_Shdr s{};
        const size_t at = header.e_shoff + i * header.e_shentsize;
        if (at + sizeof s <= size)
            std::memcpy(&s, data + at, sizeof s);
        return s;
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC)
            continue;
        const Elf64_Shdr strings = section(dynamic.sh_link);
        for (size_t at = dynamic.sh_offset;
             at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size && at + sizeof(Elf64_Dyn) <= size;
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, data + at, sizeof entry);
            if (entry.d_tag == DT_NULL)
                break;
            const size_t name = strings.sh_offset + entry.d_un.d_val;
            if (entry.d_tag == DT_NEEDED && name < size)
                needed.emplace_back(reinterpret_cast<const char*>(data + name),
                                    strnlen(reinterpret_cast<const char*>(data + name), size - name));
        }
    }
    return needed;
}

} // namespace

TEST(SetupLibrary, LinksOnlySqlite) {
    // What the build links in: a static library of the program would not show in the file.
    EXPECT_STREQ(CARROWIND_LINK_LIBRARIES, "SQLite::SQLite3");

    QFile library(CARROWIND_LIBRARY);
    ASSERT_TRUE(library.open(QIODevice::ReadOnly));
    const std::vector<std::string> needed = NeededLibraries(library.readAll());
    ASSERT_FALSE(needed.empty());
    bool sqlite = false;
    for (const std::string& name : needed) {
        SCOPED_TRACE(name);
        sqlite = sqlite || name.rfind("libsqlite3.so", 0) == 0;
        // The C and C++ runtimes, and the sanitizers' when the tests build with them.
        const bool runtime = name.rfind("libc.so", 0) == 0 || name.rfind("libm.so", 0) == 0 ||
                             name.rfind("libstdc++.so", 0) == 0 || name.rfind("libgcc_s.so", 0) == 0 ||
                             name.rfind("ld-linux", 0) == 0 || name.rfind("libasan.so", 0) == 0 ||
                             name.rfind("libubsan.so", 0) == 0;
        EXPECT_TRUE(runtime || name.rfind("libsqlite3.so", 0) == 0);
    }
    EXPECT_TRUE(sqlite);
}
