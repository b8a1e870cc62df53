// The sub-skills-file reader and the sub-skill update on any input: nothing may crash or hang.

#include <cstdint>

#include "fuzzinput.h"
#include "fw/dialogs.h"
#include "rules/datafolder.h"
#include "rules/skills.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fw::ScriptedDialogs dialogs;
    dialogs.messages.clear();
    rules::SetDataFolder(fw::FolderItem());  // the rewrite fails with its message, no file

    const QStringList lines = FuzzLines(data, size);
    Skills::Init();
    Skills::ParseSkillsLines({"#skills", "Craft: subskill", "Craft Magic: subskill",
                              "Lore: subskill", "Old Lore: subskill", ": subskill", "Hide:"},
                             lines);
    QStringList names;
    Skills::GetSkillStringArray(names);
    for (const QString& skill : Skills::GetSubSkillList("")) {
        Skills::UpdateSubSkills(skill, Skills::GetSubSkillList(skill) + lines.mid(0, 3));
    }
    Skills::Release();
    return 0;
}
