// The classes-file parser and the class queries on any input: nothing may crash or hang. The
// data folder holds script files, so a "scriptFile=" name reaches the file-name fallback, and
// each class's script is read as a run reads it.

#include <cstdint>
#include <cstdlib>

#include "fuzzinput.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/charclasses.h"
#include "rules/datafolder.h"
#include "rules/skills.h"

namespace {

// Scripts of every kind the loader meets: names that differ only in case (one of them alone,
// two of them ambiguous), Mac Roman text, a byte-order mark, an empty file and a folder.
void WriteScripts() {
    WriteScratchFile("Wizard.lua", "local s = 1\nreturn s\n");
    WriteScratchFile("BARD.lua", "-- bard\n");
    WriteScratchFile("bard.lua", "-- the other bard\n");
    WriteScratchFile("MacRoman.lua", "-- caf\x8e\r");
    WriteScratchFile("bom.lua", "\xef\xbb\xbf-- bom\n");
    WriteScratchFile("empty.lua", "");
    QDir(ScratchDir().path()).mkpath("Folder.lua");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fw::ScriptedDialogs dialogs;
    static const bool scripts = (WriteScripts(), true);
    (void)scripts;
    dialogs.messages.clear();
    rules::SetDataFolder(ScratchFolder());

    Skills::Init();
    Skills::ParseSkillsLines({"#skills", "Craft: subskill", "Knowledge: subskill", "Hide:"},
                             {"Craft:\t'Alchemy'", "Knowledge:\t'Local'"});
    CharClasses::Init();
    CharClasses::ParseClassLines(FuzzLines(data, size));
    const QStringList fixed = {"Hide", "Knowledge(Local)", "Craft(...)", "(", "...", ""};
    for (const QString& cls : CharClasses::GetClassList().split(';')) {
        CharClasses::GetPointsPerLevel(cls);
        CharClasses::ClassExists(cls);
        CharClassPtr record;
        CharClasses::GetClassData(cls, record);
        // The class's first entries, each also as its skill alone: each test reads the whole
        // list, so asking every entry of a long one would only slow the fuzzing.
        QStringList skills = fixed;
        if (record) {
            for (const QString& entry : fw::Split(record->classSkillsAsString, ";").mid(0, 16)) {
                skills << entry << fw::NthField(entry, "(", 1);
            }
        }
        for (const QString& skill : skills) CharClasses::IsClassSkill(cls, skill);
        if (record && !record->classScript.IsNull()) {
            QString error;
            if (!CharClasses::LoadScript(record->classScript, &error) && error.isEmpty())
                std::abort();
        }
    }
    CharClasses::Release();
    Skills::Release();
    rules::SetDataFolder(fw::FolderItem());
    return 0;
}
