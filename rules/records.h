#pragma once

// The records the rules files are read into. Tables hold them by shared pointer and hand out
// their own objects; callers only read them (the sub-skills update alone writes subskills).

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "fwcore/dictionary.h"
#include "fwcore/files.h"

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
    // The script file the class line names, read only when the script runs (it may be large,
    // and many classes may name scripts); null when the class has none.
    fw::FolderItem classScript;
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
    // The list one line of the sub-skills file gives; none for an empty line. Its names are
    // trimmed, and those the editor would refuse (Skills::SubSkillNameCheck) are left out,
    // as written between the quotes, into leftOut if given.
    static std::optional<QString> SubSkillListOf(QStringView line, QStringList* leftOut = nullptr);
    // Replaces the list and indexes it for HasSubSkill.
    void SetSubSkills(const QString& list);
    // Whether sub is a whole entry of subskills, case ignored; "" is one only where the list
    // holds an empty entry.
    bool HasSubSkill(QStringView sub) const;
    // The index HasSubSkill searches, which skills with the same list may share.
    using SubSkillIndex = std::shared_ptr<const std::vector<std::uint32_t>>;
    // Each list indexed while a file is read, by the address of its text, with its index. The
    // list is held too, so that no other text can come to stand at that address.
    using SubSkillIndexes = QHash<const QChar*, std::pair<QString, SubSkillIndex>>;
    // Indexes subskills for HasSubSkill: run whenever subskills is set directly. With made, a
    // list whose text (the same data) was indexed before takes that index, and a new one's is
    // kept there.
    void IndexSubSkills(SubSkillIndexes* made = nullptr);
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
    SubSkillIndex subskillIndex_;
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
