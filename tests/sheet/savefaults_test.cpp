// Saving a character when the system fails: a failure at every step of writing the document,
// a read-only folder, a full disk, and a process killed while it saves. The old document stays
// as it was (or, for a kill, the file holds one whole document), the user is told, and the
// character still counts as changed.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "charactermodel/characterdocument.h"
#include "charactermodel/largecharacter.h"
#include "sheettesting.h"
#include "testsupport.h"

extern char** environ;

using sheettesting::SheetTest;

namespace {

QString SaveFailedMessage(const fw::FolderItem& f, const QString& why) {
    return "Could not save the character to \"" + f.AbsolutePath() + "\": " + why;
}

// A sheet whose character was saved into a file and changed since.
struct SavedSheet {
    SavedSheet()
        : sheet(sheettesting::SheetOf(sheettesting::NewCharacter(), QColor(200, 220, 255))) {
        sheet->StatEdit(0)->SetText("14");
        EXPECT_TRUE(sheet->SaveChar(file));
        old = testsupport::ReadBytes(file);
        sheet->StatEdit(0)->SetText("18");
        EXPECT_TRUE(sheet->Model().Changed());
    }

    testsupport::TempFolder folder;
    fw::FolderItem file = folder.Folder().Child("Aldo.tlvc");
    std::shared_ptr<CharacterWdw> sheet;
    QByteArray old;
};

// The saveloop process (saveloop.cpp) with its standard output read through a pipe.
class SaveLoop {
public:
    explicit SaveLoop(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::vector<std::string> all{TALLIVAR_SAVELOOP};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~SaveLoop() {
        Kill();
        Wait();
        if (out_ >= 0) close(out_);
    }
    SaveLoop(const SaveLoop&) = delete;
    SaveLoop& operator=(const SaveLoop&) = delete;

    bool Started() const { return pid_ > 0; }
    // The next line it prints, without its ending; "" at its end.
    std::string ReadLine() {
        std::string line;
        for (char c = ReadChar(); c != 0 && c != '\n'; c = ReadChar()) line += c;
        return line;
    }
    // The next character it prints; 0 at its end.
    char ReadChar() {
        char c = 0;
        return read(out_, &c, 1) == 1 ? c : 0;
    }
    void Kill() {
        if (pid_ > 0) kill(pid_, SIGKILL);
    }
    // Its wait status once it has ended.
    int Wait() {
        int status = 0;
        if (pid_ <= 0) return status;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// The large character's two documents, written here as the child process writes them.
class LargeDocument : public ::testing::Test {
protected:
    void SetUp() override {
        sheettesting::LoadLargeRules();
        for (int v = 0; v < 2; ++v) {
            sheettesting::MakeLargeCharacter(versions[v], v);
            texts[v] = CharacterDocument(versions[v]).Text().toUtf8();
        }
        ASSERT_TRUE(CharacterDocument(versions[0]).Save(file, nullptr));
    }
    void TearDown() override { sheettesting::ReleaseRules(); }

    fw::ScriptedDialogs dialogs;
    Character versions[2];
    QByteArray texts[2];
    testsupport::TempFolder folder;
    fw::FolderItem file = folder.Folder().Child("Large.tlvc");
};

// The number of kills: TALLIVAR_SAVE_KILLS, else 20 (scripts/kill-saves.sh runs 200).
int Kills() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TALLIVAR_SAVE_KILLS", &ok);
    return ok && n > 0 ? n : 20;
}

}  // namespace

TEST_F(SheetTest, ASaveThatFailsAtAnyStepKeepsTheOldFileAndTheCharacterChanged) {
    SavedSheet saved;
    const testsupport::TempFolder scratch;
    const auto faults = testsupport::EveryWriteFault(
        [&] { saved.sheet->SaveChar(scratch.Folder().Child("Aldo.tlvc")); });
    ASSERT_GE(faults.size(), 4u);
    saved.sheet->StatEdit(0)->SetText("17");  // changed again: the recording saved it
    for (const testsupport::WriteFault& fault : faults) {
        SCOPED_TRACE(testsupport::Describe(fault));
        dialogs.messages.clear();
        {
            const testsupport::FailingWrites failing(fault);
            EXPECT_FALSE(saved.sheet->SaveChar(saved.file));
            EXPECT_TRUE(failing.failed);
        }
        EXPECT_EQ(dialogs.messages, std::vector<QString>{SaveFailedMessage(
                                        saved.file, qt_error_string(fault.error))});
        EXPECT_TRUE(saved.sheet->Model().Changed());
        EXPECT_EQ(testsupport::ReadBytes(saved.file), saved.old);
        EXPECT_EQ(testsupport::FilesIn(saved.folder.Path()), QStringList{"Aldo.tlvc"});
    }

    // Once the system lets it, the save goes through.
    EXPECT_TRUE(saved.sheet->SaveChar(saved.file));
    EXPECT_FALSE(saved.sheet->Model().Changed());
    EXPECT_TRUE(testsupport::ReadBytes(saved.file).contains("Str=17"));
}

TEST_F(SheetTest, ASaveIntoAReadOnlyFolderKeepsTheOldFileAndTheCharacterChanged) {
    SavedSheet saved;
    // Only the folder stops the save: the file itself may be written by anyone.
    QFile::setPermissions(saved.file.AbsolutePath(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ReadOther | QFile::WriteOther);
    bool written = true;
    {
        const testsupport::ReadOnlyFolder readOnly(saved.folder.Path());
        written = saved.sheet->SaveChar(saved.file);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{SaveFailedMessage(saved.file, qt_error_string(EACCES))});
    EXPECT_TRUE(saved.sheet->Model().Changed());
    EXPECT_EQ(testsupport::ReadBytes(saved.file), saved.old);
    EXPECT_EQ(testsupport::FilesIn(saved.folder.Path()), QStringList{"Aldo.tlvc"});
}

// A real full disk, in a process of its own: the limit on the size of files stops the writes.
TEST_F(LargeDocument, AFullDiskKeepsTheOldFile) {
    ASSERT_GT(texts[1].size(), 100000);
    for (const qsizetype limit : {qsizetype(0), qsizetype(4096), texts[1].size() - 1}) {
        SCOPED_TRACE(limit);
        SaveLoop child({file.AbsolutePath().toStdString(), std::to_string(limit)});
        ASSERT_TRUE(child.Started());
        const std::string why = child.ReadLine();
        const int status = child.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the save said it succeeded";
        EXPECT_EQ(why, qt_error_string(EFBIG).toStdString());
        EXPECT_EQ(testsupport::ReadBytes(file), texts[0]);
        EXPECT_EQ(testsupport::FilesIn(folder.Path()), QStringList{"Large.tlvc"});
    }
}

// A process killed at a random moment while it saves over and over: the file is one whole
// document, and it reads back. Every other kill comes while the file is being written (from
// its opening to a while after the rename), the others anywhere in the saves.
TEST_F(LargeDocument, AKillWhileSavingLeavesOneWholeDocument) {
    const int kills = Kills();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int found[2] = {0, 0};
    bool readBack[2] = {false, false};
    int leftovers = 0;
    QStringList left;  // what the last kill left
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1));
        SaveLoop child({file.AbsolutePath().toStdString()});
        ASSERT_TRUE(child.Started());
        long save = 0;
        long io = 0;
        const std::string ready = child.ReadLine();
        ASSERT_EQ(std::sscanf(ready.c_str(), "ready %ld %ld", &save, &io), 2)
            << "the saves failed: " << ready;
        // Its saves have removed what the kill before left (the file of the save it is in
        // may be there).
        for (const QString& name : testsupport::FilesIn(folder.Path()))
            EXPECT_FALSE(left.contains(name)) << name.toStdString();
        long delay = 0;
        if (k % 2 == 0) {
            ASSERT_EQ(child.ReadChar(), 'o');
            delay = std::uniform_int_distribution<long>(0, io + io / 2)(random);
        } else {
            delay = std::uniform_int_distribution<long>(0, 2 * save)(random);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        child.Kill();
        const int status = child.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        const QByteArray bytes = testsupport::ReadBytes(file);
        const int version = bytes == texts[0] ? 0 : bytes == texts[1] ? 1 : -1;
        ASSERT_GE(version, 0) << "a document of " << bytes.size() << " bytes that is neither";
        ++found[version];
        // The same bytes read the same: each version is read back once.
        if (!readBack[version]) {
            readBack[version] = true;
            std::shared_ptr<Character> back;
            ASSERT_NO_THROW(back = CharacterDocument::Load(file));
            EXPECT_EQ(CharacterDocument(*back).Text().toUtf8(), bytes);
        }

        // A kill before the temporary file's rename leaves it, for the next save to remove.
        left = testsupport::FilesIn(folder.Path());
        left.removeAll("Large.tlvc");
        leftovers += static_cast<int>(left.size());
    }
    std::printf(
        "%d kills while saving a %lld-byte document: the first version %d times, the "
        "second %d times, every one whole and read back; %d temporary files left\n",
        kills, static_cast<long long>(texts[0].size()), found[0], found[1], leftovers);
}
