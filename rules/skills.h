#pragma once

// The skills of the rules, read from "Skills-3.5.txt" with their sub-skills from
// "SubSkills.txt", which the sub-skills update rewrites.

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "fwcore/dictionary.h"
#include "rules/records.h"
#include "rules/rulesfile.h"

namespace Skills {

// The single sub-skills editor window, as the rules see it: a window above the rules plugs in
// through SetSubSkillsViewFactory (the application installs SubSkillWindow).
class SubSkillsView {
public:
    virtual ~SubSkillsView() = default;
    // Lists the skills that take sub-skills; called once the skills are loaded.
    virtual void Relist() = 0;
};

using SubSkillsViewFactory = std::function<std::shared_ptr<SubSkillsView>()>;
// Init makes the window with it; without one there is no window.
void SetSubSkillsViewFactory(SubSkillsViewFactory factory);
// The window Init made, or null.
std::shared_ptr<SubSkillsView> SSWindow();

// What an update changed, as sub-skill names ("Craft(Alchemy)"). A renamed sub-skill is
// removed under its old name, added under its new one, and paired in renamed. A name the list
// holds before and after counts as removed and added when a rename leads to or from it: the
// sub-skill that bears it now is not the one that bore it.
struct SubSkillChanges {
    QStringList added{};
    QStringList removed{};
    std::vector<std::pair<QString, QString>> renamed{};  // old name, new name
    bool operator==(const SubSkillChanges&) const = default;
};
using SubSkillsListener = std::function<void(const SubSkillChanges& changes)>;
void SetSubSkillsListener(SubSkillsListener listener);

// Makes the empty table, and the sub-skills window when a factory is installed.
void Init();
// Init's two halves, so that the window can be made while the files are read.
void InitTable();
void MakeSubSkillsView();
// 0 when the skills file was read; 1 when it is missing (after its message) or cannot be
// opened. The sub-skills file is optional. Relists the sub-skills window.
std::int32_t LoadSkills();
// LoadSkills without the window, which it leaves to the caller: what can run away from the
// main thread.
std::int32_t ReadSkillFiles();
// Empties the table, keeping the window: the state of a start-up that stopped before the
// skills were read.
void Unload();

// The sub-skills file's lines, which a skill that takes sub-skills takes its list from while
// the skills file is parsed. Nothing needs them afterwards, so they are not kept: a load reads
// the file again, and a skill line parsed on its own (ParseSkillLine) gets no list.
class SubSkillLines {
public:
    SubSkillLines() = default;
    // fileName names the file in the messages about its lines.
    explicit SubSkillLines(rules::RulesText text,
                           QString fileName = QStringLiteral("SubSkills.txt"));
    explicit SubSkillLines(const QStringList& lines);

    // The index of the skill's line, or -1: the line of exactly this name (before its ":",
    // trailing blanks aside), else the first that begins with the name, case ignored.
    std::int32_t FindSubSkillIndex(const QString& name) const;
    QStringView Line(std::int32_t index) const;
    // The list the line at index gives the skill (SkillClass::SubSkillListOf), read once: the
    // names it leaves out are noted for ReportLeftOut.
    std::optional<QString> ListOf(std::int32_t index, const QString& skill) const;
    // A message for each name the lists left out, by line, once all are read: one each for
    // the first few, then one for how many more.
    void ReportLeftOut() const;

private:
    void Index();

    rules::RulesText text_;
    QString fileName_ = QStringLiteral("SubSkills.txt");
    // Folded name before ":" of each line to the first line of that name.
    QHash<QString, std::int32_t> lineByName_;
    // The folded text before ":" of each line (the whole line without one) with the line's
    // index, in order: a name without ":" begins a line exactly when it begins that text.
    std::vector<std::pair<QString, std::int32_t>> lineHeads_;
    struct LeftOut {
        std::int32_t index;
        QString skill;
        QString name;
    };
    mutable QHash<std::int32_t, std::optional<QString>> lists_;
    mutable std::vector<LeftOut> leftOut_;
};

// Walks the skills file's lines as the loader does, against the sub-skills file's lines.
void ParseSkillsLines(const QStringList& skillLines, const QStringList& subSkillLines);
// One skill line, without sub-skills lines: a skill that takes sub-skills gets none.
void ParseSkillLine(const QString& line);
// 0..5 for "str".."cha" by the first three characters, ignoring case; -1 otherwise.
std::int32_t GetConstForAbility(const QString& s);
// Releases the table and the window at the end of the run.
void Release();

// Empties skills and fills it with every record in table order; the record count. flag has
// no effect.
std::int32_t GetAllSkills(std::vector<SkillPtr>& skills, bool flag);
// The record of the name's text before its first "("; null when there is none.
SkillPtr GetSkillData(const QString& name);
// Whether the text of name before its first "(" names a skill that takes sub-skills.
bool IsASubSkill(const QString& name);
// A skill by its name, or "Skill(sub)" when the skill takes sub-skills and lists sub.
bool SkillExists(const QString& name);
// The racial- and class-skill membership test on a ";"-joined skill list: a substring test,
// where an entry X(...) names every sub-skill of X and the name X(...) matches any entry of X.
bool ListNamesSkill(const QString& list, const QString& skill);
// ListNamesSkill of one list for many skills: a name the list cannot hold is told from the
// pairs of characters that stand side by side in the list, without searching it.
// A long list is searched through a sorted index of its suffixes, made once for each list
// while the list lives.
class SkillListTest {
public:
    explicit SkillListTest(const QString& list);
    bool Names(const QString& skill) const;

    // The sorted suffixes of an ASCII list folded to lower case.
    class SuffixIndex;

private:
    // Whether text occurs in the list, case ignored, as InStr finds it.
    bool Holds(const QString& text) const;

    QString list_;
    bool ascii_ = false;
    std::array<std::uint64_t, 64> pairs_{};  // folded pairs, by 6 bits of each character
    mutable std::shared_ptr<const SuffixIndex> suffixes_;
};
// Empties names and fills it with every skill's name, a skill with sub-skills once per
// sub-skill as "Skill(sub)".
void GetSkillStringArray(QStringList& names);
// Every skill's name, a skill with sub-skills once per sub-skill as "Skill(sub)" (the names
// SkillClass::SubSkillNames makes), each name once (case ignored, the first kept), in table
// order; each name's value is its place. Made when first asked for after the skills changed,
// so that whoever asks about every name hashes each only once.
using SkillNameIndex = fw::Dictionary<std::int32_t>;
std::shared_ptr<const SkillNameIndex> AllSkillNames();
// With an empty name the skills that take sub-skills; with such a skill's name its
// sub-skills; otherwise nothing.
QStringList GetSubSkillList(const QString& skill);

// The rule for a sub-skill's name, which the editor saves by and the loader reads by, so that
// a name comes back as it was from the sub-skills file and from the "Skill:" and "Feat:" lines
// of a character document: it is taken without the blanks at its ends, and then it must not
// be empty, repeat another name of its skill (case ignored), or hold one of their separators
// (";", TAB, line breaks, ":", "[", "]", ",", "=", "_" for a blank, the apostrophe, the
// parentheses around a sub-skill).
QStringView TrimSubSkillName(QStringView name);
bool SubSkillNameFits(QStringView name);
// The rule in the words of the messages that refuse a name.
QString SubSkillNameRule();
// The rule over one skill's names, taken one after another.
class SubSkillNameCheck {
public:
    // The name trimmed when it may stand beside those taken before; none when it is refused.
    // The name's text must outlive the check.
    std::optional<QStringView> Take(QStringView name);

private:
    void Grow(size_t size);

    struct Taken {
        QStringView name;
        std::uint32_t hash;  // case-free
    };
    std::vector<Taken> taken_;
    // The place + 1 of each taken name, by its hash; the size a power of two.
    std::vector<std::uint32_t> slots_;
};
// The first of a skill's sub-skills that the rule refuses; -1 when all may be saved.
qsizetype FirstUnfitSubSkill(const QStringList& subs);

enum class SubSkillsUpdate {
    Done,        // written, then taken by the rules and told to the listener
    Refused,     // an unknown skill, one without sub-skills, or a name the rule refuses
    NotWritten,  // the file could not be written (the user was told why): nothing changed
};
// Writes the sub-skills file with the skill's new list (its names trimmed) and only then
// replaces the skill's sub-skills and tells the listener what changed. renames holds the
// editor's renamed rows, old and new bare names ("Painting", "Paintings"); a pair whose old
// name the skill did not hold, whose new name the list does not hold, or which names a name a
// pair before it named, is not a rename.
SubSkillsUpdate UpdateSubSkills(const QString& skill, const QStringList& subs,
                                const std::vector<std::pair<QString, QString>>& renames = {});
// Writes the whole sub-skills file from the table; says so, naming the file and why, when it
// cannot, and then leaves the old file as it was. False then.
bool WriteSubSkills();

// The skills table itself, for the loader, tests and benchmarks.
fw::Dictionary<SkillPtr>& SkillTable();

}  // namespace Skills
