#pragma once
// CWaitCursor: shows the wait cursor for as long as it lives, around work that keeps the
// one user-interface thread busy (import, export). Nests.

class CWaitCursor final {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
