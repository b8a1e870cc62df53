#include "app/filetypes.h"

namespace FileTypes {

const FileType pText{"text", "", "TEXT", "R*ch", "text/plain"};
const FileType pTallivarChar{"TallivarChar", "tlvc", "TlvC", "Tlvr",
                             "application/x-tallivar-character"};

}  // namespace FileTypes
