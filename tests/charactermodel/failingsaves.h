#pragma once

// Saves into a folder that fail while the object lives, the folder's files left as they were.

#include <QFile>
#include <QString>
#include <optional>

#include "testsupport.h"

namespace sheettesting {

class FailingSaves {
public:
    // The folder is made read-only. A process that writes there all the same (run as root)
    // gets a limit on the size of the files it writes instead, so a document's bytes fail.
    explicit FailingSaves(const QString& folder) : folder_(folder) {
        QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile probe(folder_ + "/probe");
        if (!probe.open(QIODevice::WriteOnly)) {
            how = "a read-only folder";
            return;
        }
        probe.close();
        probe.remove();
        Writable();
        how = "a limit on the size of files (a read-only folder does not stop this process)";
        limit_.emplace(8);
    }
    ~FailingSaves() {
        limit_.reset();
        Writable();
    }
    FailingSaves(const FailingSaves&) = delete;
    FailingSaves& operator=(const FailingSaves&) = delete;

    QString how;

private:
    void Writable() {
        QFile::setPermissions(
            folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString folder_;
    std::optional<testsupport::FileSizeLimit> limit_;
};

}  // namespace sheettesting
