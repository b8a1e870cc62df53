#include "sheet/sheethost.h"

namespace {

SheetHost* g_host = nullptr;

}  // namespace

void SetSheetHost(SheetHost* host) {
    g_host = host;
}

SheetHost* TheSheetHost() {
    return g_host;
}
