// The character-document reader on any input, with the sample rules: the header, the name and
// every line. Refusing a document with the reader's own exceptions is an answer; nothing may
// crash, leak or hang, and what was read must answer the sheet's questions.

#include <cstdint>

#include "characterinput.h"
#include "fuzzinput.h"
#include "fwcore/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadSampleRulesOnce();
    Character character;
    try {
        ReadDocument(FuzzBytes(data, size), character);
    } catch (const fw::RuntimeException&) {
        return 0;  // InvalidRaceException and InvalidCharFormatException among them
    }
    // What the sheet and its drawer ask of a character just read, of the first skills it
    // holds (the answers read the rules, not the document).
    character.TotalPoints();
    character.GetTotalHD();
    character.GetIntModForSkillPoints();
    QStringList skills = character.RacePool()->pointsForSkill.Keys();
    for (const auto& [cls, pool] : character.ClassPools()) skills += pool->pointsForSkill.Keys();
    for (const QString& skill : skills.mid(0, 32)) {
        character.Feats().GetModiferForSkill(skill);
        for (const QString& cls : character.Classes()) character.IsClassSkill(cls, skill);
    }
    character.Feats().ListRows();
    CharacterDocument(character).RefusalReason();
    return 0;
}
