// The sub-skills-file reader and the sub-skill update on any input: nothing may crash or hang,
// and an update that is taken is written to the data folder's sub-skills file, which reads
// back as the table it was written from.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzzinput.h"
#include "fwcore/dialogs.h"
#include "rules/datafolder.h"
#include "rules/skills.h"

namespace {

const QStringList kSkillLines = {"#skills",        "Craft: subskill",    "Craft Magic: subskill",
                                 "Lore: subskill", "Old Lore: subskill", ": subskill",
                                 "Hide:"};

// Every skill's sub-skills, in table order.
QStringList Table() {
    QStringList out;
    for (const auto& [name, skill] : Skills::SkillTable()) out << name + "=" + skill->subskills;
    return out;
}

void CheckWrittenFile() {
    const QStringList before = Table();
    QStringList lines;
    if (!rules::ReadRulesLines(rules::DataFolder().Child("SubSkills.txt"), lines)) std::abort();
    Skills::ParseSkillsLines(kSkillLines, lines);
    const QStringList after = Table();
    if (after != before) {
        std::fprintf(stderr, "written:\n%s\nread back:\n%s\n", qPrintable(before.join('\n')),
                     qPrintable(after.join('\n')));
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fw::ScriptedDialogs dialogs;
    dialogs.messages.clear();
    rules::SetDataFolder(ScratchFolder());

    const QStringList lines = FuzzLines(data, size);
    Skills::Init();
    Skills::ParseSkillsLines(kSkillLines, lines);
    QStringList names;
    Skills::GetSkillStringArray(names);
    for (const QString& name : names) Skills::SkillExists(name);
    // One update an input, of a skill the input picks: the file written holds every skill.
    const QStringList withSubSkills = Skills::GetSubSkillList("");
    const QString skill = withSubSkills.value(static_cast<int>(size % withSubSkills.size()));
    dialogs.messages.clear();  // the names the loader left out
    if (Skills::UpdateSubSkills(skill, Skills::GetSubSkillList(skill) + lines.mid(0, 3)) ==
        Skills::SubSkillsUpdate::Done) {
        if (!dialogs.messages.empty()) std::abort();  // the scratch folder takes the file
        CheckWrittenFile();
    }
    Skills::Release();
    rules::SetDataFolder(fw::FolderItem());
    return 0;
}
