// libFuzzer target: see FuzzBackupFile in fuzz/FuzzEntries.h.
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBackupFile(data, size);
    return 0;
}
