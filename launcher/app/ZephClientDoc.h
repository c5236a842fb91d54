// CZephClientDoc: the launcher's document. It holds nothing: it exists so that the framework's recent-file
// list works. Opening a file through it reads nothing, and it is never modified or saved.
#pragma once

#include "platform/ui/Document.h"

namespace launcher {

class CZephClientDoc : public CDocument {
    DECLARE_DYNCREATE(CZephClientDoc)
public:
    CZephClientDoc();
    ~CZephClientDoc() override;
    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;

protected:
    DECLARE_MESSAGE_MAP()
};

} // namespace launcher
