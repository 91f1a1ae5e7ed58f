#include "kernel_api/documents/zr_doc_template.h"

#include "kernel_api/documents/document_message_ids.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/messages.h"

CZRDocTemplate::CZRDocTemplate(unsigned resourceId)
    : ui::DocTemplate(
          resourceId, ZRGetMessage(msgid::UntitledDrawing), [] { return std::make_unique<CVek32Doc>(); },
          [] { return std::make_unique<CChildFrame>(); },
          [](ui::Document* document) {
              return std::make_unique<CZRTabView>(dynamic_cast<CVek32Doc*>(document));
          }) {}
