#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <climits>

#include "fwcore/files.h"
#include "testsupport.h"

using fw::FolderItem;
using testsupport::TempFolder;

namespace {

QStringList ReadLines(const FolderItem& f) {
    QStringList lines;
    auto in = f.OpenAsTextFile();
    if (!in) return lines;
    do {
        lines << in->ReadLine();
    } while (!in->EndOfFile());
    return lines;
}

}  // namespace

TEST(Files, ReadsEveryLineEnding) {
    TempFolder tmp;
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"lf", "a\nb\n", {"a", "b"}}, {"crlf", "a\r\nb", {"a", "b"}},
        {"cr", "a\rb\r", {"a", "b"}}, {"mixed", "a\r\n\rb\nc", {"a", "", "b", "c"}},
        {"empty", "", {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLines(tmp.WriteBytes(c.name, c.bytes)), c.lines) << c.name;
    }
}

// Long lines are searched several characters at a time: a line end at every offset.
TEST(Files, FindsLineEndsAnywhereInLongLines) {
    for (int n = 0; n < 12; ++n) {
        const QString a(n, u'a'), b(n + 3, u'\t'), c(2 * n + 1, u'\x0b');
        fw::TextInputStream in(a + "\r\n" + b + "\r" + c + "\n\n" + a + "z");
        QStringList lines;
        do {
            lines << in.ReadLineView().toString();
        } while (!in.EndOfFile());
        EXPECT_EQ(lines, (QStringList{a, b, c, "", a + "z"})) << n;
    }
}

// A file with one well-formed multi-byte sequence is UTF-8, its bad bytes replaced; one
// without any is Mac Roman, as older rules folders are written.
TEST(Files, DecodesUtf8AndFallsBackToMacRoman) {
    struct Case {
        QByteArray bytes;
        QString text;
        bool replaced;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "Elf",
         "Elf", false},
        {"K\xC3\xA4se", QString::fromUtf8("Käse"), false},
        // 0x8A is a-umlaut and 0xD5 a right quote in the old Mac encoding.
        {"K\x8Ase \xD5", QString::fromUtf8("Käse ’"), false},
        {"Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m\xFF", QString::fromUtf8("Zoë Ångström\uFFFD"), true},
        {"\xFF\xE2\x82\xAC", QString::fromUtf8("\uFFFD€"), true},
        {"\xF0\x9F\x90\x89\xC3", QString::fromUtf8("🐉\uFFFD"), true},
        // Lead bytes whose sequences are cut short, overlong or surrogates are no UTF-8.
        {"\xC3 \xE2\x82 \xC0\xAF \xED\xA0\x80", QString::fromUtf8("√ ‚Ç ¿Ø Ì†Ä"), false},
    };
    for (const Case& c : cases) {
        bool replaced = !c.replaced;
        EXPECT_EQ(fw::DecodeText(c.bytes, &replaced), c.text) << c.bytes.toHex().toStdString();
        EXPECT_EQ(replaced, c.replaced) << c.bytes.toHex().toStdString();
    }
    TempFolder tmp;
    const auto in = tmp.WriteBytes("zoe.tlvc", "Zo\xC3\xAB\xFF").OpenAsTextFile();
    ASSERT_TRUE(in);
    EXPECT_TRUE(in->SomeBytesReplaced());
    EXPECT_EQ(in->ReadAll(), QString::fromUtf8("Zoë\uFFFD"));
}

TEST(Files, ChildAcceptsAUniqueMatchThatDiffersInCase) {
    TempFolder tmp;
    tmp.Write("races.TXT", "x");
    const FolderItem f = tmp.Folder().Child("Races.txt");
    EXPECT_TRUE(f.Exists());
    EXPECT_EQ(f.Name(), "races.TXT");

    tmp.Write("Exact.txt", "1");
    tmp.Write("EXACT.txt", "2");
    EXPECT_EQ(tmp.Folder().Child("Exact.txt").Name(), "Exact.txt");
    // Two candidates and no exact match: nothing is guessed.
    EXPECT_FALSE(tmp.Folder().Child("exact.TXT").Exists());
    EXPECT_FALSE(tmp.Folder().Child("none.txt").Exists());
    EXPECT_EQ(tmp.Folder().Child("none.txt").Name(), "none.txt");
}

// A long name is cut, at whole characters, to a file name the system can hold; the file is
// then written.
TEST(Files, AFittingChildNameIsCutToWhatASaveCanWrite) {
    TempFolder tmp;
    const struct {
        const char* what;
        QString name;
        QString unit;  // the name is made of this, whole ones kept
    } cases[] = {
        {"short", "Bree", ""},
        {"ASCII", QString(255, u'a'), "a"},
        {"two bytes", QString(255, QChar(0xE9)), QString(QChar(0xE9))},
        {"surrogate pairs", QString::fromUtf8("\xF0\x9F\x90\x89").repeated(120),
         QString::fromUtf8("\xF0\x9F\x90\x89")},
        {"combining accents", QString("e\u0301").repeated(120), QString("e\u0301")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString fitted = tmp.Folder().FittingChildName(c.name, "tlvc");
        ASSERT_TRUE(fitted.endsWith(".tlvc"));
        const QString stem = fitted.chopped(5);
        EXPECT_TRUE(c.name.startsWith(stem));
        if (c.unit.isEmpty()) {
            EXPECT_EQ(stem, c.name);
        } else {
            EXPECT_LT(stem.size(), c.name.size());
            EXPECT_EQ(stem.size() % c.unit.size(), 0);
            // No more than one more character would have fitted.
            EXPECT_GT(QFile::encodeName(stem + c.unit).size() + 5, NAME_MAX);
        }
        auto out = tmp.Folder().Child(fitted).CreateTextFile();
        ASSERT_TRUE(out);
        out->WriteLine("Version:\tv0.9");
        EXPECT_TRUE(out->Close());
        EXPECT_TRUE(tmp.Folder().Child(fitted).Exists());
    }
}

TEST(Files, WritingReplacesTheFileOnlyWhenClosed) {
    TempFolder tmp;
    const FolderItem f = tmp.Write("doc.txt", "old\n");
    {
        auto out = f.CreateTextFile();
        ASSERT_TRUE(out);
        out->WriteLine("new");
        EXPECT_EQ(testsupport::ReadBytes(f), "old\n");
        // Dropped without Close: the old file stays.
    }
    EXPECT_EQ(testsupport::ReadBytes(f), "old\n");
    auto out = f.CreateTextFile();
    out->Write("K\u00e4se");
    out->WriteLine("");
    EXPECT_TRUE(out->Close());
    EXPECT_EQ(testsupport::ReadBytes(f), "K\xC3\xA4se\n");
}

TEST(Files, AFailureAtAnyStepOfAWriteKeepsTheOldFileAndSaysWhy) {
    TempFolder tmp;
    const FolderItem f = tmp.Write("doc.txt", "old\n");
    QString error;
    auto write = [&] {
        auto out = f.CreateTextFile(&error);
        if (!out) return false;
        out->Write("new");
        out->WriteLine("");
        return out->Close(&error);
    };
    const auto faults = testsupport::EveryWriteFault([&] { write(); });
    const auto kinds = [&] {
        std::vector<std::pair<fw::WriteStep, int>> k;
        for (const auto& fault : faults) k.emplace_back(fault.step, fault.nth);
        return k;
    }();
    using enum fw::WriteStep;
    EXPECT_EQ(kinds, (std::vector<std::pair<fw::WriteStep, int>>{
                         {Open, 1}, {Write, 1}, {Write, 2}, {Flush, 1}, {Commit, 1}}));
    for (const testsupport::WriteFault& fault : faults) {
        SCOPED_TRACE(testsupport::Describe(fault));
        tmp.Write("doc.txt", "old\n");
        error.clear();
        {
            const testsupport::FailingWrites failing(fault);
            EXPECT_FALSE(write());
            EXPECT_TRUE(failing.failed);
            for (const QString& path : failing.paths) EXPECT_EQ(FolderItem(path), f);
        }
        EXPECT_EQ(error.toStdString(), qt_error_string(fault.error).toStdString());
        EXPECT_EQ(testsupport::ReadBytes(f), "old\n");
        EXPECT_EQ(testsupport::FilesIn(tmp.Path()), QStringList{"doc.txt"});
    }
    EXPECT_TRUE(write());
    EXPECT_EQ(testsupport::ReadBytes(f), "new\n");
}

// The system's own failures: a file-size limit stops a write as a full disk does, whether
// the write is small or large enough to be cut short.
TEST(Files, AWriteTheDiskRefusesSaysWhy) {
    TempFolder tmp;
    const FolderItem f = tmp.Write("doc.txt", "old\n");
    for (const qsizetype size : {20, 100000}) {
        SCOPED_TRACE(size);
        bool closed = true;
        QString error;
        {
            const testsupport::FileSizeLimit full(8);
            auto out = f.CreateTextFile(&error);
            ASSERT_TRUE(out);
            out->Write(QString(size, u'x'));
            closed = out->Close(&error);
        }
        EXPECT_FALSE(closed);
        EXPECT_EQ(error.toStdString(), qt_error_string(EFBIG).toStdString());
        EXPECT_EQ(testsupport::ReadBytes(f), "old\n");
        EXPECT_EQ(testsupport::FilesIn(tmp.Path()), QStringList{"doc.txt"});
    }
}

// A file that may not be written is not replaced, though its folder would let a new file take
// its place; root may write anything, so it writes as nobody.
TEST(Files, AFileThatMayNotBeWrittenIsKept) {
    TempFolder tmp;
    const FolderItem f = tmp.Write("SubSkills.txt", "old\n");
    QFile::setPermissions(f.AbsolutePath(), QFile::ReadOwner | QFile::ReadOther);
    // Nobody's group is root's: the folder is open to the group and to others.
    QFile::setPermissions(tmp.Path(), QFile::permissions(tmp.Path()) | QFile::WriteGroup |
                                          QFile::ExeGroup | QFile::WriteOther | QFile::ExeOther);
    const bool asNobody = ::geteuid() == 0 && ::seteuid(65534) == 0;
    QString error;
    const auto out = f.CreateTextFile(&error);
    if (asNobody) (void)!::seteuid(0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(error.toStdString(), qt_error_string(EACCES).toStdString());
    EXPECT_EQ(testsupport::ReadBytes(f), "old\n");
    EXPECT_EQ(testsupport::FilesIn(tmp.Path()), QStringList{"SubSkills.txt"});
}

// Only a regular file within the bound is read, at once whatever it is; the message names
// the file and says why.
TEST(Files, OnlyARegularFileWithinTheBoundIsRead) {
    TempFolder tmp;
    const qint64 bound = FolderItem::kMaxTextFileBytes;
    for (const testsupport::NotReadable kind : testsupport::kEveryNotReadable) {
        const FolderItem f = testsupport::MakeNotReadable(tmp.Path() + "/Races.txt", kind, bound);
        QString error;
        EXPECT_EQ(f.OpenAsTextFile(&error), nullptr);
        EXPECT_EQ(error, "The 'Races.txt' file could not be read: " +
                             testsupport::WhyNotReadable(kind, bound));
    }
    QString error;
    EXPECT_EQ(tmp.Folder().Child("missing.txt").OpenAsTextFile(&error), nullptr);
    EXPECT_EQ(error, "The 'missing.txt' file could not be read: it does not exist");

    // A file that may not be read; root may read anything, so it reads as nobody.
    const FolderItem secret = tmp.Write("secret.tlvc", "x");
    QFile::setPermissions(secret.AbsolutePath(), {});
    QFile::setPermissions(tmp.Path(), QFile::permissions(tmp.Path()) | QFile::ExeOther);
    const bool asNobody = ::geteuid() == 0 && ::seteuid(65534) == 0;
    const auto denied = secret.OpenAsTextFile(&error);
    if (asNobody) (void)!::seteuid(0);
    EXPECT_EQ(denied, nullptr);
    EXPECT_EQ(error, "The 'secret.tlvc' file could not be read: permission denied");

    // The bound is the file's size in bytes.
    const FolderItem ten = tmp.WriteBytes("ten.txt", "0123456789");
    EXPECT_TRUE(ten.OpenAsTextFile(nullptr, 10));
    EXPECT_EQ(ten.OpenAsTextFile(nullptr, 9), nullptr);
    EXPECT_EQ(tmp.Folder().Child("no/such/dir/x.txt").CreateTextFile(), nullptr);
}

// A save writes a hidden file of its own beside the document and renames it into place; one
// killed before the rename leaves it. The next save of that document removes those, and
// nothing else: not a file a person named alike, nor a link or a folder.
namespace {

// The names in a folder as the system holds them, sorted.
QList<QByteArray> Entries(const QByteArray& folder) {
    QList<QByteArray> names;
    if (DIR* const dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") names << name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void WriteRaw(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    EXPECT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    ::close(fd);
}

// Saves "new" over the file; the names beside it while the new one is being flushed, the
// hidden one among them.
struct Saved {
    bool closed = false;
    QList<QByteArray> whileSaving;
};
Saved SaveNew(const QByteArray& path) {
    struct Lister : fw::WriteFaults {
        QByteArray folder;
        QList<QByteArray> names;
        int Before(fw::WriteStep step, const QString&) override {
            if (step == fw::WriteStep::Flush) names = Entries(folder);
            return 0;
        }
    } lister;
    lister.folder = path.first(path.lastIndexOf('/'));
    fw::SetWriteFaults(&lister);
    Saved saved;
    if (auto out = FolderItem(fw::DecodeFileName(path)).CreateTextFile()) {
        out->Write("new");
        saved.closed = out->Close();
    }
    fw::SetWriteFaults(nullptr);
    saved.whileSaving = lister.names;
    return saved;
}

}  // namespace

// A file's name is bytes to the system: one that is not UTF-8 names the same file again once
// it has been text, which is read, found, and saved in place; the user reads U+FFFD for each
// byte that is no text.
TEST(Files, ANameThatIsNotUtf8KeepsItsBytes) {
    const QByteArray names[] = {
        "plain.tlvc",
        "Zo\xc3\xab \xf0\x9f\x90\x89.tlvc",
        "bad\xff\xfe.tlvc",
        "cut \xc3.tlvc",
        "\xed\xa0\x80 surrogate",
        "\xc0\xaf overlong",
        "\xf4\x90\x80\x80 past",
        "\xe2\x82 short",
        "\x80",
    };
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toHex().toStdString());
        const QString text = fw::DecodeFileName(name);
        EXPECT_EQ(fw::EncodeFileName(text), name);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString valid = utf8.decode(name);
        const QString shown = fw::ShownFileName(text);
        if (!utf8.hasError()) {
            EXPECT_EQ(text, valid);
            EXPECT_EQ(shown, valid);
        } else {
            EXPECT_NE(text, valid);
            EXPECT_TRUE(shown.contains(QChar::ReplacementCharacter));
            EXPECT_EQ(fw::EncodeFileName(shown), shown.toUtf8());  // no byte left as it was
        }

        TempFolder tmp;
        const QByteArray folder = QFile::encodeName(tmp.Path());
        WriteRaw(folder + '/' + name, "old\n");
        const FolderItem f(fw::DecodeFileName(folder + '/' + name));
        EXPECT_TRUE(f.Exists());
        EXPECT_EQ(f.Name(), shown);
        EXPECT_EQ(fw::EncodeFileName(f.CanonicalPath()),
                  QFile::encodeName(QDir(tmp.Path()).canonicalPath()) + '/' + name);
        EXPECT_EQ(ReadLines(f), QStringList{"old"});
        EXPECT_EQ(tmp.Folder().Child(text), f);
        // The one that differs only in case.
        EXPECT_EQ(tmp.Folder().Child(fw::DecodeFileName(name.toUpper())), f);
        EXPECT_TRUE(SaveNew(fw::EncodeFileName(f.AbsolutePath())).closed);
        EXPECT_EQ(Entries(folder), QList<QByteArray>{name});
        EXPECT_EQ(ReadLines(f), QStringList{"new"});
    }
}

// A document of any name the system holds, up to its longest, is saved in place: the hidden
// file beside it fits, cut at a whole UTF-8 character where it must be, and is UTF-8 whenever
// the name is.
TEST(Files, ADocumentOfAnyNameLengthIsSavedInPlace) {
    const long most = ::pathconf("/tmp", _PC_NAME_MAX);
    ASSERT_EQ(most, 255);
    const QByteArray units[] = {"a", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x90\x89", "\xff"};
    TempFolder tmp;
    const QByteArray folder = QFile::encodeName(tmp.Path());
    for (const QByteArray& unit : units) {
        for (int length = 236; length <= most; ++length) {
            SCOPED_TRACE(testing::Message() << unit.toHex().toStdString() << " " << length);
            // Whole units, and "a"s to make up the length.
            const int whole = (length - 5) / static_cast<int>(unit.size());
            const QByteArray name =
                unit.repeated(whole) + QByteArray(length - 5 - whole * unit.size(), 'a') + ".tlvc";
            ASSERT_EQ(name.size(), length);
            WriteRaw(folder + '/' + name, "old");
            const Saved saved = SaveNew(folder + '/' + name);
            EXPECT_TRUE(saved.closed);
            ASSERT_EQ(saved.whileSaving.size(), 2);
            const QByteArray hidden = saved.whileSaving.front();
            EXPECT_LE(hidden.size(), most);
            EXPECT_TRUE(hidden.startsWith('.' + name.first(200)));
            if (unit != "\xff") {
                QStringDecoder utf8(QStringDecoder::Utf8);
                utf8.decode(hidden);
                EXPECT_FALSE(utf8.hasError()) << hidden.toHex().toStdString();
            }
            // A name with room for the whole form keeps it, as earlier saves named theirs.
            if (length + 15 <= most) {
                EXPECT_EQ(hidden.chopped(6), '.' + name + ".saving-");
            }
            EXPECT_EQ(Entries(folder), QList<QByteArray>{name});
            EXPECT_EQ(ReadLines(FolderItem(fw::DecodeFileName(folder + '/' + name))),
                      QStringList{"new"});
            ::unlink((folder + '/' + name).constData());
        }
    }
}

// A save first removes what saves of the same file that were killed left: regular files of
// the user's own named exactly as its hidden file is, six letters or digits after the
// prefix; a short name's and a long one's. Everything else stays, however like one it looks.
TEST(Files, ASaveRemovesTheLeftoversOfEarlierSavesOfTheSameFile) {
    const QByteArray longName = QByteArray(245, 'l') + ".tlvc";
    for (const QByteArray& name : {QByteArray("Bree.tlvc"), longName}) {
        SCOPED_TRACE(name.size());
        TempFolder tmp;
        const QByteArray folder = QFile::encodeName(tmp.Path());
        WriteRaw(folder + '/' + name, "old\n");
        // The prefix of this file's hidden name, as a save writes it.
        const Saved first = SaveNew(folder + '/' + name);
        ASSERT_TRUE(first.closed);
        const QByteArray prefix = first.whileSaving.front().chopped(6);
        ASSERT_TRUE(prefix.startsWith('.' + name.left(200)));
        const QList<QByteArray> leftovers = {prefix + "AbC1eF", prefix + "qWeRtY"};
        QList<QByteArray> others = {
            prefix + "AbCd_1",          prefix + "AbCdEfG",
            prefix + "AbCdE",           ".Cato.tlvc.saving-AbCdEf",
            name.left(200) + ".backup", name.first(name.size() - 5) + ".AbCdEf",
            prefix + "LinkOf",          prefix + "FolDer"};
        if (name == longName) {
            // The whole form cut short, and the hidden file of another long name that begins
            // the same: they look alike, and are not this file's.
            others << ('.' + name).first(prefix.size() - 8) + ".saving-AbCdEf";
            QByteArray another = prefix;
            another.replace(prefix.size() - 9, 8, "00000000");
            ASSERT_NE(another, prefix);
            others << another + "AbCdEf";
        }
        // Beside a long name, one more character than the hidden name has is more than a
        // name may hold.
        others.removeIf([](const QByteArray& made) { return made.size() > NAME_MAX; });
        for (const QByteArray& made : leftovers + others) {
            const QByteArray path = folder + '/' + made;
            if (made == prefix + "LinkOf") {
                ASSERT_EQ(::symlink((name.left(200) + ".backup").constData(), path.constData()), 0);
            } else if (made == prefix + "FolDer") {
                ASSERT_EQ(::mkdir(path.constData(), 0755), 0);
            } else {
                WriteRaw(path, "kept?\n");
            }
        }
        EXPECT_TRUE(SaveNew(folder + '/' + name).closed);
        QList<QByteArray> expected = others + QList<QByteArray>{name};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Entries(folder), expected);
    }
}

TEST(Files, ReadAllKeepsTheTextAsItIs) {
    TempFolder tmp;
    auto in = tmp.WriteBytes("s.lua", "print(1)\r\nprint(2)\n").OpenAsTextFile();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->ReadAll(), "print(1)\r\nprint(2)\n");
    EXPECT_TRUE(in->EndOfFile());
}
