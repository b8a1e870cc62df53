#pragma once

// The records the rules files are read into. Tables hold them by shared pointer and hand out
// their own objects; callers only read them (the sub-skills update alone writes subskills).

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "fwcore/dictionary.h"

class RaceInfoClass {
public:
    QString name;
    QString size;  // one letter of "FDTSMLHCGV", as written
    bool PointBonus = false;
    std::shared_ptr<fw::Dictionary<double>> RacialSkillModifier;  // nil outside the loader
    std::int32_t HD = 0;
    bool HDVariable = false;
    QString raceType;
    QString racialSkillsAsString;  // each skill preceded by ";"
};

class raceTypeInfoClass {
public:
    QString name;
    std::int32_t PerLevel = 0;
};

class CharClassData {
public:
    QString name;
    std::int32_t PointsPerLevel = 0;
    QString classScript;
    QString classSkillsAsString;  // each skill followed by ";"
    bool usesDomains = false;
};

class SkillClass {
public:
    QString name;
    std::int32_t ability = 0;  // 0..5 Str..Cha, -1 none
    bool subskill = false;
    QString subskills;  // joined by ";", no leading or trailing ";"
    bool armourpenalty = false;
    bool sizemod = false;
    bool untrained = false;

    // Sets subskills from one line of the sub-skills file; an empty line changes nothing.
    void LoadSubSkills(const QString& line);
    void LoadSubSkills(QStringView line);
    // The list one line of the sub-skills file gives; none for an empty line.
    static std::optional<QString> SubSkillListOf(QStringView line);
    // Replaces the list and indexes it for HasSubSkill.
    void SetSubSkills(const QString& list);
    // Whether sub is a whole entry of subskills, case ignored; "" is one only where the list
    // holds an empty entry.
    bool HasSubSkill(QStringView sub) const;
    // Indexes subskills for HasSubSkill: run whenever subskills is set directly. A skill whose
    // list is the same text as another's (same data) may share that one's index.
    void IndexSubSkills(const SkillClass* sameList = nullptr);
    // Every sub-skill's name as "Skill(sub)", in list order: made once for the name and list
    // the skill has, and again when either changes.
    const QStringList& SubSkillNames() const;

private:
    struct Names {
        QString name;
        QString subskills;
        QStringList names;
    };
    mutable std::shared_ptr<const Names> subskillNames_;
    // The start + 1 of each entry of subskills in an open-addressed table (0: a free slot)
    // whose size is a power of two, placed by a case-free hash of the entry.
    std::shared_ptr<const std::vector<std::uint32_t>> subskillIndex_;
};

class SkillFeatData {
public:
    std::int32_t modifier = 0;
    bool circumstantial = false;
    QString CircumstanceString;
    QString name;
};

class FeatData {
public:
    FeatData()
        : skillModifier(std::make_shared<fw::Dictionary<std::shared_ptr<SkillFeatData>>>()) {}

    QString name;
    std::shared_ptr<fw::Dictionary<std::shared_ptr<SkillFeatData>>> skillModifier;
    QString source;
};

using RaceInfoPtr = std::shared_ptr<RaceInfoClass>;
using RaceTypePtr = std::shared_ptr<raceTypeInfoClass>;
using CharClassPtr = std::shared_ptr<CharClassData>;
using SkillPtr = std::shared_ptr<SkillClass>;
using FeatPtr = std::shared_ptr<FeatData>;
