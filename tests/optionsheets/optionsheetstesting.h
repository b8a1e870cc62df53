#pragma once

// A character sheet that counts the relists its option sheets ask of it.

#include <QColor>
#include <memory>

#include "sheet/characterwdw.h"

namespace optionsheetstesting {

struct RelistCountingSheet : CharacterWdw {
    RelistCountingSheet() : CharacterWdw("Aldo", QColor(200, 220, 255), fw::FolderItem()) {}
    void SkillWindowRelist() override {
        ++relists;
        CharacterWdw::SkillWindowRelist();
    }
    int relists = 0;
};

}  // namespace optionsheetstesting
