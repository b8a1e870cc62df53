#include "rules/skills.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/datafolder.h"
#include "rules/rulesfile.h"
#include "rules/stringstuff.h"

using namespace fw;
using namespace Qt::StringLiterals;

namespace {
constexpr QStringView kBlankTab = u" \t";
}

void SkillClass::LoadSubSkills(const QString& line) {
    LoadSubSkills(QStringView(line));
}

void SkillClass::LoadSubSkills(QStringView line) {
    if (std::optional<QString> list = SubSkillListOf(line)) SetSubSkills(*list);
}

std::optional<QString> SkillClass::SubSkillListOf(QStringView line, QStringList* leftOut) {
    if (line.isEmpty()) return std::nullopt;
    const qsizetype p = IndexOfChar(line, u':');
    // Blanks or TABs after the ":" and at the end of the line part no names; TABs part them.
    const QStringView t = StringStuff::StripTrailingChars(
        StringStuff::StripLeading(p >= 0 ? line.sliced(p + 1) : line, kBlankTab), kBlankTab);
    if (t.isEmpty()) return QString();
    // The list is no longer than the names with TABs between them: written in place.
    QString list(t.size(), Qt::Uninitialized);
    char16_t* const out = reinterpret_cast<char16_t*>(list.data());
    qsizetype n = 0;
    Skills::SubSkillNameCheck check;
    for (qsizetype start = 0; start <= t.size();) {
        qsizetype end = IndexOfChar(t, u'\t', start);
        if (end < 0) end = t.size();
        // A name stands between apostrophes, which a hand-written line may leave out.
        QStringView name = Skills::TrimSubSkillName(t.sliced(start, end - start));
        if (name.startsWith(u'\'')) name = name.sliced(1);
        if (name.endsWith(u'\'')) name.chop(1);
        if (const std::optional<QStringView> taken = check.Take(name)) {
            if (n > 0) out[n++] = u';';
            std::copy(taken->utf16(), taken->utf16() + taken->size(), out + n);
            n += taken->size();
        } else if (leftOut) {
            *leftOut << name.toString();
        }
        start = end + 1;
    }
    list.truncate(n);
    return list;
}

void SkillClass::SetSubSkills(const QString& list) {
    subskills = list;
    IndexSubSkills();
}

namespace {

// The entry of list that starts at start: up to the next ";" or the end.
QStringView EntryAt(const QString& list, std::uint32_t start) {
    const QStringView rest = QStringView(list).sliced(start);
    const qsizetype end = rest.indexOf(u';');
    return end < 0 ? rest : rest.first(end);
}

// A hash of the text's case-folded code points: texts that compare equal with case ignored
// hash alike, as that comparison folds each code point.
std::uint32_t FoldedHash(QStringView text) {
    std::uint32_t h = 2166136261u;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z') c += 32;
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[i + 1].unicode());
                ++i;
            }
            c = QChar::toCaseFolded(c);
        }
        h = (h ^ static_cast<std::uint32_t>(c)) * 16777619u;
    }
    return h;
}

}  // namespace

void SkillClass::IndexSubSkills(SubSkillIndexes* made) {
    if (made) {
        if (const auto it = made->constFind(subskills.constData()); it != made->cend()) {
            subskillIndex_ = it->second;
            return;
        }
    }
    auto index = std::make_shared<std::vector<std::uint32_t>>();
    if (!subskills.isEmpty()) {
        const qsizetype entries = subskills.count(u';') + 1;
        size_t size = 2;
        while (size < static_cast<size_t>(entries) + static_cast<size_t>(entries) / 2) size *= 2;
        index->assign(size, 0);
        std::uint32_t start = 0;
        for (;;) {
            const QStringView entry = EntryAt(subskills, start);
            size_t slot = FoldedHash(entry) & (size - 1);
            while ((*index)[slot] != 0) slot = (slot + 1) & (size - 1);
            (*index)[slot] = start + 1;
            const qsizetype next = start + entry.size() + 1;
            if (next > subskills.size()) break;
            start = static_cast<std::uint32_t>(next);
        }
    }
    subskillIndex_ = std::move(index);
    if (made) made->insert(subskills.constData(), {subskills, subskillIndex_});
}

bool SkillClass::HasSubSkill(QStringView sub) const {
    if (!subskillIndex_ || subskillIndex_->empty()) return false;
    const std::vector<std::uint32_t>& index = *subskillIndex_;
    const size_t mask = index.size() - 1;
    for (size_t slot = FoldedHash(sub) & mask; index[slot] != 0; slot = (slot + 1) & mask) {
        const QStringView entry = EntryAt(subskills, index[slot] - 1);
        if (entry.compare(sub, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

const QStringList& SkillClass::SubSkillNames() const {
    // The texts are compared by their data first: the same list is almost always the same data.
    const auto same = [](const QString& a, const QString& b) {
        return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    };
    if (!subskillNames_ || !same(subskillNames_->name, name) ||
        !same(subskillNames_->subskills, subskills)) {
        auto made = std::make_shared<Names>();
        made->name = name;
        made->subskills = subskills;
        for (const QString& sub : Split(subskills, ";")) {
            QString composed;  // built in one piece: there may be thousands
            composed.reserve(name.size() + sub.size() + 2);
            composed.append(name).append(u'(').append(sub).append(u')');
            made->names << composed;
        }
        subskillNames_ = std::move(made);
    }
    return subskillNames_->names;
}

namespace Skills {

namespace {

Dictionary<SkillPtr> skillData;

// Forgets the suffix indexes of the lists asked about (SkillListTest), with the rules.
void ForgetSuffixIndexes();
// Forgets the name index (AllSkillNames) with the table it was made from.
void ForgetNameIndex();

SubSkillsViewFactory viewFactory;
std::shared_ptr<SubSkillsView> ssWindow;
SubSkillsListener subSkillsListener;

QString LineKey(QStringView name) {
    return StringStuff::StripTrailingChars(name, kBlankTab).toString().toCaseFolded();
}

std::int32_t Ability(QStringView s) {
    static const QLatin1StringView kAbilities[] = {"str"_L1, "dex"_L1, "con"_L1,
                                                   "int"_L1, "wis"_L1, "cha"_L1};
    const QStringView head = s.first(std::min<qsizetype>(s.size(), 3));
    for (std::int32_t i = 0; i < 6; ++i) {
        if (head.size() == 3 && StartsWithAscii(head, kAbilities[i])) return i;
    }
    return -1;
}

// Skills that take the same sub-skills share their list and its index.
void ParseSkill(QStringView line, const SubSkillLines& subLines, rules::SharedTexts& lists,
                SkillClass::SubSkillIndexes& indexes) {
    const qsizetype p = IndexOfChar(line, u':');
    if (p < 0) return;
    auto r = std::make_shared<SkillClass>();
    r->name = line.first(p).toString();
    const QStringView attrs = StringStuff::StripLeading(line.sliced(p + 1), kBlankTab);

    r->ability = -1;
    if (const qsizetype q = IndexOfAscii(attrs, "Ability="_L1); q >= 0) {
        r->ability = Ability(StringStuff::FindUntil(attrs.sliced(q + 8), kBlankTab));
    }
    r->subskill = IndexOfAscii(attrs, "subskill"_L1) >= 0;
    if (r->subskill) {
        if (const std::int32_t i = subLines.FindSubSkillIndex(r->name); i >= 0) {
            if (const std::optional<QString> list = subLines.ListOf(i, r->name))
                r->subskills = lists.Get(*list);
            r->IndexSubSkills(&indexes);
        }
    }
    r->armourpenalty =
        IndexOfAscii(attrs, "armourpenalty"_L1) >= 0 || IndexOfAscii(attrs, "armorpenalty"_L1) >= 0;
    r->sizemod = IndexOfAscii(attrs, "sizemod"_L1) >= 0;
    r->untrained = IndexOfAscii(attrs, "untrained=no"_L1) >= 0;
    skillData.SetValue(r->name, r);
}

// Walks a skills file's lines against the sub-skills file's.
void ParseSkills(const std::vector<QStringView>& lines, const SubSkillLines& subLines) {
    // Each line of the section; any other marker, a comment included, ends it.
    const auto walk = [&lines](auto&& f) {
        bool inSection = false;
        for (const QStringView line : lines) {
            if (line.startsWith(u'#')) {
                inSection = StartsWithAscii(line, "#skills"_L1);
            } else if (inSection) {
                f(line);
            }
        }
    };
    int count = 0;
    walk([&count](QStringView) { ++count; });
    skillData.Reserve(skillData.Count() + count);
    rules::SharedTexts lists;
    SkillClass::SubSkillIndexes indexes;
    walk([&](QStringView line) { ParseSkill(line, subLines, lists, indexes); });
    subLines.ReportLeftOut();
}

// What replacing a skill's sub-skills before by after changed, the editor's renames taken as
// far as they hold (bare names, trimmed). Names compare ignoring case, as the rules' lookups
// do. A name stays only where both lists hold it and no rename leads from or to it: else the
// row that bore it went or took another name, and the row that bears it now is another's.
SubSkillChanges Changes(const QString& skill, const QStringList& before, const QStringList& after,
                        const std::vector<std::pair<QString, QString>>& renames) {
    const auto indexOf = [](const QStringList& names) {
        QHash<QString, qsizetype> index;
        for (qsizetype i = 0; i < names.size(); ++i) index.insert(names[i].toCaseFolded(), i);
        return index;
    };
    const QHash<QString, qsizetype> old = indexOf(before);
    const QHash<QString, qsizetype> now = indexOf(after);
    const auto full = [&](const QString& sub) { return skill + "(" + sub + ")"; };

    SubSkillChanges changes;
    QSet<QString> froms;  // folded
    QSet<QString> tos;
    for (const auto& [from, to] : renames) {
        const QString f = TrimSubSkillName(from).toString().toCaseFolded();
        const QString t = TrimSubSkillName(to).toString().toCaseFolded();
        if (!old.contains(f) || !now.contains(t) || froms.contains(f) || tos.contains(t)) continue;
        const QString& oldName = before[old.value(f)];
        const QString& newName = after[now.value(t)];
        // Typed back as it was, or in another case only: the same sub-skill, which keeps its
        // points and choices (names are looked up ignoring case).
        if (f == t) continue;
        froms.insert(f);
        tos.insert(t);
        changes.renamed.emplace_back(full(oldName), full(newName));
    }
    const auto kept = [&](const QString& name) {
        const QString folded = name.toCaseFolded();
        return old.contains(folded) && now.contains(folded) && !froms.contains(folded) &&
               !tos.contains(folded);
    };
    for (const QString& name : before) {
        if (!kept(name)) changes.removed << full(name);
    }
    for (const QString& name : after) {
        if (!kept(name)) changes.added << full(name);
    }
    return changes;
}

}  // namespace

void SetSubSkillsViewFactory(SubSkillsViewFactory factory) {
    viewFactory = std::move(factory);
}

std::shared_ptr<SubSkillsView> SSWindow() {
    return ssWindow;
}

void SetSubSkillsListener(SubSkillsListener listener) {
    subSkillsListener = std::move(listener);
}

void Init() {
    InitTable();
    MakeSubSkillsView();
}

void InitTable() {
    ForgetNameIndex();
    skillData = Dictionary<SkillPtr>();
}

void MakeSubSkillsView() {
    ssWindow = viewFactory ? viewFactory() : nullptr;
}

std::int32_t LoadSkills() {
    const std::int32_t status = ReadSkillFiles();
    if (status == 0 && ssWindow) ssWindow->Relist();
    return status;
}

std::int32_t ReadSkillFiles() {
    const FolderItem f = rules::DataFolder().Child("Skills-3.5.txt");
    if (!f.Exists()) {
        MsgBox("The 'Skills-3.5.txt' file is missing. Tallivar cannot proceed without it");
        return 1;
    }
    rules::RulesText skills;
    if (!skills.Read(f)) return 1;
    // The sub-skills file is optional: without it no skill gets sub-skills.
    rules::RulesText subs;
    const FolderItem subsFile = rules::DataFolder().Child("SubSkills.txt");
    subs.Read(subsFile);
    ParseSkills(skills.Lines(), SubSkillLines(std::move(subs), subsFile.Name()));
    return 0;
}

void Unload() {
    ForgetSuffixIndexes();
    ForgetNameIndex();
    skillData.Clear();
}

void ParseSkillsLines(const QStringList& lines, const QStringList& subLines) {
    ParseSkills(rules::RulesText(lines).Lines(), SubSkillLines(subLines));
}

void ParseSkillLine(const QString& line) {
    rules::SharedTexts lists;
    SkillClass::SubSkillIndexes indexes;
    ParseSkill(line, SubSkillLines(), lists, indexes);
}

std::int32_t GetConstForAbility(const QString& s) {
    return Ability(s);
}

SubSkillLines::SubSkillLines(rules::RulesText text, QString fileName)
    : text_(std::move(text)), fileName_(std::move(fileName)) {
    Index();
}

SubSkillLines::SubSkillLines(const QStringList& lines) : text_(lines) {
    Index();
}

void SubSkillLines::Index() {
    const std::vector<QStringView>& lines = text_.Lines();
    lineHeads_.reserve(lines.size());
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(lines.size()); ++i) {
        const qsizetype p = IndexOfChar(lines[i], u':');
        lineHeads_.emplace_back((p < 0 ? lines[i] : lines[i].first(p)).toString().toCaseFolded(),
                                i);
        if (p < 0) continue;
        const QString key = LineKey(lines[i].first(p));
        if (!lineByName_.contains(key)) lineByName_.insert(key, i);  // first wins
    }
    std::sort(lineHeads_.begin(), lineHeads_.end());
}

QStringView SubSkillLines::Line(std::int32_t index) const {
    return text_.Lines().at(static_cast<size_t>(index));
}

std::optional<QString> SubSkillLines::ListOf(std::int32_t index, const QString& skill) const {
    // Skills that share a line are told about its names once.
    if (const auto it = lists_.constFind(index); it != lists_.cend()) return *it;
    QStringList leftOut;
    const std::optional<QString> list = SkillClass::SubSkillListOf(Line(index), &leftOut);
    for (const QString& name : leftOut) leftOut_.push_back({index, skill, name});
    lists_.insert(index, list);
    return list;
}

void SubSkillLines::ReportLeftOut() const {
    // A hand-edited file may leave out hundreds: each of the first few is named, and the rest
    // are counted in one more message.
    constexpr size_t kNamed = 5;
    std::vector<LeftOut> all = leftOut_;
    std::stable_sort(all.begin(), all.end(),
                     [](const LeftOut& a, const LeftOut& b) { return a.index < b.index; });
    const size_t named = all.size() <= kNamed ? all.size() : kNamed - 1;
    for (size_t i = 0; i < named; ++i) {
        MsgBox(rules::LineMessage("The sub-skill \"" + all[i].name + "\" of " + all[i].skill +
                                      " is left out: " + SubSkillNameRule(),
                                  fileName_, all[i].index + 1));
    }
    if (named == all.size()) return;
    const std::int32_t first = all[named].index + 1;
    const std::int32_t last = all.back().index + 1;
    const QString lines = first == last ? QStringLiteral("line %1").arg(first)
                                        : QStringLiteral("lines %1 to %2").arg(first).arg(last);
    MsgBox(QStringLiteral("%1 more sub-skill names are left out by the same rule (%2, %3)")
               .arg(all.size() - named)
               .arg(fileName_, lines));
}

std::int32_t SubSkillLines::FindSubSkillIndex(const QString& name) const {
    // The line of exactly this name first, so that "Craft Magic:" cannot lend Craft its list.
    if (const auto it = lineByName_.constFind(LineKey(name)); it != lineByName_.cend()) {
        return *it;
    }
    // Else the first line that begins with the name.
    if (name.contains(u':')) {
        const std::vector<QStringView>& lines = text_.Lines();
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(lines.size()); ++i) {
            if (lines[i]
                    .first(std::min(lines[i].size(), name.size()))
                    .compare(name, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        return -1;
    }
    const QString folded = name.toCaseFolded();
    std::int32_t first = -1;
    for (auto it = std::lower_bound(lineHeads_.begin(), lineHeads_.end(),
                                    std::pair<QString, std::int32_t>(folded, -1));
         it != lineHeads_.end() && it->first.startsWith(folded); ++it) {
        if (first < 0 || it->second < first) first = it->second;
    }
    return first;
}

void Release() {
    Unload();
    ssWindow.reset();
}

std::int32_t GetAllSkills(std::vector<SkillPtr>& skills, bool flag) {
    (void)flag;
    skills = skillData.Values();
    return skillData.Count();
}

SkillPtr GetSkillData(const QString& name) {
    // Every skill of a list is asked for: the look-up reads the name's head in place.
    const qsizetype open = name.indexOf(u'(');
    return skillData.Lookup(open < 0 ? name : QString::fromRawData(name.constData(), open));
}

bool IsASubSkill(const QString& name) {
    const SkillPtr s = GetSkillData(name);
    return s && s->subskill;
}

bool SkillExists(const QString& name) {
    const qsizetype open = name.indexOf(u'(');
    if (open < 0) return skillData.HasKey(name);
    // A document names every skill a pool spent on: the head is looked up in place.
    const SkillPtr s = skillData.Lookup(QString::fromRawData(name.constData(), open));
    if (!s || !s->subskill || !name.endsWith(u')')) return false;
    return s->HasSubSkill(QStringView(name).sliced(open + 1, name.size() - open - 2));
}

namespace {

// ListNamesSkill with holds(text) telling whether text occurs in the list.
template <typename Holds>
bool ListNames(const QString& skill, const Holds& holds) {
    if (holds(skill)) return true;
    // The list is searched before the skill is looked up: most skills are in neither form.
    const int q = fw::InStr(skill, QStringLiteral("..."));
    const QString form =
        q > 0 ? fw::Left(skill, q - 2) : skill.left(skill.indexOf(u'(')) + QStringLiteral("(...)");
    return holds(form) && IsASubSkill(skill);
}

// An ASCII character as the case-free search compares it, cut to the 6 bits a pair keeps.
unsigned PairBits(char16_t c) {
    return (c >= u'A' && c <= u'Z' ? c + 32u : c) & 0x3Fu;
}

}  // namespace

bool ListNamesSkill(const QString& list, const QString& skill) {
    return ListNames(skill, [&list](const QString& text) { return fw::InStr(list, text) > 0; });
}

class SkillListTest::SuffixIndex {
public:
    explicit SuffixIndex(const QString& list) : list_(list), folded_(list.size(), '\0') {
        for (qsizetype i = 0; i < list.size(); ++i) {
            const char16_t c = list[i].unicode();
            folded_[static_cast<size_t>(i)] =
                static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c);
        }
        suffixes_.resize(folded_.size());
        for (size_t i = 0; i < suffixes_.size(); ++i) suffixes_[i] = static_cast<std::uint32_t>(i);
        std::sort(suffixes_.begin(), suffixes_.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return Suffix(a) < Suffix(b); });
    }

    // Whether the ASCII text occurs in the list, case ignored.
    bool Holds(QStringView text) const {
        std::string key(static_cast<size_t>(text.size()), '\0');
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            key[static_cast<size_t>(i)] = static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c);
        }
        const auto it =
            std::lower_bound(suffixes_.begin(), suffixes_.end(), std::string_view(key),
                             [this](std::uint32_t s, std::string_view k) { return Suffix(s) < k; });
        return it != suffixes_.end() && Suffix(*it).substr(0, key.size()) == key;
    }

    const QString& List() const { return list_; }

private:
    std::string_view Suffix(std::uint32_t at) const { return std::string_view(folded_).substr(at); }

    QString list_;  // held, so that no other list can come to stand at its address
    std::string folded_;
    std::vector<std::uint32_t> suffixes_;
};

namespace {

// Lists shorter than this are searched as they are.
constexpr qsizetype kIndexedList = 4096;

// The suffix index of each long list asked about, by the address of its text: the lists
// are the rules', read once and asked about for every skill again and again.
std::mutex suffixIndexesLock;
QHash<const QChar*, std::shared_ptr<const SkillListTest::SuffixIndex>> suffixIndexes;

std::shared_ptr<const SkillListTest::SuffixIndex> SuffixIndexOf(const QString& list) {
    const std::lock_guard<std::mutex> lock(suffixIndexesLock);
    if (suffixIndexes.size() > 256) suffixIndexes.clear();  // lists of rules long gone
    auto& index = suffixIndexes[list.constData()];
    if (!index || index->List().size() != list.size())
        index = std::make_shared<SkillListTest::SuffixIndex>(list);
    return index;
}

void ForgetSuffixIndexes() {
    const std::lock_guard<std::mutex> lock(suffixIndexesLock);
    suffixIndexes.clear();
}

}  // namespace

SkillListTest::SkillListTest(const QString& list)
    : list_(list), ascii_(QtPrivate::isAscii(QStringView(list))) {
    if (!ascii_) return;
    for (qsizetype i = 0; i + 1 < list.size(); ++i) {
        const unsigned a = PairBits(list[i].unicode());
        pairs_[a] |= std::uint64_t{1} << PairBits(list[i + 1].unicode());
    }
}

bool SkillListTest::Names(const QString& skill) const {
    return ListNames(skill, [this](const QString& text) { return Holds(text); });
}

bool SkillListTest::Holds(const QString& text) const {
    // In an ASCII list, ASCII text folds only within ASCII: every pair of it stands in the list.
    if (ascii_ && QtPrivate::isAscii(QStringView(text))) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            const unsigned a = PairBits(text[i].unicode());
            if (!(pairs_[a] >> PairBits(text[i + 1].unicode()) & 1u)) return false;
        }
        if (list_.size() >= kIndexedList && !text.isEmpty()) {
            if (!suffixes_) suffixes_ = SuffixIndexOf(list_);
            return suffixes_->Holds(text);
        }
    }
    return fw::InStr(list_, text) > 0;
}

void GetSkillStringArray(QStringList& names) {
    names.clear();
    for (const auto& [key, r] : skillData) {
        if (!r->subskill) {
            names << key;
            continue;
        }
        if (r->name == key) {
            names += r->SubSkillNames();  // made once for the list
        } else {
            for (const QString& sub : Split(r->subskills, ";")) names << key + "(" + sub + ")";
        }
    }
}

namespace {

// The name index made last, with what it was made from: every entry of the table, and each
// record's name and list, held so that no other text can come to stand at their addresses.
struct MadeNameIndex {
    struct Source {
        QString key;
        SkillPtr skill;
        QString name;
        QString subskills;
        bool subskill = false;
    };
    std::vector<Source> sources;
    std::shared_ptr<const SkillNameIndex> names;
};

std::mutex nameIndexLock;
MadeNameIndex nameIndex;

bool SameText(const QString& a, const QString& b) {
    return a.constData() == b.constData() && a.size() == b.size();
}

// Whether the table still holds what the index was made from.
bool NameIndexCurrent() {
    if (!nameIndex.names || nameIndex.sources.size() != static_cast<size_t>(skillData.Count()))
        return false;
    size_t i = 0;
    for (const auto& [key, skill] : skillData) {
        const MadeNameIndex::Source& s = nameIndex.sources[i++];
        if (s.skill != skill || !SameText(s.key, key) || !SameText(s.name, skill->name) ||
            !SameText(s.subskills, skill->subskills) || s.subskill != skill->subskill)
            return false;
    }
    return true;
}

void ForgetNameIndex() {
    const std::lock_guard<std::mutex> lock(nameIndexLock);
    nameIndex = MadeNameIndex();
}

}  // namespace

std::shared_ptr<const SkillNameIndex> AllSkillNames() {
    const std::lock_guard<std::mutex> lock(nameIndexLock);
    if (NameIndexCurrent()) return nameIndex.names;
    MadeNameIndex made;
    made.sources.reserve(static_cast<size_t>(skillData.Count()));
    int count = 0;
    for (const auto& [key, skill] : skillData) {
        made.sources.push_back({key, skill, skill->name, skill->subskills, skill->subskill});
        count += skill->subskill ? static_cast<int>(skill->SubSkillNames().size()) : 1;
    }
    auto names = std::make_shared<SkillNameIndex>();
    names->Reserve(count);
    const auto add = [&names](const QString& name) {
        if (!names->HasKey(name)) names->SetValue(name, names->Count());
    };
    for (const auto& [key, skill] : skillData) {
        if (!skill->subskill) {
            add(skill->name);
            continue;
        }
        for (const QString& composed : skill->SubSkillNames()) add(composed);
    }
    made.names = std::move(names);
    nameIndex = std::move(made);
    return nameIndex.names;
}

QStringList GetSubSkillList(const QString& skill) {
    QStringList result;
    for (const auto& [key, r] : skillData) {
        if (!r->subskill) continue;
        if (skill.isEmpty()) {
            result << r->name;
        } else if (Same(r->name, skill)) {
            return Split(r->subskills, ";");
        }
    }
    return result;
}

namespace {

// The blanks a sub-skill's name is trimmed of: spaces of any width, not TABs or line breaks.
bool IsBlank(QChar c) {
    return c == u' ' || (c.unicode() >= 0x80 && c.category() == QChar::Separator_Space);
}

// Each ASCII character as a sub-skill's name is compared (folded to lower case), or
// kSeparator for the separators a name may not hold.
constexpr char16_t kSeparator = 0xFFFF;
constexpr std::array<char16_t, 128> kNameChars = [] {
    std::array<char16_t, 128> chars{};
    for (char16_t c = 0; c < 128; ++c) chars[c] = c >= u'A' && c <= u'Z' ? c + 32 : c;
    for (const char c : std::string_view(";\t\r\n:[],=_'()"))
        chars[static_cast<size_t>(c)] = kSeparator;
    return chars;
}();

bool IsNameSeparator(QChar c) {
    return c.unicode() < 128 && kNameChars[c.unicode()] == kSeparator;
}

bool FitsTrimmed(QStringView name) {
    return !name.isEmpty() && std::none_of(name.begin(), name.end(), IsNameSeparator);
}

}  // namespace

QStringView TrimSubSkillName(QStringView name) {
    while (!name.isEmpty() && IsBlank(name.front())) name = name.sliced(1);
    while (!name.isEmpty() && IsBlank(name.back())) name.chop(1);
    return name;
}

bool SubSkillNameFits(QStringView name) {
    return FitsTrimmed(TrimSubSkillName(name));
}

QString SubSkillNameRule() {
    return QStringLiteral(
        "a sub-skill's name may not be empty, be another's of its skill, or hold a TAB, a line "
        "break or any of ; : [ ] , = _ ' ( )");
}

void SubSkillNameCheck::Grow(size_t size) {
    slots_.assign(size, 0);
    const size_t mask = size - 1;
    for (size_t i = 0; i < taken_.size(); ++i) {
        size_t slot = taken_[i].hash & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

std::optional<QStringView> SubSkillNameCheck::Take(QStringView name) {
    name = TrimSubSkillName(name);
    if (name.isEmpty()) return std::nullopt;
    // An ASCII name, as most are, is checked and hashed in one pass.
    std::uint32_t hash = 2166136261u;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            if (!FitsTrimmed(name)) return std::nullopt;
            hash = FoldedHash(name);
            break;
        }
        const char16_t folded = kNameChars[u];
        if (folded == kSeparator) return std::nullopt;
        hash = (hash ^ folded) * 16777619u;
    }
    if ((taken_.size() + 1) * 2 > slots_.size()) Grow(std::max<size_t>(16, slots_.size() * 2));
    const size_t mask = slots_.size() - 1;
    size_t slot = hash & mask;
    for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const Taken& taken = taken_[slots_[slot] - 1];
        if (taken.hash == hash && taken.name.compare(name, Qt::CaseInsensitive) == 0)
            return std::nullopt;
    }
    taken_.push_back({name, hash});
    slots_[slot] = static_cast<std::uint32_t>(taken_.size());
    return name;
}

qsizetype FirstUnfitSubSkill(const QStringList& subs) {
    SubSkillNameCheck check;
    for (qsizetype i = 0; i < subs.size(); ++i) {
        if (!check.Take(subs[i])) return i;
    }
    return -1;
}

namespace {

// Writes the sub-skills file from the table, with list in place of edited's sub-skills when
// edited is given. Says so, naming the file and why, when it cannot.
bool WriteSubSkillsFile(const SkillClass* edited, const QString& list) {
    // CreateTextFile writes beside the old file and swaps it in, synced, once all is written.
    const FolderItem file = rules::DataFolder().Child("SubSkills.txt");
    QString error;
    bool written = false;
    if (auto out = file.CreateTextFile(&error)) {
        out->WriteLine("#Predefined sub skills");
        for (const auto& [key, r] : skillData) {
            if (!r->subskill) continue;
            const QString& subs = r.get() == edited ? list : r->subskills;
            QString line = r->name + ":\t";
            if (!subs.isEmpty()) line += "'" + QString(subs).replace(u';', "'\t'") + "'";
            out->WriteLine(line);
        }
        written = out->Close(&error);
    }
    if (!written) {
        MsgBox(
            QStringLiteral("Could not write subskill list to file \"%1\": %2")
                .arg(file.IsNull() ? QStringLiteral("SubSkills.txt") : file.AbsolutePath(), error));
    }
    return written;
}

}  // namespace

SubSkillsUpdate UpdateSubSkills(const QString& skill, const QStringList& subs,
                                const std::vector<std::pair<QString, QString>>& renames) {
    const SkillPtr r = skillData.Lookup(skill);
    if (!r || !r->subskill) return SubSkillsUpdate::Refused;
    SubSkillNameCheck check;
    QStringList names;
    names.reserve(subs.size());
    for (const QString& sub : subs) {
        const std::optional<QStringView> name = check.Take(sub);
        if (!name) return SubSkillsUpdate::Refused;
        names << name->toString();
    }
    const QString list = Join(names, ";");
    // Nothing changes until the file holds the edit: a failed write leaves the rules and every
    // character as they were.
    if (!WriteSubSkillsFile(r.get(), list)) return SubSkillsUpdate::NotWritten;
    // Every name carries its skill's, so only this skill's names can come or go.
    const SubSkillChanges changes = Changes(r->name, Split(r->subskills, ";"), names, renames);
    r->SetSubSkills(list);
    if (subSkillsListener) subSkillsListener(changes);
    return SubSkillsUpdate::Done;
}

bool WriteSubSkills() {
    return WriteSubSkillsFile(nullptr, QString());
}

Dictionary<SkillPtr>& SkillTable() {
    return skillData;
}

}  // namespace Skills
