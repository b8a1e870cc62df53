// The feats-file parser and the feat queries on any input: nothing may crash or hang.

#include <cstdint>

#include "fuzzinput.h"
#include "rules/featmod.h"
#include "rules/skills.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Skills::Init();
    Skills::ParseSkillsLines({"#skills", "Hide:", "Move Silently:", "Knowledge: subskill"},
                             {"Knowledge:\t'Local'"});
    FeatMod::Init();
    FeatMod::ParseFeatsLines(FuzzLines(data, size));
    QStringList feats;
    FeatMod::GetFeatListAsArray(feats);
    for (const QString& feat : feats) {
        if (const FeatPtr f = FeatMod::GetDataForFeat(feat)) {
            for (const QString& skill : f->skillModifier->Keys()) {
                bool circumstantial = false;
                QString text;
                FeatMod::GetSkillModForFeat(feat, skill, circumstantial, text);
            }
        }
    }
    FeatMod::GetSourcesAsArray();
    FeatMod::Release();
    Skills::Release();
    return 0;
}
