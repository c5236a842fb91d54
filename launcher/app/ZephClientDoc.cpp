// The launcher's empty document.
#include "launcher/app/ZephClientDoc.h"

namespace launcher {

IMPLEMENT_DYNCREATE(CZephClientDoc, CDocument)

BEGIN_MESSAGE_MAP(CZephClientDoc, CDocument)
END_MESSAGE_MAP()

CZephClientDoc::CZephClientDoc() = default;

CZephClientDoc::~CZephClientDoc() = default;

BOOL CZephClientDoc::OnNewDocument() {
    return CDocument::OnNewDocument();
}

void CZephClientDoc::Serialize(CArchive&) {
    // Nothing is read or written: a project file belongs to its editor.
}

} // namespace launcher
