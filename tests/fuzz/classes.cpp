// The classes-file parser and the class queries on any input: nothing may crash or hang.

#include <cstdint>

#include "fuzzinput.h"
#include "fw/dialogs.h"
#include "rules/charclasses.h"
#include "rules/datafolder.h"
#include "rules/skills.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fw::ScriptedDialogs dialogs;
    dialogs.messages.clear();
    rules::SetDataFolder(fw::FolderItem());  // script names reach no file

    Skills::Init();
    Skills::ParseSkillsLines({"#skills", "Craft: subskill", "Knowledge: subskill", "Hide:"},
                             {"Craft:\t'Alchemy'", "Knowledge:\t'Local'"});
    CharClasses::Init();
    CharClasses::ParseClassLines(FuzzLines(data, size));
    for (const QString& cls : CharClasses::GetClassList().split(';')) {
        CharClasses::GetPointsPerLevel(cls);
        CharClassPtr record;
        CharClasses::GetClassData(cls, record);
        for (const char* skill : {"Hide", "Knowledge(Local)", "Craft(...)", "(", "...", ""}) {
            CharClasses::IsClassSkill(cls, skill);
        }
    }
    CharClasses::Release();
    Skills::Release();
    return 0;
}
