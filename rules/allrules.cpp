#include "rules/allrules.h"

#include <QStringList>
#include <exception>
#include <functional>
#include <latch>
#include <thread>

#include "fwcore/dialogs.h"
#include "rules/charclasses.h"
#include "rules/featmod.h"
#include "rules/races.h"
#include "rules/skills.h"

namespace rules {

namespace {

// What one loader did with its messages held: its status, its messages, what it raised.
struct Loaded {
    bool ran = false;
    std::int32_t status = 0;
    QStringList messages;
    std::exception_ptr error;
};

Loaded Load(const std::function<std::int32_t()>& load) {
    Loaded out;
    out.ran = true;
    const fw::HeldMessages held;
    try {
        out.status = load();
    } catch (...) {
        out.error = std::current_exception();
    }
    out.messages = held.Texts();
    return out;
}

// Shows what a loader said, and raises what it raised; false when it failed.
bool Report(const Loaded& loaded) {
    fw::HeldMessages::Show(loaded.messages);
    if (loaded.error) std::rethrow_exception(loaded.error);
    return loaded.status == 0;
}

// Makes every table empty, the skills' window aside.
void InitTables() {
    racesModule::Init();
    CharClasses::Init();
    Skills::InitTable();
    FeatMod::Init();
}

// LoadAll, running meanwhile on this thread while the files are read.
std::int32_t LoadSideBySide(const std::function<void()>& meanwhile) {
    // The races, the classes, the skills and the feats read their own files into their own
    // tables: they load side by side, their messages held, and the feats' bonuses are checked
    // against the skills once those are in. Here they are reported in the order of loading
    // one after another, and a loader that fails ends start-up as it would then have, with
    // what the later ones loaded undone.
    Loaded races, classes, skills, feats;
    {
        std::latch skillsIn(1);
        std::jthread racesThread([&races] { races = Load(racesModule::LoadRaces); });
        std::jthread classesThread([&classes] { classes = Load(CharClasses::LoadClasses); });
        std::jthread skillsThread([&skills, &skillsIn] {
            skills = Load(Skills::ReadSkillFiles);
            skillsIn.count_down();
        });
        std::jthread featsThread([&feats, &skills, &skillsIn] {
            feats = Load(FeatMod::ReadFeatsFile);
            skillsIn.wait();
            const auto loaded = [](const Loaded& l) { return !l.error && l.status == 0; };
            if (loaded(skills) && loaded(feats)) {
                feats.error = Load([] {
                                  FeatMod::CheckFeatSkills();
                                  return 0;
                              }).error;
            }
        });
        if (meanwhile) meanwhile();
    }
    const Loaded* const order[] = {&races, &classes, &skills, &feats};
    const std::function<void()> undo[] = {racesModule::Init, CharClasses::Release, Skills::Unload,
                                          FeatMod::Release};
    const auto undoAfter = [&](int loader) {
        for (int later = loader + 1; later < 4; ++later) {
            if (order[later]->ran) undo[later]();
        }
    };
    for (int i = 0; i < 4; ++i) {
        try {
            if (!Report(*order[i])) {
                undoAfter(i);
                return order[i]->status;
            }
        } catch (...) {
            undoAfter(i);
            throw;
        }
        // The sub-skills window lists the skills once they are in, before the feats report.
        if (i == 2) {
            if (const auto window = Skills::SSWindow()) window->Relist();
        }
    }
    return 0;
}

}  // namespace

void InitAll() {
    InitTables();
    Skills::MakeSubSkillsView();
}

std::int32_t LoadAll() {
    return LoadSideBySide(nullptr);
}

std::int32_t InitAndLoadAll() {
    InitTables();
    return LoadSideBySide(Skills::MakeSubSkillsView);
}

void ReleaseAll() {
    racesModule::Release();
    CharClasses::Release();
    Skills::Release();
    FeatMod::Release();
}

}  // namespace rules
