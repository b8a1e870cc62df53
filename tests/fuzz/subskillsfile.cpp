// The sub-skills file on disk, as start-up reads it: the bytes are the data folder's file.
// Nothing may crash or hang, and the file written from the table read reads back as the same
// table.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzzinput.h"
#include "fwcore/dialogs.h"
#include "rules/datafolder.h"
#include "rules/skills.h"

namespace {

// Every skill's sub-skills, in table order.
QStringList Table() {
    QStringList out;
    for (const auto& [name, skill] : Skills::SkillTable()) out << name + "=" + skill->subskills;
    return out;
}

void Load() {
    Skills::Init();
    if (Skills::LoadSkills() != 0) std::abort();  // the skills file is there
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fw::ScriptedDialogs dialogs;
    static const bool skills = (WriteScratchFile("Skills-3.5.txt",
                                                 "#skills\n"
                                                 "Craft:\tAbility=Int\tsubskill\n"
                                                 "Craft Magic:\tsubskill\n"
                                                 "Knowledge:\tAbility=Int\tsubskill\n"
                                                 "Lore: subskill\n"
                                                 "Old Lore: subskill\n"
                                                 ":\tsubskill\n"
                                                 "Hide:\tAbility=Dex\n"),
                                true);
    (void)skills;
    dialogs.messages.clear();
    rules::SetDataFolder(ScratchFolder());
    // One input in four under a name of another case, which the loader and the writer find
    // by the file-name fallback (listing the folder, so not every time).
    const bool otherCase = size % 4 == 0;
    QFile::remove(
        QDir(ScratchDir().path()).filePath(otherCase ? "SubSkills.txt" : "subskills.TXT"));
    WriteScratchFile(otherCase ? "subskills.TXT" : "SubSkills.txt", FuzzBytes(data, size));

    Load();
    // The loader takes only names the editor would save.
    for (const auto& [name, skill] : Skills::SkillTable()) {
        if (!skill->subskills.isEmpty() &&
            Skills::FirstUnfitSubSkill(skill->subskills.split(u';')) >= 0)
            std::abort();
    }
    const QStringList read = Table();
    dialogs.messages.clear();  // the names the loader left out
    Skills::WriteSubSkills();
    if (!dialogs.messages.empty()) std::abort();  // the scratch folder takes the file
    Skills::Release();
    Load();
    if (Table() != read) {
        std::fprintf(stderr, "read:\n%s\nread back:\n%s\n", qPrintable(read.join('\n')),
                     qPrintable(Table().join('\n')));
        std::abort();
    }
    Skills::Release();
    rules::SetDataFolder(fw::FolderItem());
    return 0;
}
